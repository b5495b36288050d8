/*
 * Copies settings into the options for files and for editing. Tab size and insert mode go to both,
 * so calling only one overload can leave them disagreeing.
 */
#include "editor/app/document_options.h"

#include "platform/host/codepage.h"

namespace vx::app {

void apply_settings(const Settings& s, core::FileOptions& o) {
    o.tab_size = s.tab_size;
    o.page = codepage::page_for_charset(s.charset);
    // Only the low two bits count: a stored 5 gives 1.
    o.new_line_end = static_cast<core::LineEndKind>(s.line_end & 3);
    o.lock_files = s.lock_files;
    o.bk_drive = s.bk_drive;
    o.bk_dir = s.bk_dir;
    o.bk_ext = s.bk_ext;
    o.insert_mode = s.insert;
    o.filters = dialog_filters(s.filters);
}

void apply_settings(const Settings& s, core::EditOptions& o) {
    o.tab_size = s.tab_size;
    o.tab_chars = s.tabs;
    o.word_wrap = s.word_wrap;
    o.auto_indent = s.auto_indent;
    o.insert = s.insert;
    o.extra_word_chars = {};
    o.set_inword(s.inword);
}

} // namespace vx::app

// The font-size commands.
#include "editor/app/qt/desktop_commands.h"

#include "editor/app/command_router.h"
#include "editor/app/qt/document_area.h"
#include "editor/app/settings.h"
#include "editor/core/column_block.h"
#include "editor/resources/commands.h"
#include "editor/view/qt/edit_widget.h"
#include "platform/host/qt/qt_host.h"

#include <algorithm>
#include <memory>

namespace vx::app {

// The handlers keep references to the settings, the ini path and the document area, so those must
// live as long as the router can call them. Each handler works out a size and leaves limits,
// redrawing and saving to set_size.
void install_font_size_commands(CommandRouter& router, Settings& settings, const std::string& ini,
                                DocumentArea& documents, std::function<void()> apply_font) {
    // Shared, because set_size is copied into three handlers that all use the one function.
    auto apply = std::make_shared<std::function<void()>>(std::move(apply_font));
    auto set_size = [&settings, &ini, &documents, apply](int size) {
        size = std::clamp(size, kSmallestFontSize, kLargestFontSize);
        // Compared after clamping: at 72, Larger asks for 73, gets 72 again and stops here, with
        // nothing measured or written.
        if (size == settings.screen_size) return;
        // The setting comes first because apply_font reads it; the windows are measured only once
        // the new font is in place.
        settings.screen_size = size;
        (*apply)();
        documents.font_changed();
        write_screen_size(ini, settings);
    };
    // Taken once at installation, so Reset goes back to this size however many steps came between.
    // It passes through the clamp too.
    const int start_size = settings.screen_size;
    router.set_handler(cmd::ViewFontLarger, [&settings, set_size](std::intptr_t) {
        set_size(settings.screen_size + 1);
    });
    router.set_handler(cmd::ViewFontSmaller, [&settings, set_size](std::intptr_t) {
        set_size(settings.screen_size - 1);
    });
    router.set_handler(cmd::ViewFontReset,
                       [set_size, start_size](std::intptr_t) { set_size(start_size); });
}

std::optional<std::string> column_block_plain_text(std::string_view clipboard) {
    if (!core::is_column_block(clipboard)) return std::nullopt;
    // The marker line's own end is the one every row ends with.
    const std::string_view rest = clipboard.substr(core::kColumnBlockMarker.size());
    std::string_view line_end = "\n";
    // "\r\n" is tried before "\r", which would match it as well and leave the "\n" behind.
    if (rest.starts_with("\r\n"))
        line_end = "\r\n";
    else if (rest.starts_with("\r"))
        line_end = "\r";
    const core::ColumnBlock block = core::parse_column_block(clipboard, line_end);
    std::string plain;
    for (std::size_t i = 0; i < block.rows.size(); ++i) {
        // Line ends go between rows only: rows "ab" and "cd" made with "\r\n" give "ab\r\ncd",
        // with none after the last.
        if (i) plain.append(line_end);
        plain.append(block.rows[i]);
    }
    return plain;
}

void install_column_clipboard(QtHost& host) {
    host.set_private_form({kColumnBlockMime, column_block_plain_text});
    // The primary selection takes the same forms: a selected column block is plain lines.
    view::PrimarySelection primary;
    // The offer runs inside with_primary_selection so that it goes to the primary selection and
    // leaves the ordinary clipboard alone. These callbacks keep a reference to the host, which
    // must outlive their use.
    primary.set = [&host](view::PrimarySelection::Text text, bool column) {
        host.with_primary_selection([&] { host.offer_clipboard_text(std::move(text), column); });
    };
    primary.paste_from = [&host](const std::function<void()>& paste) {
        host.with_primary_selection(paste);
    };
    view::set_primary_selection(std::move(primary));
    view::set_dropped_paste([&host](const QMimeData& data, const std::function<void()>& paste) {
        host.with_dropped_data(data, paste);
    });
}

} // namespace vx::app

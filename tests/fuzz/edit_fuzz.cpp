// Clipboard text and typed bytes of any shape pasted, typed and cut in a small document of
// every line-end kind: the store stays consistent and undoing everything restores the text.
#include "editor/core/block_builder.h"
#include "editor/core/editing.h"
#include "platform/host/fake_host.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vx::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    vx::FakeHost host;
    auto kind = static_cast<LineEndKind>(data[0] & 3);
    auto doc = Document::create(kind);
    auto view = EditView::create(doc, true);
    std::string le(doc->line_end().view());
    std::string original = "alpha" + le + "  beta" + le + le + "gamma delta" + le;
    BlockBuilder b(doc->line_end(), 12);
    b.append(original);
    b.finish();
    doc->replace_chain(b.release());
    view->reset_to_start();
    EditOptions options;
    options.tab_size = 1 + data[1] % 8;
    Editor ed(*view, options);
    // Each op: one byte choosing the operation, then its argument bytes.
    std::size_t at = 2;
    auto take = [&](std::size_t n) {
        std::string s(reinterpret_cast<const char*>(data) + at, std::min(n, size - at));
        at += s.size();
        return s;
    };
    // The history is kept below its capacity, so that undoing everything is possible.
    while (at < size && ed.history().count() + 64 < UndoHistory::kCapacity) {
        unsigned op = data[at++];
        unsigned arg = at < size ? data[at++] : 0;
        switch (op % 10) {
        case 0:
            ed.go_to(1 + arg % 8, 1 + (arg >> 3) % 20);
            break;
        case 1:
            ed.insert_char(static_cast<unsigned char>(arg));
            break;
        case 2:
            host.clipboard = take(arg % 64);
            ed.paste();
            break;
        case 3:
            ed.insert_string(take(arg % 32));
            break;
        case 4:
            ed.new_line();
            break;
        case 5:
            ed.delete_char();
            break;
        case 6:
            ed.backspace();
            break;
        case 7:
            ed.begin_selection();
            ed.selection().column = arg & 1;
            ed.go_to(1 + (arg >> 1) % 8, 1 + (arg >> 4) % 16);
            ed.update_selection();
            if (arg & 2)
                ed.cut();
            else
                ed.tab();
            ed.clear_selection();
            break;
        case 8:
            ed.undo();
            break;
        case 9:
            view->set_insert_mode(!view->insert_mode());
            break;
        }
        if (!view->check()) std::abort();
    }
    while (ed.can_undo())
        if (!ed.undo()) std::abort();
    if (doc->text() != original) std::abort();
    return 0;
}

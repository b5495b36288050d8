/*
 * Connects the File, Window New and Edit commands to the document area through the frame's command
 * router. File commands call the area or its window list directly, while a whole range of edit ids
 * is forwarded to the active edit widget. The lambdas hold the area by reference and ask for the
 * active window, widget or editor when they run, so a change of window needs no new registration,
 * but the area must exist for as long as they can be called.
 */
#include "editor/app/qt/document_commands.h"

#include "editor/app/command_router.h"
#include "editor/app/qt/document_area.h"
#include "editor/app/qt/frame_window.h"
#include "editor/core/editing.h"
#include "editor/resources/commands.h"
#include "editor/resources/text_numbers.h"
#include "editor/view/qt/edit_widget.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

namespace vx::app {
namespace {

void install_file_commands(FrameWindow& frame, DocumentArea& d) {
    CommandRouter& r = frame.router();
    auto has_active = [&d] { return d.active() != nullptr; };
    r.set_handler(cmd::FileNew, [&d](std::intptr_t) { d.open_new(); });
    r.set_handler(cmd::FileOpen, [&d](std::intptr_t) {
        // No name from the dialog means nothing happens. The name is qualified first, so that the
        // test for an open file and the opening itself use the same form of the path.
        if (std::optional<std::string> file = d.windows().ask_for_file(txt::OpenTitle)) {
            const std::string path = paths::qualify(*file);
            if (d.is_open(path))
                d.bring_to_top(path);
            else
                d.open(path);
        }
    });
    r.set_handler(
        cmd::FileMerge, [&d](std::intptr_t) { d.merge(std::nullopt); }, has_active);
    r.set_handler(
        cmd::FileSave,
        [&d](std::intptr_t) {
            if (core::DocumentWindow* w = d.active()) {
                // An untitled document goes through save_as, any other straight to save.
                if (w->untitled())
                    d.windows().save_as(*w);
                else
                    d.windows().save(*w);
                // Runs whatever the save returned, so the titles show the state the documents are
                // really in.
                d.refresh_titles();
            }
        },
        has_active);
    r.set_handler(
        cmd::FileSaveAs, [&d](std::intptr_t) { d.save_as(std::nullopt); }, has_active);
    r.set_handler(
        cmd::FileSaveAll,
        [&d](std::intptr_t) {
            d.windows().save_all();
            d.refresh_titles();
        },
        has_active);
    r.set_handler(cmd::WindowNew, [&d](std::intptr_t) { d.new_window(); });
}

void install_edit_commands(FrameWindow& frame, DocumentArea& d) {
    CommandRouter& r = frame.router();
    auto has_widget = [&d] { return d.active_widget() != nullptr; };
    // The document window's own commands, from Undo to Column Block, run in its widget.
    for (int id = cmd::EditUndo; id <= cmd::EditSetColumnBlock; ++id) {
        // The id is captured by value, as the loop variable changes. The range is inclusive, so a
        // command numbered between the two ends is sent to the widget too.
        r.set_handler(
            id,
            [&d, id](std::intptr_t) {
                if (view::EditWidget* w = d.active_widget()) {
                    w->perform(id);
                    // Any of these commands may change the text, the caret or the insert mode, so
                    // the titles and the listeners of activeChanged are brought up to date after
                    // each one.
                    d.refresh_titles();
                    emit d.activeChanged();
                }
            },
            has_widget);
    }
    // Menu states: the items that depend on the document.
    auto editor_test = [&d](auto test) {
        // The test is copied into the returned lambda, which outlives this call. Without an editor
        // the result is false and the test is not run.
        return [&d, test] {
            core::Editor* e = d.active_editor();
            return e != nullptr && test(*e);
        };
    };
    r.set_state(cmd::EditUndo, editor_test([](core::Editor& e) { return e.can_undo(); }));
    r.set_state(cmd::EditRedo, editor_test([](core::Editor& e) { return e.can_redo(); }));
    r.set_state(cmd::EditCut, editor_test([](core::Editor& e) { return e.has_selected_text(); }));
    r.set_state(cmd::EditCopy, editor_test([](core::Editor& e) { return e.has_selected_text(); }));
    r.set_state(cmd::EditPaste,
                [&d] { return d.active_editor() != nullptr && vx::host().clipboard_has_text(); });
    // For the toggles a second function reads the present value. Word wrap and auto indent come
    // from the area's shared options, insert mode from the active window's own view.
    r.set_state(cmd::EditToggleWordWrap, has_widget, [&d] { return d.edit_options().word_wrap; });
    r.set_state(cmd::EditToggleAutoIndent, has_widget,
                [&d] { return d.edit_options().auto_indent; });
    r.set_state(cmd::EditToggleIns, has_widget, [&d] {
        core::DocumentWindow* w = d.active();
        return w != nullptr && w->view().insert_mode();
    });
}

} // namespace

void install_document_commands(FrameWindow& frame, DocumentArea& documents) {
    install_file_commands(frame, documents);
    install_edit_commands(frame, documents);
}

} // namespace vx::app

/*
 * Turns a numbered bus message into a call on the frame, the project host or the toolbar, and
 * packs the result into a reply. handle_frame_message is the entry: it first refuses what may not
 * run under an open dialog, then sends requests to request(), which passes the numbers it does not
 * know on to query(). Status text, commands, lay-out and DDE-style messages are dispatched
 * directly. Nothing is kept here between messages; state such as the run options lives in the
 * services and subsystems.
 */
#include "editor/app/private_messages.h"

#include "editor/app/file_wait.h"

#include "editor/app/dde.h"
#include "editor/resources/commands.h"
#include "editor/resources/messages.h"

namespace vx::app {
namespace {

// A handler's 16-bit result, widened without sign.
bus::Reply word(std::uint32_t value) {
    // Keeps the low 16 bits, so a service result of 0xFFFFFFFF (-1) reaches the sender as 65535.
    // Replies that need all 32 bits build bus::Reply themselves.
    return bus::Reply{value & 0xFFFFu, {}};
}
bus::Reply flag(bool value) {
    return bus::Reply{value ? 1u : 0u, {}};
}

// No text and an empty text stay distinct: open_file, merge_file and save_as get nullopt only when
// the message carries no text at all.
std::optional<std::string> first_text(const bus::Message& m) {
    if (m.texts.empty()) return std::nullopt;
    return m.texts.front();
}

// A text for the sender's buffer: at most size - 1 bytes, room left for the terminating zero.
bus::Reply buffer_reply(std::uint32_t value, std::string text, std::uint32_t size) {
    // Size 0 means there is no buffer, so no text is attached; the test also keeps size - 1 from
    // wrapping round to a huge limit. A size of 5 cuts "hello" to "hell". The cut counts bytes,
    // not characters.
    if (size == 0) return bus::Reply{value, {}};
    if (text.size() > size - 1) text.resize(size - 1);
    return bus::Reply{value, {std::move(text)}};
}

// 1125: a command line, a file, or the open dialog.
bus::Reply open_request(FrameServices& s, const bus::Message& m) {
    switch (m.wparam) {
    case open_form::CommandText: {
        if (m.texts.empty()) return word(0);
        CommandLineRequest request;
        std::string text = m.texts.front();
        // The limit counts the terminating zero, so at most 259 bytes of the text are kept.
        if (text.size() > kMaxCommandText - 1) text.resize(kMaxCommandText - 1);
        request.text = std::move(text);
        s.run_command_line(request);
        return word(1);
    }
    case open_form::Arguments: {
        if (m.texts.empty()) return word(0);
        CommandLineRequest request;
        // The first text is the directory and the rest are the words. The check above guarantees
        // begin() + 1 is valid; with a directory alone, words is empty.
        request.cwd = m.texts.front();
        request.words.assign(m.texts.begin() + 1, m.texts.end());
        s.run_command_line(request);
        // The reply says that the request was taken; the result of run_command_line is not passed
        // on.
        return word(1);
    }
    case open_form::File:
        return word(s.open_file(first_text(m)));
    default:
        return word(0);
    }
}

bus::Reply query(FrameServices& s, std::uint32_t number, const bus::Message& m) {
    // One snapshot is taken for the whole query, so each answer below describes the same moment.
    // It is empty when no document is active, and each case must allow for that.
    std::optional<DocumentSnapshot> doc = s.active_document();
    switch (number) {
    case msg::GetModified:
        // Without a document the answer is 65535, not 0, so the sender can tell "not modified"
        // from "nothing open". The selection, undo, redo and insert-mode queries answer 0 in that
        // case.
        return doc ? flag(doc->modified) : word(kNoDocument);
    case msg::GetLineNumber:
        // Whole 32 bits: a caret on line 70000 reads back as 70000.
        return bus::Reply{doc ? static_cast<std::uint32_t>(doc->line) : kNoDocument, {}};
    case msg::GetColumnNumber:
        return bus::Reply{doc ? static_cast<std::uint32_t>(doc->column) : kNoDocument, {}};
    case msg::GetSelectionState:
        return flag(doc && doc->has_selection);
    case msg::GetUndoState:
        return flag(doc && doc->can_undo);
    case msg::GetRedoState:
        return flag(doc && doc->can_redo);
    case msg::GetWordWrap:
        return flag(s.word_wrap());
    case msg::GetInsertMode:
        return flag(doc && doc->insert_mode);
    case msg::GetWindowName:
        // The value 0 marks the missing document; the text alone could not, since a title may be
        // cut or left out by the buffer size.
        if (!doc) return buffer_reply(0, std::string(), m.out_size);
        return buffer_reply(1, doc->title, m.out_size);
    // 0 stands both for no document and for a caret past the end of its line.
    case msg::GetChar:
        // The whole character: a code point above U+FFFF needs the 32 bits, as a line does.
        return bus::Reply{doc ? doc->char_at_caret : 0, {}};
    default:
        return word(0);
    }
}

bus::Reply request(FrameServices& s, const Subsystems& subsystems, const bus::Message& m) {
    ProjectHost& projects = subsystems.projects();
    const std::uint32_t n = m.number;
    switch (n) {
    case msg::NewFile:
        return word(s.new_file());
    case kActivateForHandOff:
        return flag(s.activate_for_hand_off());
    case kWaitForFiles:
        // The first text is the marker and the rest are the paths, so a message without texts is
        // refused before front() and begin() + 1 are used.
        if (m.texts.empty()) return word(0);
        return word(s.wait_for_files(m.texts.front(),
                                     std::vector<std::string>(m.texts.begin() + 1, m.texts.end())));
    case msg::OpenFile:
        return open_request(s, m);
    case msg::MergeFile:
        return word(s.merge_file(first_text(m)));
    case msg::SaveAs:
        return word(s.save_as(first_text(m)));
    case msg::EditTab:
        return word(s.perform(cmd::EditTab, 0));
    case msg::EditBackTab:
        return word(s.perform(cmd::EditBackTab, 0));
    case msg::StartSelection:
        return word(s.perform(cmd::EditStartSelection, 0));
    case msg::EndSelection:
        return word(s.perform(cmd::EditEndSelection, 0));
    case msg::InsertString:
        // 0 when not all of the text went in (no document, read-only, a line too long).
        return word(m.texts.empty() ? 1 : s.insert_text(m.texts.front()));
    case msg::GoToLine:
        return word(s.go_to_line(m.lparam));
    case msg::GoToColumn:
        return word(s.go_to_column(m.wparam));
    case msg::ClearSelection:
        return word(s.clear_selection());
    case msg::GetCurrentWord: {
        std::optional<std::string> w = s.current_word();
        // The value is 1 even when there is no word; the sender then gets an empty text.
        return buffer_reply(1, w.value_or(std::string()), m.out_size);
    }
    case msg::Find:
        return word(s.find(m, false));
    case msg::RepeatFind:
        return word(s.find(m, true));
    case msg::Change:
        return word(s.change(m));
    case msg::SetRunWait:
        projects.set_run_wait(m.wparam);
        return word(1);
    case msg::SetRunCapture:
        projects.set_run_capture(m.wparam);
        return word(1);
    case msg::RunCommand:
        // The macro library sends the wait and capture options with the command line, two
        // 16-bit values in the record, so no other client can change them in between.
        if (m.record && m.record->size() == 4) {
            // Reads a value low byte first: the record 01 00 02 00 gives wait 1 and capture 2. The
            // casts to unsigned char keep bytes from 0x80 up from being sign-extended into the
            // high bits.
            auto u16 = [&](std::size_t i) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>((*m.record)[i]) |
                                                  static_cast<unsigned char>((*m.record)[i + 1])
                                                      << 8);
            };
            // Both options must be set before run_command, which uses the ones kept at that time.
            // A record of another size, or none, leaves those set by SetRunWait and SetRunCapture
            // in force.
            projects.set_run_wait(u16(0));
            projects.set_run_capture(u16(2));
        }
        if (!m.texts.empty()) projects.run_command(m.texts.front());
        return word(1);
    case msg::LoadProject:
        if (!m.texts.empty()) projects.load_project(m.texts.front());
        return word(1);
    case msg::WindowMinimize:
        return word(s.perform(cmd::WindowMinimize, 0));
    case msg::WindowMaximize:
        return word(s.perform(cmd::WindowMaximize, 0));
    case msg::WindowRestore:
        return word(s.perform(cmd::WindowRestore, 0));
    case msg::WindowClose:
        return word(s.perform(cmd::WindowClose, 0));
    case msg::AddButton:
        return word(subsystems.toolbar().add_button(m.wparam, m.lparam));
    case msg::RemoveButton:
        return word(subsystems.toolbar().remove_button(m.wparam, m.lparam));
    default:
        // Queries come through here, and so does any unknown number in the request range, which
        // query() answers with 0.
        return query(s, n, m);
    }
}

} // namespace

// A new message belongs in this list only if it is harmless while a dialog still holds its window.
// A number left out is refused with Busy then, even when it only reads.
bool only_looks(std::uint32_t n) {
    switch (n) {
    case kActivateForHandOff:
    case kWaitForFiles: // changes no document or window
    case msg::GetModified:
    case msg::GetLineNumber:
    case msg::GetColumnNumber:
    case msg::GetSelectionState:
    case msg::GetUndoState:
    case msg::GetRedoState:
    case msg::GetWordWrap:
    case msg::GetInsertMode:
    case msg::GetWindowName:
    case msg::GetChar:
    case msg::GetCurrentWord:
    case msg::StatusText:
        return true;
    default:
        return false;
    }
}

bus::Reply handle_frame_message(FrameServices& services, const Subsystems& subsystems,
                                const bus::Message& message) {
    const std::uint32_t n = message.number;
    // This test must stay ahead of all dispatching, since commands, lay-out and DDE-style messages
    // have no dialog check of their own here. An unknown number also gets Busy rather than a plain
    // 0 while a dialog is open.
    if (!only_looks(n) && services.dialog_open()) {
        // Not run: the sender hears at once that a dialog waits for the user.
        bus::Reply busy = word(0);
        busy.status = bus::Reply::Status::Busy;
        return busy;
    }
    if (msg::is_request(n)) return request(services, subsystems, message);
    if (n == msg::StatusText) {
        // The view points into the message's own text, so it is valid only as long as the message
        // is.
        services.status_text(message.texts.empty() ? std::string_view() : message.texts.front());
        return word(1);
    }
    if (n == msg::Command || n == msg::CommandAlt) {
        if (message.wparam > 0xFFFF) return word(0); // not a CommandId
        // The result goes back in full, not cut to 16 bits as word() would do.
        return bus::Reply{services.perform(message.wparam, message.lparam), {}};
    }
    if (n == msg::LayOut) {
        services.lay_out();
        return word(1);
    }
    if (dde::is_dde_message(n)) return dde::handle(services, message);
    return word(0);
}

std::string document_pane_text(const DocumentSnapshot& doc, int charset) {
    static constexpr const char* kEnds[] = {"CRLF", "LFCR", "LF", "CR"};
    // The mask keeps the index within the four names: a line_end of 5 reads as 1, "LFCR".
    std::string out = kEnds[doc.line_end & 3];
    out += "  ";
    // The charset matters only for a document that is not UTF-8; there 255 gives "OEM" and any
    // other value "ANSI".
    out += doc.utf8 ? "UTF-8" : charset == 255 ? "OEM" : "ANSI";
    if (doc.read_only) out += "  RO";
    return out;
}

} // namespace vx::app

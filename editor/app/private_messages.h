// The frame's one handler for window messages: status text, the private requests and
// queries 1124-1523, commands (2024, 3024), lay-out (2025) and the DDE-style requests.
#pragma once

#include "editor/app/subsystems.h"
#include "platform/bus/message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::app {

// The forms of message 1125 (open file) on the bus, told apart by wParam.
namespace open_form {
inline constexpr std::uint32_t File = 0;        // texts[0] a file name; no text: the open dialog
inline constexpr std::uint32_t CommandText = 1; // texts[0] a command line, one string (scripts)
inline constexpr std::uint32_t Arguments = 2;   // texts[0] the sender's working directory,
                                                // texts[1..] its arguments (a second start)
} // namespace open_form

// Sent by a second start before it hands over its command line: brings the frame up (and
// restores it when minimised). When a dialog is open there, the dialog is brought up instead
// and the reply is 1: the second start then sends nothing. Reply 0 otherwise.
inline constexpr std::uint32_t kActivateForHandOff = 1500;

// The longest command line text that 1125 takes, terminating zero included.
inline constexpr std::size_t kMaxCommandText = 260;

// A command line handed over by message 1125.
struct CommandLineRequest {
    std::string cwd;                 // the sender's directory; empty: the receiver's
    std::vector<std::string> words;  // arguments, or
    std::optional<std::string> text; // the one-string form
};

// What the active document looks like to the queries; none without a document.
struct DocumentSnapshot {
    bool modified = false;
    std::int64_t line = 1;   // caret line, from 1
    std::int64_t column = 1; // caret column, from 1
    bool has_selection = false;
    bool can_undo = false;
    bool can_redo = false;
    bool insert_mode = true;
    std::string title; // the window title without a trailing "*"
    // The character at the caret: its code point in a UTF-8 document, its byte in an 8-bit
    // one; 0 past the end of the line.
    std::uint32_t char_at_caret = 0;
    int line_end = 2;  // LineEndKind: 0 CR LF, 1 LF CR, 2 LF, 3 CR
    bool utf8 = false; // the document's characters are UTF-8 (else 8-bit)
    bool read_only = false;
};

// The status bar's document pane: the line end and the character set, and RO for a
// read-only document ("LF  UTF-8", "CRLF  OEM  RO"); `charset` names the 8-bit set.
std::string document_pane_text(const DocumentSnapshot& doc, int charset);

// The frame's side of the messages: the document windows, the commands and the dialogs.
// What the subsystems answer (projects and tool runs, the toolbar) goes to the registered
// subsystems instead.
class FrameServices {
  public:
    virtual ~FrameServices() = default;
    virtual void status_text(std::string_view text) = 0;
    // kActivateForHandOff: true when a dialog was open and has been brought up.
    virtual bool activate_for_hand_off() = 0;
    // A dialog or message box of the editor waits for the user. Its code still holds the
    // window it works on, so while it is open only the hand-off's activation and the
    // queries are served; every other request is refused (reply 0).
    virtual bool dialog_open() = 0;
    virtual std::uint32_t perform(std::uint32_t command, std::int64_t lparam) = 0;
    virtual void lay_out() = 0;

    virtual bool run_command_line(const CommandLineRequest& request) = 0;
    virtual std::uint32_t open_file(const std::optional<std::string>& name) = 0;
    virtual std::uint32_t merge_file(const std::optional<std::string>& name) = 0;
    virtual std::uint32_t save_as(const std::optional<std::string>& name) = 0;
    virtual std::uint32_t new_file() = 0;

    virtual std::optional<DocumentSnapshot> active_document() = 0;
    virtual bool word_wrap() = 0;
    virtual std::uint32_t insert_text(std::string_view text) = 0;
    virtual std::uint32_t go_to_line(std::int64_t line) = 0;
    virtual std::uint32_t go_to_column(std::uint32_t column) = 0;
    virtual std::uint32_t clear_selection() = 0;
    virtual std::optional<std::string> current_word() = 0;
    // 1204-1206 as sent: the request record (its flags) in `record`, the find text and the
    // replacement in `texts`; no record asks for the dialog.
    virtual std::uint32_t find(const bus::Message& request, bool repeat) = 0;
    virtual std::uint32_t change(const bus::Message& request) = 0;
    // A DDE-style request that needs a dialog (ASKFILENAME): the chosen full path.
    virtual std::optional<std::string> ask_file_name() = 0;
    // kWaitForFiles (editor/app/file_wait.h): make `marker` once no window shows any of
    // `paths`; 1 when taken, 0 when refused.
    virtual std::uint32_t wait_for_files(const std::string& marker,
                                         const std::vector<std::string>& paths) = 0;
};

// Routes one message to the services and the subsystems and makes its reply. The replies of
// the requests are 16-bit results widened without sign (-1 arrives as 65535), except line and
// column numbers, which arrive whole; 65535 still says "no document" for them.
bus::Reply handle_frame_message(FrameServices& services, const Subsystems& subsystems,
                                const bus::Message& message);

inline constexpr std::uint32_t kNoDocument = 65535;

// The requests that change nothing (the queries, the status text, the hand-off's
// activation): the only ones served while a dialog is open; they do not stop a script.
bool only_looks(std::uint32_t number);

} // namespace vx::app

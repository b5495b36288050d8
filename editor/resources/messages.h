// The editor's private window messages (AppMessage), sent or posted to the frame `lexframe`.
#pragma once

#include <cstdint>

namespace vx {

using AppMessage = std::uint32_t;

namespace msg {

inline constexpr AppMessage WmUser = 1024;

// Requests and queries go to one handler. Its 16-bit result is the reply, widened without
// sign: a handler's -1 arrives as 65535, a line number as its low 16 bits. A number in this
// range that is not listed below does nothing and replies 0.
inline constexpr AppMessage kRequestFirst = 1124;
inline constexpr AppMessage kRequestLast = 1523;

// wParam 0, lParam the text or null. Shows the text in the status bar's message pane; null
// or empty clears it. Reply 1.
inline constexpr AppMessage StatusText = 1024;

// As command 5001 (new document). Reply 1 done, 0 failed.
inline constexpr AppMessage NewFile = 1124;
// wParam a global atom (a command line from a second start) with lParam null: run it as a
// command line, without the reopen step, reply 1. Otherwise lParam a file name: open it, or
// the open dialog when null; reply as the open.
inline constexpr AppMessage OpenFile = 1125;
// wParam 0, lParam a file name or null (the merge dialog). Reply as the merge.
inline constexpr AppMessage MergeFile = 1126;
// wParam 0, lParam a file name or null (the save-as dialog). Reply as the save.
inline constexpr AppMessage SaveAs = 1128;
// As commands 5033, 5034, 5036, 5037. Reply as the handler.
inline constexpr AppMessage EditTab = 1162;
inline constexpr AppMessage EditBackTab = 1163;
inline constexpr AppMessage StartSelection = 1165;
inline constexpr AppMessage EndSelection = 1166;
// wParam 0, lParam the text: insert it at the caret. Reply 1.
inline constexpr AppMessage InsertString = 1181;
// wParam 0, lParam the line number (32-bit): go to that line. Reply as the handler.
inline constexpr AppMessage GoToLine = 1185;
// wParam the column, lParam 0: go to that column. Reply as the handler.
inline constexpr AppMessage GoToColumn = 1186;
// wParam a bookmark number. No action; reply 0.
inline constexpr AppMessage SetBookmark = 1187;
inline constexpr AppMessage GoToBookmark = 1188;
// Remove the selection. Reply as the handler.
inline constexpr AppMessage ClearSelection = 1189;
// wParam the buffer size, lParam the buffer: the word at the caret, at most size bytes with
// the terminating zero. Reply 1.
inline constexpr AppMessage GetCurrentWord = 1190;
// wParam 0, lParam a FindRequest or null (the Find dialog). Reply 1 when text is selected
// afterwards, else 0.
inline constexpr AppMessage Find = 1204;
// wParam 0, lParam a FindRequest or null: repeat the last find. Reply as Find.
inline constexpr AppMessage RepeatFind = 1205;
// wParam 0, lParam a ChangeRequest or null (the Replace dialog). Reply as the handler.
inline constexpr AppMessage Change = 1206;
// wParam the wait option, kept for the next RunCommand. Reply 1.
inline constexpr AppMessage SetRunWait = 1240;
// wParam the capture option, kept for the next RunCommand. Reply 1.
inline constexpr AppMessage SetRunCapture = 1241;
// wParam 0, lParam the command line: run it with the two kept options under the caption
// text 2037. Reply 1.
inline constexpr AppMessage RunCommand = 1242;
// wParam 0, lParam a project file name: load that project. Reply 1.
inline constexpr AppMessage LoadProject = 1243;
// As commands 5075-5078 (minimize, maximize, restore, close the document window).
inline constexpr AppMessage WindowMinimize = 1244;
inline constexpr AppMessage WindowMaximize = 1245;
inline constexpr AppMessage WindowRestore = 1246;
inline constexpr AppMessage WindowClose = 1247;
// wParam the picture's text number, lParam low word the CommandId and high word the last
// field of the button record: add a toolbar button. Reply as the handler.
inline constexpr AppMessage AddButton = 1261;
// wParam the first number, lParam low word the second: remove a toolbar button.
inline constexpr AppMessage RemoveButton = 1262;
// Sent by the macro library's EDRECORD; not handled: does nothing, replies 0.
inline constexpr AppMessage Record = 1263;
// Queries, no arguments. Reply as stated; -1 (65535) where there is no document.
inline constexpr AppMessage GetModified = 1374;       // 1 or 0; -1 without a document
inline constexpr AppMessage GetLineNumber = 1375;     // caret line (1-based, low 16 bits); -1
inline constexpr AppMessage GetColumnNumber = 1376;   // caret column (1-based); -1
inline constexpr AppMessage GetSelectionState = 1377; // 1 or 0
inline constexpr AppMessage GetUndoState = 1378;      // 1 when undo is available
inline constexpr AppMessage GetRedoState = 1379;      // 1 when redo is available
inline constexpr AppMessage GetWordWrap = 1380;       // the WORDWRAP setting
inline constexpr AppMessage GetInsertMode = 1381;     // insert mode of the active window
// wParam the buffer size, lParam the buffer: the window title (at most size bytes with the
// terminating zero) without a trailing "*". Reply 1; 0 and an empty buffer without a document.
inline constexpr AppMessage GetWindowName = 1382;
// Sent by the macro library's EDGETSELECTIONSTATE with a buffer each after a non-zero
// GetSelectionState; not handled: do nothing, reply 0, buffers untouched.
inline constexpr AppMessage GetSelectionFirst = 1383;
inline constexpr AppMessage GetSelectionSecond = 1384;
// The character at the caret: its code; 0 past the end of the line.
inline constexpr AppMessage GetChar = 1385;

// wParam a CommandId, lParam passed on: same as Command.
inline constexpr AppMessage CommandAlt = 2024;
// Lay out the frame again, as on a size change. Reply 1.
inline constexpr AppMessage LayOut = 2025;
// wParam a CommandId, lParam passed on: perform the command. Reply 0; 1 for cmd::LayOut; the
// extension's reply for its own commands.
inline constexpr AppMessage Command = 3024;

constexpr bool is_request(AppMessage m) {
    return m >= kRequestFirst && m <= kRequestLast;
}

} // namespace msg
} // namespace vx

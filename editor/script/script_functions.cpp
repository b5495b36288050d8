/*
 * Carries out one numbered script function and packs its answer, a number or a text, into a
 * ScriptResult. call_script_function puts a RequestScope around run_function, which looks the
 * number up in the function table, then among the plain commands, then in its own switch, and
 * hands what is left to query. Arguments arrive as texts, and the numbers in them go through
 * decimal_argument. The work itself is done by the frame, the subsystems and the extras.
 */
#include "editor/script/script_functions.h"

#include "editor/resources/commands.h"
#include "editor/resources/messages.h"
#include "editor/resources/texts.h"
#include "editor/script/function_table.h"
#include "platform/host/host.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vx::script {
namespace {

// The functions that perform a command, and the command.
struct CommandFunction {
    int number;
    int command;
};
// clang-format off
constexpr std::array<CommandFunction, 61> kCommandFunctions = {{
    {2, 5001},  {5, 5006},  {7, 5009},  {8, 5011},  {9, 5010},  {10, 5012}, {11, 5014},
    {12, 5015}, {13, 5016}, {14, 5017}, {15, 5018}, {16, 5019}, {17, 5020}, {18, 5051},
    {19, 5050}, {22, 5053}, {23, 5035}, {24, 5054}, {25, 5055}, {28, 5025}, {29, 5026},
    {30, 5031}, {31, 5032}, {32, 5021}, {33, 5022}, {34, 5023}, {35, 5024}, {36, 5027},
    {37, 5028}, {38, 5029}, {39, 5030}, {40, 5036}, {41, 5037}, {43, 5033}, {44, 5034},
    {47, 5060}, {49, 5063}, {50, 5064}, {51, 5065}, {52, 5067}, {53, 5068}, {54, 5069},
    {55, 5070}, {56, 5071}, {58, 5072}, {59, 5079}, {60, 5080}, {61, 5081}, {62, 5075},
    {63, 5076}, {64, 5077}, {65, 5078}, {66, 5082}, {67, 5083}, {68, 5084}, {69, 5085},
    {70, 5088}, {71, 5087}, {72, 5089}, {86, 5004}, {214, 5052},
}};
// clang-format on
constexpr CommandFunction kWindowNext = {215, 5074};

// FileExit is the one number here that kCommandFunctions lists as well. The others must stay out
// of that table, since a command found there is performed before the switch is reached.
enum Fn {
    Reload = 0,
    Version = 1,
    FileOpen = 3,
    FileMerge = 4,
    FileSaveAs = 6,
    FileExit = 11,
    SetColumnBlock = 20,
    InsertString = 21,
    GoToLine = 26,
    GoToColumn = 27,
    ClearSelection = 42,
    GetWord = 45,
    Find = 46,
    Change = 48,
    RunCommand = 57,
    GetModified = 73,
    GetLineNo = 74,
    GetColNo = 75,
    GetSelState = 76,
    GetUndo = 77,
    GetRedo = 78,
    GetWrap = 79,
    GetIns = 80,
    GetFileName = 81,
    GetChar = 82,
    AddButton = 83,
    RemoveButton = 84,
    CallMacro = 85,
    Record = 211,
    NewLine = 212,
    StatusMessage = 213,
    SetProject = 216,
};

// Returns 0 for a number that has no command, which lets run_function use the result as a
// condition: 2 gives 5001, while 3 gives 0 and goes on to the switch.
int command_of(int number) {
    if (number == kWindowNext.number) return kWindowNext.command;
    for (const CommandFunction& f : kCommandFunctions)
        if (f.number == number) return f.command;
    return 0;
}

ScriptResult number(std::int64_t n) {
    ScriptResult r;
    r.number = static_cast<std::int32_t>(n);
    return r;
}
// A 16-bit result, sign-extended.
ScriptResult word(std::uint32_t n) {
    // The upper 16 bits are dropped before the sign is taken, so 65535 becomes -1 and 65536
    // becomes 0.
    return number(static_cast<std::int16_t>(static_cast<std::uint16_t>(n)));
}
ScriptResult text(std::string t) {
    ScriptResult r;
    r.is_text = true;
    r.text = std::move(t);
    return r;
}

// The request record of 1204 and 1206: the flags as a 16-bit little-endian word.
bus::Message search_message(std::uint32_t number, std::uint16_t flags,
                            std::vector<std::string> texts) {
    bus::Message m;
    m.number = number;
    // The braces build the string from exactly two characters, so a zero byte still counts: flags
    // 12 give the bytes 12 and 0.
    m.record = std::string{static_cast<char>(flags & 0xFF), static_cast<char>(flags >> 8)};
    m.texts = std::move(texts);
    return m;
}

constexpr std::uint16_t kFlagDialog = 3; // report and dialog: the dialog opens
constexpr std::uint16_t kFlagCase = 4;
constexpr std::uint16_t kFlagForward = 8;
constexpr std::uint16_t kFlagAll = 16;

// Only the lowest bit of the number counts: 1 and 3 set the flag, while 2, 0 and a missing
// argument leave it clear.
std::uint16_t bit(std::string_view arg, std::uint16_t flag) {
    return (decimal_argument(arg) & 1) ? flag : 0;
}

ScriptResult perform_command(app::FrameServices& frame, ScriptExtras& extras, int command) {
    // An answer of 1 means that the command was handed to the frame, not that it succeeded.
    if (!extras.command_available(command)) return number(0);
    frame.perform(static_cast<std::uint32_t>(command), 0);
    return number(1);
}

ScriptResult query(app::FrameServices& frame, int fn) {
    // Without a document the modified state, line and column answer -1, which keeps "no document"
    // apart from "not modified"; the selection, undo, redo and insert states answer 0. Word wrap
    // is the frame's own and needs no document.
    const std::optional<app::DocumentSnapshot> doc = frame.active_document();
    switch (fn) {
    case GetModified:
        return number(doc ? (doc->modified ? 1 : 0) : -1);
    case GetLineNo:
        return number(doc ? doc->line : -1);
    case GetColNo:
        return number(doc ? doc->column : -1);
    case GetSelState:
        return number(doc && doc->has_selection ? 1 : 0);
    case GetUndo:
        return number(doc && doc->can_undo ? 1 : 0);
    case GetRedo:
        return number(doc && doc->can_redo ? 1 : 0);
    case GetWrap:
        return number(frame.word_wrap() ? 1 : 0);
    case GetIns:
        return number(doc && doc->insert_mode ? 1 : 0);
    case GetFileName:
        return text(doc ? doc->title : std::string());
    case GetChar:
        // A zero character gives an empty text instead of a text holding one NUL byte.
        if (!doc || doc->char_at_caret == 0) return text(std::string());
        return text(std::string(1, static_cast<char>(doc->char_at_caret)));
    default:
        return number(0);
    }
}

} // namespace

std::int64_t decimal_argument(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    std::int64_t n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        // Tested before multiplying, so that n * 10 + 9 still fits. The digits left over are
        // ignored: thirty nines stop at eighteen nines. As n is never below 0, its negation fits
        // too.
        if (n > (INT64_MAX - 9) / 10) break; // saturates far above any line number
        n = n * 10 + (t[i] - '0');
    }
    return negative ? -n : n;
}

bool plain_macro_name(std::string_view name) {
    if (name.empty()) return false;
    // Plain ASCII ranges, so the locale has no say. A dot, slash or blank fails the name, which
    // therefore cannot bring a folder or an extension of its own.
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '_'))
            return false;
    return true;
}

namespace {

ScriptResult run_function(app::FrameServices& frame, const app::Subsystems& parts,
                          ScriptExtras& extras, int fn, const std::string* args, int arg_count) {
    const TableEntry* entry = function_entry(fn);
    if (!entry) {
        ScriptResult r;
        r.status = -3;
        r.is_text = true;
        r.text = vx::text(kUnknownFunctionText);
        return r;
    }
    static const std::string kEmpty;
    // An argument that was not passed reads as an empty text, which decimal_argument turns into 0.
    // The empty string is static because a reference to it is returned.
    auto arg = [&](int k) -> const std::string& { return k < arg_count ? args[k] : kEmpty; };

    if (const int command = command_of(fn)) {
        if (fn == FileExit) {
            // The frame closes once the script is over: nothing may go away under it.
            extras.exit_after_script();
            return number(1);
        }
        return perform_command(frame, extras, command);
    }
    switch (fn) {
    case Reload:
        extras.reload_menus();
        return number(1);
    case Version:
        return text(vx::text(kVersionText));
    case FileOpen:
        // Without a name the command runs instead, and the answer is perform_command's 0 or 1
        // rather than the result of open_file. Merge and save-as do the same.
        if (arg(0).empty()) return perform_command(frame, extras, cmd::FileOpen);
        return word(frame.open_file(arg(0)));
    case FileMerge:
        if (arg(0).empty()) return perform_command(frame, extras, cmd::FileMerge);
        return word(frame.merge_file(arg(0)));
    case FileSaveAs:
        if (arg(0).empty()) return perform_command(frame, extras, cmd::FileSaveAs);
        return word(frame.save_as(arg(0)));
    case SetColumnBlock:
        extras.column_block_on();
        return number(0);
    case InsertString:
        return word(frame.insert_text(arg(0)));
    case GoToLine:
        return word(frame.go_to_line(decimal_argument(arg(0))));
    case GoToColumn: {
        // Limited while still 64 bits wide: cast directly, 4294967297 would wrap round to 1.
        const std::int64_t column = decimal_argument(arg(0));
        // Whole: a long line's columns pass 65,535 (the view clamps to its last column).
        return word(frame.go_to_column(
            column < 0 ? 0u
                       : static_cast<std::uint32_t>(std::min<std::int64_t>(column, 0x7FFFFFFF))));
    }
    case ClearSelection:
        return word(frame.clear_selection());
    case GetWord:
        return text(frame.current_word().value_or(std::string()));
    case Find: {
        // Text, direction, case: with both flags on this gives 8 + 4 = 12. An empty text adds 3,
        // which opens the dialog.
        std::uint16_t flags = bit(arg(1), kFlagForward) | bit(arg(2), kFlagCase);
        if (arg(0).empty()) flags |= kFlagDialog;
        return word(frame.find(search_message(msg::Find, flags, {arg(0)}), false));
    }
    case Change: {
        // The replacement takes argument 1, so the flags start one place later than in Find; all
        // three on give 8 + 4 + 16 = 28.
        std::uint16_t flags =
            bit(arg(2), kFlagForward) | bit(arg(3), kFlagCase) | bit(arg(4), kFlagAll);
        if (arg(0).empty()) flags |= kFlagDialog;
        return word(frame.change(search_message(msg::Change, flags, {arg(0), arg(1)})));
    }
    case RunCommand:
        // Both settings come before run_command, which is given only the command text. Arguments
        // left out set them to 0.
        parts.projects().set_run_wait(static_cast<std::uint32_t>(decimal_argument(arg(1))));
        parts.projects().set_run_capture(static_cast<std::uint32_t>(decimal_argument(arg(2))));
        parts.projects().run_command(arg(0));
        return number(1);
    case AddButton: {
        // As request 1261: the picture, and the command and the last field in one long; the
        // label has no place on the toolbar.
        const auto command = static_cast<std::uint32_t>(decimal_argument(arg(1))) & 0xFFFF;
        // Both halves are cut to 16 bits so that neither spills into the other: command 1000 and
        // field 2 give 2 * 65536 + 1000 = 132072. Unsigned arithmetic keeps a field of 32768 or
        // more from turning the value negative.
        const auto field = static_cast<std::uint32_t>(decimal_argument(arg(2))) & 0xFFFF;
        return word(parts.toolbar().add_button(static_cast<std::uint32_t>(decimal_argument(arg(0))),
                                               static_cast<std::int64_t>(command | field << 16)));
    }
    case RemoveButton:
        return word(parts.toolbar().remove_button(
            static_cast<std::uint32_t>(decimal_argument(arg(0))),
            static_cast<std::int64_t>(decimal_argument(arg(1)) & 0xFFFF)));
    case CallMacro:
        // A refused name is passed over silently; the answer is 0 either way.
        if (plain_macro_name(arg(0))) extras.call_macro(arg(0));
        return number(0);
    case Record:
        return word(extras.toggle_recording());
    case NewLine:
        return number(extras.new_line() ? 1 : 0);
    case StatusMessage:
        frame.status_text(arg(0));
        return number(1);
    case SetProject:
        parts.projects().set_project(arg(0));
        return number(1);
    default:
        return query(frame, fn);
    }
}

} // namespace

ScriptResult call_script_function(app::FrameServices& frame, const app::Subsystems& parts,
                                  ScriptExtras& extras, int fn, const std::string* args,
                                  int arg_count) {
    // As a request from another program: a box would stop the script (and hold the windows
    // behind it) until someone answers. Its message goes to the status line, the answer that
    // loses nothing is taken, and the function answers that it failed.
    RequestScope scope;
    ScriptResult r = run_function(frame, parts, extras, fn, args, arg_count);
    // Only a number is changed. A text answer stays as it is, and so does the -3 with its text for
    // an unknown function.
    if (scope.refused() && !r.is_text && r.status == 0) r.number = 0;
    return r;
}

} // namespace vx::script

/*
 * Keeps the fixed table of built-in commands and looks a command up by id or by name. The numbered
 * commands sit in one array without gaps, so an id turns straight into an index, while a name is
 * found by scanning. Two further commands live outside the array because their ids lie beyond its
 * range, and the lookups handle them separately. Everything handed out points into constant static
 * data, so callers own nothing and may keep the pointers.
 */
#include "editor/resources/command_table.h"
#include "platform/text/ascii.h"

namespace vx {
namespace {

// In id order, one row per id from 5001 to 5089 (the resources test checks it).
constexpr CommandInfo kCommands[] = {
    {5001, "FileNew", 5001, 3001},
    {5002, "FileOpen", 5002, 3002},
    {5003, "FileMerge", 5003, 3003},
    {5004, "FileList", 5004, 3004},
    {5005, "FileDiff", 5005, 3005},
    {5006, "FileSave", 5006, 3006},
    {5007, "FileSaveAs", 5007, 3007},
    {5008, "FileSaveAll", 5008, 3008},
    {5009, "FilePrint", 5009, 3009},
    {5010, "FilePrintSetup", 5010, 3010},
    {5011, "FilePageSetup", 5011, 3011},
    {5012, "FileSetPref", 5012, 3012},
    {5013, "FileKeys", 5013, 3013},
    {5014, "FileExit", 5014, 3014},
    {5015, "EditUndo", 5015, 3015},
    {5016, "EditRedo", 5016, 3016},
    {5017, "EditCut", 5017, 3017},
    {5018, "EditCopy", 5018, 3018},
    {5019, "EditPaste", 5019, 3019},
    {5020, "EditClear", 5020, 3020},
    {5021, "EditUp", 0, 0},
    {5022, "EditDown", 0, 0},
    {5023, "EditLeft", 0, 0},
    {5024, "EditRight", 0, 0},
    {5025, "EditHome", 0, 0},
    {5026, "EditEnd", 0, 0},
    {5027, "EditPageUp", 0, 0},
    {5028, "EditPageDown", 0, 0},
    {5029, "EditWordLeft", 0, 0},
    {5030, "EditWordRight", 0, 0},
    {5031, "EditTopOfFile", 0, 0},
    {5032, "EditEndOfFile", 0, 0},
    {5033, "EditTab", 0, 0},
    {5034, "EditBackTab", 0, 0},
    {5035, "EditSelectAll", 5035, 3035},
    {5036, "EditStartSelection", 0, 0},
    {5037, "EditEndSelection", 0, 0},
    {5038, "EditSelectLeft", 0, 0},
    {5039, "EditSelectRight", 0, 0},
    {5040, "EditSelectUp", 0, 0},
    {5041, "EditSelectDown", 0, 0},
    {5042, "EditSelectHome", 0, 0},
    {5043, "EditSelectEnd", 0, 0},
    {5044, "EditSelectPageUp", 0, 0},
    {5045, "EditSelectPageDown", 0, 0},
    {5046, "EditSelectWordLeft", 0, 0},
    {5047, "EditSelectWordRight", 0, 0},
    {5048, "EditSelectTopOfFile", 0, 0},
    {5049, "EditSelectEndOfFile", 0, 0},
    {5050, "EditToggleWordWrap", 5050, 3050},
    {5051, "EditToggleIns", 5051, 3051},
    {5052, "EditToggleAutoIndent", 0, 3052},
    {5053, "EditBackspace", 0, 0},
    {5054, "EditCopyLine", 5054, 0},
    {5055, "EditCutLine", 5055, 0},
    {5056, "EditGoToLine", 5056, 3056},
    {5057, "EditGoToColumn", 5057, 0},
    {5058, "EditSetColumnBlock", 5058, 3058},
    {5059, "SearchFind", 5059, 3059},
    {5060, "SearchNext", 5060, 3060},
    {5061, "SearchChange", 5061, 3061},
    {5062, "SearchBrace", 5062, 3062},
    {5063, "SearchNextErr", 5063, 3063},
    {5064, "SearchPrevErr", 5064, 3064},
    {5065, "SearchViewOutput", 5065, 3065},
    {5066, "MacroRecord", 0, 0},
    {5067, "RunCompile", 5067, 3067},
    {5068, "RunMake", 5068, 3068},
    {5069, "RunRebuild", 5069, 3069},
    {5070, "RunDebug", 5070, 3070},
    {5071, "RunExecute", 5071, 3071},
    {5072, "RunConfig", 5072, 3072},
    {5073, "WindowNew", 5073, 3073},
    {5074, "WindowNext", 5074, 3074},
    {5075, "WindowMinimize", 5075, 0},
    {5076, "WindowMaximize", 5076, 0},
    {5077, "WindowRestore", 5077, 0},
    {5078, "WindowClose", 5078, 3078},
    {5079, "WindowTile", 5079, 3079},
    {5080, "WindowCascade", 5080, 3080},
    {5081, "WindowArrangeIcons", 5081, 3081},
    {5082, "WindowCloseAll", 5082, 3082},
    {5083, "HelpIndex", 5083, 3083},
    {5084, "HelpKeyboard", 5084, 3084},
    {5085, "HelpCommands", 5085, 3085},
    {5086, "HelpProcedures", 5086, 3086},
    {5087, "HelpOnHelp", 5087, 3087},
    {5088, "HelpKeywords", 5088, 3088},
    {5089, "HelpAbout", 5089, 3089},
};

// Not one of the named commands: it is reached from the toolbar and from Preferences.
constexpr CommandInfo kToggleToolbar{cmd::ToggleToolbar, "ToggleToolbar", cmd::ToggleToolbar, 0};
// Not one of the numbered commands either: the Project menu's Stop item.
constexpr CommandInfo kRunStop{cmd::RunStop, "RunStop", cmd::kRunStopHelpText,
                               cmd::kRunStopMenuText};

// Both name checks in find_command go through here, so the array rows and Stop follow the same
// case rule: "editcut" finds EditCut.
bool same_name(std::string_view a, std::string_view b) {
    return ascii::equal_ignoring_case(a, b);
}

} // namespace

// Covers the 89 array rows only. The toolbar toggle and Stop are left out, so code that walks this
// list does not meet them.
std::span<const CommandInfo> builtin_commands() {
    return kCommands;
}

// Constant time for the numbered commands, with no search.
const CommandInfo* find_command(CommandId id) {
    // The range test must come before the indexing, since a smaller id would give a negative
    // index. Id 5050 gives 5050 - 5001 = 49, the row of EditToggleWordWrap. This works only while
    // the rows stay in id order without gaps; a missing row would shift every later command by
    // one.
    if (cmd::in_range(id, cmd::kFirstBuiltin, cmd::kLastBuiltin))
        return &kCommands[id - cmd::kFirstBuiltin];
    // Ids 5206 and 5190 are past the last row, so each is matched on its own. A neighbour such as
    // 5191 falls through to nullptr.
    if (id == cmd::ToggleToolbar) return &kToggleToolbar;
    if (id == cmd::RunStop) return &kRunStop;
    return nullptr;
}

// The whole name must match, so a prefix such as "EditSelect" finds nothing. An unknown name costs
// a pass over all the rows.
const CommandInfo* find_command(std::string_view name) {
    for (const CommandInfo& c : kCommands)
        if (same_name(c.name, name)) return &c;
    // Stop can be found by name although it is not in the array. The toolbar toggle is not tried
    // here, so "ToggleToolbar" gives nullptr and only its id reaches it.
    if (same_name(kRunStop.name, name)) return &kRunStop;
    return nullptr;
}

} // namespace vx

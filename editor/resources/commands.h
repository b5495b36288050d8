// Command numbers: every command, whatever its source, reaches the frame as one of these.
#pragma once

#include <cstdint>

namespace vx {

using CommandId = std::uint16_t;

namespace cmd {

// The built-in commands, named as the key-assignment dialog lists them.
inline constexpr CommandId FileNew = 5001;
inline constexpr CommandId FileOpen = 5002;
inline constexpr CommandId FileMerge = 5003;
inline constexpr CommandId FileList = 5004;
inline constexpr CommandId FileDiff = 5005;
inline constexpr CommandId FileSave = 5006;
inline constexpr CommandId FileSaveAs = 5007;
inline constexpr CommandId FileSaveAll = 5008;
inline constexpr CommandId FilePrint = 5009;
inline constexpr CommandId FilePrintSetup = 5010;
inline constexpr CommandId FilePageSetup = 5011;
inline constexpr CommandId FileSetPref = 5012;
inline constexpr CommandId FileKeys = 5013;
inline constexpr CommandId FileExit = 5014;
inline constexpr CommandId EditUndo = 5015;
inline constexpr CommandId EditRedo = 5016;
inline constexpr CommandId EditCut = 5017;
inline constexpr CommandId EditCopy = 5018;
inline constexpr CommandId EditPaste = 5019;
inline constexpr CommandId EditClear = 5020;
inline constexpr CommandId EditUp = 5021;
inline constexpr CommandId EditDown = 5022;
inline constexpr CommandId EditLeft = 5023;
inline constexpr CommandId EditRight = 5024;
inline constexpr CommandId EditHome = 5025;
inline constexpr CommandId EditEnd = 5026;
inline constexpr CommandId EditPageUp = 5027;
inline constexpr CommandId EditPageDown = 5028;
inline constexpr CommandId EditWordLeft = 5029;
inline constexpr CommandId EditWordRight = 5030;
inline constexpr CommandId EditTopOfFile = 5031;
inline constexpr CommandId EditEndOfFile = 5032;
inline constexpr CommandId EditTab = 5033;
inline constexpr CommandId EditBackTab = 5034;
inline constexpr CommandId EditSelectAll = 5035;
inline constexpr CommandId EditStartSelection = 5036;
inline constexpr CommandId EditEndSelection = 5037;
inline constexpr CommandId EditSelectLeft = 5038;
inline constexpr CommandId EditSelectRight = 5039;
inline constexpr CommandId EditSelectUp = 5040;
inline constexpr CommandId EditSelectDown = 5041;
inline constexpr CommandId EditSelectHome = 5042;
inline constexpr CommandId EditSelectEnd = 5043;
inline constexpr CommandId EditSelectPageUp = 5044;
inline constexpr CommandId EditSelectPageDown = 5045;
inline constexpr CommandId EditSelectWordLeft = 5046;
inline constexpr CommandId EditSelectWordRight = 5047;
inline constexpr CommandId EditSelectTopOfFile = 5048;
inline constexpr CommandId EditSelectEndOfFile = 5049;
inline constexpr CommandId EditToggleWordWrap = 5050;
inline constexpr CommandId EditToggleIns = 5051;
inline constexpr CommandId EditToggleAutoIndent = 5052;
inline constexpr CommandId EditBackspace = 5053;
inline constexpr CommandId EditCopyLine = 5054;
inline constexpr CommandId EditCutLine = 5055;
inline constexpr CommandId EditGoToLine = 5056;
inline constexpr CommandId EditGoToColumn = 5057;
inline constexpr CommandId EditSetColumnBlock = 5058;
inline constexpr CommandId SearchFind = 5059;
inline constexpr CommandId SearchNext = 5060;
inline constexpr CommandId SearchChange = 5061;
inline constexpr CommandId SearchBrace = 5062;
inline constexpr CommandId SearchNextErr = 5063;
inline constexpr CommandId SearchPrevErr = 5064;
inline constexpr CommandId SearchViewOutput = 5065;
inline constexpr CommandId MacroRecord = 5066;
inline constexpr CommandId RunCompile = 5067;
inline constexpr CommandId RunMake = 5068;
inline constexpr CommandId RunRebuild = 5069;
inline constexpr CommandId RunDebug = 5070;
inline constexpr CommandId RunExecute = 5071;
inline constexpr CommandId RunConfig = 5072;
inline constexpr CommandId WindowNew = 5073;
inline constexpr CommandId WindowNext = 5074;
inline constexpr CommandId WindowMinimize = 5075;
inline constexpr CommandId WindowMaximize = 5076;
inline constexpr CommandId WindowRestore = 5077;
inline constexpr CommandId WindowClose = 5078;
inline constexpr CommandId WindowTile = 5079;
inline constexpr CommandId WindowCascade = 5080;
inline constexpr CommandId WindowArrangeIcons = 5081;
inline constexpr CommandId WindowCloseAll = 5082;
inline constexpr CommandId HelpIndex = 5083;
inline constexpr CommandId HelpKeyboard = 5084;
inline constexpr CommandId HelpCommands = 5085;
inline constexpr CommandId HelpProcedures = 5086;
inline constexpr CommandId HelpOnHelp = 5087;
inline constexpr CommandId HelpKeywords = 5088;
inline constexpr CommandId HelpAbout = 5089;

inline constexpr CommandId kFirstBuiltin = 5001;
inline constexpr CommandId kLastBuiltin = 5089;
// Ids whose item texts are replaced by the texts numbered id - 2000 at every menu rebuild.
inline constexpr CommandId kLastMenuText = 5189;

// Stops the tool that runs (its menu text and status help are numbered on their own).
inline constexpr CommandId RunStop = 5190;
inline constexpr int kRunStopMenuText = 2775;
inline constexpr int kRunStopHelpText = 2776;

// Desktop commands beside the menus: the previous document window, and the screen font one
// point larger, one point smaller, or back to its size at start-up.
inline constexpr CommandId WindowPrevious = 5191;
inline constexpr CommandId ViewFontLarger = 5192;
inline constexpr CommandId ViewFontSmaller = 5193;
inline constexpr CommandId ViewFontReset = 5194;

// 5204 and 5205 are reserved and do nothing.
inline constexpr CommandId ToggleToolbar = 5206;

// Commands of the extension library.
inline constexpr CommandId kExtensionFirst = 1524;
inline constexpr CommandId kExtensionLast = 2023;
// Items of the utility menu (menu file VORELIX.MNU).
inline constexpr CommandId kUtilityMenuFirst = 2024;
inline constexpr CommandId kUtilityMenuLast = 2523;
// Items of the macro menu (menu file MACRO.MNU).
inline constexpr CommandId kMacroMenuFirst = 2524;
inline constexpr CommandId kMacroMenuLast = 3023;
// Toolbar macro buttons 1-21: button n is kToolbarMacroFirst + n - 1.
inline constexpr CommandId kToolbarMacroFirst = 5207;
inline constexpr CommandId kToolbarMacroLast = 5227;
// The first document window listed in the Window menu; later ones follow.
inline constexpr CommandId kFirstDocumentWindow = 5300;
// Entries of the previous-files list in the File menu; only the first six are ever listed.
inline constexpr CommandId kPreviousFileFirst = 5400;
inline constexpr CommandId kPreviousFileLast = 5406;
inline constexpr CommandId kPreviousFileLastListed = 5405;

// Internal commands.
inline constexpr CommandId LayOut = 9999;          // lay out the frame again; replies 1
inline constexpr CommandId ChildDestroyed = 10000; // a document window went; maybe the short menu
inline constexpr CommandId PostLayOut = 30000;     // post msg::LayOut to the frame

constexpr bool in_range(CommandId id, CommandId first, CommandId last) {
    return id >= first && id <= last;
}

} // namespace cmd
} // namespace vx

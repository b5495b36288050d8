/*
 * Holds the frame's two menu bars as constant tables and hands them out as spans. Each bar is an
 * array of popups, and each popup joins the text number of its title to a table of command ids.
 * Item texts are not kept here: item_text_number and item_help_number in the header work them out
 * from the id alone, so a command reads the same in whichever popup it stands.
 */
#include "editor/app/menu_layout.h"

#include "editor/resources/commands.h"

#include <array>

namespace vx::app {
namespace {

// Zero is the id that MenuItem reserves for a separator line, so no command in these tables may
// have it.
constexpr int Sep = 0;

// The size must follow the rows. One row too many does not compile, but one too few does: the
// missing items are filled with id 0 and become separators at the end of the popup. In all these
// tables a separator stands only between two commands, never first, last or beside another, and a
// change should keep it so.
constexpr std::array<MenuItem, 19> kFullFile{{{cmd::FileNew},
                                              {cmd::FileOpen},
                                              {cmd::FileMerge},
                                              {cmd::FileList},
                                              {cmd::FileDiff},
                                              {cmd::WindowClose},
                                              {Sep},
                                              {cmd::FileSave},
                                              {cmd::FileSaveAs},
                                              {cmd::FileSaveAll},
                                              {Sep},
                                              {cmd::FilePrint},
                                              {cmd::FilePageSetup},
                                              {cmd::FilePrintSetup},
                                              {Sep},
                                              {cmd::FileSetPref},
                                              {cmd::FileKeys},
                                              {Sep},
                                              {cmd::FileExit}}};
// Four groups parted by three separators: undoing, the clipboard commands, the typing modes and
// selecting all. The 14 rows are 11 commands and those 3 lines.
constexpr std::array<MenuItem, 14> kFullEdit{{{cmd::EditUndo},
                                              {cmd::EditRedo},
                                              {Sep},
                                              {cmd::EditCut},
                                              {cmd::EditCopy},
                                              {cmd::EditPaste},
                                              {cmd::EditClear},
                                              {Sep},
                                              {cmd::EditToggleIns},
                                              {cmd::EditToggleAutoIndent},
                                              {cmd::EditSetColumnBlock},
                                              {cmd::EditToggleWordWrap},
                                              {Sep},
                                              {cmd::EditSelectAll}}};
// The last item is an Edit command placed under Search. That is harmless to its text, which
// depends on the id and not on the popup.
constexpr std::array<MenuItem, 10> kFullSearch{{{cmd::SearchFind},
                                                {cmd::SearchNext},
                                                {cmd::SearchChange},
                                                {cmd::SearchBrace},
                                                {Sep},
                                                {cmd::SearchNextErr},
                                                {cmd::SearchPrevErr},
                                                {cmd::SearchViewOutput},
                                                {Sep},
                                                {cmd::EditGoToLine}}};
// RunStop is the one command here whose text number is not its id less 2000: the header's two
// functions name its menu text and its help separately.
constexpr std::array<MenuItem, 9> kFullProject{{{cmd::RunCompile},
                                                {cmd::RunMake},
                                                {cmd::RunRebuild},
                                                {cmd::RunDebug},
                                                {cmd::RunExecute},
                                                {Sep},
                                                {cmd::RunStop},
                                                {Sep},
                                                {cmd::RunConfig}}};
// WindowPrevious and the three font commands have rows in kDesktopItemTexts, which the header's
// functions search first: the menu text of WindowPrevious is 3974, whatever its id. A new command
// of that sort needs a row there, or its text number becomes its id less 2000. WindowClose is not
// here but in the File popup.
constexpr std::array<MenuItem, 11> kFullWindow{{{cmd::WindowNew},
                                                {cmd::WindowTile},
                                                {cmd::WindowCascade},
                                                {cmd::WindowNext},
                                                {cmd::WindowPrevious},
                                                {cmd::WindowArrangeIcons},
                                                {cmd::WindowCloseAll},
                                                {Sep},
                                                {cmd::ViewFontLarger},
                                                {cmd::ViewFontSmaller},
                                                {cmd::ViewFontReset}}};
// The short bar has a Help table of its own, so a new help command has to be added to both to show
// in both.
constexpr std::array<MenuItem, 8> kFullHelp{{{cmd::HelpIndex},
                                             {cmd::HelpKeyboard},
                                             {cmd::HelpCommands},
                                             {cmd::HelpProcedures},
                                             {cmd::HelpKeywords},
                                             {cmd::HelpOnHelp},
                                             {Sep},
                                             {cmd::HelpAbout}}};

// Used while no document window exists, so the commands to merge, compare, close, save and print
// are left out. RunConfig stands here because the short bar has no Project popup; in the full bar
// it is found there and not under File.
constexpr std::array<MenuItem, 9> kShortFile{{{cmd::FileNew},
                                              {cmd::FileOpen},
                                              {cmd::FileList},
                                              {cmd::RunConfig},
                                              {Sep},
                                              {cmd::FileSetPref},
                                              {cmd::FileKeys},
                                              {Sep},
                                              {cmd::FileExit}}};
// The full Help popup without HelpKeywords, in the same order.
constexpr std::array<MenuItem, 7> kShortHelp{{{cmd::HelpIndex},
                                              {cmd::HelpKeyboard},
                                              {cmd::HelpCommands},
                                              {cmd::HelpProcedures},
                                              {cmd::HelpOnHelp},
                                              {Sep},
                                              {cmd::HelpAbout}}};

// Popup titles are texts 4000 ("&File") to 4005 ("&Help").
const std::array<MenuPopup, 6> kFull{{
    {4000, kFullFile, false},
    {4001, kFullEdit, false},
    {4002, kFullSearch, false},
    {4003, kFullProject, false},
    {4004, kFullWindow, true},
    {4005, kFullHelp, false},
}};

// The title numbers are those of the full bar's first and last popups, so both bars show the same
// titles. No popup is marked for the window list, as there are no document windows to list while
// this bar is attached.
const std::array<MenuPopup, 2> kShort{{
    {4000, kShortFile, false},
    {4005, kShortHelp, false},
}};

} // namespace

// The span refers to a table that lives as long as the program, so a caller may keep it.
std::span<const MenuPopup> full_menu() {
    return kFull;
}
std::span<const MenuPopup> short_menu() {
    return kShort;
}

} // namespace vx::app

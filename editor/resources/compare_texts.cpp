// The comparison program's menu texts, numbered by the menu command ids they label.
#include "editor/resources/builtin_texts.h"

namespace vx {
namespace {

// Sorted by id. A tab separates an item's text from its shortcut.
constexpr NumberedText kCompareTexts[] = {
    {111, "Compare &Files..."},
    {112, "Compare &Directories..."},
    {113, "&Print"},
    {115, "E&xit\tShift+X"}, // the key it names is the window's accelerator
    {122, "&Save File List..."},
    {123, "Edit &Left File"},
    {124, "Edit &Right File"},
    {125, "Edit &Composite File"},
    {126, "&Set Editor..."},
    {127, "C&opy Files..."},
    {131, "&About..."},
    {161, "&Close"},
    {180, "&Outline"},
    {181, "&Expand"},
    {182, "&Next Change\tShift+F3"},
    {185, "&Left Line Numbers"},
    {186, "&Right Line Numbers"},
    {187, "&No Line Numbers"},
    {188, "Le&ft File Only\tAlt+L"},
    {189, "Rig&ht File Only\tAlt+R"},
    {190, "B&oth Files\tAlt+B"},
    {195, "&Previous Change\tShift+F4"},
    {196, "Ignore &Blanks"},
    {197, "&Picture\tAlt+P"},
    {201, "Show &Identical Files"},
    {202, "Show &Left-Only Files"},
    {203, "Show &Right-Only Files"},
    {204, "Show &Different Files"},
    {551, "&Abort"},
    // Messages, captions, status texts, dialog labels and menu titles of the window.
    {650, "VoDiff"},
    {651, "Vodiff"},
    {652, "Please wait for current operation to finish"},
    {653, "No More Changes"},
    {654, "No Previous Changes"},
    {655, "Line not visible in this view"},
    {656, "Abort Pending"},
    {657, "Comparing..."},
    {658, "VoDiff: scanning"},
    {659, "Select First File"},
    {660, "Select Second File"},
    {661, "File Could Not Be Opened"},
    {662, "File Open"},
    {663, "Select Directories"},
    {664, "Enter complete pathname of directories:"},
    {665, "&Include subdirectories"},
    {666, "Dir &%d"},
    {667, "Save File List"},
    {668, "Save to &file:"},
    {669, "Include:"},
    {670, "&Identical files"},
    {671, "&Different files"},
    {672, "Files only in %s"},
    {673, "Cannot open %s"},
    {674, "-- %s : %s -- includes %s%s%s%s files"},
    {675, "-- %d files listed"},
    {676, "Please create a diff list first"},
    {677, "Copy Files"},
    {678, "Copy to directory:"},
    {679, "Copy &from"},
    {680, "Please enter the directory name"},
    {681, "failed to copy %s"},
    {682, "%4d files requested. Copying..."},
    {683, "Copy Aborted"},
    {684, "Copy Complete %d files copied"},
    {685, "Page # of $"},
    {686, "Please enter the editor command line"},
    {687, "%f - filename        %l - linenumber"},
    {688, "File does not exist."},
    {689, "Cannot open temp file"},
    {690, "Failed to launch editor"},
    {691, "About VoDiff"},
    {692, "Vorelix File And Directory Compare Utility"},
    {693, "Version:"},
    {694, "&View"},
    {695, "E&xpand"},
    {696, "&Options"},
    {697, "Page %d of %d pages"},
    {698, "The editor has not finished yet. Stop waiting for it and close?"},
    {699, "%s already exists. Replace it?"},
};

} // namespace

// Returns a view of the static array without copying, its length taken from the array itself, so a
// new row needs no count changed. The numbers have gaps (113 is followed by 115, and 204 by 551),
// so a number cannot serve as an index as it does for the built-in commands; look texts up with
// find_numbered_text, which expects the rows sorted. Some texts hold placeholders whose count and
// order the code filling them in must match: 674 has six %s, 675 one %d, and 697 two %d, the page
// before the total.
std::span<const NumberedText> compare_text_table() {
    return kCompareTexts;
}

} // namespace vx

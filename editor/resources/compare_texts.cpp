// The comparison program's menu texts, numbered by the menu command ids they label.
#include "editor/resources/builtin_texts.h"

namespace vx {
namespace {

// Sorted by id. A tab separates an item's text from its shortcut.
constexpr NumberedText kCompareTexts[] = {
    {111, "Compare &Files..."},
    {112, "Compare &Directories..."},
    {113, "&Print"},
    {115, "E&xit\tAlt+X"},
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
};

} // namespace

std::span<const NumberedText> compare_text_table() {
    return kCompareTexts;
}

} // namespace vx

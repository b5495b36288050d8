/*
 * Holds the fixed table of toolbar buttons and converts the toolbar's placement between settings
 * text and values. TOOLBAR text becomes a rectangle in floating_rect, and DOCK text a side in
 * start_side or toggle_side; toolbar_save turns a side and a rectangle back into both texts. The
 * functions keep no changing state and touch no file, so reading and storing the settings is up to
 * the caller.
 */
#include "editor/app/toolbar_layout.h"

#include <cstdint>
#include <strings.h>

namespace vx::app {
namespace {

// The lengths are compared first, so strncasecmp stays inside the view, which need not end in a
// NUL, and "TOPS" does not match "TOP".
bool same(std::string_view a, const char* b) {
    return a.size() == std::string_view(b).size() && ::strncasecmp(a.data(), b, a.size()) == 0;
}

// Reads one field and leaves `at` behind its comma, so repeated calls walk the list. Text after
// the digits is skipped: "12x,5" gives 12, then 5. A field without digits, or a call at the end of
// the text, gives 0.
int number_at(std::string_view text, std::size_t& at) {
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    long long n = 0;
    // The limit stops n at 9999999 at most, which keeps the result and the sum in floating_rect
    // within int. "12345678" gives 1234567, and the next loop skips the 8.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && n < 1000000)
        n = n * 10 + (text[at++] - '0');
    while (at < text.size() && text[at] != ',')
        ++at;
    if (at < text.size()) ++at; // the comma
    return static_cast<int>(negative ? -n : n);
}

} // namespace

std::array<ToolbarButton, 21> toolbar_buttons(bool wide_screen) {
    // Tooltips are our own numbered texts, 2952 on, in button order.
    constexpr int t = 2952;
    // The tooltip offset follows the row's position, so a row put in the middle shifts the texts
    // of those after it. The 18th row, for example, uses text 2969.
    return {{{47, 5001, t + 0, false},  {48, 5002, t + 1, false},  {67, 5004, t + 2, false},
             {49, 5006, t + 3, true},   {50, 5009, t + 4, true},   {65, 5015, t + 5, false},
             {66, 5016, t + 6, true},   {61, 5055, t + 7, false},  {62, 5054, t + 8, false},
             {63, 5019, t + 9, true},   {51, 5059, t + 10, false}, {52, 5060, t + 11, false},
             {53, 5061, t + 12, true},  {56, 5067, t + 13, false}, {57, 5068, t + 14, false},
             {58, 5069, t + 15, false}, {59, 5070, t + 16, false}, {60, 5071, t + 17, wide_screen},
             {55, 5064, t + 18, false}, {54, 5063, t + 19, true},  {64, 5088, t + 20, true}}};
}

std::string_view theme_icon_name(std::string_view picture) {
    // Compile, Make and Debug have no freedesktop name that means them: our own pictures.
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"NEW", "document-new"},
        {"OPEN", "document-open"},
        {"FILEICON", "document-open-recent"},
        {"SAVE", "document-save"},
        {"PRINT", "document-print"},
        {"UNDO", "edit-undo"},
        {"REDO", "edit-redo"},
        {"CUT", "edit-cut"},
        {"COPY", "edit-copy"},
        {"PASTE", "edit-paste"},
        {"FIND", "edit-find"},
        {"FINDNEXT", "go-down"},
        {"CHANGE", "edit-find-replace"},
        {"REBUILD", "view-refresh"},
        {"EXECUTE", "media-playback-start"},
        {"PREV", "go-previous"},
        {"NEXT", "go-next"},
        {"HELPKEY", "help-contents"}};
    for (const auto& [pic, name] : kNames)
        if (same(picture, pic)) return name;
    return {};
}

std::optional<ToolbarRect> floating_rect(std::string_view toolbar) {
    std::size_t at = 0;
    ToolbarRect r;
    r.left = number_at(toolbar, at);
    r.top = number_at(toolbar, at);
    r.right = number_at(toolbar, at);
    r.bottom = number_at(toolbar, at);
    // The bottom edge takes no part. The "0,0,0,0" stored for a docked toolbar gives 0 and so no
    // rectangle, while "10,20,300,60" gives 20 + 20 + 300 = 340 and is accepted.
    const auto check =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(r.left * 2 + r.top + r.right));
    if (check == 0) return std::nullopt;
    return r;
}

// None is never returned, so this cannot report a floating toolbar; floating_rect has to be asked
// for that.
DockSide start_side(std::string_view dock) {
    if (same(dock, "LEFT")) return DockSide::Left;
    if (same(dock, "RIGHT")) return DockSide::Right;
    if (same(dock, "BOTTOM")) return DockSide::Bottom;
    return DockSide::Top;
}

DockSide toggle_side(std::string_view dock) {
    if (dock.empty() || same(dock, "TOP")) return DockSide::Top;
    if (same(dock, "LEFT")) return DockSide::Left;
    if (same(dock, "RIGHT")) return DockSide::Right;
    if (same(dock, "BOTTOM")) return DockSide::Bottom;
    return DockSide::None;
}

ToolbarSave toolbar_save(DockSide side, const ToolbarRect& f) {
    ToolbarSave s;
    // Indexed by the value of DockSide, so the order must match the enum. Entry 0 is only a
    // filler, because None returns before the lookup.
    static constexpr const char* kSides[] = {"", "TOP", "BOTTOM", "LEFT", "RIGHT"};
    if (side == DockSide::None) {
        s.toolbar = std::to_string(f.left) + "," + std::to_string(f.top) + "," +
                    std::to_string(f.right) + "," + std::to_string(f.bottom);
        return s;
    }
    s.dock = kSides[static_cast<int>(side)];
    s.toolbar = "0,0,0,0";
    return s;
}

} // namespace vx::app

/*
 * Turns an extension's menu text into a tree of popups, items and separators, with the items' help
 * in a map beside it. parse_extension_menu has the script parser read the text, refuses what an
 * extension's menu may not hold, then gives the entries to convert, which walks them recursively.
 * The first fault ends the work and drops the half-built menu, so the caller gets a whole menu or
 * none.
 */
#include "editor/app/extension_menu.h"

#include "editor/script/menu_text.h"

namespace vx::app {
namespace {

using script::MenuEntry;

struct Fault {
    int line;
    std::string reason;
};

// An item's "script" is its command number: decimal, 1-65535, blanks around allowed.
std::optional<int> command_number(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    // Five digits keep n at 99999 or less, so the sum below cannot overflow. Leading zeros count
    // as digits: "00042" gives 42, "000042" is refused.
    if (s.empty() || s.size() > 5) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return std::nullopt;
    return n;
}

// Cut at a character's start: the texts are UTF-8.
std::string cut_help(std::string text) {
    if (text.size() <= kMaxExtensionHelp) return text;
    std::size_t cut = kMaxExtensionHelp;
    // text[cut] is the first byte to go. If it continues a character, the cut moves back to that
    // character's start: a two-byte character at bytes 79 and 80 is dropped whole and 79 bytes
    // stay.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

// Fills `out` in the order of the entries. Each level of recursion gets its own `out` but the same
// `menu`, so help from every depth meets in one map.
std::optional<Fault> convert(const std::vector<MenuEntry>& entries, std::vector<MenuNode>& out,
                             ExtensionMenu& menu) {
    for (const MenuEntry& e : entries) {
        MenuNode node;
        switch (e.kind) {
        case MenuEntry::Kind::Separator:
            node.kind = MenuNode::Kind::Separator;
            break;
        case MenuEntry::Kind::Submenu:
            node.kind = MenuNode::Kind::Popup;
            node.text = e.title;
            if (auto fault = convert(e.children, node.items, menu)) return fault;
            break;
        case MenuEntry::Kind::Item: {
            const std::optional<int> id = command_number(e.script);
            if (!id) return Fault{e.script_line, "an item's command number (1-65535) expected"};
            node.id = *id;
            node.text = e.title;
            if (!e.help.empty()) menu.help.emplace(*id, cut_help(e.help)); // the first counts
            break;
        }
        }
        out.push_back(std::move(node));
    }
    return std::nullopt;
}

} // namespace

std::optional<ExtensionMenu> parse_extension_menu(std::string_view text, MenuTextError* error) {
    auto fail = [&](int line, std::string reason) -> std::optional<ExtensionMenu> {
        if (error) *error = MenuTextError{line, std::move(reason)};
        return std::nullopt;
    };
    if (error) *error = MenuTextError{};
    if (text.size() > kMaxMenuTextBytes) return fail(1, "menu text longer than 65536 bytes");
    const script::MenuParse parsed = script::parse_menu_text(text);
    if (!parsed.ok) return fail(parsed.error_line, parsed.error);
    if (!parsed.menu.startup.empty())
        return fail(parsed.menu.startup_line, "an extension's menu has no start-up script");
    // convert takes items and separators at any depth, so the rule for the top level has to be
    // kept here.
    for (const MenuEntry& e : parsed.menu.entries)
        if (e.kind != MenuEntry::Kind::Submenu)
            return fail(e.line, "the menu bar holds menus only");
    if (parsed.menu.entries.empty()) return fail(1, "no menu");
    ExtensionMenu menu;
    if (std::optional<Fault> f = convert(parsed.menu.entries, menu.popups, menu))
        return fail(f->line, f->reason);
    return menu;
}

} // namespace vx::app

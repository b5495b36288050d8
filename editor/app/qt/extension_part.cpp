/*
 * Lets an extension library add menus, commands, help and accelerators to the frame. Every
 * exchange with the library goes through one function taking a code, a value and a window, and the
 * integer it answers may be a flag or the address of a text or table. Loading first installs the
 * hooks for commands, help and right clicks, then asks for the menus; the accelerator table is
 * asked for separately, once the library is loaded. Without a library each call answers 0, which
 * callers read as nothing offered.
 */
#include "editor/app/qt/extension_part.h"

#include "editor/app/command_router.h"
#include "editor/app/extension_menu.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/vo_ext.h"
#include "editor/keys/key_file.h"
#include "editor/resources/commands.h"
#include "editor/resources/texts.h"
#include "editor/view/qt/edit_widget.h"
#include "editor/view/view_input.h"
#include "platform/host/host.h"

#include <cstring>

namespace vx::app {
namespace {

// The accelerator table arrives as a bare address and is read for exactly this many bytes, so a
// size mismatch has to stop the build.
static_assert(VO_EXT_KEY_TABLE_BYTES == keys::kKeyFileBytes);
static_assert(VO_EXT_FIRST_COMMAND == cmd::kExtensionFirst &&
              VO_EXT_LAST_COMMAND == cmd::kExtensionLast);
static_assert(VO_EXT_RIGHT_CLICK == view::ext_click::None &&
              VO_EXT_RIGHT_CLICK_SHIFT_CONTROL == view::ext_click::ShiftControl);

constexpr int kMenuFaultText = 3983; // "The extension library's menu cannot be read ..."

void tell(const std::string& text) {
    if (!text.empty()) vx::host().message_box(text, {}, box::Ok | box::IconWarning);
}

// The menu text a library answered, read no further than the longest one allowed (and one
// byte beyond, so that a longer one is seen and refused).
std::optional<ExtensionMenu> menu_from(std::intptr_t answer) {
    if (!answer) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(answer);
    MenuTextError error;
    std::optional<ExtensionMenu> menu = parse_extension_menu(
        std::string_view(text, ::strnlen(text, kMaxMenuTextBytes + 1)), &error);
    // An answer of 0 means no menu and stays silent; only a text that fails to parse is reported,
    // with its line and reason.
    if (!menu) tell(format_text(kMenuFaultText, std::to_string(error.line), error.reason));
    return menu;
}

void set_item(void* context, int id, int enabled, int checked) {
    // The context is the frame that the state override put in its structure. A negative check
    // value passes on as -1, others become 0 or 1, so 5 arrives as 1.
    static_cast<FrameWindow*>(context)->set_item_state(id, enabled != 0,
                                                       checked < 0 ? -1 : checked != 0);
}

} // namespace

ExtensionPart::ExtensionPart(FrameWindow& frame, CommandRouter& router)
    : frame_(frame), router_(router) {}

ExtensionPart::~ExtensionPart() {
    unload();
}

std::intptr_t ExtensionPart::call(unsigned code, std::intptr_t value, void* window) {
    if (!library_) return 0;
    if (!window)
        window = reinterpret_cast<void*>(static_cast<std::uintptr_t>(frame_.effectiveWinId()));
    return library_->call(window, code, value);
}

void ExtensionPart::load(const std::vector<std::string>& dirs) {
    ExtensionLoad outcome;
    library_ = ExtensionLibrary::load(dirs, outcome);
    tell(extension_load_message(outcome));
    if (!library_) return;
    install();
    take_menus();
    if (own_menus())
        frame_.set_state_override([this] {
            // The structure lives on the stack, so its address is good only during this call.
            const VO_MenuStates states{&frame_, &set_item};
            return call(VO_EXT_MENU_STATES, reinterpret_cast<std::intptr_t>(&states)) != 0;
        });
}

void ExtensionPart::take_menus() {
    // The full menu counts only with its window popup and the library's go-ahead; the short
    // menu is taken on its own either way.
    const std::intptr_t full_text = call(VO_EXT_FULL_MENU);
    if (std::optional<ExtensionMenu> full = menu_from(full_text)) {
        void* as_window = reinterpret_cast<void*>(full_text);
        const std::intptr_t window_popup = call(VO_EXT_WINDOW_MENU, 0, as_window);
        // The library counts popups from 1: with four popups 1 to 4 pass, and 3 goes to the frame
        // as index 2. Otherwise the go-ahead is not even asked for.
        const bool valid =
            window_popup >= 1 && window_popup <= static_cast<std::intptr_t>(full->popups.size());
        if (valid && call(VO_EXT_MENUS_READY, 0, as_window) != 0) {
            frame_.use_full_menu(*full, static_cast<int>(window_popup - 1));
            help_.insert(full->help.begin(), full->help.end());
            own_full_ = true;
        }
    }
    if (std::optional<ExtensionMenu> brief = menu_from(call(VO_EXT_SHORT_MENU))) {
        frame_.use_short_menu(*brief);
        // Inserting doesn't overwrite, so an id in both menus keeps the full menu's help.
        help_.insert(brief->help.begin(), brief->help.end());
        own_short_ = true;
    }
}

void ExtensionPart::install() {
    router_.set_range(
        cmd::kExtensionFirst, cmd::kExtensionLast, [this](int id, std::intptr_t lparam) {
            return static_cast<std::uint32_t>(call(static_cast<unsigned>(id), lparam));
        });
    frame_.set_help_source([this](int id) -> std::optional<QString> {
        if (id < cmd::kExtensionFirst || id > cmd::kExtensionLast) return std::nullopt;
        auto it = help_.find(id);
        // An extension id without help gives an empty text, while an id outside the range gives no
        // answer at all.
        return it == help_.end() ? QString() : QString::fromStdString(it->second);
    });
    view::set_right_click_hook([this](int code, QPoint at) {
        const auto x = static_cast<std::uint16_t>(at.x());
        const auto y = static_cast<std::uint16_t>(at.y());
        // x fills the low 16 bits and y the next 16: (10, 20) gives 1310730. The unsigned casts
        // keep a negative x from spilling its sign into y.
        return call(static_cast<unsigned>(code),
                    static_cast<std::intptr_t>(x) | (static_cast<std::intptr_t>(y) << 16)) != 0;
    });
}

std::optional<keys::KeyTable> ExtensionPart::accelerators() {
    const std::intptr_t answer = call(VO_EXT_ACCELERATORS);
    if (!answer) return std::nullopt;
    const char* bytes = reinterpret_cast<const char*>(answer);
    return keys::parse_key_file(std::string_view(bytes, VO_EXT_KEY_TABLE_BYTES));
}

void ExtensionPart::unload() {
    // Makes a second call harmless, as when the frame's closing has unloaded the library before
    // the destructor runs.
    if (!library_) return;
    // The library is told while its code is still loaded, and the hooks, which capture this
    // object, are cleared before it is released.
    call(VO_EXT_DESTROY);
    view::set_right_click_hook({});
    frame_.set_state_override({});
    frame_.set_help_source({});
    router_.set_range(cmd::kExtensionFirst, cmd::kExtensionLast, {});
    library_.reset();
}

} // namespace vx::app

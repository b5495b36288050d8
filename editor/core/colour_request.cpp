/*
 * Holds one pending flag for the whole program. Edited bytes go through the installed trigger
 * until one raises the flag; the listener is then told, and the flag stays up until it is cleared.
 */
#include "editor/core/colour_request.h"

namespace vx::core {
namespace {
ColourTrigger g_trigger;
std::function<void()> g_listener;
bool g_requested = false;

void raise() {
    g_requested = true;
    if (g_listener) g_listener();
}
} // namespace

void set_colour_request_listener(std::function<void()> listener) {
    g_listener = std::move(listener);
}

void set_colour_trigger(ColourTrigger trigger) {
    g_trigger = std::move(trigger);
}

void note_colour_bytes(const Document& doc, std::string_view bytes) {
    // While a request is pending, further bytes could add nothing.
    if (!g_trigger || g_requested) return;
    for (unsigned char c : bytes)
        if (g_trigger(doc, c)) {
            raise();
            return;
        }
}

void request_colour_refresh() {
    raise();
}

bool colour_refresh_requested() {
    return g_requested;
}

void clear_colour_refresh_request() {
    g_requested = false;
}

} // namespace vx::core

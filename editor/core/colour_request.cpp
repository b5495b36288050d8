#include "editor/core/colour_request.h"

namespace vx::core {
namespace {
ColourTrigger g_trigger;
bool g_requested = false;
} // namespace

void set_colour_trigger(ColourTrigger trigger) {
    g_trigger = std::move(trigger);
}

void note_colour_bytes(const Document& doc, std::string_view bytes) {
    if (!g_trigger || g_requested) return;
    for (unsigned char c : bytes)
        if (g_trigger(doc, c)) {
            g_requested = true;
            return;
        }
}

void request_colour_refresh() {
    g_requested = true;
}

bool colour_refresh_requested() {
    return g_requested;
}

void clear_colour_refresh_request() {
    g_requested = false;
}

} // namespace vx::core

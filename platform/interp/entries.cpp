// The library's exported entries (see vorscript.h). Nothing here throws past the C edge.
#include "platform/interp/script_run.h"
#include "platform/interp/vorscript.h"

#include <cstring>
#include <new>
#include <string>

#define VS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::uint32_t kMagic = 0x56534352; // "VSCR"

// What the interpreter keeps between calls.
struct Interp {
    std::string program;
    std::string caption;
    std::string settings;
    std::string title;
    std::string last_error;
    bool last_stopped = false;
};

// The state block the editor obtains with the size step 0 answers.
struct StateBlock {
    std::uint32_t magic;
    Interp* impl;
};

Interp* impl_of(void* state) {
    auto* block = static_cast<StateBlock*>(state);
    if (!block || block->magic != kMagic) return nullptr;
    return block->impl;
}

std::string text_or_empty(const char* s) {
    return s ? std::string(s) : std::string();
}

} // namespace

VS_EXPORT intptr_t vorscript_control(intptr_t /*frame*/, void* state, void* /*block*/, int step,
                                     long value, const char* text, const void* ref) {
    try {
        switch (step) {
        case 0: {
            const long expected = (static_cast<long>(VS_INTERFACE) << 16) | VS_INTERFACE_2;
            return value == expected ? static_cast<intptr_t>(sizeof(StateBlock)) : 0;
        }
        case 1: {
            auto* block = static_cast<StateBlock*>(state);
            if (!block) return 0;
            block->impl = new Interp;
            block->magic = kMagic;
            block->impl->program = text_or_empty(text);
            return 1;
        }
        case 2: {
            Interp* in = impl_of(state);
            if (!in) return 0;
            in->caption = text_or_empty(text);
            in->settings = text_or_empty(static_cast<const char*>(ref));
            return 1;
        }
        case 3:
            return impl_of(state) ? 1 : 0;
        case 99: {
            Interp* in = impl_of(state);
            if (!in) return 0;
            delete in;
            auto* block = static_cast<StateBlock*>(state);
            block->impl = nullptr;
            block->magic = 0;
            return 1;
        }
        default:
            return 0;
        }
    } catch (...) {
        return 0;
    }
}

VS_EXPORT int vorscript_run(intptr_t owner, void* state, const char* text, VsCallback callback,
                            const void* table) {
    Interp* in = impl_of(state);
    if (!in || !text) return 0;
    try {
        vx::interp::ScriptRun run(owner, callback, table, vx::interp::ScriptPlaces::standard());
        const bool ok = run.run(text, "line");
        in->last_error = run.error();
        in->last_stopped = run.stopped();
        return ok ? 1 : 0;
    } catch (const std::bad_alloc&) {
        in->last_error = "not enough memory";
        in->last_stopped = false;
        return 0;
    } catch (...) {
        in->last_error = "internal error";
        in->last_stopped = false;
        return 0;
    }
}

VS_EXPORT const char* vorscript_last_error(void* state, int* stopped) {
    Interp* in = impl_of(state);
    if (stopped) *stopped = in && in->last_stopped ? 1 : 0;
    return in ? in->last_error.c_str() : "";
}

// The script menus are not built by this edition: no menu, no script, not our item.
VS_EXPORT intptr_t vorscript_load_menu(void*, intptr_t, int, int, void*, const char*, void*, int) {
    return 0;
}
VS_EXPORT intptr_t vorscript_menu_script(void*, intptr_t, int, int, int, int, void*, const char*) {
    return 0;
}
VS_EXPORT int vorscript_menu_help(void*, intptr_t, int, uint32_t, int, int, char*, int, void*,
                                  int) {
    return 4;
}

VS_EXPORT int vorscript_key_hook(void*, intptr_t, uint32_t, uint32_t, void*) {
    return 0;
}

VS_EXPORT int vorscript_identify(void* state, int, const char* title, const char*, int, int, int) {
    Interp* in = impl_of(state);
    if (!in) return 0;
    in->title = text_or_empty(title);
    return 1;
}

VS_EXPORT int vorscript_present(void) {
    return 1;
}

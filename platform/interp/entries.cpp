// The library's exported entries (see vorscript.h). Nothing here throws past the C edge.
#include "platform/interp/script_menus.h"
#include "platform/interp/script_run.h"
#include "platform/interp/vorscript.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

// C linkage keeps the names unmangled, and default visibility exports them even when the library
// is built with hidden symbols.
#define VS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Step 1 of vorscript_control writes this into the block and step 99 clears it; in between,
// impl_of() accepts the block.
constexpr std::uint32_t kMagic = 0x56534352; // "VSCR"

// What the interpreter keeps between calls.
struct Interp {
    std::string program;
    std::string caption;
    std::string settings;
    std::string title;
    // Backs the pointer vorscript_last_error() returns, so that text holds only until another
    // entry changes it or step 99 deletes the state.
    std::string last_error;
    bool last_stopped = false;
    vx::interp::ScriptMenus menus;
    // The menu script handed out last: when the editor runs that text, errors name the
    // menu file and its lines.
    std::optional<vx::interp::ScriptMenus::Script> menu_script;
};

// The state block the editor obtains with the size step 0 answers.
struct StateBlock {
    std::uint32_t magic;
    // Owned from step 1 until step 99; the block around it is the caller's memory and is not freed
    // here.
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

// The record's file name, when it is a full path ending inside the record.
std::optional<std::string> record_path(const void* record) {
    const auto* r = static_cast<const VsMenuRecord*>(record);
    if (!r) return std::nullopt;
    // The search stops at the end of the field, so a name without a terminator is turned down
    // before std::string would read past it.
    const void* end = std::memchr(r->name, '\0', sizeof r->name);
    if (!end || r->name[0] != '/') return std::nullopt;
    return std::string(r->name);
}

int record_kind(const void* record) {
    return static_cast<const VsMenuRecord*>(record)->kind;
}

} // namespace

VS_EXPORT intptr_t vorscript_control(intptr_t /*frame*/, void* state, void* /*block*/, int step,
                                     long value, const char* text, const void* ref) {
    try {
        switch (step) {
        case 0: {
            // Both interface numbers must match: the first sits above bit 16, the second below.
            // With 3 and 1, for instance, the caller would have to pass 0x30001. Any other value
            // gets size 0.
            const long expected = (static_cast<long>(VS_INTERFACE) << 16) | VS_INTERFACE_2;
            return value == expected ? static_cast<intptr_t>(sizeof(StateBlock)) : 0;
        }
        case 1: {
            auto* block = static_cast<StateBlock*>(state);
            if (!block) return 0;
            // Allocated before the magic is written: if this throws, the block is not marked as
            // ready.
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
            // With pointer and magic cleared, a second step 99 or a late call to another entry
            // finds no state and reports failure instead of touching deleted memory.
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
        bool ok = false;
        // Compared by content, since the editor holds its own copy of the text, not this string. A
        // run of different text leaves the remembered script waiting.
        if (in->menu_script && in->menu_script->text == text) {
            // Blank lines in front keep the file's line numbers in the messages.
            const vx::interp::ScriptMenus::Script m = std::move(*in->menu_script);
            // Forgotten before the run, so one hand-out covers one run; the same text run again
            // counts as a typed line.
            in->menu_script.reset();
            const std::string lines(
                static_cast<std::size_t>(m.first_line > 1 ? m.first_line - 1 : 0), '\n');
            ok = run.run(lines + m.text, m.chunk);
        } else {
            ok = run.run(text, "line");
        }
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
    // An unknown state reads as not stopped, with an empty error text rather than null.
    if (stopped) *stopped = in && in->last_stopped ? 1 : 0;
    return in ? in->last_error.c_str() : "";
}

VS_EXPORT intptr_t vorscript_load_menu(void* state, intptr_t, int first_id, int last_id,
                                       void* menu_record, const char*, void*, int) {
    Interp* in = impl_of(state);
    if (!in) return 0;
    try {
        // Loading a menu is not a run, so a stop left over from an earlier script must not be
        // reported with its outcome.
        in->last_stopped = false;
        const std::optional<std::string> path = record_path(menu_record);
        // A reversed id range is refused with the same message as an unusable path.
        if (!path || first_id > last_id) {
            in->last_error = "no menu file named";
            return 0;
        }
        const VsMenu* menu = in->menus.build(record_kind(menu_record), *path, first_id, last_id);
        in->last_error = menu ? std::string() : in->menus.error();
        return reinterpret_cast<intptr_t>(menu);
    } catch (...) {
        in->last_error = "not enough memory";
        return 0;
    }
}

VS_EXPORT intptr_t vorscript_menu_script(void* state, intptr_t, int id, int, int first_id,
                                         int last_id, void* menu_record, const char*) {
    Interp* in = impl_of(state);
    if (!in || !menu_record) return 0;
    try {
        // The result has three meanings: -1 when the menus report a change, 0 when there is no
        // script or an error, otherwise the address of the text. Callers must test for -1 before
        // using it as a pointer.
        if (in->menus.changed()) return -1;
        std::optional<vx::interp::ScriptMenus::Script> s =
            in->menus.script(record_kind(menu_record), id, first_id, last_id);
        if (!s) return 0;
        // Taken with malloc because the text leaves through a C interface; no pointer to it is
        // kept here.
        char* text = static_cast<char*>(std::malloc(s->text.size() + 1));
        if (!text) return 0;
        std::memcpy(text, s->text.c_str(), s->text.size() + 1);
        // Remembered only once the copy exists, so a failed call leaves the earlier script in
        // place. vorscript_run() compares its text with this one.
        in->menu_script = std::move(s);
        return reinterpret_cast<intptr_t>(text);
    } catch (...) {
        return 0;
    }
}

VS_EXPORT int vorscript_menu_help(void* state, intptr_t, int item, uint32_t, int first_id,
                                  int last_id, char* buffer, int size, void* menu_record, int) {
    constexpr int kNotOurs = 4;
    Interp* in = impl_of(state);
    if (!in || !menu_record) return kNotOurs;
    try {
        std::string help;
        if (!in->menus.help(record_kind(menu_record), item, first_id, last_id, help))
            return kNotOurs;
        // The item is known, so the answer is still 0, but the buffer is left untouched.
        if (help.empty() || !buffer || size <= 0) return 0;
        // Cut to the buffer, never inside a UTF-8 sequence.
        std::size_t n = help.size();
        // One byte is kept for the terminator. With size 5 and "abc€" (6 bytes), n starts at 4,
        // inside the euro sign, and steps back to 3, leaving "abc". Reading `help[n]` stays in
        // range because n is below the full length here.
        if (n > static_cast<std::size_t>(size - 1)) {
            n = static_cast<std::size_t>(size - 1);
            while (n > 0 && (static_cast<unsigned char>(help[n]) & 0xC0) == 0x80)
                --n;
        }
        std::memcpy(buffer, help.data(), n);
        buffer[n] = '\0';
        return 0;
    } catch (...) {
        return kNotOurs;
    }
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

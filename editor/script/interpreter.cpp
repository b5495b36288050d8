/*
 * Loads the script library at run time, takes it through its set-up and runs scripts in it. load
 * resolves the entry points and then calls the control entry with steps 0 to 3, each relying on
 * the one before; state_, sized by step 0, goes with the later calls into the library. During run
 * the library calls interpreter_callback, which finds the current dispatch in a global, gathers
 * the arguments and passes the answer back through the result procedure. unload sends the closing
 * step while library and state still exist, and only then releases them.
 */
#include "editor/script/interpreter.h"

#include "editor/script/function_table.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace vx::script {
namespace {

constexpr long kWorkFactor = 1000;
constexpr long kStringSpace = 20000;
constexpr const char* kProgramName = "Vorelix";
constexpr const char* kCaption = "Vorelix 16";

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The dispatch of the run in progress (runs nest: a script may run another).
const Interpreter::Dispatch* g_dispatch = nullptr;

// c1 and c2 go back as they came. The text travels with its size, and its pointer is good only
// until the callback returns, when the ScriptResult goes away.
int32_t answer(VsResultProc result, uint16_t c1, uint16_t c2, const ScriptResult& r) {
    if (r.is_text)
        return result(r.status, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_TEXT, 0,
                      r.text.c_str(), r.text.size());
    return result(r.status, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_NUMBER, r.number,
                  nullptr, 0);
}

} // namespace

// The places are tried in this order and the first regular file wins; stat follows links, so a
// link to the library counts. An empty result makes load answer NotFound.
std::string find_interpreter(const std::string& program_dir) {
    for (const char* rel : {"", "../lib/vorelix", "../lib"}) {
        const std::string path = paths::join(paths::qualify(rel, program_dir), VS_LIBRARY_NAME);
        if (is_file(path)) return path;
    }
    return {};
}

int32_t interpreter_callback(intptr_t, uint16_t, uint16_t, uint16_t, int32_t function,
                             VsResultProc result, uint16_t c1, uint16_t c2, uint16_t, uint16_t,
                             const VsText* args) {
    // OLE does not exist here: starting it answers 0, stopping it does nothing.
    if (function == VS_FN_STOP_OLE) return 0;
    if (function == VS_FN_START_OLE || !g_dispatch || !result) {
        ScriptResult none;
        return result ? answer(result, c1, c2, none) : 0;
    }
    const TableEntry* entry = function_entry(function);
    // The count comes from the table, not from the library: `wchange` (48) takes 5. A constant or
    // an unknown number takes 0 but still reaches the dispatch.
    const int count = entry ? entry->value : 0;
    std::string texts[VS_ARGS];
    // A null argument leaves its slot an empty string, so the dispatch need not test for null.
    for (int k = 0; k < count && k < VS_ARGS; ++k)
        if (args && args[k].data) texts[k].assign(args[k].data, args[k].size);
    const ScriptResult r = (*g_dispatch)(function, texts, count);
    return answer(result, c1, c2, r);
}

int Interpreter::load(intptr_t frame, const std::string& library_path,
                      const std::string& settings_file, std::uint16_t interface_number) {
    if (lib_) return load_error::Success;
    // dlopen searches the system's library directories for a bare name and resolves a relative
    // path from the current directory; an absolute path names exactly one file.
    if (library_path.empty() || library_path.front() != '/') return load_error::NotFound;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a script.
    lib_ = ::dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return load_error::LoadFailed;
    frame_ = frame;

    auto entry = [this](const char* name) { return ::dlsym(lib_, name); };
    control_ = reinterpret_cast<VsControl>(entry(VS_ENTRY_CONTROL));
    run_ = reinterpret_cast<VsRun>(entry(VS_ENTRY_RUN));
    load_menu_ = reinterpret_cast<VsLoadMenu>(entry(VS_ENTRY_LOAD_MENU));
    menu_script_ = reinterpret_cast<VsMenuScript>(entry(VS_ENTRY_MENU_SCRIPT));
    menu_help_ = reinterpret_cast<VsMenuHelp>(entry(VS_ENTRY_MENU_HELP));
    key_hook_ = reinterpret_cast<VsKeyHook>(entry(VS_ENTRY_KEY_HOOK));
    identify_ = reinterpret_cast<VsIdentify>(entry(VS_ENTRY_IDENTIFY));
    last_error_ = reinterpret_cast<VsLastError>(entry(VS_ENTRY_LAST_ERROR));
    // This entry is only looked up, never called; its absence fails the load like that of the
    // others.
    const bool present = entry(VS_ENTRY_PRESENT) != nullptr;
    if (!control_ || !run_ || !load_menu_ || !menu_script_ || !menu_help_ || !key_hook_ ||
        !identify_ || !last_error_ || !present) {
        vx::host().message_box("DLL GetProcAddress Failure", "Interface Error", box::Ok);
        release();
        return load_error::MissingEntry;
    }
    // Only the low bytes must agree: 0x0110 and 0x0210 would match each other here.
    if ((interface_number & 0xFF) != (VS_INTERFACE & 0xFF)) {
        vx::host().message_box("Version Interface Incompatible", "OBJ mismatch", box::Ok);
        release();
        return load_error::Interface;
    }
    const long numbers = (static_cast<long>(interface_number) << 16) | VS_INTERFACE_2;
    // Step 0 runs before any buffer exists; its answer is the byte size of the state block that
    // step 1 receives.
    const intptr_t size = control_(frame, nullptr, nullptr, 0, numbers, nullptr, nullptr);
    if (size <= 0) {
        release();
        return load_error::StateSize;
    }
    const char ident[12] = {'V', 'o', 'r', 'e', 'l', 'i', 'x'};
    state_.assign(static_cast<std::size_t>(size), 0);
    if (!control_(frame, state_.data(), nullptr, 1, static_cast<long>(::getpid()), kProgramName,
                  ident)) {
        release();
        return 37;
    }
    // A state of 200 bytes gives a work block of 200 * 1000 = 200000 bytes.
    work_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(kWorkFactor), 0);
    if (!control_(frame, state_.data(), work_.data(), 2, kWorkFactor, kCaption,
                  settings_file.c_str())) {
        release();
        return 39;
    }
    strings_.assign(static_cast<std::size_t>(kStringSpace), 0);
    if (!control_(frame, state_.data(), strings_.data(), 3, kStringSpace, VS_LIBRARY_NAME,
                  nullptr)) {
        release();
        return load_error::LastStep;
    }
    link_word_ = 0;
    return load_error::Success;
}

void Interpreter::unload() {
    if (!lib_) return;
    if (control_ && !state_.empty())
        control_(frame_, state_.data(), nullptr, 99, 0, nullptr,
                 reinterpret_cast<const void*>(&interpreter_callback));
    release();
}

void Interpreter::release() {
    state_.clear();
    work_.clear();
    strings_.clear();
    if (lib_) ::dlclose(lib_);
    // A null lib_ is what lets load be tried again.
    lib_ = nullptr;
    control_ = nullptr;
    run_ = nullptr;
}

Interpreter::Outcome Interpreter::run(intptr_t owner, std::string_view text,
                                      const Dispatch& dispatch) {
    Outcome out;
    if (!lib_ || !run_) {
        out.error = "no interpreter";
        return out;
    }
    const std::string block(text); // the text the library reads, NUL-terminated
    // A nested run puts the outer dispatch back when it ends, so the outer script's later
    // callbacks reach their own. Only the address is kept, so the dispatch must outlive the run.
    const Dispatch* saved = g_dispatch;
    g_dispatch = &dispatch;
    out.ok = run_(owner, state_.data(), block.c_str(), &interpreter_callback, table_bytes()) != 0;
    g_dispatch = saved;
    if (!out.ok) {
        int stopped = 0;
        // Asked for right after the failure and copied into the outcome; a null reason becomes an
        // empty text.
        const char* reason = last_error_(state_.data(), &stopped);
        out.error = reason ? reason : "";
        out.stopped = stopped != 0;
    }
    return out;
}

std::string Interpreter::last_error() {
    if (!last_error_) return {};
    int stopped = 0;
    const char* reason = last_error_(state_.data(), &stopped);
    return reason ? reason : "";
}

void Interpreter::identify(const std::string& title) {
    if (identify_) identify_(state_.data(), 0, title.c_str(), "Vorelix", 0, 0, 0);
}

// link_word_ goes by address, so what the library writes there is still present at the next call;
// a successful load sets it to 0.
bool Interpreter::key_hook(intptr_t frame, std::uint32_t message, std::uint32_t wparam) {
    return key_hook_ && key_hook_(state_.data(), frame, message, wparam, &link_word_) != 0;
}

} // namespace vx::script

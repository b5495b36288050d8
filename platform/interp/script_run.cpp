/*
 * Runs scripts in a Lua state whose memory is capped and which the editor can stop. run opens the
 * state on first use, passes the text through translate and calls the chunk; files loaded by Call,
 * dofile and loadfile go through load_file and the same reader. Unknown global names reach
 * global_index, which makes closures of table_function, and these send their arguments out through
 * call_editor. The answer comes back through result_proc into the Result that t_pending points to.
 * The count hook asks the editor from time to time whether to stop, and once stopped_ is set it
 * keeps raising the error.
 */
#include "platform/interp/script_run.h"

#include "platform/interp/reader.h"
#include "platform/paths/paths.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace vx::interp {
namespace {

constexpr int kHookEvery = 1000; // instructions between looks at the clock
constexpr auto kPollEvery = std::chrono::milliseconds(100);
constexpr const char* kStoppedText = "script stopped";
constexpr const char* kFunctionCache = "vorscript.functions";
constexpr std::string_view kExtension = "dareruv.dll";

// Lua copies the main thread's extra space into each new coroutine, so this works for any thread
// of the state once open_state has stored the pointer.
ScriptRun* run_of(lua_State* L) {
    return *static_cast<ScriptRun**>(lua_getextraspace(L));
}

void hook_entry(lua_State* L, lua_Debug*) {
    run_of(L)->hook(L);
}

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An absolute name as it is; a relative one in the script places, never the current
// directory. Empty when not found.
std::string resolve(const ScriptPlaces& places, const std::string& name) {
    if (name.empty()) return {};
    if (name.front() == '/') return name;
    for (const std::string& dir : places.dirs) {
        const std::string path = paths::join(dir, name);
        if (is_file(path)) return path;
    }
    return {};
}

// The result procedure: the answer lands in the call that is waiting for it.
struct Pending {
    ScriptRun::Result* result = nullptr;
    std::uint16_t context = 0;
};
// One slot per thread: the answer has to come on the thread that made the call, while call_editor
// is waiting.
thread_local Pending t_pending;

int32_t result_proc(int32_t status, uint16_t, uint16_t, uint16_t context1, uint16_t context2,
                    uint16_t kind, int32_t number, const char* text, size_t text_size) {
    ScriptRun::Result* r = t_pending.result;
    // Refuses an answer when no call waits or when its context belongs to another call, so a late
    // reply cannot overwrite a newer result.
    if (!r || context1 != t_pending.context || context2 != 0) return 0;
    r->have = true;
    r->status = status;
    r->kind = kind;
    r->number = number;
    if (kind == VS_RESULT_TEXT && text) r->text.assign(text, text_size);
    return 1;
}

// A function of the table: its arguments go out as texts, its result comes back.
int table_function(lua_State* L) {
    ScriptRun* run = run_of(L);
    if (run->stop_requested()) return luaL_error(L, kStoppedText);
    const int number = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
    // The cap keeps the loop inside texts. Arguments the script leaves out go out as empty texts,
    // and those beyond the count are ignored.
    const int count = std::min(static_cast<int>(lua_tointeger(L, lua_upvalueindex(2))), VS_ARGS);
    std::string texts[VS_ARGS];
    for (int k = 0; k < count; ++k)
        if (!value_text(L, k + 1, texts[k])) luaL_argerror(L, k + 1, "text or number expected");
    ScriptRun::Result r = run->call_editor(number, texts, count);
    if (run->stop_requested()) return luaL_error(L, kStoppedText);
    if (r.status == VS_STATUS_UNKNOWN_FUNCTION) {
        // The editor's text for it may be empty: the name then says enough.
        lua_pushfstring(L, "%s: ", lua_tostring(L, lua_upvalueindex(3)));
        if (r.text.empty())
            lua_pushliteral(L, "not a function of the editor");
        else
            lua_pushlstring(L, r.text.data(), r.text.size());
        lua_concat(L, 2);
        return lua_error(L);
    }
    if (r.kind == VS_RESULT_TEXT)
        lua_pushlstring(L, r.text.data(), r.text.size());
    else
        lua_pushinteger(L, r.number);
    return 1;
}

// Loads a script file and calls it with the `args` values from stack index `first_arg`;
// returns how many results it left.
int run_file(lua_State* L, const std::string& path, int first_arg, int args) {
    const int top = lua_gettop(L);
    if (!run_of(L)->load_file(L, path)) return lua_error(L);
    for (int k = 0; k < args; ++k)
        lua_pushvalue(L, first_arg + k);
    lua_call(L, args, LUA_MULTRET);
    // With one argument and a stack of 2, the function and the copied argument make 4. The call
    // removes both, three results bring the top to 5, and 5 - 2 = 3 is returned.
    return lua_gettop(L) - top;
}

// Call(file, argument): runs a script file; Call('DARERUV.DLL', procedure) runs one of the
// extension's procedures: BUTTONMACRO name (MACROname.MAC) or KEYWORDHELP.
int call_function(lua_State* L) {
    ScriptRun* run = run_of(L);
    const std::string file = luaL_checkstring(L, 1);
    const std::string argument = luaL_optstring(L, 2, "");
    // Makes index 2 exist, as nil when the argument was left out, so run_file can copy it.
    lua_settop(L, 2);
    if (lower(file) != kExtension) {
        const std::string path = resolve(run->places(), file);
        if (path.empty()) return luaL_error(L, "cannot open %s", file.c_str());
        return run_file(L, path, 2, 1);
    }
    const std::string procedure = lower(argument);
    if (procedure == "keywordhelp") {
        ScriptRun::Result r = run->call_editor(VS_FN_KEYWORD_HELP, nullptr, 0);
        if (run->stop_requested()) return luaL_error(L, kStoppedText);
        lua_pushinteger(L, r.number);
        return 1;
    }
    constexpr std::string_view kButton = "buttonmacro ";
    if (procedure.compare(0, kButton.size(), kButton) == 0) {
        // Cut from argument, not from the lowered copy, so the case is kept: "ButtonMacro Foo"
        // gives MACROFoo.MAC.
        const std::string name = argument.substr(kButton.size());
        // An empty name is refused, and so is any character but letters, digits and '_': a '/'
        // would turn the name into a path.
        bool plain = !name.empty();
        for (char c : name)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  c == '_'))
                plain = false;
        if (!plain) return luaL_error(L, "bad macro name '%s'", name.c_str());
        const std::string file_name = "MACRO" + name + ".MAC";
        const std::string path = resolve(run->places(), file_name);
        if (path.empty()) return luaL_error(L, "cannot open %s", file_name.c_str());
        lua_settop(L, 0);
        return run_file(L, path, 1, 0);
    }
    return luaL_error(L, "%s has no procedure '%s'", file.c_str(), argument.c_str());
}

// dofile(name): through the reader; no name (standard input) is refused.
int dofile_function(lua_State* L) {
    ScriptRun* run = run_of(L);
    const std::string name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    const std::string path = resolve(run->places(), name);
    if (path.empty()) return luaL_error(L, "cannot open %s", name.c_str());
    if (!run->load_file(L, path)) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// loadfile(name [, mode [, env]]): through the reader; text chunks only.
int loadfile_function(lua_State* L) {
    ScriptRun* run = run_of(L);
    const std::string name = luaL_checkstring(L, 1);
    // Taken before anything is pushed, since a message or function could otherwise land at index
    // 3. An explicit nil counts as given and becomes the environment.
    const bool has_env = !lua_isnone(L, 3);
    const std::string path = resolve(run->places(), name);
    if (path.empty()) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", name.c_str());
        return 2;
    }
    if (!run->load_file(L, path)) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (has_env) {
        lua_pushvalue(L, 3);
        // The first upvalue of a loaded chunk is _ENV. lua_setupvalue pops nothing when there is
        // no such upvalue, hence the pop.
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

int refuse_exit(lua_State* L) {
    // The real os.exit would end the whole process the library runs in.
    return luaL_error(L, "os.exit is not available in scripts");
}

// The globals' fallback: the table's functions and Call, by name without regard to case.
int global_index(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    ScriptRun* run = run_of(L);
    const std::string name = lower(lua_tostring(L, 2));
    lua_getfield(L, LUA_REGISTRYINDEX, kFunctionCache);
    // Keyed by the lowered name, so WFind and wfind yield the same function and its closure is
    // made once. A global the script has set itself does not get here, as __index is asked for
    // absent keys alone.
    if (lua_getfield(L, -1, name.c_str()) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    if (name == "call") {
        lua_pushcfunction(L, call_function);
    } else if (std::optional<ScriptFunction> f = run->names().function(name)) {
        lua_pushinteger(L, f->number);
        lua_pushinteger(L, f->arguments);
        lua_pushstring(L, name.c_str());
        lua_pushcclosure(L, table_function, 3);
    } else {
        return 0;
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, name.c_str());
    return 1;
}

// `load` reads text chunks only: a binary chunk can take the virtual machine apart.
constexpr const char* kPrelude = R"(
do
  local raw = load
  load = function(chunk, name, mode, ...) return raw(chunk, name, 't', ...) end
end
)";

std::string pattern_list(const ScriptPlaces& places, std::string_view tail) {
    std::string out;
    for (const std::string& dir : places.dirs) {
        // The places /a and /b with the tail "?.lua" give "/a/?.lua;/b/?.lua".
        if (!out.empty()) out += ';';
        out += dir;
        out += '/';
        out += tail;
    }
    return out;
}

} // namespace

ScriptPlaces ScriptPlaces::standard() {
    ScriptPlaces p;
    p.dirs = paths::data_search_dirs();
    return p;
}

bool value_text(lua_State* L, int index, std::string& out) {
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        out.clear();
        return true;
    case LUA_TBOOLEAN:
        out = lua_toboolean(L, index) ? "1" : "0";
        return true;
    case LUA_TNUMBER: {
        if (lua_isinteger(L, index)) {
            out = std::to_string(lua_tointeger(L, index));
            return true;
        }
        const lua_Number d = lua_tonumber(L, index);
        char buf[64];
        // Whole floats go out without a fraction: 3.0 gives "3", while 2.5 gives "2.5". The bound
        // keeps the cast within long long, and infinities and NaN take the other branch.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
        else
            std::snprintf(buf, sizeof buf, "%.14g", d);
        out = buf;
        return true;
    }
    case LUA_TSTRING: {
        std::size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        out.assign(s, n);
        return true;
    }
    default:
        return false;
    }
}

ScriptRun::ScriptRun(intptr_t owner, VsCallback callback, const void* table, ScriptPlaces places,
                     std::size_t memory_cap)
    : owner_(owner), callback_(callback), names_(Catalogue::from_table(table)),
      places_(std::move(places)), cap_(memory_cap) {}

ScriptRun::~ScriptRun() {
    // lua_close frees through allocate and runs finalizers that may call back, so it has to come
    // while the members still exist.
    if (L_) lua_close(L_);
}

void* ScriptRun::allocate(void* ud, void* ptr, std::size_t old_size, std::size_t new_size) {
    auto* run = static_cast<ScriptRun*>(ud);
    // For a new block Lua passes a type code in old_size, not a size, so it must not be counted.
    const std::size_t old = ptr ? old_size : 0;
    if (new_size == 0) {
        std::free(ptr);
        run->used_ -= old;
        return nullptr;
    }
    // Growth alone is measured: with a cap of 1000 and 900 in use, taking a block from 50 to 200
    // adds 150 and is refused. Lua then collects garbage and tries again before it raises a memory
    // error.
    if (new_size > old && run->used_ + (new_size - old) > run->cap_) return nullptr;
    void* p = std::realloc(ptr, new_size);
    if (!p) return nullptr;
    run->used_ = run->used_ - old + new_size;
    if (run->used_ > run->peak_) run->peak_ = run->used_;
    return p;
}

bool ScriptRun::open_state() {
    L_ = lua_newstate(&ScriptRun::allocate, this);
    if (!L_) return false;
    *static_cast<ScriptRun**>(lua_getextraspace(L_)) = this;
    static const luaL_Reg libs[] = {
        {LUA_GNAME, luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io},        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},
    };
    for (const luaL_Reg& lib : libs) {
        luaL_requiref(L_, lib.name, lib.func, 1);
        lua_pop(L_, 1);
    }
    // Modules only from our places (LUA_PATH and LUA_CPATH are not looked at).
    lua_getglobal(L_, LUA_LOADLIBNAME);
    const std::string path =
        pattern_list(places_, "?.lua") + ";" + pattern_list(places_, "?/init.lua");
    lua_pushstring(L_, path.c_str());
    lua_setfield(L_, -2, "path");
    lua_pushstring(L_, pattern_list(places_, "?.so").c_str());
    lua_setfield(L_, -2, "cpath");
    lua_pop(L_, 1);
    lua_getglobal(L_, LUA_OSLIBNAME);
    lua_pushcfunction(L_, refuse_exit);
    lua_setfield(L_, -2, "exit");
    lua_pop(L_, 1);
    lua_register(L_, "dofile", dofile_function);
    lua_register(L_, "loadfile", loadfile_function);
    lua_newtable(L_);
    lua_setfield(L_, LUA_REGISTRYINDEX, kFunctionCache);
    lua_pushglobaltable(L_);
    lua_newtable(L_);
    lua_pushcfunction(L_, global_index);
    lua_setfield(L_, -2, "__index");
    lua_setmetatable(L_, -2);
    lua_pop(L_, 1);
    // The prelude wraps load, so the base library has to be open by now. Its '...' passes an
    // environment on only when one was given, because load tells a missing one from nil.
    if (luaL_dostring(L_, kPrelude) != LUA_OK) return false;
    // Coroutines take the hook from the thread that creates them. It counts Lua instructions, so
    // time spent inside one C function goes unseen until that returns.
    lua_sethook(L_, hook_entry, LUA_MASKCOUNT, kHookEvery);
    last_poll_ = std::chrono::steady_clock::now();
    return true;
}

// Leaves one value on the stack either way, which the callers rely on: the compiled chunk on true,
// the error message on false.
bool ScriptRun::load_file(lua_State* L, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        lua_pushfstring(L, "cannot open %s", path.c_str());
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string script = buf.str();
    const std::string chunk = paths::name_of(path);
    const Translation t = translate(script, names_);
    if (!t.ok) {
        lua_pushfstring(L, "%s:%d: %s", chunk.c_str(), t.error_line, t.error.c_str());
        return false;
    }
    return luaL_loadbufferx(L, t.lua.data(), t.lua.size(), ("@" + chunk).c_str(), "t") == LUA_OK;
}

bool ScriptRun::run(std::string_view text, const std::string& chunk_name) {
    error_.clear();
    // The state is kept after a run, so globals set by one script are there for the next.
    if (!L_ && !open_state()) {
        error_ = "not enough memory";
        return false;
    }
    const Translation t = translate(text, names_);
    if (!t.ok) {
        error_ = chunk_name + ":" + std::to_string(t.error_line) + ": " + t.error;
        return false;
    }
    int rc = luaL_loadbufferx(L_, t.lua.data(), t.lua.size(), ("=" + chunk_name).c_str(), "t");
    if (rc == LUA_OK) rc = lua_pcall(L_, 0, 0, 0);
    if (rc == LUA_OK) return true;
    // Tested first: once stopped, the report is the plain stop text, whatever message the script
    // raised or wrapped.
    if (stopped_) {
        error_ = kStoppedText;
    } else if (const char* msg = lua_tostring(L_, -1)) {
        error_ = msg;
    } else {
        error_ = std::string("(error object is a ") + luaL_typename(L_, -1) + " value)";
    }
    lua_settop(L_, 0);
    return false;
}

ScriptRun::Result ScriptRun::call_editor(int function, const std::string* texts, int count) {
    VsText args[VS_ARGS];
    // The full VS_ARGS entries are filled, unused ones with empty texts. The others point into
    // texts, which therefore has to last until the callback returns.
    for (int k = 0; k < VS_ARGS; ++k) {
        if (texts && k < count)
            args[k] = VsText{texts[k].data(), texts[k].size()};
        else
            args[k] = VsText{"", 0};
    }
    Result r;
    // Saved because the callback may lead to another call on this thread. If call 5 waits and call
    // 6 runs inside it, the slot goes back to 5 afterwards and the outer answer still finds its
    // Result.
    const Pending saved = t_pending;
    t_pending = Pending{&r, ++calls_};
    if (callback_)
        callback_(owner_, 0, 0, 0, function, &result_proc, t_pending.context, 0, 0, 0, args);
    t_pending = saved;
    return r;
}

void ScriptRun::hook(lua_State* L) {
    if (stopped_) luaL_error(L, kStoppedText);
    const auto now = std::chrono::steady_clock::now();
    if (now - last_poll_ < kPollEvery) return;
    // Set before asking, so Lua code run while the editor answers does not poll again at once.
    last_poll_ = now;
    const Result r = call_editor(VS_FN_POLL, nullptr, 0);
    if (r.have && r.number != 0) {
        // A script may catch the error with pcall; stopped_ stays set, and the hook raises it
        // again.
        stopped_ = true;
        // Every coroutine and every pcall meets the stop at its next instruction.
        lua_sethook(L, hook_entry, LUA_MASKCOUNT, 1);
        luaL_error(L, kStoppedText);
    }
}

} // namespace vx::interp

// One run of a script in a Lua state of its own: the environment with the table's
// functions (case-blind), Call, the loaders restricted and routed through the reader, a
// memory cap, and an instruction hook that lets the editor stop the script.
#pragma once

#include "platform/interp/catalogue.h"
#include "platform/interp/vorscript.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace vx::interp {

// Where scripts and modules are looked for: the configuration directory, the program's
// directory, then share/vorelix beside it.
struct ScriptPlaces {
    std::vector<std::string> dirs;
    static ScriptPlaces standard();
};

class ScriptRun {
  public:
    static constexpr std::size_t kMemoryCap = std::size_t{512} << 20;

    ScriptRun(intptr_t owner, VsCallback callback, const void* table, ScriptPlaces places,
              std::size_t memory_cap = kMemoryCap);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Runs a script text under a chunk name; false on an error or a stop (see error()).
    bool run(std::string_view text, const std::string& chunk_name);

    const std::string& error() const { return error_; }
    bool stopped() const { return stopped_; }

    // Memory the Lua state holds now, and the most it has held.
    std::size_t memory_used() const { return used_; }
    std::size_t memory_peak() const { return peak_; }

    // Called by the Lua side.
    struct Result {
        bool have = false;
        int status = 0;
        int kind = 0;
        std::int32_t number = 0;
        std::string text;
    };
    Result call_editor(int function, const std::string* texts, int count);
    void hook(lua_State* L);
    bool stop_requested() const { return stopped_; }
    const Catalogue& names() const { return names_; }
    const ScriptPlaces& places() const { return places_; }
    // Loads a script file through the reader; pushes the chunk or an error message.
    bool load_file(lua_State* L, const std::string& path);
    static void* allocate(void* ud, void* ptr, std::size_t old_size, std::size_t new_size);

  private:
    bool open_state();

    intptr_t owner_;
    VsCallback callback_;
    Catalogue names_;
    ScriptPlaces places_;
    std::size_t cap_;
    std::size_t used_ = 0;
    std::size_t peak_ = 0;
    lua_State* L_ = nullptr;
    std::string error_;
    bool stopped_ = false;
    std::chrono::steady_clock::time_point last_poll_;
    std::uint16_t calls_ = 0;
};

// A Lua value as the editor receives it: integers in decimal (an integral float without
// ".0"), booleans as "1" and "0", nil as "". False for other types.
bool value_text(lua_State* L, int index, std::string& out);

} // namespace vx::interp

// libvorscript.so as the editor loads it: by absolute path, every entry by name, the start
// steps, a run and its error.
#include "editor/script/function_table.h"
#include "platform/interp/vorscript.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

std::vector<int> g_functions;

int32_t callback(intptr_t, uint16_t, uint16_t, uint16_t, int32_t function, VsResultProc result,
                 uint16_t c1, uint16_t c2, uint16_t, uint16_t, const VsText*) {
    g_functions.push_back(function);
    return result(0, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_NUMBER, 1, nullptr, 0);
}

TEST(Library, StartsRunsAndReportsByName) {
    const std::string path = std::string(VX_BIN_DIR) + "/" + VS_LIBRARY_NAME;
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    for (const char* name : {VS_ENTRY_CONTROL, VS_ENTRY_RUN, VS_ENTRY_LOAD_MENU,
                             VS_ENTRY_MENU_SCRIPT, VS_ENTRY_MENU_HELP, VS_ENTRY_KEY_HOOK,
                             VS_ENTRY_IDENTIFY, VS_ENTRY_PRESENT, VS_ENTRY_LAST_ERROR})
        EXPECT_NE(::dlsym(lib, name), nullptr) << name;

    auto control = reinterpret_cast<VsControl>(::dlsym(lib, VS_ENTRY_CONTROL));
    auto run = reinterpret_cast<VsRun>(::dlsym(lib, VS_ENTRY_RUN));
    auto last_error = reinterpret_cast<VsLastError>(::dlsym(lib, VS_ENTRY_LAST_ERROR));
    EXPECT_EQ(control(0, nullptr, nullptr, 0, 0x1234, nullptr, nullptr), 0);
    const long numbers = (long{VS_INTERFACE} << 16) | VS_INTERFACE_2;
    const intptr_t size = control(0, nullptr, nullptr, 0, numbers, nullptr, nullptr);
    ASSERT_GT(size, 0);
    std::vector<char> state(static_cast<std::size_t>(size), 0);
    std::vector<char> work(static_cast<std::size_t>(size) * 1000, 0);
    std::vector<char> strings(20000, 0);
    const char ident[12] = {};
    EXPECT_NE(control(0, state.data(), nullptr, 1, 1, "Vorelix", ident), 0);
    EXPECT_NE(control(0, state.data(), work.data(), 2, 1000, "Vorelix", "/x/VORELIX.INI"), 0);
    EXPECT_NE(control(0, state.data(), strings.data(), 3, 20000, VS_LIBRARY_NAME, nullptr), 0);

    EXPECT_EQ(
        run(0, state.data(), "VorUndo()\r\nwfilenew()\r\n", callback, vx::script::table_bytes()),
        1);
    EXPECT_EQ(g_functions, (std::vector<int>{12, 2}));
    int stopped = -1;
    EXPECT_EQ(run(0, state.data(), "x = 1\r\nnosuch()\r\n", callback, vx::script::table_bytes()),
              0);
    EXPECT_STREQ(last_error(state.data(), &stopped),
                 "line:2: attempt to call a nil value (global 'nosuch')");
    EXPECT_EQ(stopped, 0);

    EXPECT_NE(control(0, state.data(), nullptr, 99, 0, nullptr, reinterpret_cast<void*>(callback)),
              0);
    ::dlclose(lib);
}

} // namespace

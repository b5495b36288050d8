// libvorscript.so as the editor loads it: by absolute path, every entry by name, the start
// steps, a run and its error.
#include "editor/script/function_table.h"
#include "platform/interp/vorscript.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

// Function numbers in the order the library called back. It is global because the callback is a
// plain function pointer that cannot carry a capture. The exact comparison in the first test
// relies on nothing having been added before.
std::vector<int> g_functions;

// Stands in for the editor: notes the function number and answers each call with the number 1. The
// answer goes back through `result`, with c1 and c2 returned unchanged.
int32_t callback(intptr_t, uint16_t, uint16_t, uint16_t, int32_t function, VsResultProc result,
                 uint16_t c1, uint16_t c2, uint16_t, uint16_t, const VsText*) {
    g_functions.push_back(function);
    return result(0, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_NUMBER, 1, nullptr, 0);
}

TEST(Library, StartsRunsAndReportsByName) {
    const std::string path = std::string(VX_BIN_DIR) + "/" + VS_LIBRARY_NAME;
    // RTLD_NOW resolves all function symbols at once, so an unresolved one fails here with a
    // message and not in the middle of a later call.
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    for (const char* name : {VS_ENTRY_CONTROL, VS_ENTRY_RUN, VS_ENTRY_LOAD_MENU,
                             VS_ENTRY_MENU_SCRIPT, VS_ENTRY_MENU_HELP, VS_ENTRY_KEY_HOOK,
                             VS_ENTRY_IDENTIFY, VS_ENTRY_PRESENT, VS_ENTRY_LAST_ERROR})
        EXPECT_NE(::dlsym(lib, name), nullptr) << name;

    auto control = reinterpret_cast<VsControl>(::dlsym(lib, VS_ENTRY_CONTROL));
    auto run = reinterpret_cast<VsRun>(::dlsym(lib, VS_ENTRY_RUN));
    auto last_error = reinterpret_cast<VsLastError>(::dlsym(lib, VS_ENTRY_LAST_ERROR));
    // Step 0 compares interface numbers before any state exists; a wrong number is answered with
    // 0.
    EXPECT_EQ(control(0, nullptr, nullptr, 0, 0x1234, nullptr, nullptr), 0);
    // Two numbers travel in one argument, VS_INTERFACE in the upper bits and VS_INTERFACE_2 in the
    // low 16. A match is answered with the size of the state block the caller must provide.
    const long numbers = (long{VS_INTERFACE} << 16) | VS_INTERFACE_2;
    const intptr_t size = control(0, nullptr, nullptr, 0, numbers, nullptr, nullptr);
    ASSERT_GT(size, 0);
    // The caller owns all three blocks and keeps them until after the closing step. The work block
    // is 1000 times the state size, the same 1000 that step 2 passes, and step 3 passes the 20000
    // of the string block.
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
    // Both calls reached the callback in script order although the script spells the names in its
    // own mix of cases.
    EXPECT_EQ(g_functions, (std::vector<int>{12, 2}));
    // Starts at -1 so that the 0 checked below proves last_error wrote to it.
    int stopped = -1;
    EXPECT_EQ(run(0, state.data(), "x = 1\r\nnosuch()\r\n", callback, vx::script::table_bytes()),
              0);
    // A script with no known file is reported as "line". The failing call is on the second line,
    // after a valid first one.
    EXPECT_STREQ(last_error(state.data(), &stopped),
                 "line:2: attempt to call a nil value (global 'nosuch')");
    EXPECT_EQ(stopped, 0);

    // Step 99 is the closing step and takes the callback as its last argument; it has to run while
    // the library is still loaded.
    EXPECT_NE(control(0, state.data(), nullptr, 99, 0, nullptr, reinterpret_cast<void*>(callback)),
              0);
    ::dlclose(lib);
}

// The library opened and started, its entries at hand.
class Started : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = std::string(VX_BIN_DIR) + "/" + VS_LIBRARY_NAME;
        lib_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << ::dlerror();
        control_ = entry<VsControl>(VS_ENTRY_CONTROL);
        run = entry<VsRun>(VS_ENTRY_RUN);
        load_menu = entry<VsLoadMenu>(VS_ENTRY_LOAD_MENU);
        menu_script = entry<VsMenuScript>(VS_ENTRY_MENU_SCRIPT);
        menu_help = entry<VsMenuHelp>(VS_ENTRY_MENU_HELP);
        last_error = entry<VsLastError>(VS_ENTRY_LAST_ERROR);
        const long numbers = (long{VS_INTERFACE} << 16) | VS_INTERFACE_2;
        // The size has to be asked for first. After this the vector is not resized, so the address
        // given to the library stays the same for the whole test.
        state_.assign(
            static_cast<std::size_t>(control_(0, nullptr, nullptr, 0, numbers, nullptr, nullptr)),
            0);
        const char ident[12] = {};
        // Step 1 alone is enough for the menu calls and for running a script; the fixture leaves
        // out the work and string blocks.
        ASSERT_NE(control_(0, state(), nullptr, 1, 1, "Vorelix", ident), 0);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a failed assertion in SetUp, so the library may not
        // be open here.
        if (lib_) {
            control_(0, state(), nullptr, 99, 0, nullptr, reinterpret_cast<void*>(callback));
            ::dlclose(lib_);
        }
    }
    template <class F> F entry(const char* name) {
        return reinterpret_cast<F>(::dlsym(lib_, name));
    }
    void* state() { return state_.data(); }

    static VsMenuRecord record(const std::string& path, int kind) {
        VsMenuRecord r{};
        // The record starts as zeros and at most size - 1 characters are copied, so the name
        // always ends in a NUL; a longer path would be cut.
        std::strncpy(r.name, path.c_str(), sizeof r.name - 1);
        r.kind = static_cast<std::uint16_t>(kind);
        return r;
    }
    // The script of a menu item as the editor receives it; "<0>" none, "<-1>" files changed.
    std::string script_of(VsMenuRecord& r, int id, int first = 2524, int last = 3023) {
        const intptr_t answer = menu_script(state(), 0, id, 0, first, last, &r, "Vorelix");
        // The answer is either one of two small codes or an address, so the codes must be sorted
        // out before it is used as a pointer.
        if (answer == 0 || answer == -1) return "<" + std::to_string(answer) + ">";
        char* text = reinterpret_cast<char*>(answer);
        std::string out(text);
        // The text belongs to the caller, who must release it with free and not with delete.
        std::free(text);
        return out;
    }
    // The help answer and the buffer after it, the buffer preset as the editor presets it.
    std::pair<int, std::string> help_of(VsMenuRecord& r, int id, int first, int last) {
        char buffer[80] = "DllErr 52";
        const int answer = menu_help(state(), 0, id, 0, first, last, buffer, 80, &r, 1);
        return {answer, buffer};
    }

    VsRun run = nullptr;
    VsLoadMenu load_menu = nullptr;
    VsMenuScript menu_script = nullptr;
    VsMenuHelp menu_help = nullptr;
    VsLastError last_error = nullptr;

  private:
    void* lib_ = nullptr;
    VsControl control_ = nullptr;
    std::vector<char> state_;
};

TEST_F(Started, MenuFileBuildsANumberedMenuWithScriptsHelpAndAStartUpScript) {
    vx::testing::TempDir dir;
    const std::string file = dir.write("MACRO.MNU", "startup first = 1\n"
                                                    "item \"&One\" \"Runs one\" vOrUndo()\n"
                                                    "separator\n"
                                                    "menu \"&More\"\n"
                                                    "  item \"Two\" <<END\n"
                                                    "x = 1\n"
                                                    "nosuch()\n"
                                                    "END\n"
                                                    "end\n"
                                                    "item \"A very helpful item\" \"" +
                                                        std::string(100, 'h') + "\" wFileNew()\n");
    VsMenuRecord r = record(file, 1);
    // The answer is the address of the menu, or 0 on failure. Unlike a script's text, the menu is
    // not freed by the caller.
    const auto* menu = reinterpret_cast<const VsMenu*>(
        load_menu(state(), 0, 2524, 3023, &r, "Vorelix", nullptr, 0));
    ASSERT_NE(menu, nullptr) << last_error(state(), nullptr);
    std::vector<std::string> shape;
    for (std::size_t i = 0; i < menu->count; ++i) {
        const VsMenuEntry& e = menu->entries[i];
        // Each entry reads kind:id:title, with kind 0 for an item, 1 for a separator, 2 for the
        // start of a submenu and 3 for its end. Only items use up ids, counted on from 2524
        // through submenus as well; the others carry 0.
        shape.push_back(std::to_string(e.kind) + ":" + std::to_string(e.id) + ":" + e.title);
    }
    EXPECT_EQ(shape, (std::vector<std::string>{"0:2524:&One", "1:0:", "2:0:&More", "0:2525:Two",
                                               "3:0:", "0:2526:A very helpful item"}));

    // Id 0 asks for the start-up script, and is answered although it lies outside the range 2524
    // to 3023.
    EXPECT_EQ(script_of(r, 0), "first = 1");
    EXPECT_EQ(script_of(r, 2524), "vOrUndo()");
    EXPECT_EQ(script_of(r, 2527), "<0>") << "no such item";
    EXPECT_EQ(script_of(r, 2524, 2024, 2523), "<0>") << "outside the range asked for";

    // Help: 4 outside the range or the items; an item without help leaves the buffer alone;
    // a long help is cut to the buffer.
    EXPECT_EQ(help_of(r, 2524, 2524, 3023), (std::pair<int, std::string>{0, "Runs one"}));
    // The item "Two" has no help: the answer is still 0, and the preset text shows that nothing
    // was written.
    EXPECT_EQ(help_of(r, 2525, 2524, 3023), (std::pair<int, std::string>{0, "DllErr 52"}));
    // 79 characters and the closing NUL fill the 80 bytes exactly.
    EXPECT_EQ(help_of(r, 2526, 2524, 3023).second, std::string(79, 'h'));
    EXPECT_EQ(help_of(r, 2524, 2024, 2523).first, 4);
    // 2600 is inside the range, but the menu ends at 2526.
    EXPECT_EQ(help_of(r, 2600, 2524, 3023).first, 4);

    // The item's script runs with the file's name and line in its error.
    const std::string two = script_of(r, 2525);
    EXPECT_EQ(run(0, state(), two.c_str(), callback, vx::script::table_bytes()), 0);
    EXPECT_STREQ(last_error(state(), nullptr),
                 "MACRO.MNU:7: attempt to call a nil value (global 'nosuch')");
}

TEST_F(Started, AChangedFileAnswersMinusOneUntilBuiltAgainAndABrokenOneKeepsTheOldMenu) {
    vx::testing::TempDir dir;
    const std::string utility = dir.write("VORELIX.MNU", "item \"U\" wFileNew()\n");
    const std::string macro = dir.write("MACRO.MNU", "item \"M\" vOrUndo()\n");
    // Both menus live in one state, told apart by the record's kind and by id ranges that do not
    // overlap.
    VsMenuRecord u = record(utility, 0);
    VsMenuRecord m = record(macro, 1);
    ASSERT_NE(load_menu(state(), 0, 2024, 2523, &u, "Vorelix", nullptr, 0), 0);
    ASSERT_NE(load_menu(state(), 0, 2524, 3023, &m, "Vorelix", nullptr, 0), 0);

    // Either file changed: every item asks for both menus to be built again.
    dir.write("MACRO.MNU", "item \"M\" vOrUndo()\nitem \"N\" vOrRedo()\n");
    // Only MACRO.MNU was changed, yet the item of the other menu answers -1 too.
    EXPECT_EQ(script_of(u, 2024, 2024, 2523), "<-1>");
    // Building the changed menu again is enough for its items to answer, the new one included.
    ASSERT_NE(load_menu(state(), 0, 2524, 3023, &m, "Vorelix", nullptr, 0), 0);
    EXPECT_EQ(script_of(m, 2525), "vOrRedo()");

    // A broken file names its line; the menu built before stays, and it is not asked for again.
    dir.write("MACRO.MNU", "item \"M\" vOrUndo()\nitem \"N\n");
    EXPECT_EQ(script_of(m, 2524), "<-1>");
    EXPECT_EQ(load_menu(state(), 0, 2524, 3023, &m, "Vorelix", nullptr, 0), 0);
    EXPECT_EQ(std::string(last_error(state(), nullptr)),
              macro + ":2: a text in quotes has no closing quote");
    // The failed build still counts as having seen the change: the item answers from the last good
    // menu and not with -1. Otherwise the editor would be told to rebuild a broken file on each
    // use.
    EXPECT_EQ(script_of(m, 2525), "vOrRedo()");

    // More items than the range holds; a missing file; a record without a full path.
    std::string many;
    for (int i = 0; i < 3; ++i)
        many += "item \"x\" vOrUndo()\n";
    dir.write("MACRO.MNU", many);
    EXPECT_EQ(load_menu(state(), 0, 2524, 2525, &m, "Vorelix", nullptr, 0), 0);
    EXPECT_EQ(std::string(last_error(state(), nullptr)), macro + ":3: more than 2 items");
    VsMenuRecord gone = record(dir.file("NONE.MNU"), 0);
    EXPECT_EQ(load_menu(state(), 0, 2024, 2523, &gone, "Vorelix", nullptr, 0), 0);
    EXPECT_NE(std::string(last_error(state(), nullptr)).find("NONE.MNU: No such file"),
              std::string::npos);
    VsMenuRecord relative = record("MACRO.MNU", 1);
    EXPECT_EQ(load_menu(state(), 0, 2524, 3023, &relative, "Vorelix", nullptr, 0), 0);
}

} // namespace

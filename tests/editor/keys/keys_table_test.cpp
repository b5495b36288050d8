// The key table: first match, repointing, the key texts, translation and greyed commands.
#include "editor/keys/key_file.h"
#include "editor/keys/key_names.h"
#include "editor/keys/key_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vx::keys;

constexpr std::uint16_t kUndo = 5015, kRedo = 5016, kCut = 5017, kToggleIns = 5051;

TEST(KeyNames, TableHasItsRowsAndFirstCodeWins) {
    auto rows = key_name_table();
    ASSERT_EQ(rows.size(), 82u);
    EXPECT_EQ(rows.front().name, "F1");
    EXPECT_EQ(rows.back().name, "`");
    struct Case {
        std::uint8_t code;
        const char* name;
    } cases[] = {
        {112, "F1"},       {123, "F12"},    {8, "Backspace"}, {45, "Ins"}, {13, "Return"},
        {33, "PgUp"},      {65, "A"},       {90, "Z"},        {48, "0"},   {107, "NUMPAD +"},
        {110, "NUMPAD ."}, {96, "NUMPAD0"}, {106, "NUMPAD*"}, {47, "/"},   {92, "\\"},
        {91, "["},         {93, "]"},       {59, ";"},        {200, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_name(c.code), c.name) << int(c.code);
}

TEST(KeyTable, DefaultsFirstMatchAndMenuTexts) {
    const KeyTable& t = default_key_table();
    int used = 0;
    for (const auto& r : t.records())
        used += r.free() ? 0 : 1;
    EXPECT_EQ(used, 65);
    EXPECT_EQ(t[0], (KeyAssignment{kAlt, 'X', 5014}));
    EXPECT_EQ(t[64], (KeyAssignment{0, vk::F1 + 3, 5004}));

    // Control+Z and Alt+Backspace both undo; the menu shows the first.
    EXPECT_EQ(t[t.find_press('Z', kControl)].command, kUndo);
    EXPECT_EQ(t[t.find_press(vk::Backspace, kAlt)].command, kUndo);
    EXPECT_EQ(t.find_press('Z', kControl | kAlt), KeyTable::kNone);
    EXPECT_EQ(menu_item_text("&Undo", &t, kUndo), "&Undo\tCtrl+Z");
    EXPECT_EQ(menu_item_text("&Redo\tstale", &t, kRedo), "&Redo\tShift+Ctrl+Z");
    EXPECT_EQ(menu_item_text("No key", &t, 5077), "No key");
    EXPECT_EQ(menu_item_text("No table", nullptr, kUndo), "No table");
    EXPECT_EQ(dialog_key_text(t[t.find_press('Z', kShift | kControl)]), "Shift+Control+Z");
    EXPECT_EQ(menu_key_text({kAlt | kShift | kControl, vk::F1, 1}), "Alt+Shift+Ctrl+F1");
}

// A fresh configuration starts with the built-in 65 and then the desktop keys they leave free;
// the desktop key file puts the desktop keys first, so there F3 finds and Ctrl+W closes.
TEST(KeyTable, DesktopKeysTakeOnlyFreeKeysAtStartAndAllInTheDesktopFile) {
    const KeyTable& def = starting_key_table();
    const KeyTable& desk = desktop_key_table();
    struct Case {
        std::uint8_t mods, key;
        std::uint16_t in_defaults, in_desktop;
    } cases[] = {
        {kControl, 'S', 5006, 5006},          // save
        {kShift | kControl, 'S', 5007, 5007}, // save as
        {kControl, 'N', 5001, 5001},
        {kControl, 'O', 5002, 5002},
        {kControl, 'W', 5078, 5078},
        {kControl, 'Q', 5014, 5014},
        {kControl, 'F', 5059, 5059},
        {kControl, 'H', 5061, 5061},
        {kControl, 'G', 5056, 5056},
        {kControl, 'Y', kRedo, kRedo},
        {kControl, 'A', 5035, 5035},
        {kControl, vk::Tab, 5074, 5074},
        {kControl, vk::PageUp, 5191, 5191},
        {kControl, vk::Equals, 5192, 5192},
        {kControl, vk::Minus, 5193, 5193},
        {kControl, '0', 5194, 5194},
        {0, vk::F1 + 2, 5002, 5060}, // F3: open here, find next on the desktop
        {kControl, 'B', 5062, 5062}, // the built-in rows stay in the desktop file
        {kAlt, 'X', 5014, 5014},
    };
    for (const auto& c : cases) {
        const int d = def.find_press(c.key, c.mods), k = desk.find_press(c.key, c.mods);
        ASSERT_NE(d, KeyTable::kNone) << int(c.key);
        ASSERT_NE(k, KeyTable::kNone) << int(c.key);
        EXPECT_EQ(def[d].command, c.in_defaults) << int(c.key);
        EXPECT_EQ(desk[k].command, c.in_desktop) << int(c.key);
    }
    for (int i = 0; i < 65; ++i) { // the built-in rows keep their places; no key twice
        EXPECT_EQ(def[i], default_key_table()[i]) << i;
        EXPECT_EQ(def.find_key(def[i].key, def[i].modifiers), i) << i;
    }
    // The menus keep showing the built-in key: Save is F2, New gains Ctrl+N.
    EXPECT_EQ(menu_item_text("&Save", &def, 5006), "&Save\tF2");
    EXPECT_EQ(menu_item_text("&New", &def, 5001), "&New\tCtrl+N");
}

TEST(KeyTable, AssigningATakenKeyRepointsItAndClearsDuplicates) {
    KeyTable t = default_key_table();
    const int undo_z = t.find_press('Z', kControl);
    ASSERT_TRUE(t.assign('Z', kControl, kRedo));
    // The record keeps its place; Undo keeps Alt+Backspace, which the menu now shows.
    EXPECT_EQ(t[undo_z].command, kRedo);
    EXPECT_EQ(t[t.find_press(vk::Backspace, kAlt)].command, kUndo);
    EXPECT_EQ(menu_item_text("&Undo", &t, kUndo), "&Undo\tAlt+Backspace");
    EXPECT_EQ(t.records_of(kRedo).size(), 2u);

    // A duplicate of the same key (possible in a loaded file) is cleared when it is assigned.
    t[200] = {kControl, 'Q', kCut};
    t[201] = {kControl, 'Q', kRedo};
    ASSERT_TRUE(t.assign('Q', kControl, kUndo));
    EXPECT_TRUE(t[200].command == kUndo && t[201].free());
}

TEST(KeyTable, NewKeyTakesFirstFreeRecordAndFullTableStoresNothing) {
    KeyTable t = default_key_table();
    ASSERT_TRUE(t.assign('Q', kAlt | 0x80, kToggleIns)); // stray bits are dropped
    EXPECT_EQ(t[65], (KeyAssignment{kAlt, 'Q', kToggleIns}));

    KeyTable full;
    for (std::size_t i = 0; i < KeyTable::kRecords; ++i)
        full[i] = {kAlt, static_cast<std::uint8_t>(i % 250 + 1), 5001};
    const KeyTable before = full;
    EXPECT_FALSE(full.assign('Z', kControl | kShift, kUndo));
    EXPECT_EQ(full, before);
    EXPECT_FALSE(full.assign(0, 0, kUndo));
}

TEST(KeyTable, RemoveClearsTheRecordWhoseDialogTextMatches) {
    KeyTable t = default_key_table();
    ASSERT_TRUE(t.remove(kUndo, "Alt+Backspace"));
    EXPECT_EQ(t.find_press(vk::Backspace, kAlt), KeyTable::kNone);
    EXPECT_TRUE(t[2].free());
    EXPECT_FALSE(t.remove(kUndo, "Alt+Backspace"));
    EXPECT_FALSE(t.remove(kRedo, "Control+Z")); // that key is Undo's
    EXPECT_EQ(t.records_of(kUndo).size(), 1u);
}

TEST(KeyTable, GraveAccentRowShowsAsNumpad0) {
    KeyTable t;
    ASSERT_TRUE(t.assign(96, 0, kCut)); // chosen through the "`" row
    EXPECT_EQ(menu_item_text("Cu&t", &t, kCut), "Cu&t\tNUMPAD0");
    EXPECT_EQ(t[t.find_press(vk::Numpad0, 0)].command, kCut);
}

struct Calls {
    std::vector<std::uint16_t> performed;
    int updates = 0;
    std::vector<std::uint16_t> greyed;
    TranslateHooks hooks() {
        return {[this] { ++updates; },
                [this](std::uint16_t c) {
                    for (auto g : greyed)
                        if (g == c) return true;
                    return false;
                },
                [this](std::uint16_t c) { performed.push_back(c); }};
    }
};

TEST(KeyTranslate, RunsTheFirstMatchRefusesGreyedAndPassesTheRest) {
    const KeyTable& t = default_key_table();
    Calls calls;
    EXPECT_TRUE(translate_key(&t, 'Z', kControl, calls.hooks()));
    EXPECT_EQ(calls.performed, std::vector<std::uint16_t>{kUndo});
    EXPECT_EQ(calls.updates, 1);

    // A greyed command is consumed without running (no character typed, nothing done).
    calls.greyed = {kCut};
    EXPECT_TRUE(translate_key(&t, 'X', kControl, calls.hooks()));
    EXPECT_EQ(calls.performed.size(), 1u);
    EXPECT_EQ(calls.updates, 2);

    // Movement keys do not update the Edit menu first.
    EXPECT_TRUE(translate_key(&t, vk::Down, 0, calls.hooks()));
    EXPECT_EQ(calls.updates, 2);

    // Unassigned keys and a missing table go on to the accelerators.
    EXPECT_FALSE(translate_key(&t, 'Q', kControl, calls.hooks()));
    EXPECT_FALSE(translate_key(nullptr, 'Z', kControl, calls.hooks()));

    // A record with key and no command takes nothing.
    KeyTable odd;
    odd[0] = {0, vk::Insert, 0};
    EXPECT_FALSE(translate_key(&odd, vk::Insert, 0, calls.hooks()));
}

} // namespace

// Qt keys to virtual-key codes: named keys, the numeric pad, the five punctuation codes and
// shifted characters back to their keys; the Go to line dialog's reading of its edit box.
#include "editor/keys/key_names.h"
#include "editor/keys/key_table.h"
#include "editor/view/qt/goto_line_dialog.h"
#include "editor/view/qt/qt_keys.h"

#include <gtest/gtest.h>

namespace {

using namespace vx::view;
namespace vk = vx::keys::vk;
// Qt sets KeypadModifier on keys pressed on the numeric pad, so K is what tells the pad's 0 from
// the 0 of the digit row, while the key value is the same for both.
constexpr auto S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier,
               K = Qt::KeypadModifier, N = Qt::NoModifier;

// Key and modifiers decide the code together: Key_Plus with K is the pad's Add, but with S it is
// the shifted Equals key. Shift stays in the result when a shifted character is taken back to its
// key, so '?' gives code 47 plus kShift.
TEST(QtKeys, MapToVirtualKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        // The bits are compared as a whole. The K rows therefore expect 0, which holds only if the
        // keypad flag helps to choose the code and is then dropped.
        int code, bits;
    } cases[] = {
        {Qt::Key_Z, C, 'Z', vx::keys::kControl},
        {Qt::Key_Z, S | C, 'Z', vx::keys::kShift | vx::keys::kControl},
        {Qt::Key_Backspace, A, vk::Backspace, vx::keys::kAlt},
        {Qt::Key_F5, N, 116, 0},
        {Qt::Key_F12, N, 123, 0},
        {Qt::Key_Backtab, S, vk::Tab, vx::keys::kShift},
        {Qt::Key_Insert, N, vk::Insert, 0},
        {Qt::Key_PageDown, S, vk::PageDown, vx::keys::kShift},
        {Qt::Key_Plus, K, vk::Add, 0},
        {Qt::Key_Minus, K, vk::Subtract, 0},
        {Qt::Key_0, K, vk::Numpad0, 0},
        {Qt::Key_9, K, 105, 0},
        {Qt::Key_Asterisk, K, vk::Multiply, 0},
        {Qt::Key_Enter, K, vk::Return, 0},
        {Qt::Key_Slash, N, 47, 0},
        {Qt::Key_Backslash, N, 92, 0},
        {Qt::Key_BracketLeft, N, 91, 0},
        {Qt::Key_BracketRight, C, 93, vx::keys::kControl},
        {Qt::Key_Semicolon, N, 59, 0},
        // Shifted characters come back to their keys.
        {Qt::Key_Question, S, 47, vx::keys::kShift},
        {Qt::Key_Bar, S, 92, vx::keys::kShift},
        {Qt::Key_BraceLeft, S, 91, vx::keys::kShift},
        {Qt::Key_Colon, S, 59, vx::keys::kShift},
        {Qt::Key_Exclam, S, '1', vx::keys::kShift},
        {Qt::Key_ParenRight, S, '0', vx::keys::kShift},
        // The grave key is not the numeric-pad 0.
        {Qt::Key_QuoteLeft, N, vk::Grave, 0},
        {Qt::Key_Plus, S, vk::Equals, vx::keys::kShift},
    };
    for (const Case& c : cases) {
        auto v = virtual_key(c.key, c.mods);
        // The assertion ends the test at the first key without a code, because the next lines
        // dereference v.
        ASSERT_TRUE(v) << std::hex << c.key;
        EXPECT_EQ(v->code, c.code) << std::hex << c.key;
        EXPECT_EQ(v->modifiers, c.bits) << std::hex << c.key;
    }
    // A key with no counterpart gives an empty result, which callers can tell from a real code.
    EXPECT_FALSE(virtual_key(Qt::Key_VolumeUp, N));
}

// Each code goes out to a Qt key and back. The modifiers from qt_key_for must be handed on, since
// a pad key without its keypad flag would come back as a different code. A row added to the name
// table is tested here too and fails until both directions know it.
TEST(QtKeys, EveryNamedKeyHasAQtKeyThatMapsBack) {
    for (const auto& row : vx::keys::key_name_table()) {
        if (row.name == "`") continue; // shares its code with NUMPAD0
        auto [key, mods] = qt_key_for(row.code);
        ASSERT_NE(key, Qt::Key_unknown) << row.name;
        auto v = virtual_key(key, mods);
        ASSERT_TRUE(v) << row.name;
        EXPECT_EQ(v->code, row.code) << row.name;
    }
}

// Leading blanks are skipped and reading stops at the first character that is not a digit, so
// "12x" gives 12. Text with no number gives 0, and so does "-3", which must not wrap round to a
// huge unsigned value and end up as 50. The longest case does not fit in 64 bits and still has to
// give the line count.
TEST(GoToLineDialog, ReadsTheNumberClampedToTheLineCount) {
    struct Case {
        const char* text;
        std::uint32_t want;
    } cases[] = {
        {"", 0},    {"abc", 0},  {"0", 0},      {"12", 12},
        {"  7", 7}, {"12x", 12}, {"99999", 50}, {"99999999999999999999999", 50},
        {"-3", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoToLineDialog::parse(c.text, 50), c.want) << c.text;
}

} // namespace

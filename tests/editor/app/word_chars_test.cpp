// Word characters: letters and digits of Windows-1252, plus what INWORD marks.
#include "editor/app/word_chars.h"

#include <gtest/gtest.h>

namespace {

// Checks single byte codes at the edges of the letter ranges, such as 0xD7 and 0xF7, the signs
// that sit among the accented letters, and then that marking extra characters extends the set.
TEST(WordChars, LettersAndDigitsOfTheCharacterSet) {
    for (int c : std::initializer_list<int>{'a', 'Z', '0', '9', 0xC0, 0xD6, 0xD8, 0xE9, 0xFF, 0x8A,
                                            0x9F, 0xB5})
        EXPECT_TRUE(vx::is_charset_alnum(static_cast<unsigned char>(c))) << c;
    for (int c :
         std::initializer_list<int>{'_', ' ', '.', '$', 0x00, 0x80, 0xA0, 0xD7, 0xF7, 0xBF, 0x7F})
        EXPECT_FALSE(vx::is_charset_alnum(static_cast<unsigned char>(c))) << c;
}

TEST(WordChars, MarksOnlyAdd) {
    vx::WordChars w;
    EXPECT_FALSE(w.test('$'));
    w.mark("$\xA7");
    EXPECT_TRUE(w.test('$'));
    EXPECT_TRUE(w.test(0xA7));
    EXPECT_TRUE(w.test('a'));
    EXPECT_FALSE(w.test('_'));
    // An empty mark must not reset earlier ones.
    w.mark("");
    EXPECT_TRUE(w.test('$'));
}

} // namespace

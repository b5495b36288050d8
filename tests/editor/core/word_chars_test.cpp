// Word characters: letters and digits of Windows-1252, plus what INWORD marks; the current
// word, a double click and word movement also take "_".
#include "editor/core/editing_options.h"

#include <gtest/gtest.h>

namespace {

using vx::core::EditOptions;

TEST(WordChars, LettersAndDigitsOfTheCharacterSet) {
    const EditOptions o;
    for (int c : std::initializer_list<int>{'a', 'Z', '0', '9', 0xC0, 0xD6, 0xD8, 0xE9, 0xFF, 0x8A,
                                            0x9F, 0xB5})
        EXPECT_TRUE(o.is_word_char(static_cast<unsigned char>(c))) << c;
    for (int c :
         std::initializer_list<int>{'_', ' ', '.', '$', 0x00, 0x80, 0xA0, 0xD7, 0xF7, 0xBF, 0x7F})
        EXPECT_FALSE(o.is_word_char(static_cast<unsigned char>(c))) << c;
}

TEST(WordChars, InwordMarksAddAndUnderscoreJoinsNames) {
    EditOptions o;
    EXPECT_FALSE(o.is_word_char('$'));
    o.set_inword("$\xA7");
    EXPECT_TRUE(o.is_word_char('$'));
    EXPECT_TRUE(o.is_word_char(0xA7));
    EXPECT_TRUE(o.is_word_char('a'));
    EXPECT_FALSE(o.is_word_char('_'));
    o.set_inword("");
    EXPECT_TRUE(o.is_word_char('$'));
    EXPECT_TRUE(o.is_name_char('_'));
    EXPECT_TRUE(o.is_name_char('$'));
    EXPECT_FALSE(o.is_name_char('.'));
}

} // namespace

// Syntax files, the keyword table, colour texts, the extension map and the cache of schemes.
#include "editor/colour/colour_scheme.h"
#include "editor/colour/extension_map.h"
#include "editor/colour/scheme_cache.h"
#include "tests/editor/colour/colour_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::colour {
namespace {

using namespace testing;

TEST(ColourText, Fields) {
    EXPECT_EQ(parse_colour("300,0,0"), 0x2C0000u); // only the low 8 bits: red 44
    EXPECT_EQ(parse_colour("255"), 0xFF0000u);
    EXPECT_EQ(parse_colour(""), 0u);
    EXPECT_EQ(parse_colour("1,2,3"), 0x010203u);
    EXPECT_EQ(parse_colour(" 10 ,x,7,99"), 0x0A0007u); // a field that is no number is 0
}

TEST(KeywordTable, SlotsAndGrowth) {
    EXPECT_EQ(keyword_slot("IF"), 431u);
    EXPECT_EQ(keyword_slot("if"), 1519u);
    KeywordTable blind(false);
    blind.add("if", "");
    blind.add("If", "TYPES"); // stored twice; the first is found
    ASSERT_NE(blind.find("IF"), nullptr);
    EXPECT_EQ(blind.find("iF")->word_class, "");
    KeywordTable exact(true);
    exact.add("None", "");
    EXPECT_NE(exact.find("None"), nullptr);
    EXPECT_EQ(exact.find("none"), nullptr);
    // More names than 2048 slots hold: the table grows and finds every one.
    KeywordTable big(true);
    for (int i = 0; i < 5000; ++i)
        big.add("w" + std::to_string(i), "");
    EXPECT_GT(big.slot_count(), 5000u);
    for (int i = 0; i < 5000; i += 7)
        EXPECT_NE(big.find("w" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(big.find("w5000"), nullptr);
}

TEST(ColourScheme, ConfigurationAndDefaults) {
    // No markers named: the default pair of each kind; no SQUOTE: single quotes take QUOTE.
    const ColourScheme d =
        ColourScheme::from_text("t", "[tCONFIG]\nCHROMA=1\nQUOTE=1,2,3\n[T]\nx=\n");
    EXPECT_TRUE(d.enabled());
    EXPECT_EQ(d.start(1).text, "/*");
    EXPECT_EQ(d.end(1).text, "*/");
    EXPECT_EQ(d.start(2).text, "//");
    EXPECT_TRUE(d.end(2).empty());
    EXPECT_EQ(d.quote_colour('\''), 0x010203u);
    EXPECT_EQ(d.escape(), 0);
    // Any marker named: the others are empty, not the defaults.
    const ColourScheme one =
        ColourScheme::from_text("T", "[TCONFIG]\nCHROMA=1\nCMTSTART2=#\n[T]\nx=\n");
    EXPECT_TRUE(one.start(1).empty());
    EXPECT_TRUE(one.end(1).empty());
    // CHROMA missing or 0, or no keyword: not coloured.
    EXPECT_FALSE(ColourScheme::from_text("T", "[TCONFIG]\n[T]\nx=\n").enabled());
    EXPECT_FALSE(ColourScheme::from_text("T", "[TCONFIG]\nCHROMA=0\n[T]\nx=\n").enabled());
    EXPECT_FALSE(ColourScheme::from_text("T", "[TCONFIG]\nCHROMA=1\n[T]\n").enabled());
}

TEST(ColourScheme, KeywordClasses) {
    const ColourScheme s = ColourScheme::from_text(
        "T", syntax_text("ESCAPE=\\\n", "plain=\ntyped=TYPES\nunknown=NOSUCH\ncased=types\n"
                                        "escape=ESCAPE\n"));
    auto colour = [&](const char* w) { return s.colour_of(*s.keywords().find(w)); };
    EXPECT_EQ(colour("plain"), kKeyword);
    EXPECT_EQ(colour("typed"), kTypes);
    EXPECT_EQ(colour("unknown"), kKeyword); // a class the configuration lacks
    EXPECT_EQ(colour("cased"), kTypes);     // class names match without regard to case
    EXPECT_EQ(colour("escape"), kKeyword);  // ESCAPE is a setting, not a class
    EXPECT_EQ(colour("typed"), kTypes);     // from the cache now
}

TEST(ColourScheme, RefreshBytes) {
    const ColourScheme s =
        ColourScheme::from_text("T", syntax_text("CMTSTART1=\"\"\"\nCMTEND1=\"\"\"\nCMTSTART2=#\n"
                                                 "ESCAPE=\\\n",
                                                 "x=\n"));
    for (unsigned char c : std::string("#\"'\\"))
        EXPECT_TRUE(s.may_move_comments(c)) << c;
    for (unsigned char c : std::string("*/ax"))
        EXPECT_FALSE(s.may_move_comments(c)) << c;
}

struct MapCase {
    const char* title;
    const char* first_line;
    const char* syntax;
};

TEST(ExtensionMap, ChoosesByNameInterpreterAndExtension) {
    const ExtensionMap map("[EXTENSIONS]\nc=C\nC=CPLUS\nH=C\npy=PYTHON\n"
                           "[FILENAMES]\nMakefile=MAKE\nCMakeLists.txt=CMAKE\n"
                           "[INTERPRETERS]\nsh=SHELL\npython3=PYTHON\nlua=LUA\n");
    const MapCase cases[] = {
        {"/src/a.c", "", "C"},
        {"/src/b.C", "", "CPLUS"}, // exact first: Linux names are case-sensitive
        {"/src/b.h", "", "C"},     // then without regard to case
        {"/src/a.c*", "", "C"},    // a modified window's "*" is not the extension
        {"UNTITLED", "", ""},
        {"/src/noext", "", ""},
        {"/src/dot.", "", ""},
        {"/src/.c", "", ""}, // a hidden file's dot starts no extension
        {"/src/Makefile", "", "MAKE"},
        {"/src/makefile", "", "MAKE"},
        {"/src/CMakeLists.txt", "", "CMAKE"},
        {"/bin/run", "#!/bin/sh", "SHELL"},
        {"/bin/run", "#! /usr/bin/env -S python3 -u", "PYTHON"},
        {"/bin/run", "#!/usr/bin/python3.11", "PYTHON"},
        {"/bin/run", "#!/usr/bin/env lua5.4", "LUA"},
        {"/bin/run.py", "#!/bin/sh", "SHELL"}, // the interpreter before the extension
        {"/bin/run", "#!/usr/bin/perl", ""},
        {"/bin/run", "# not a hash-bang", ""},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(map.syntax_for(c.title, c.first_line), c.syntax)
            << c.title << " " << c.first_line;
}

// Two data directories (a user's and the shipped one) in a fresh temporary directory.
class SchemeFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vx-colour-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        user_ = root_ + "/user";
        shipped_ = root_ + "/shipped";
        ::mkdir(user_.c_str(), 0700);
        ::mkdir(shipped_.c_str(), 0700);
    }
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string root_, user_, shipped_;
};

TEST_F(SchemeFiles, UserMapNamesShippedSyntax) {
    write(shipped_ + "/VOVIZORA.INI", "[EXTENSIONS]\nc=C\n");
    write(shipped_ + "/C.INI", syntax_text("", "int=\n", "C"));
    write(user_ + "/vovizora.ini", "[EXTENSIONS]\nq=c\n"); // a user's map, in lower case
    SchemeCache cache({user_, shipped_});
    auto q = cache.scheme_for("/x/a.q", "");
    ASSERT_NE(q, nullptr); // the map value c finds C.INI, in the shipped directory
    EXPECT_NE(q->keywords().find("int"), nullptr);
    EXPECT_EQ(cache.scheme_for("/x/a.c", ""), nullptr); // the user's map wins over the shipped
    // Asked again: the same scheme, not read again.
    EXPECT_EQ(cache.scheme_for("/x/b.q", ""), q);
}

TEST_F(SchemeFiles, ChangedFilesAreReadAgain) {
    write(user_ + "/VOVIZORA.INI", "[EXTENSIONS]\nc=C\n");
    write(shipped_ + "/C.INI", "[CCONFIG]\nCHROMA=0\n[C]\nint=\n");
    SchemeCache cache({user_, shipped_});
    EXPECT_EQ(cache.scheme_for("a.c", ""), nullptr);                    // CHROMA 0
    write(user_ + "/C.INI", "[CCONFIG]\nCHROMA=1\n[C]\nint=\nlong=\n"); // the user's own copy
    auto s = cache.scheme_for("a.c", "");
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->keywords().find("long"), nullptr);
    write(user_ + "/C.INI", "[CCONFIG]\nCHROMA=1\n[C]\nshort=\n"); // its size changes too
    s = cache.scheme_for("a.c", "");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->keywords().find("long"), nullptr);
    ::unlink((user_ + "/VOVIZORA.INI").c_str());
    EXPECT_EQ(cache.scheme_for("a.c", ""), nullptr);
}

TEST_F(SchemeFiles, SyntaxNamesCannotLeaveTheDirectories) {
    write(user_ + "/VOVIZORA.INI", "[EXTENSIONS]\nc=../shipped/C\n");
    write(shipped_ + "/C.INI", syntax_text("", "int=\n", "C"));
    SchemeCache cache({user_});
    EXPECT_EQ(cache.scheme_for("a.c", ""), nullptr);
}

} // namespace
} // namespace vx::colour

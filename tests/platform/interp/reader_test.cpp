// The reader: what each script line becomes in Lua, line for line.
#include "platform/interp/reader.h"

#include <gtest/gtest.h>

namespace vx::interp {
namespace {

// These four lines mark a script as recorded. Only below them are lines in the recorder's form
// read by its own quoting rules; the same call without them is plain Lua.
constexpr const char* kHeader = ";\r\n; MACRO script recorded by Vorelix\r\n;\r\n;\r\n";

// Names are entered in lower case, and constants with their '@', while the scripts below spell
// them in any case.
Catalogue names() {
    Catalogue c;
    c.add_function("vorinsstring", 21, 1);
    c.add_function("wfind", 46, 3);
    c.add_function("wchange", 48, 5);
    c.add_function("wfileopen", 3, 1);
    c.add_function("vorundo", 12, 0);
    c.add_function("wstatusmsg", 213, 1);
    c.add_constant("@vorundo", 5015);
    c.add_constant("@wcall1", 5207);
    return c;
}

struct Case {
    const char* what;
    std::string script;
    std::string lua;
};

TEST(Reader, TurnsScriptsIntoLuaLineForLine) {
    const std::string h = kHeader;
    // Comment lines turn into empty lines instead of being removed, so a line number in a Lua
    // error is also the line in the script.
    const std::string hl = "\n\n\n\n"; // the header's four comment lines
    // Constants get a blank on each side: "a@vorundo" becomes "a 5015 ", where "a5015" would be
    // another name. In recorded calls quotes are not escaped, so the flags are split off from the
    // end: wFind takes the last two, and the text before them, a","b, stays whole. Each of \r\n,
    // \n\r and \r becomes a single \n.
    const Case cases[] = {
        {"comment lines, indented too", "; a\n  ;b\nx = 1", "\n\nx = 1"},
        {"a ';' later in a line is Lua's", "x = 1; y = 2", "x = 1; y = 2"},
        {"no comment inside a long string", "s = [[\n; not a comment\n]]",
         "s = [[\n; not a comment\n]]"},
        {"nor inside a long comment", "--[==[\n;x\n]==] y = 1", "--[==[\n;x\n]==] y = 1"},
        {"constants, case-blind", "x = @VorUndo + @wcall1", "x =  5015  +  5207 "},
        {"constants glued to names stay apart", "x=a@vorundo", "x=a 5015 "},
        {"no constants in strings or comments", "s = '@nope' -- @nope\nt = \"@x\"",
         "s = '@nope' -- @nope\nt = \"@x\""},
        {"every line end counts as Lua counts it", "a=1\r\nb=2\rc=3\n\rd=4", "a=1\nb=2\nc=3\nd=4"},
        {"a string continued by a backslash", "s = 'a\\\n;b'", "s = 'a\\\n;b'"},
        {"recorded line: backslash is a backslash", h + "vOrInsString(\"a\\n\")",
         hl + "vOrInsString('a\\\\n')"},
        {"recorded line: a lone quote", h + "vOrInsString(\"\"\")", hl + "vOrInsString('\"')"},
        {"recorded line: empty text", h + "vOrInsString(\"\")", hl + "vOrInsString('')"},
        {"recorded line: single quote escaped", h + "VORINSSTRING(\"it's\")",
         hl + "VORINSSTRING('it\\'s')"},
        {"recorded wFind: flags from the end", h + "wFind(\"a\",\"b\",\"1\",\"0\")",
         hl + "wFind('a\",\"b','1','0')"},
        {"recorded wChange: three flags from the end",
         h + "wChange(\"x\",\"y\\z\",\"1\",\"1\",\"0\")", hl + "wChange('x','y\\\\z','1','1','0')"},
        {"not a recorder form: Lua as written", h + "wStatusMsg(\"a\\tb\")",
         hl + "wStatusMsg(\"a\\tb\")"},
        {"without the header the line is Lua", "vOrInsString(\"a\\n\")", "vOrInsString(\"a\\n\")"},
        {"escaped single-quoted texts are ordinary Lua", h + "vOrInsString('a\\r\\n\\013')",
         hl + "vOrInsString('a\\r\\n\\013')"},
    };
    for (const Case& c : cases) {
        const Translation t = translate(c.script, names());
        // The error text is added to the message so that a failed case shows why the reader
        // refused it.
        EXPECT_TRUE(t.ok) << c.what << ": " << t.error;
        EXPECT_EQ(t.lua, c.lua) << c.what;
    }
}

TEST(Reader, UnknownConstantNamesItsLine) {
    const Translation t = translate("x = 1\n\ny = @vorundoo", names());
    EXPECT_FALSE(t.ok);
    // The empty second line counts. The name is compared whole, so "@vorundoo" is not taken as
    // "@vorundo" followed by an "o".
    EXPECT_EQ(t.error_line, 3);
    EXPECT_EQ(t.error, "unknown constant '@vorundoo'");
}

TEST(Reader, QuotesTextsForLuaOnOneLine) {
    // Line ends become escapes, so a quoted text never adds a line and line numbers hold. Control
    // bytes take three decimal digits, 0x7f as \127, so that a digit after them cannot be read as
    // part of the number. The byte 0xE9 passes unchanged.
    EXPECT_EQ(quote_lua("a\\b'c\r\n\x01\x7f\xe9"), "'a\\\\b\\'c\\r\\n\\001\\127\xe9'");
}

} // namespace
} // namespace vx::interp

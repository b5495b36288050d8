// Printing from the command line into a PDF, read back with pdftotext: header and footer on
// every page, a wide line continued behind "===> ", a form feed starting a page, two-up
// sheets in landscape.
#include "tests/e2e/frame_editor_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {
using namespace vx::e2e;

int shell(const std::string& command) {
    int st = std::system(command.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// A failed conversion gives an empty text, so the searches in the callers fail instead of reading
// an old result.
std::string pdf_text(const EditorHome& home, const std::string& pdf) {
    const std::string out = home.root + "/text.txt";
    if (shell("pdftotext -layout '" + pdf + "' '" + out + "'") != 0) return {};
    return read_file(out);
}

// Returns 0 when pdfinfo printed no page count. The size, when asked for, is the whole line and
// not only its numbers.
int pdf_pages(const EditorHome& home, const std::string& pdf, std::string* size = nullptr) {
    const std::string out = home.root + "/info.txt";
    shell("pdfinfo '" + pdf + "' > '" + out + "'");
    std::istringstream in(read_file(out));
    int pages = 0;
    for (std::string line; std::getline(in, line);) {
        // The 6 skips "Pages:", and atoi passes over the blanks that follow.
        if (line.rfind("Pages:", 0) == 0) pages = std::atoi(line.c_str() + 6);
        if (size && line.rfind("Page size:", 0) == 0) *size = line;
    }
    return pages;
}

TEST(Print, APdfOfASourceFileWithAWideLineAndAFormFeed) {
    if (shell("command -v pdftotext > /dev/null") != 0) GTEST_SKIP() << "no pdftotext";
    EditorHome home;
    // One text covers three cases: a tab at the line start, a line too wide for the page because
    // of its 300 letters, and a form feed on its own line.
    std::string text = "#include <stdio.h>\n\tint tabbed;\nint wide = 0; /* " +
                       std::string(300, 'w') + " */\n\f\nint after_form_feed;\n";
    for (int i = 0; i < 120; ++i)
        text += "int v" + std::to_string(i) + ";\n";
    const std::string src = home.work + "/prog.c", pdf = home.work + "/out.pdf";
    ASSERT_TRUE(write_file(src, text));
    EditorProcess one(home, {"--print-to", pdf, src});
    ASSERT_EQ(one.wait_exit(), 0) << one.output();
    const int pages = pdf_pages(home, pdf);
    ASSERT_GE(pages, 3);
    const std::string printed = pdf_text(home, pdf);
    // The position only moves forward, so every header must come before the footer of its page and
    // after the footer of the page before.
    std::size_t at = 0;
    for (int p = 1; p <= pages; ++p) {
        at = printed.find(src + " - ", at);
        ASSERT_NE(at, std::string::npos) << "header of page " << p;
        at = printed.find("Page " + std::to_string(p), at);
        ASSERT_NE(at, std::string::npos) << "footer of page " << p;
    }
    // The letters right after the mark show that the wide line was continued and not cut off.
    EXPECT_NE(printed.find("===> www"), std::string::npos);
    EXPECT_NE(printed.find("        int tabbed;"), std::string::npos) << "a tab at its stop";
    // The form feed ends page 1: the text after it starts page 2.
    const std::size_t page1_footer = printed.find("Page 1");
    // Standing after the first footer and before the second places the text on page 2.
    EXPECT_GT(printed.find("int after_form_feed"), page1_footer);
    EXPECT_LT(printed.find("int after_form_feed"), printed.find("Page 2"));

    // Two-up: half as many landscape sheets; the next one-up job is portrait again.
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nTWOUP=1\n"));
    const std::string two = home.work + "/two.pdf";
    EditorProcess twoup(home, {"--print-to", two, src});
    ASSERT_EQ(twoup.wait_exit(), 0) << twoup.output();
    std::string size;
    // The division rounds up, because an odd last page still needs a sheet: 3 pages give 2 sheets,
    // and so do 4.
    EXPECT_EQ(pdf_pages(home, two, &size), (pages + 1) / 2);
    // The larger number comes first, so the sheet is wider than it is high.
    EXPECT_NE(size.find("842 x 595"), std::string::npos) << size;
}

TEST(Print, TextTheStandardFontCannotShowStillPrintsWhole) {
    if (shell("command -v pdftotext > /dev/null") != 0) GTEST_SKIP() << "no pdftotext";
    EditorHome home;
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nCHARSET=65001\n"));
    const std::string src = home.work + "/u.txt", pdf = home.work + "/u.pdf";
    // The accented and Greek letters are written as their UTF-8 bytes. A hex escape takes in every
    // hex digit that follows, so changing the text must not put a letter from a to f or a digit
    // right behind one.
    ASSERT_TRUE(write_file(src, "h\xc3\xa9llo w\xc3\xb6rld \xce\xb1\xce\xb2\xce\xb3\n"));
    EditorProcess p(home, {"--print-to", pdf, src});
    ASSERT_EQ(p.wait_exit(), 0) << p.output();
    const std::string printed = pdf_text(home, pdf);
    EXPECT_NE(printed.find("h\xc3\xa9llo w\xc3\xb6rld \xce\xb1\xce\xb2\xce\xb3"), std::string::npos)
        << printed;
}

TEST(Print, AFileThatCannotBePrintedSaysSoAndFails) {
    EditorHome home;
    // The source file is never created, so the job has to end with exit code 1 and a message
    // instead of waiting or reporting success.
    EditorProcess p(home, {"--print-to", home.work + "/x.pdf", home.work + "/missing.c"});
    EXPECT_EQ(p.wait_exit(), 1);
    EXPECT_NE(p.output().find("Cannot print"), std::string::npos) << p.output();
}

} // namespace

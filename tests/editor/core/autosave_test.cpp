// Autosave files: what is written, when older copies go, and which copy may take which file.
#include "editor/core/autosave.h"
#include "editor/core/document_window.h"
#include "editor/core/temp_copy.h"
#include "platform/paths/paths.h"

#include "edit_fixture.h"
#include "file_fixture.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <sys/stat.h>

namespace vx::core {
namespace {

using testing::EditWindow;
using vx::test::exists;
using vx::test::make_temp_dir;
using vx::test::read_bytes;

// Names of the autosave files in `dir`.
std::set<std::string> autosave_names(const std::string& dir) {
    // A directory that cannot be opened gives an empty set, the same as one without autosave
    // files.
    std::set<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (is_autosave_name(e->d_name)) out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

// Makes the document count as changed, which autosave() requires before it writes a copy. The
// ASSERT leaves only this helper, not the test that called it.
void edit(EditWindow& w, const std::string& s) {
    w.ed->insert_string(s);
    ASSERT_TRUE(w.doc->modified());
}

// dir must stay above store, whose initialiser opens it. GoogleTest builds a new fixture for each
// test, so no test sees the files of another.
struct AutosaveTest : ::testing::Test {
    std::string dir = make_temp_dir("autosave");
    std::unique_ptr<AutosaveStore> store = AutosaveStore::open(dir);
    // A fatal failure here keeps the test body from running, so the tests can use store without
    // checking it.
    void SetUp() override { ASSERT_TRUE(store); }
};

TEST_F(AutosaveTest, WritesChangedDocumentsOnceWithTheirExactText) {
    EditWindow a("int main() {\n\treturn 0;\n}\n"), b("unchanged\n");
    // The CR LF goes into a document whose other lines end in LF, and é takes two bytes; both must
    // reach the file unchanged.
    edit(a, "// héllo\r\n");
    std::vector<AutosaveStore::Entry> list{{a.doc, "/src/prog.c"},
                                           {b.doc, "/src/b.txt"},
                                           {a.doc, "/src/prog.c"}}; // a second window of a
    EXPECT_EQ(store->autosave(list), 0);
    // The files are looked at only after flush(), which waits for the writes that autosave()
    // started.
    store->flush();
    auto names = autosave_names(dir);
    ASSERT_EQ(names.size(), 1u);
    std::string file = store->file_of(*a.doc);
    EXPECT_EQ(dir + "/" + *names.begin(), file);
    EXPECT_EQ(read_bytes(file), a.text());
    // The copy keeps the extension of the original's name.
    EXPECT_EQ(file.substr(file.size() - 2), ".c");
    EXPECT_EQ(store->file_of(*b.doc), "");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Only the owner may read or write the copy, since it holds the user's unsaved text.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AutosaveTest, TheCopyHoldsTheBytesASaveWouldWrite) {
    EditWindow a("abc\n"); // a file "abc" read without a last line end
    // An empty tail records that the last line has no line end, so the text "abc\n" stands for the
    // file "abc".
    a.doc->final_tail = "";
    edit(a, "x");
    store->autosave({{a.doc, "/a.txt"}});
    store->flush();
    EXPECT_EQ(read_bytes(store->file_of(*a.doc)), "xabc") << "no line end the file never had";
    auto copy = write_temp_copy(*a.doc);
    ASSERT_TRUE(copy);
    EXPECT_EQ(read_bytes(*copy), "xabc");
    ::unlink(copy->c_str());
}

TEST_F(AutosaveTest, RewritesOnlyWhatChangedAndDeletesTheOlderCopyAfterTheNewOne) {
    EditWindow a("one\n"), big("a large unrelated document\n");
    edit(a, "x");
    edit(big, "y");
    std::vector<AutosaveStore::Entry> list{{a.doc, "/a.txt"}, {big.doc, "/big.log"}};
    store->autosave(list);
    // The names are taken down now because the second pass gives a changed document a new file,
    // after which file_of() no longer returns the old name.
    std::string a1 = store->file_of(*a.doc), big1 = store->file_of(*big.doc);
    // Only this document changes between the two passes; big stays modified but has the same text
    // as in its last copy.
    edit(a, "z");
    store->autosave(list);
    store->flush();
    std::string a2 = store->file_of(*a.doc);
    EXPECT_NE(a2, a1);
    EXPECT_FALSE(exists(a1));
    EXPECT_EQ(read_bytes(a2), a.text());
    EXPECT_EQ(store->file_of(*big.doc), big1) << "an unchanged document is not written again";
    // One file for each document: the first copy of a is gone and big still has its only one.
    EXPECT_EQ(autosave_names(dir).size(), 2u);
}

TEST_F(AutosaveTest, SavedAndClosedDocumentsLoseTheirFiles) {
    EditWindow a("a\n"), b("b\n");
    edit(a, "1");
    edit(b, "2");
    store->autosave({{a.doc, "/a"}, {b.doc, "/b"}});
    std::string fa = store->file_of(*a.doc), fb = store->file_of(*b.doc);
    a.doc->set_modified(false); // saved
    // b is left out of the list, which is how the store learns that its window has closed; a is
    // listed but no longer modified. Both lose their files, for different reasons.
    store->autosave({{a.doc, "/a"}});
    store->flush();
    EXPECT_FALSE(exists(fa));
    EXPECT_FALSE(exists(fb)) << "b's window was closed";
    EXPECT_TRUE(autosave_names(dir).empty());
}

TEST_F(AutosaveTest, ACopyNeverTouchesTheFilesOfAnotherCopyThatRuns) {
    EditWindow a("mine\n"), b("theirs\n");
    edit(a, "!");
    edit(b, "?");
    // A second store on the same directory plays the other running copy of the editor.
    auto other = AutosaveStore::open(dir);
    ASSERT_TRUE(other);
    store->autosave({{a.doc, "/home/u/mine.c"}});
    other->autosave({{b.doc, "/home/u/theirs.c"}});
    other->flush();
    std::string theirs = other->file_of(*b.doc);
    // An empty list and remove_all() are the two widest clean-ups a store can do, and neither may
    // reach the other store's files.
    store->autosave({});
    store->remove_all();
    EXPECT_TRUE(exists(theirs));
    EXPECT_TRUE(store->take_over_orphans().empty()) << "the other copy still runs";

    other.reset(); // the other copy dies without removing its files
    auto taken = store->take_over_orphans();
    // Fatal, because taken[0] is read in the lines below.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].original, "/home/u/theirs.c");
    EXPECT_GT(taken[0].written, 0);
    EXPECT_EQ(read_bytes(taken[0].file), b.text());
    // Taking over renames the file so that it carries this store's run id; that is why the old
    // name is gone afterwards.
    EXPECT_NE(taken[0].file.find(store->run_id()), std::string::npos);
    EXPECT_FALSE(exists(theirs));

    // The first store still runs and now owns the file, so a third store finds no orphan.
    auto third = AutosaveStore::open(dir);
    EXPECT_TRUE(third->take_over_orphans().empty()) << "taken over files are offered once";
}

TEST_F(AutosaveTest, ARecoveredFileStaysUntilItsWindowCloses) {
    std::string old = dir + "/~VOR1234.TMP"; // a file of the old single-copy form
    vx::test::write_bytes(old, "recovered text\n");
    auto taken = store->take_over_orphans();
    ASSERT_EQ(taken.size(), 1u);
    EditWindow r("recovered text\n");
    // Ties the file to the window's document, so that later passes treat it as that document's
    // copy.
    store->adopt(r.doc, taken[0].file);
    store->autosave({{r.doc, ""}}); // unmodified, yet kept
    store->flush();
    EXPECT_TRUE(exists(taken[0].file));
    // The document is missing from the list, so its window counts as closed and the file goes.
    store->autosave({});
    store->flush();
    EXPECT_FALSE(exists(taken[0].file));
}

TEST_F(AutosaveTest, NormalExitRemovesThisCopysFiles) {
    EditWindow a("a\n");
    edit(a, "1");
    store->autosave({{a.doc, "/a"}});
    // remove_all() is called before the store is destroyed, because destruction alone leaves the
    // files behind as if the copy had died.
    store->remove_all();
    store.reset();
    EXPECT_TRUE(autosave_names(dir).empty());
    auto next = AutosaveStore::open(dir);
    EXPECT_TRUE(next->take_over_orphans().empty());
}

TEST_F(AutosaveTest, ARecoveredWindowIsUntitledChangedAndSavesAsTheOriginal) {
    vx::FakeHost host;
    std::string original = dir + "/work/prog.c";
    ::mkdir((dir + "/work").c_str(), 0700);
    std::string file = dir + "/~VOR0000-1.c";
    vx::test::write_bytes(file, "int x;\n");
    WindowList list;
    DocumentWindow* w = list.open_recovered(file, original);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->untitled()) << "Save must never write the autosave file itself";
    EXPECT_TRUE(w->document().modified()) << "closing it asks before the text can go";
    EXPECT_EQ(w->document().text(), "int x;\n");
    // Queued before save(), because an untitled window asks for a file name and the fake host
    // answers from this list.
    host.file_answers.push_back(original);
    ASSERT_TRUE(list.save(*w));
    ASSERT_EQ(host.file_requests.size(), 1u);
    // The request offers the original's name and directory, although the window itself is
    // untitled.
    EXPECT_EQ(host.file_requests[0].initial_name, "prog.c");
    EXPECT_EQ(host.file_requests[0].initial_dir, dir + "/work");
    EXPECT_EQ(read_bytes(original), "int x;\n");
    EXPECT_EQ(read_bytes(file), "int x;\n") << "the autosave file is left to the store";
}

TEST(TempCopy, HoldsTheTextAndIsNoAutosaveFile) {
    EditWindow a("line one\n\tline two\n");
    auto f = write_temp_copy(*a.doc);
    ASSERT_TRUE(f);
    EXPECT_EQ(read_bytes(*f), a.text());
    // A matching name would make the temporary copy look like an autosave file to a store that
    // scans for them.
    EXPECT_FALSE(is_autosave_name(paths::name_of(*f)));
    struct stat st {};
    ASSERT_EQ(::stat(f->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::unlink(f->c_str());
    // Empty text yields no file at all, so callers have to test the result before using it.
    EXPECT_FALSE(write_temp_text(""));
    auto t = write_temp_text("sel\r\nected");
    ASSERT_TRUE(t);
    // The text is written byte for byte, with its CR LF kept.
    EXPECT_EQ(read_bytes(*t), "sel\r\nected");
    ::unlink(t->c_str());
}

} // namespace
} // namespace vx::core

// Loading, merging and saving files: line ends, NULs, Ctrl+Z, tabs, long lines, backups,
// read-only files, locks and failed saves.
#include "editor/core/document_files.h"
#include "editor/core/document_save.h"
#include "editor/core/document_window.h"
#include "editor/core/editing.h"
#include "editor/core/text_reader.h"
#include "editor/core/whole_text.h"
#include "platform/host/fake_host.h"
#include "platform/paths/paths.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace vx::core;
using vx::BoxResult;
using vx::FakeHost;
using namespace vx::test;

// Fixture for tests that go through the real disk but no real dialog. The host records boxes,
// status lines and file requests and hands out the answers a test puts in box_answers and
// file_answers; a test that queues none sees the question or dialog cancelled. GoogleTest builds a
// new fixture for each test, so recorded boxes and open windows do not carry over. The host is
// declared before the window list, so it outlives the list at teardown.
class Files : public ::testing::Test {
  protected:
    FakeHost host;
    std::string dir = make_temp_dir("vx_files");
    WindowList windows;

    // Writes the bytes under the test's own directory and returns the full path. Reusing a name
    // overwrites the file, which several tests do in a loop, so any window on the old content has
    // to be destroyed first.
    std::string file(const std::string& name, const std::string& bytes) {
        std::string p = dir + "/" + name;
        write_bytes(p, bytes);
        return p;
    }
    // Loads `bytes`, then saves the unchanged document under a new name and returns what
    // the save wrote.
    std::string round_trip(const std::string& bytes, DocumentWindow** out = nullptr) {
        // The input has the same name on each call. Opening a file that already has a window
        // returns that window, so a caller that loops must destroy the window of the last round or
        // it would test the old text again.
        std::string p = file("in.txt", bytes);
        DocumentWindow* w = windows.open(p);
        // A refused load gives a text that matches no expected result and leaves `out` as the
        // caller set it, so a test sees the refusal both in the string and in its null pointer.
        if (!w) return "<refused>";
        if (out) *out = w;
        std::string saved = dir + "/out.txt";
        // Writes to a second name so that the result is what the save produced and not the input
        // file left untouched. This goes below the window list's own save, so no Save As dialog is
        // involved.
        WriteResult r = write_document(w->document(), saved, windows.options());
        EXPECT_EQ(r.status, WriteStatus::Ok);
        return read_bytes(saved);
    }
};

TEST_F(Files, EachKindOfFileLoadsAndSavesAsPromised) {
    // A Ctrl+Z as the last byte of the first chunk, with more text after it.
    std::string chunk_end_z;
    // Lines of 100 bytes are added until the text is between 200 and 101 bytes short of the chunk
    // size. The run of c then fills it to one byte short, which takes 100 to 199 of them, so the
    // Ctrl+Z lands on the chunk's last byte.
    while (chunk_end_z.size() < kLoadChunk - 200)
        chunk_end_z += std::string(98, 'a') + "\r\n";
    // The Ctrl+Z and the b are separate literals because a hex escape takes all the hex digits
    // that follow it: "\x1ab" would be read as one character.
    chunk_end_z += std::string(kLoadChunk - 1 - chunk_end_z.size(), 'c') + "\x1a" + "b\r\n";
    // One file per row. The kind comes from the first line end in the text, and a file without one
    // gets CR LF, the default for new documents. What is saved equals what was loaded in each row
    // but one: a Ctrl+Z as the file's very last byte is dropped, while one with text after it is
    // kept, even where a chunk ends right behind it.
    struct Case {
        const char* what;
        std::string in;
        LineEndKind kind;
        std::string saved;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", LineEndKind::CrLf, "a\r\nb\r\n"},
        {"LF CR, no final line end", "a\n\rb", LineEndKind::LfCr, "a\n\rb"},
        {"LF", "a\nb\n", LineEndKind::Lf, "a\nb\n"},
        {"CR", "a\rb\r", LineEndKind::Cr, "a\rb\r"},
        {"no line end, 10 bytes", "0123456789", LineEndKind::CrLf, "0123456789"},
        {"one byte", "x", LineEndKind::CrLf, "x"},
        {"line end cut short at the end", "a\r\nb\r", LineEndKind::CrLf, "a\r\nb\r"},
        {"final Ctrl+Z", "a\nb\n\x1a", LineEndKind::Lf, "a\nb\n"},
        {"Ctrl+Z inside", "a\x1a\nb\n", LineEndKind::Lf, "a\x1a\nb\n"},
        {"Ctrl+Z at a chunk end", chunk_end_z, LineEndKind::CrLf, chunk_end_z},
        {"tab at column 3", "abc\tx\n", LineEndKind::Lf, "abc\tx\n"},
        {"tabs after a line end", "a\n\t\tb\n", LineEndKind::Lf, "a\n\t\tb\n"},
        {"trailing blanks, invalid UTF-8", "x \t\n\xE9\xE6\x97 \n", LineEndKind::Lf,
         "x \t\n\xE9\xE6\x97 \n"},
        {"1000 bytes without a line end", std::string(1000, 'q'), LineEndKind::CrLf,
         std::string(1000, 'q')},
        {"empty", "", LineEndKind::CrLf, ""},
    };
    for (const auto& c : cases) {
        // Reset for each row, so that a refused file leaves a null pointer here and not the
        // destroyed window of the row before.
        DocumentWindow* w = nullptr;
        EXPECT_EQ(round_trip(c.in, &w), c.saved) << c.what;
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(w->document().line_end_kind(), c.kind) << c.what;
        EXPECT_FALSE(w->document().modified()) << c.what;
        std::string why;
        EXPECT_TRUE(w->view().check(&why)) << c.what << ": " << why;
        // Needed before the next round, which writes and opens the same input name again.
        windows.destroy(*w);
    }
    // Checked once for all rows: neither invalid UTF-8 nor a Ctrl+Z nor a cut line end is worth a
    // question to the user.
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Files, AnEmptyFileTakesTheLineEndOfNewDocuments) {
    // Set before the open, because an empty file has no line end to learn the kind from and takes
    // this option while loading. LF differs from the default the other tests rely on, so the check
    // fails if the option is not read.
    windows.options().new_line_end = LineEndKind::Lf;
    DocumentWindow* w = windows.open(file("e.txt", ""));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->document().line_end_kind(), LineEndKind::Lf);
    EXPECT_TRUE(w->document().empty());
}

TEST_F(Files, TabsLoadAsOneByteWhateverTheTabSize) {
    // The sizes include 0 and 13, since loading must not depend on the option at all, not even on
    // its being a sensible number.
    for (int t : {0, 1, 4, 8, 13}) {
        windows.options().tab_size = t;
        EXPECT_EQ(round_trip("\tx\n\t\ty\n"), "\tx\n\t\ty\n") << t;
        // The bytes of the two lines as they stand: tab, x, LF make 3 and two tabs, y, LF make 4.
        // Tabs expanded at size 4 would give 6 and 10 instead.
        EXPECT_EQ(windows.active()->document().first_block()->used, 7u) << t;
        windows.destroy(*windows.active());
    }
}

TEST_F(Files, NulBytesAreReplacedOnYesAndRefuseTheFileOnNo) {
    host.box_answers = {BoxResult::Yes};
    std::string lines;
    for (int i = 0; i < 400; ++i)
        lines += std::string(99, 'a') + "\n";
    // The first NUL comes after 40 000 bytes and the group of ten after more than 80 000, so they
    // are met at very different points of the load and must still lead to one question. The NULs
    // are added as a char and by count, because a literal "\0" would append nothing.
    std::string big_nuls = lines + '\0' + "\n" + lines + std::string(10, '\0') + "\n";
    std::string want = lines + '\xff' + "\n" + lines + std::string(10, '\xff') + "\n";
    EXPECT_EQ(round_trip(big_nuls), want);
    ASSERT_EQ(host.boxes.size(), 1u); // asked once for the whole file
    // Finding the text with rfind limited to position 0 is a test for how the message begins; the
    // wording after that is left open.
    EXPECT_EQ(host.boxes[0].text.rfind("NULL character encountered in file.", 0), 0u);
    EXPECT_EQ(host.boxes[0].style, vx::box::YesNo | vx::box::IconQuestion);
    windows.destroy(*windows.active());

    host.boxes.clear();
    host.box_answers = {BoxResult::No};
    // The length is passed explicitly, since a string built from the literal alone would stop at
    // the NUL and the file would hold just the a.
    EXPECT_EQ(windows.open(file("n.txt", std::string("a\0b\n", 4))), nullptr);
    EXPECT_TRUE(windows.windows().empty());
    EXPECT_EQ(host.boxes.size(), 1u); // nothing more is said
}

TEST_F(Files, OverlongLinesAreRefusedWithText2069) {
    // One byte over the limit. The limit counts the text of a line without its line end, as the
    // row with exactly kMaxLineLength bytes before CR LF shows, and it counts bytes, so a line of
    // tabs is not measured by its width on screen.
    const std::string over(kMaxLineLength + 1, 'z');
    struct Case {
        const char* what;
        std::string in;
        bool refused;
    } cases[] = {
        {"minified: 2 MB without a line end", std::string(2 << 20, 'x'), false},
        // The kind comes from the first line end, however far in it is.
        {"a 2 MB line, then LF", std::string(2 << 20, 'j') + "\nk\n", false},
        {"a long line in a later chunk", std::string(40000, 'y') + "\n" + over + "\n", true},
        {"one byte over, without a line end", over, true},
        {"tabs count as one byte each", std::string(kMaxLineLength, '\t') + "\n", false},
        {"a long line between short ones", "a\n" + std::string(70000, 'w') + "\nb\n", false},
        {"exactly the limit, CR LF", "a\r\n" + std::string(kMaxLineLength, 'v') + "\r\n", false},
    };
    // All rows share one file name. A refused row leaves no window behind and an accepted one
    // destroys its window at the end, so each open really loads the new bytes.
    for (const auto& c : cases) {
        host.boxes.clear();
        std::string p = file("long.txt", c.in);
        DocumentWindow* w = windows.open(p);
        EXPECT_EQ(w == nullptr, c.refused)
            << c.what << (host.boxes.empty() ? "" : host.boxes[0].text);
        if (c.refused) {
            ASSERT_EQ(host.boxes.size(), 1u) << c.what;
            const std::string said = "Maximum line length of " + std::to_string(kMaxLineLength) +
                                     " characters exceeded.";
            EXPECT_EQ(host.boxes[0].text.rfind(said, 0), 0u) << host.boxes[0].text;
            EXPECT_TRUE(windows.windows().empty());
            // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts on a failure
            // and they can be megabytes long.
            EXPECT_TRUE(vx::test::read_bytes(p) == c.in) << c.what; // nothing is lost
        } else {
            ASSERT_NE(w, nullptr);
            std::string why;
            EXPECT_TRUE(w->view().check(&why)) << c.what << ": " << why;
            // Applies to rows with LF and no CR. The one that matters most has its first LF after
            // 2 MB, so the kind cannot be settled from the start of the file.
            if (c.in.find('\n') != std::string::npos && c.in.find('\r') == std::string::npos) {
                EXPECT_EQ(w->document().line_end_kind(), LineEndKind::Lf) << c.what;
            }
            // Every block is small, or holds one long line alone.
            for (TextBlock* b = w->document().first_block(); b; b = b->next)
                EXPECT_TRUE(
                    block_text_fits(b->used, block_line_count(*b, w->document().line_end())))
                    << c.what;
            // In memory the last line may carry a line end the file lacks: 2 MB of x without one
            // can read back as the same text plus CR LF. The save leaves that addition out again,
            // which the round trips check.
            EXPECT_TRUE(w->document().text() == c.in ||
                        w->document().text() == c.in + std::string(w->document().line_end().view()))
                << c.what;
            windows.destroy(*w);
        }
    }
}

TEST_F(Files, ABinaryFileIsAskedAboutAndLoadsOrIsRefusedByItsLines) {
    // Every byte value, with CR and LF now and then: loads on Yes, with NULs as 255, and saves
    // back with nothing else changed.
    std::string bin;
    // 7919 is odd, so 256 steps in a row give each byte value exactly once. A line feed therefore
    // comes every 256 bytes, which keeps the lines short, and the product stays below 1.6 billion,
    // within an int.
    for (int i = 0; i < 200000; ++i)
        bin += static_cast<char>((i * 7919) % 256);
    host.box_answers = {BoxResult::No};
    EXPECT_EQ(windows.open(file("bin", bin)), nullptr);
    host.box_answers = {BoxResult::Yes};
    DocumentWindow* w = nullptr;
    std::string saved = round_trip(bin, &w);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->view().check());
    EXPECT_EQ(saved.find('\0'), std::string::npos);
    // The expected text is built byte by byte: a NUL becomes 255 and the rest, control bytes and
    // high bytes alike, stays as it was.
    std::string want;
    for (char c : bin)
        want += c == '\0' ? '\xff' : c;
    EXPECT_TRUE(saved.substr(0, want.size()) == want); // no dump of 200 000 bytes
    windows.destroy(*w);
    // A binary file with a run longer than a line may be before its first line end is
    // refused by its line length, once the question about its NULs was answered.
    std::string exe(5000, '\0');
    // These bytes run from 0x80 to 0xE3, so there is no CR or LF among them. With the 5000 NULs in
    // front, the first line is 5000 bytes over the limit before its LF comes.
    for (std::uint32_t i = 0; i < kMaxLineLength; ++i)
        exe += static_cast<char>(0x80 + i % 100);
    exe += "\n";
    host.boxes.clear();
    host.box_answers = {BoxResult::Yes};
    EXPECT_EQ(windows.open(file("exe", exe)), nullptr);
    // Two boxes in a fixed order: the question about NULs, answered Yes, then the refusal for the
    // line length. The replaced NULs still count towards the line.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text.rfind("Maximum line length of ", 0), 0u);
    EXPECT_EQ(host.boxes[1].style, vx::box::Ok | vx::box::IconError);
    EXPECT_TRUE(windows.windows().empty());
}

TEST_F(Files, LoadingCutsBlocksAtLineBoundsOf16128Bytes) {
    std::string text;
    // The longest line is "line number 19999" with CR LF, 12 + 5 + 2 = 19 bytes. The fill check
    // below depends on this being under 20.
    for (int i = 0; i < 20000; ++i)
        text += "line number " + std::to_string(i) + "\r\n";
    DocumentWindow* w = windows.open(file("big.txt", text));
    ASSERT_NE(w, nullptr);
    Document& d = w->document();
    EXPECT_EQ(d.text(), text);
    EXPECT_EQ(d.line_count(), 20000u);
    for (TextBlock* b = d.first_block(); b; b = b->next) {
        // Text loaded into a block stays below the size allocated for it, so a freshly loaded
        // block still has room for an insertion.
        EXPECT_LE(b->used, kLoadBlockText);
        EXPECT_EQ(b->size, 16384u);
        if (b->next) {
            // Where another block follows, the next line of at most 19 bytes did not fit, so fewer
            // than 19 bytes were left. A loader that cut blocks early would fail here; the last
            // block may be as short as it likes.
            EXPECT_GT(b->used + 20, kLoadBlockText); // filled before the next starts
        }
    }
    EXPECT_TRUE(w->view().check());
}

TEST_F(Files, AReadErrorIsReportedAndLeavesNoWindow) {
    // Reading /proc/self/mem from its start fails with EIO: a regular file that cannot be read.
    DocumentWindow* w = windows.open("/proc/self/mem");
    EXPECT_EQ(w, nullptr);
    EXPECT_TRUE(windows.windows().empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Can't read the file '/proc/self/mem'");

    int calls = 0;
    // Plays read(): the first call fills the whole buffer with 100-byte lines and the next one
    // fails with errno set. Proper lines matter, since one unbroken run could be refused for its
    // length before the second call is made.
    ByteSource failing = [&](char* buf, std::size_t n) -> ssize_t {
        if (calls++ == 0) {
            for (std::size_t i = 0; i < n; ++i)
                buf[i] = i % 100 == 99 ? '\n' : 'a';
            return static_cast<ssize_t>(n);
        }
        errno = EIO;
        return -1;
    };
    ReadResult r = read_text(failing, {});
    EXPECT_EQ(r.status, ReadStatus::ReadError);
    // Blocks were read before the error came. The result must not hand over that half of a file as
    // if it were a document.
    EXPECT_EQ(r.first, nullptr);
}

TEST_F(Files, AFileThatCannotBeOpenedFailsSilently) {
    // Differs from the read error above: there the file opens and then fails, which is reported in
    // a box, while here there is nothing to read and the caller just gets a null pointer.
    EXPECT_EQ(windows.open(dir + "/missing.txt"), nullptr);
    EXPECT_EQ(windows.open(dir), nullptr); // a directory
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(windows.windows().empty());
}

TEST_F(Files, OpeningAnOpenFileBringsItsWindowToTheTop) {
    std::string a = file("a.txt", "a\n"), b = file("b.txt", "b\n"), upper = file("A.txt", "A\n");
    DocumentWindow* wa = windows.open(a);
    DocumentWindow* wb = windows.open(b);
    EXPECT_EQ(windows.active(), wb);
    // The same file spelled differently must give the existing window, not a second document whose
    // save would overwrite the first one's.
    EXPECT_EQ(windows.open(dir + "/./a.txt"), wa);
    EXPECT_EQ(windows.active(), wa);
    EXPECT_EQ(windows.windows().size(), 2u);
    EXPECT_NE(windows.open(upper), wa); // names compare exactly
    EXPECT_EQ(windows.find_window(a), wa);
    EXPECT_EQ(wa->title(), a);
    ASSERT_TRUE(wa->view().insert_text(wa->view().current_line(), 0, "x"));
    // The star belongs to the title while the document is modified. Looking the window up by path
    // must go on working, so the search cannot compare titles.
    EXPECT_EQ(wa->title(), a + "*");
    EXPECT_EQ(windows.find_window(a), wa);
    DocumentWindow* n = windows.open_new();
    EXPECT_EQ(n->title(), "UNTITLED");
    EXPECT_TRUE(n->untitled());
}

TEST_F(Files, ReadOnlyFilesOpenReadOnlyAndSaveGoesToSaveAs) {
    std::string p = file("ro.txt", "old\n");
    ::chmod(p.c_str(), 0444);
    DocumentWindow* w = windows.open(p);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->document().read_only());
    w->document().set_read_only(false); // as if the editing went ahead anyway
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "new "));
    // No file answer is queued, so this shows the whole path of a refused save: the message, one
    // Save As dialog, its cancel, and a document that is still modified while the file keeps its
    // old text.
    EXPECT_FALSE(windows.save(*w)); // Save As is cancelled
    ASSERT_GE(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              p + " is a READ ONLY file.  Please choose a different file name.");
    EXPECT_EQ(host.boxes[0].caption, "Save File");
    ASSERT_EQ(host.file_requests.size(), 1u);
    EXPECT_EQ(host.file_requests[0].caption, "Save File As");
    EXPECT_EQ(read_bytes(p), "old\n");
    EXPECT_TRUE(w->document().modified());

    // Save As onto another read-only file is refused the same way.
    std::string ro2 = file("ro2.txt", "other\n");
    ::chmod(ro2.c_str(), 0444);
    host.file_answers = {ro2};
    EXPECT_FALSE(windows.save(*w));
    EXPECT_EQ(read_bytes(ro2), "other\n");
    EXPECT_EQ(host.boxes.back().text,
              ro2 + " is a READ ONLY file.  Please choose a different file name.");

    host.file_answers = {dir + "/copy.txt"};
    EXPECT_TRUE(windows.save(*w));
    EXPECT_EQ(read_bytes(dir + "/copy.txt"), "new old\n");
    // After a successful Save As the document belongs to the new file: it takes over the path and
    // is no longer read-only, so the next save goes there without a dialog.
    EXPECT_EQ(w->path(), dir + "/copy.txt");
    EXPECT_FALSE(w->document().read_only());
    EXPECT_EQ(read_bytes(p), "old\n");
}

TEST_F(Files, SavingKeepsTheModeAndWritesThroughALink) {
    std::string p = file("m.txt", "one\n");
    ::chmod(p.c_str(), 0640);
    // The document is opened by the link's name and keeps that name in its title, while the bytes
    // have to reach the link's target. A save that simply renamed a new file over the path would
    // turn the link into a plain file.
    std::string link = dir + "/link.txt";
    ASSERT_EQ(::symlink(p.c_str(), link.c_str()), 0);
    DocumentWindow* w = windows.open(link);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 3, "!"));
    EXPECT_TRUE(windows.save(*w));
    EXPECT_FALSE(w->document().modified());
    EXPECT_EQ(w->title(), link);
    EXPECT_EQ(read_bytes(p), "one!\n");
    struct stat st {};
    // lstat looks at the link itself and stat at the file behind it, so the pair proves that the
    // link survived and that the target kept its mode.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type bits. 0640 is used because a newly created file would commonly
    // get 0644, so a lost mode would show.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Files, BackupsHoldTheOldText) {
    ::mkdir((dir + "/src").c_str(), 0755);
    ::mkdir((dir + "/bk").c_str(), 0755);
    ::mkdir((dir + "/pre").c_str(), 0755);
    std::string p = dir + "/src/a.c";
    write_bytes(p, "old\n");
    // With bk_drive set, the file's full directory is put below the prefix: for a test directory
    // /tmp/t the backup goes to /tmp/t/pre/tmp/t/src.
    std::string pre_src = dir + "/pre" + dir + "/src";
    // The prefix directory for BKDRIVE must exist.
    std::string mk = "mkdir -p '" + pre_src + "'";
    ASSERT_EQ(std::system(mk.c_str()), 0);
    std::string shm = make_temp_dir("vx_unused"); // placeholder for the other file system
    // A writable array, since mkdtemp replaces the X characters in place. A backup into another
    // file system cannot be made by a rename or a hard link, so this row needs the bytes copied.
    // Where /dev/shm cannot be used, the row falls back to the ordinary backup directory.
    char shm_dir[] = "/dev/shm/vx_bk_XXXXXX";
    bool have_shm = ::mkdtemp(shm_dir) != nullptr;
    // An extension without a percent sign is added to the whole name, so a.c gives a.c.BAK. With
    // %n or %e it is a pattern: "~%n.old" gives ~a.old, and ".%e" gives a.c again, which can hold
    // a backup because that row puts it in another directory. Without bk_dir or bk_drive the
    // backup lies beside the source.
    struct Case {
        const char* what;
        std::string drive, bkdir, ext;
        std::string backup;
    } cases[] = {
        {"extension only", "", "", ".BAK", dir + "/src/a.c.BAK"},
        {"another directory", "", dir + "/bk", ".BAK", dir + "/bk/a.c.BAK"},
        {"drive as a prefix", dir + "/pre", "", ".BAK", pre_src + "/a.c.BAK"},
        {"keep the extension", "", dir + "/bk", ".%e", dir + "/bk/a.c"},
        {"a pattern", "", "", "%n%e.BAK", dir + "/src/a.c.BAK"},
        {"a pattern without the extension", "", "", "~%n.old", dir + "/src/~a.old"},
        {"another file system", "", have_shm ? shm_dir : dir + "/bk", ".old",
         std::string(have_shm ? shm_dir : (dir + "/bk").c_str()) + "/a.c.old"},
    };
    int round = 0;
    for (const auto& c : cases) {
        // The text carries the round's number because two rows, the plain extension and
        // "%n%e.BAK", share the backup name a.c.BAK. With equal texts, a backup left from the
        // earlier round would pass for a new one.
        std::string before = "text " + std::to_string(round) + "\n";
        write_bytes(p, before);
        windows.options().bk_drive = c.drive;
        windows.options().bk_dir = c.bkdir;
        windows.options().bk_ext = c.ext;
        EXPECT_EQ(backup_name(p, windows.options()), c.backup) << c.what;
        DocumentWindow* w = windows.open(p);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "new "));
        EXPECT_TRUE(windows.save(*w)) << c.what;
        EXPECT_EQ(read_bytes(c.backup), before) << c.what;
        EXPECT_EQ(read_bytes(p), "new " + before) << c.what;
        windows.destroy(*w);
        ++round;
    }
    // With all three options empty the name is empty too, which stands for no backup at all.
    windows.options().bk_drive = windows.options().bk_dir = windows.options().bk_ext = "";
    EXPECT_EQ(backup_name(p, windows.options()), "");
    EXPECT_TRUE(host.boxes.empty());
    if (have_shm) std::system(("rm -rf '" + std::string(shm_dir) + "'").c_str());
}

TEST_F(Files, ABackupThatCannotBeMadeIsReportedAndTheSaveGoesOn) {
    std::string p = file("b.txt", "old\n");
    windows.options().bk_dir = dir + "/no/such/dir";
    DocumentWindow* w = windows.open(p);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "x"));
    EXPECT_TRUE(windows.save(*w));
    EXPECT_TRUE(host.boxes.empty()); // no box at every save
    // The failure goes to the status line and the save still counts as done. A box here would come
    // up again at each save for as long as the directory is missing.
    ASSERT_FALSE(host.statuses.empty());
    EXPECT_EQ(host.statuses.back(),
              "The backup of " + p + " could not be made; the file was saved without one.");
    EXPECT_EQ(read_bytes(p), "xold\n");
}

TEST_F(Files, AFileWithoutAFinalLineEndStaysWithoutOneAfterEdits) {
    std::string p = file("noeol.txt", "abc\ndef");
    DocumentWindow* w = windows.open(p);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "x"));
    LineRecord* last = w->view().split_line(w->view().current_line(), 4); // "xabc" | "" | "def"
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(windows.save(*w));
    // The split adds a line end in the middle of the text, and the last line still ends without
    // one. The new line end is LF, the kind the file's first line set.
    EXPECT_EQ(read_bytes(p), "xabc\n\ndef");
}

TEST_F(Files, SourceAndHeaderOfOneNameKeepABackupEach) {
    std::string c = file("foo.c", "int f;\n"), h = file("foo.h", "extern int f;\n");
    for (const std::string& p : {c, h}) {
        DocumentWindow* w = windows.open(p);
        ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "/**/"));
        EXPECT_TRUE(windows.save(*w));
    }
    // No backup option is set here, so this is the default extension. It is added to the full
    // name; put in place of .c and .h it would give foo.BAK twice, and the second save would
    // overwrite the first backup.
    EXPECT_EQ(read_bytes(c + ".BAK"), "int f;\n");
    EXPECT_EQ(read_bytes(h + ".BAK"), "extern int f;\n");
}

// Changes a file behind the editor's back: new text, and a time the editor cannot mistake.
void change_on_disk(const std::string& p, const std::string& bytes) {
    std::string tmp = p + ".other";
    write_bytes(tmp, bytes);
    // The rename puts a different file under the path in one step, so the change can be told by
    // the file's identity even when size and clock happen to agree. A failed ASSERT leaves this
    // helper only, not the test that called it.
    ASSERT_EQ(::rename(tmp.c_str(), p.c_str()), 0);
}

TEST_F(Files, AnOutsideChangeReloadsAnUnchangedDocumentAndAsksForAChangedOne) {
    std::string a = file("a.txt", "1\n2\n3\n4\n"), b = file("b.txt", "b\n");
    DocumentWindow* wa = windows.open(a);
    DocumentWindow* wb = windows.open(b);
    wa->view().locate_line(3);
    windows.check_disk(); // nothing changed: nothing said
    EXPECT_TRUE(host.statuses.empty());
    // Unmodified: reloaded in place, the cursor stays on its line.
    change_on_disk(a, "one\ntwo\nthree\nfour\n");
    windows.check_disk();
    EXPECT_EQ(wa->document().text(), "one\ntwo\nthree\nfour\n");
    EXPECT_EQ(wa->view().current_line_number(), 3u);
    EXPECT_FALSE(wa->document().modified());
    EXPECT_EQ(host.statuses.back(),
              a + " was changed on disk and has been reloaded (its undo history was cleared).");
    // (no editor has made an undo history for it here)
    EXPECT_TRUE(host.boxes.empty());
    // Modified: asked once; No keeps the user's text, and Save then asks before overwriting.
    ASSERT_TRUE(wb->view().insert_text(wb->view().current_line(), 0, "mine "));
    change_on_disk(b, "theirs\n");
    host.box_answers = {BoxResult::No};
    windows.check_disk();
    // The second call sees the same changed file and must stay quiet. The refusal is remembered
    // for this version of the file, or the question would return at each check.
    windows.check_disk();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, b + " was changed on disk.  Reload it and lose your changes?");
    EXPECT_EQ(windows.active(), wb);
    EXPECT_EQ(wb->document().text(), "mine b\n");
    // Answering No to the reload does not settle the later save: the disk still holds a text the
    // user has not seen in the editor, so overwriting it needs a Yes of its own.
    host.box_answers = {BoxResult::No};
    EXPECT_FALSE(windows.save(*wb));
    EXPECT_EQ(host.boxes.back().text,
              b + " was changed on disk since it was loaded.  Overwrite it?");
    EXPECT_EQ(read_bytes(b), "theirs\n");
    EXPECT_TRUE(wb->document().modified());
    host.box_answers = {BoxResult::Yes};
    EXPECT_TRUE(windows.save(*wb));
    EXPECT_EQ(read_bytes(b), "mine b\n");
    // Yes to the reload question takes the file's text.
    ASSERT_TRUE(wb->view().insert_text(wb->view().current_line(), 0, "again "));
    change_on_disk(b, "theirs 2\n");
    host.box_answers = {BoxResult::Yes};
    windows.check_disk();
    EXPECT_EQ(wb->document().text(), "theirs 2\n");
    EXPECT_FALSE(wb->document().modified());
    // Deleted: the document stays, marked modified, and a save writes it back.
    ::unlink(a.c_str());
    windows.check_disk();
    EXPECT_TRUE(wa->document().modified());
    EXPECT_EQ(host.statuses.back(), a + " was deleted on disk; the document is kept as changed.");
    // Counted first, since earlier steps left boxes behind. With the file gone there is nothing to
    // overwrite, so this save must ask nothing.
    std::size_t boxes = host.boxes.size();
    EXPECT_TRUE(windows.save(*wa));
    EXPECT_EQ(host.boxes.size(), boxes);
    EXPECT_EQ(read_bytes(a), "one\ntwo\nthree\nfour\n");
}

// A reload is one step of the undo history: Undo brings back the text before it byte for
// byte (line ends and a missing last line end too), and the document then differs from the
// disk; Redo takes the file's text again.
TEST_F(Files, AReloadIsOneUndoableStep) {
    std::string p = file("r.txt", "old 1\r\nold 2"); // CR LF, no last line end
    DocumentWindow* w = windows.open(p);
    EditOptions options;
    // Creating the Editor gives the document an undo history. That is why the reload's status line
    // here speaks of Undo, while the same reload without an editor reports the history as cleared.
    Editor ed(w->view(), options);
    // Makes the document modified, so the reload has to ask, and puts an ordinary step into the
    // history below the reload.
    ASSERT_TRUE(ed.insert_char('x'));
    change_on_disk(p, "new\n");
    host.box_answers = {BoxResult::Yes}; // reload and lose my change
    windows.check_disk();
    EXPECT_EQ(w->document().text(), "new\n");
    EXPECT_FALSE(w->document().modified());
    EXPECT_EQ(host.statuses.back(),
              p + " was changed on disk and has been reloaded; Undo brings back the text before.");
    const std::string out = dir + "/out.txt";
    // Compares saved bytes and not document.text(), because the text in memory may have a line end
    // after its last line that the file lacks, and that difference is part of what Undo must
    // restore.
    auto saved = [&] {
        EXPECT_EQ(write_document(w->document(), out, windows.options()).status, WriteStatus::Ok);
        return read_bytes(out);
    };
    ASSERT_TRUE(ed.undo());
    EXPECT_TRUE(w->document().modified());
    EXPECT_EQ(saved(), "xold 1\r\nold 2");
    ASSERT_TRUE(ed.undo()); // the typed x, made before the reload
    EXPECT_EQ(saved(), "old 1\r\nold 2");
    EXPECT_TRUE(w->document().modified()); // the disk holds the new text now
    // Two steps forward again, the typed x and then the reload. The text is then the one on disk,
    // so the modified flag must go off even though the document got there by redo and not by
    // loading.
    ASSERT_TRUE(ed.redo());
    ASSERT_TRUE(ed.redo());
    EXPECT_EQ(saved(), "new\n");
    EXPECT_FALSE(w->document().modified());
    EXPECT_TRUE(w->document().check());

    // A big file reloaded again: the history would hold its text three times over, past the
    // bound, so it is cleared instead, and the status line says so.
    auto big = [](char c) {
        std::string lines;
        // Stops at the first 64-byte line that takes the text over a third of kReloadUndoBytes, so
        // three copies exceed the bound. The first big reload replaces just the four bytes of
        // "new\n" and still fits; the second replaces a big text by another.
        while (lines.size() <= kReloadUndoBytes / 3)
            lines += std::string(63, c) + "\n";
        return lines;
    };
    // The redo left the document unmodified, so both big reloads go through without a question and
    // no answer is queued for them.
    change_on_disk(p, big('y'));
    windows.check_disk();
    EXPECT_EQ(host.statuses.back(),
              p + " was changed on disk and has been reloaded; Undo brings back the text before.");
    change_on_disk(p, big('z'));
    windows.check_disk();
    EXPECT_EQ(w->document().text(), big('z'));
    EXPECT_EQ(host.statuses.back(),
              p + " was changed on disk and has been reloaded (its undo history was cleared).");
    EXPECT_FALSE(ed.can_undo());
}

TEST_F(Files, AFileSwappedForALinkAfterLoadingIsNotWrittenThroughIt) {
    std::string victim = file("victim.txt", "precious\n");
    std::string p = file("shared.txt", "mine\n");
    DocumentWindow* w = windows.open(p);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "x"));
    ASSERT_EQ(::unlink(p.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), p.c_str()), 0);
    // The path now leads to a different file than the one loaded, which counts as a change on
    // disk, so the save asks before it writes.
    EXPECT_FALSE(windows.save(*w)); // the question was answered Cancel
    EXPECT_EQ(read_bytes(victim), "precious\n");
    // The backup must not follow the new link either; one made before the question would have
    // appeared beside the victim file.
    EXPECT_FALSE(exists(victim + ".BAK"));
    EXPECT_TRUE(w->document().modified());
}

TEST_F(Files, TwoNamesOfOneFileFindItsWindow) {
    std::string p = file("one.c", "x\n");
    ASSERT_EQ(::mkdir((dir + "/d").c_str(), 0755), 0);
    // The hard link is the hard case: both names are equally real and no path resolution turns one
    // into the other, so the match has to rest on the identity of the file itself.
    ASSERT_EQ(::link(p.c_str(), (dir + "/hard.c").c_str()), 0);
    ASSERT_EQ(::symlink(p.c_str(), (dir + "/soft.c").c_str()), 0);
    ASSERT_EQ(::symlink(dir.c_str(), (dir + "/d/up").c_str()), 0);
    DocumentWindow* w = windows.open(p);
    for (std::string other : {dir + "/./one.c", dir + "/hard.c", dir + "/soft.c",
                              dir + "/d/up/one.c", dir + "/d/../one.c"})
        EXPECT_EQ(windows.open(other), w) << other;
    EXPECT_EQ(windows.windows().size(), 1u);
    // "link/.." is the parent of the link's target, not the directory the link is in.
    ASSERT_EQ(::mkdir((dir + "/t").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/t/in").c_str(), 0755), 0);
    // Both directories get an f.txt with its own text. Cutting "ln/.." out of the name as text
    // would open the one in d, while the system follows ln to t/in first and then goes up to t.
    write_bytes(dir + "/t/f.txt", "under t\n");
    write_bytes(dir + "/d/f.txt", "under d\n");
    ASSERT_EQ(::symlink((dir + "/t/in").c_str(), (dir + "/d/ln").c_str()), 0);
    DocumentWindow* f = windows.open(dir + "/d/ln/../f.txt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->document().text(), "under t\n");
}

// A small tmpfs mounted for one test (root only), unmounted however the test ends.
struct SmallMount {
    std::string at; // empty when no file system could be mounted here
    SmallMount(const std::string& dir, const char* options) {
        ::mkdir(dir.c_str(), 0755);
        // The path is kept only when the mount worked. A root user in a container may still be
        // refused, so the tests look at `at` and skip themselves instead of checking the user.
        if (::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0) at = dir;
    }
    ~SmallMount() {
        // A lazy unmount works even while something in it is still open. It has to, because this
        // object dies at the end of the test body, before the fixture's window list does.
        if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
    }
};

TEST_F(Files, ASaveOntoAFullFileSystemReportsItAndLosesNothing) {
    SmallMount mount(dir + "/small", "size=64k");
    const std::string& mnt = mount.at;
    if (mnt.empty()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    std::string p = mnt + "/full.txt";
    write_bytes(p, "the old text\n");
    DocumentWindow* w = windows.open(p);
    ASSERT_NE(w, nullptr);
    std::string line(1000, 'z');
    LineRecord* r = w->view().current_line();
    for (int i = 0; i < 200; ++i) {
        // Splitting beyond the end of the text opens an empty line below and returns it, so the
        // loop adds 200 lines of 1000 bytes. That is about 200 kB for a file system of 64 kB.
        r = w->view().split_line(r, kMaxColumn);
        ASSERT_TRUE(w->view().insert_text(r, 0, line));
    }
    EXPECT_FALSE(windows.save(*w));
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "Can't write the file '" + p + "'");
    // The old text can survive a full disk only if the new one is written elsewhere first and put
    // in place once complete. Truncating the file and writing into it would have lost both.
    EXPECT_EQ(read_bytes(p), "the old text\n");
    EXPECT_TRUE(w->document().modified());
    EXPECT_EQ(w->title(), p + "*");
    // Nothing of the attempt is left behind.
    EXPECT_EQ(std::system(("test $(ls -A '" + mnt + "' | wc -l) -eq 1").c_str()), 0);
    windows.destroy(*w);
}

TEST_F(Files, ASaveIntoADirectoryThatCannotBeWrittenReportsItAndLosesNothing) {
    SmallMount mount(dir + "/ro", "size=1m");
    const std::string& mnt = mount.at;
    if (mnt.empty()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    std::string p = mnt + "/kept.txt";
    write_bytes(p, "kept\n");
    // Remounted after the file was written. Taking the write permission off the directory would
    // not do, because root ignores it and this test runs as root, whereas a read-only mount
    // refuses root too.
    ASSERT_EQ(::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    DocumentWindow* w = windows.open_new();
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "new text"));
    EXPECT_FALSE(windows.save_under(*w, mnt + "/new.txt"));
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "Can't create the file '" + mnt + "/new.txt'");
    EXPECT_TRUE(w->document().modified());
    EXPECT_FALSE(exists(mnt + "/new.txt"));
    // The file on the read-only mount opens read-only, and Save goes to Save As.
    DocumentWindow* k = windows.open(p);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->document().read_only());
    EXPECT_EQ(read_bytes(p), "kept\n");
    windows.destroy(*w);
    windows.destroy(*k);
}

TEST_F(Files, LockFilesHoldsAFlockWhileTheDocumentIsOpen) {
    windows.options().lock_files = true;
    std::string p = file("l.txt", "a\n");
    DocumentWindow* w = windows.open(p);
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->document().lock_fd(), 0);
    // Tries the lock through a descriptor of its own. flock locks belong to the open file and not
    // to the process, so this conflicts with the document's lock although both are in one program.
    // Closing the descriptor gives a lock just taken back at once.
    auto exclusive_possible = [&] {
        int fd = ::open(p.c_str(), O_RDONLY);
        bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return ok;
    };
    EXPECT_FALSE(exclusive_possible());
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "b"));
    EXPECT_TRUE(windows.save(*w));
    EXPECT_GE(w->document().lock_fd(), 0); // taken again on the new file
    EXPECT_FALSE(exclusive_possible());
    // Another holder of the lock keeps the file from being saved.
    int other = ::open(p.c_str(), O_RDONLY);
    // This shared lock is granted while the document holds its own, so the document's lock is a
    // shared one too: others may read the file along with it, but saving is refused as long as a
    // second holder is there.
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "c"));
    EXPECT_FALSE(windows.save(*w));
    EXPECT_EQ(host.boxes.back().text, "Can't create the file '" + p + "'");
    EXPECT_EQ(read_bytes(p), "ba\n");
    ::close(other);
    // The lock goes with the document's last window, not its first.
    DocumentWindow* second = windows.add_view(*w);
    windows.destroy(*w);
    // Both windows show one document, and the lock belongs to the document, so it must still be
    // held after the first window is gone.
    EXPECT_FALSE(exclusive_possible());
    windows.destroy(*second);
    EXPECT_TRUE(exclusive_possible());
}

TEST_F(Files, ClosingAChangedDocumentAsksFirst) {
    std::string p = file("q.txt", "a\n");
    DocumentWindow* w = windows.open(p);
    DocumentWindow* second = windows.add_view(*w);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(windows.close(*second)); // unchanged: no question
    EXPECT_TRUE(host.boxes.empty());
    second = windows.add_view(*w);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "b"));
    host.box_answers = {BoxResult::Cancel};
    EXPECT_FALSE(windows.close(*second)); // the second window of a changed document asks too
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, p + " has been changed.  Save file before closing?");
    EXPECT_EQ(host.boxes[0].style, vx::box::YesNoCancel | vx::box::IconQuestion);
    host.box_answers = {BoxResult::No};
    // No closes this window without saving, but the change is not thrown away: the document lives
    // on in the other window, and the Yes below writes it.
    EXPECT_TRUE(windows.close(*second));
    EXPECT_EQ(read_bytes(p), "a\n");
    host.box_answers = {BoxResult::Yes};
    EXPECT_TRUE(windows.close(*w));
    EXPECT_EQ(read_bytes(p), "ba\n");
    EXPECT_TRUE(windows.windows().empty());

    DocumentWindow* u = windows.open_new();
    ASSERT_TRUE(u->view().insert_text(u->view().current_line(), 0, "u"));
    host.box_answers = {BoxResult::Yes};
    // Yes leads to Save As because the document has no file yet. Cancelling that dialog has to
    // cancel the close as well, or the text would be gone.
    EXPECT_FALSE(windows.close(*u)); // Save As cancelled: the window stays
    EXPECT_EQ(host.boxes.back().text, "UNTITLED has been changed.  Save file before closing?");
    EXPECT_EQ(windows.windows().size(), 1u);
}

TEST_F(Files, SaveAllSavesEachChangedDocumentOnce) {
    std::string a = file("a.txt", "a\n"), b = file("b.txt", "b\n");
    DocumentWindow* wa = windows.open(a);
    DocumentWindow* wb = windows.open(b);
    DocumentWindow* wa2 = windows.add_view(*wa);
    DocumentWindow* u = windows.open_new();
    DocumentWindow* u2 = windows.open_new();
    ASSERT_TRUE(wa2->view().insert_text(wa2->view().current_line(), 0, "1"));
    ASSERT_TRUE(u->view().insert_text(u->view().current_line(), 0, "u"));
    ASSERT_TRUE(u2->view().insert_text(u2->view().current_line(), 0, "v"));
    int saves = 0;
    windows.on_saved = [&](DocumentWindow&) { ++saves; };
    // The answers are used in the order the documents come up. The cancel goes to u2, the window
    // opened last, and the path to u, so the walk meets the newer window first.
    host.file_answers = {std::nullopt, dir + "/u.txt"}; // the first untitled one is skipped
    // One skipped document makes the result false, yet the others are still saved. The count of
    // two stands for a.txt, saved once despite its two windows, and the untitled document that got
    // a name; b.txt is unchanged and left alone.
    EXPECT_FALSE(windows.save_all());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(read_bytes(a), "1a\n");
    EXPECT_EQ(read_bytes(b), "b\n");
    EXPECT_FALSE(wa->document().modified());
    EXPECT_EQ(read_bytes(dir + "/u.txt"), "u\r\n"); // new documents take LINEEND (CR LF)
    EXPECT_EQ(u->path(), dir + "/u.txt");
    EXPECT_TRUE(u2->document().modified());
    EXPECT_EQ(host.file_requests.size(), 2u);
    (void)wb;
}

// The dialog opens in the file's own directory with its name; a new document's in the
// current directory under "UNTITLED" (the dialog joins the two).
TEST_F(Files, SaveAsOpensInTheFilesDirectoryWithItsName) {
    std::string a = file("a.txt", "a\n");
    DocumentWindow* wa = windows.open(a);
    // Cancelled, since no answer is queued. The test is about what the dialog was asked to show,
    // not about a save.
    EXPECT_FALSE(windows.save_as(*wa));
    DocumentWindow* u = windows.open_new();
    EXPECT_FALSE(windows.save_as(*u));
    ASSERT_EQ(host.file_requests.size(), 2u);
    EXPECT_EQ(host.file_requests[0].initial_dir, dir);
    EXPECT_EQ(host.file_requests[0].initial_name, "a.txt");
    EXPECT_EQ(host.file_requests[1].initial_dir, vx::paths::current_dir());
    EXPECT_EQ(host.file_requests[1].initial_name, "UNTITLED");
}

// A named pipe is not a document: opening or merging one fails at once instead of waiting
// for a writer. (Should the open wait, the guard below plays the writer after a while, so
// the test fails instead of hanging.)
TEST_F(Files, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Atomic because the guard thread and the test thread both use them while the other runs.
    std::atomic<bool> done{false}, had_to_write{false};
    std::thread guard([&] {
        // Gives the test 5 seconds to finish by itself, looking ten times a second. Only after
        // that does the guard step in, for at most another 5 seconds.
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int i = 0; i < 100 && !done; ++i) { // a writer for each waiting reader
            // A non-blocking open for writing fails on a pipe that has no reader. Success
            // therefore proves that the editor was stuck in an open, and this writer releases it.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                had_to_write = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    EXPECT_EQ(windows.open(fifo), nullptr);
    DocumentWindow* w = windows.open(file("a.txt", "a\n"));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(windows.merge(*w, fifo), LoadStatus::Ok);
    // Set before the join, so that the guard ends at its next look and the join does not wait
    // through both of its loops.
    done = true;
    guard.join();
    EXPECT_FALSE(had_to_write);
    EXPECT_EQ(w->document().text(), "a\n");
}

// Saving onto something that is not a regular file (a pipe here; a device such as /dev/null
// alike) is refused: the save would otherwise replace the node by a plain file.
TEST_F(Files, SaveOntoANonRegularFileIsRefusedAndLeavesIt) {
    std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    DocumentWindow* w = windows.open(file("a.txt", "a\n"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "x"));
    EXPECT_FALSE(windows.save_under(*w, fifo));
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(w->document().modified());
    EXPECT_EQ(host.boxes.back().text, "Can't create the file '" + fifo + "'");
}

TEST_F(Files, SaveAsOntoAnotherWindowsFileIsRefused) {
    std::string a = file("a.txt", "a\n"), b = file("b.txt", "b\n");
    DocumentWindow* wa = windows.open(a);
    windows.open(b);
    ASSERT_TRUE(wa->view().insert_text(wa->view().current_line(), 0, "x"));
    // Allowing this would leave two windows with different documents for one file, and whichever
    // was saved last would win. The document keeps its own path and its changes.
    EXPECT_FALSE(windows.save_under(*wa, b));
    EXPECT_EQ(host.boxes.back().text, "Can't write the file '" + b + "'");
    EXPECT_EQ(wa->path(), a);
    EXPECT_TRUE(wa->document().modified());
}

TEST_F(Files, MergeConvertsLikeLoadingAndMarksOtherViewsStale) {
    std::string p = file("doc.txt", "one\ntwo\n");
    // The length of 10 is needed because of the NUL inside. The bytes cover what loading converts:
    // CR LF line ends, a tab, a NUL and a final Ctrl+Z.
    std::string m = file("m.txt", std::string("x\r\ny\tz\0\r\n\x1a", 10));
    DocumentWindow* w = windows.open(p);
    w->view().set_column(2); // not at the block's very start: the lines go after the current line
    DocumentWindow* other = windows.add_view(*w);
    host.box_answers = {BoxResult::Yes};
    EXPECT_EQ(windows.merge(*w, m), LoadStatus::Ok);
    // The merged lines take the LF of the document they join, the NUL becomes 255 after the Yes,
    // the tab stays one byte and the final Ctrl+Z is gone.
    EXPECT_EQ(w->document().text(), "one\nx\ny\tz\xff\ntwo\n");
    EXPECT_TRUE(w->document().modified());
    // The merge went through w's view, so the second view's idea of the blocks and lines is out of
    // date. It is marked and brought up to date by refresh_stale_views, after which its check must
    // pass.
    EXPECT_TRUE(other->view().stale());
    EXPECT_EQ(w->document().line_count(), 4u);
    EXPECT_TRUE(w->view().check());
    windows.refresh_stale_views();
    EXPECT_FALSE(other->view().stale());
    EXPECT_TRUE(other->view().check());

    // At column 1 of the first line the merged lines come first and the cursor is on them.
    ASSERT_TRUE(w->view().locate_line(1));
    w->view().set_column(1);
    EXPECT_EQ(windows.merge(*w, file("m2.txt", "first\n")), LoadStatus::Ok);
    EXPECT_EQ(w->document().text(), "first\none\nx\ny\tz\xff\ntwo\n");
    EXPECT_EQ(w->view().current_line()->line(), "first\n");
    EXPECT_TRUE(w->view().check());

    // No to the NUL question inserts nothing.
    std::string before = w->document().text();
    host.box_answers = {BoxResult::No};
    // Declined is a result of its own, apart from a failure, and the text must be the same as
    // before: the question has to be settled before any line is inserted.
    EXPECT_EQ(windows.merge(*w, file("m3.txt", std::string("a\0\n", 3))), LoadStatus::Declined);
    EXPECT_EQ(w->document().text(), before);
}

TEST_F(Files, MergeIntoAnEmptyOrReadOnlyDocument) {
    DocumentWindow* w = windows.open_new();
    EXPECT_EQ(windows.merge(*w, file("m.txt", "a\r\nb\r\n")), LoadStatus::Ok);
    EXPECT_EQ(w->document().text(), "a\r\nb\r\n");
    // The merged text is the document's one block. An empty block left over from the new document
    // would show up here, as an additional empty line would in the text above.
    EXPECT_EQ(w->document().block_count(), 1u);
    EXPECT_TRUE(w->view().check());
    EXPECT_EQ(windows.merge(*w, file("e.txt", "")), LoadStatus::Ok); // an empty file: nothing
    EXPECT_EQ(w->document().text(), "a\r\nb\r\n");
    w->document().set_read_only(true);
    EXPECT_EQ(windows.merge(*w, file("m.txt", "z\n")), LoadStatus::ReadOnly);
    // A read-only document is reported by status line and one beep, without a box, and before the
    // file's text is put in.
    EXPECT_EQ(host.statuses.back(), "Cannot edit a readonly file");
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(Files, AFailedConsistencyCheckStopsTheSave) {
    std::string p = file("c.txt", "abc\n");
    DocumentWindow* w = windows.open(p);
    ASSERT_TRUE(w->view().insert_text(w->view().current_line(), 0, "x"));
    // The text is "xabc" at this point, so this overwrites the a with a NUL, a byte a loaded
    // document cannot contain, as loading replaces it by 255.
    w->document().first_block()->memory[1] = 0; // damage
    EXPECT_FALSE(windows.save(*w));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "DEBUG ALERT");
    // The check has to run before the file is touched, so that a damaged document cannot replace a
    // good file.
    EXPECT_EQ(read_bytes(p), "abc\n");
    // Puts the a back, so that the document is whole again when the fixture tears down its
    // windows.
    w->document().first_block()->memory[1] = 'a';
}

} // namespace

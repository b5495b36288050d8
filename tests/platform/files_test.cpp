// Replacing files on disk: the rename path, links and owners kept, rewrites in place, the
// rule for links in shared directories, failures that lose nothing, file-size limits.
#include "platform/files/fd_io.h"
#include "platform/files/replace_file.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using namespace vx::files;
using namespace vx::test;

// Serves as both user and group id; the tests need some id that is not root's.
constexpr uid_t kNobody = 65534;

// Uses lstat so that a symbolic link reports itself and not its target; the S_ISLNK check depends
// on this.
struct stat stat_of(const std::string& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}

// The text is captured by value, so the writer stays usable after the argument is gone.
ContentWriter text(std::string s) {
    return [s](int fd) { return write_all(fd, s); };
}

// Runs `body` in a child process (as `uid` when given); its exit status.
int in_child(const std::function<int()>& body, uid_t uid = static_cast<uid_t>(-1)) {
    // The child leaves through _exit, which skips exit handlers and stream flushing, so output
    // buffered before the fork is not written twice.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to change first: once the root user id is given up, setgid would be
        // refused. Status 99 marks a failed switch, apart from the 0 and 1 the bodies return.
        if (uid != static_cast<uid_t>(-1) && (::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal yields 100 plus the signal number, so it cannot be mistaken for a
    // body that returned 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Counts directory entries by trying 0 to 9 in turn, because std::system hands back only an exit
// status. `ls -A` lists dot files too, so a leftover hidden temporary would be counted. Ten or
// more entries give 99.
std::size_t entries(const std::string& dir) {
    std::string cmd = "test $(ls -A '" + dir + "' | wc -l) -eq ";
    for (int n = 0; n < 10; ++n)
        if (std::system((cmd + std::to_string(n)).c_str()) == 0) return n;
    return 99;
}

class Replace : public ::testing::Test {
  protected:
    std::string dir = make_temp_dir("vx_replace");
    // The chmod after the write sets the exact mode, whatever the umask took away at creation.
    std::string file(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        std::string p = dir + "/" + name;
        write_bytes(p, bytes);
        ::chmod(p.c_str(), mode);
        return p;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
};

TEST_F(Replace, AnOrdinaryFileGetsANewInodeWithItsModeAndNothingLeftBeside) {
    std::string p = file("a.txt", "old", 0640);
    // The inode number tells the two ways of saving apart: a rename brings a new inode, a rewrite
    // in place keeps the old one.
    ino_t before = stat_of(p).st_ino;
    ReplaceOptions o;
    o.backup_name = [](const std::string& t) { return t + ".BAK"; };
    ReplaceResult r = replace_file(p, text("new"), o);
    ASSERT_EQ(r.status, ReplaceStatus::Ok);
    EXPECT_FALSE(r.in_place);
    EXPECT_EQ(read_bytes(p), "new");
    EXPECT_EQ(read_bytes(p + ".BAK"), "old");
    EXPECT_NE(stat_of(p).st_ino, before);
    EXPECT_EQ(stat_of(p).st_mode & 07777, 0640u);
    // The identity in the result must be that of the file now under the name, not of the one it
    // replaced.
    EXPECT_TRUE(r.written.same_file(identify(p)));
    EXPECT_EQ(r.written.size, 3);
    EXPECT_EQ(entries(dir), 2u); // the file and its backup
    // A new file takes the mode asked for.
    o.new_mode = 0600;
    ASSERT_EQ(replace_file(dir + "/n.txt", text("n"), o).status, ReplaceStatus::Ok);
    EXPECT_EQ(stat_of(dir + "/n.txt").st_mode & 07777, 0600u);
}

TEST_F(Replace, ALinkIsWrittenThroughAndStaysALink) {
    std::string real = file("real.ini", "old");
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0755), 0);
    std::string link = dir + "/sub/link.ini";
    // The target is relative to the link's own directory: "../real.ini" seen from dir/sub is
    // dir/real.ini. The result has to name that path without a "sub/.." left in it.
    ASSERT_EQ(::symlink("../real.ini", link.c_str()), 0);
    ReplaceResult r = replace_file(link, text("new"));
    ASSERT_EQ(r.status, ReplaceStatus::Ok);
    EXPECT_TRUE(S_ISLNK(stat_of(link).st_mode));
    EXPECT_EQ(read_bytes(real), "new");
    EXPECT_EQ(r.target, real);
    EXPECT_TRUE(identify(link).link);
    // identify describes the file behind the link, and its link flag still records that the path
    // itself was a link.
    EXPECT_TRUE(identify(link).same_file(identify(real)));
}

TEST_F(Replace, AHardLinkedFileIsRewrittenInPlaceAfterAByteCopyBackup) {
    // The old text is longer than the new, so a rewrite that forgot to cut the file would leave a
    // visible tail.
    std::string p = file("h.c", "the old text, longer than the new");
    std::string other = dir + "/other.c";
    ASSERT_EQ(::link(p.c_str(), other.c_str()), 0);
    ino_t ino = stat_of(p).st_ino;
    ReplaceOptions o;
    o.backup_name = [](const std::string& t) { return t + ".BAK"; };
    ReplaceResult r = replace_file(p, text("new"), o);
    ASSERT_EQ(r.status, ReplaceStatus::Ok);
    EXPECT_TRUE(r.in_place);
    EXPECT_EQ(stat_of(p).st_ino, ino);
    EXPECT_EQ(read_bytes(other), "new"); // both names see the change, cut to length
    EXPECT_EQ(read_bytes(p + ".BAK"), "the old text, longer than the new");
    EXPECT_NE(stat_of(p + ".BAK").st_ino, ino); // a copy, not a third link
}

TEST_F(Replace, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    std::string p = file("f.txt", "old");
    // The writer reports failure through its return value and the reason through errno. That errno
    // has to survive the cleanup of the temporary to arrive in r.error.
    ReplaceResult r = replace_file(p, [](int) {
        errno = EIO;
        return false;
    });
    EXPECT_EQ(r.status, ReplaceStatus::WriteFailed);
    EXPECT_EQ(r.error, EIO);
    EXPECT_EQ(read_bytes(p), "old");
    EXPECT_EQ(entries(dir), 1u);
    // Neither directories nor pipes are replaced.
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    // Opening a pipe for writing normally waits for a reader, and there is none here, so the kind
    // of file must be found out without such an open.
    EXPECT_EQ(replace_file(dir + "/pipe", text("x")).status, ReplaceStatus::NotRegular);
    EXPECT_EQ(replace_file(dir, text("x")).status, ReplaceStatus::NotRegular);
}

TEST_F(Replace, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    std::string p = file("big.txt", "old");
    std::string hard = file("hard.txt", "old");
    ASSERT_EQ(::link(hard.c_str(), (dir + "/hard2.txt").c_str()), 0);
    // The two targets take different paths: the file with one name can be replaced by rename, the
    // hard-linked one is rewritten in place. The old bytes must survive the failure in both.
    for (const std::string& target : {p, hard}) {
        int rc = in_child([&] {
            // Soft and hard limit are both lowered, and an unprivileged process cannot raise a
            // hard limit again. Doing it in a child keeps the limit away from the other tests.
            struct rlimit lim {
                1024, 1024
            };
            ::setrlimit(RLIMIT_FSIZE, &lim);
            ReplaceOptions o;
            o.size_hint = 4096;
            ReplaceResult r = replace_file(target, text(std::string(4096, 'x')), o);
            // Writing past the limit raises SIGXFSZ, which by default ends the process; in_child
            // would then return more than 100. Only an ordinary EFBIG failure gives 0.
            return r.status == ReplaceStatus::WriteFailed && r.error == EFBIG ? 0 : 1;
        });
        EXPECT_EQ(rc, 0) << target;
        EXPECT_EQ(read_bytes(target), "old") << target;
    }
}

TEST_F(Replace, ALinkOfAnotherUserInASharedStickyDirectoryIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
    std::string shared = dir + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    // The mode given to mkdir is reduced by the umask, so the sticky, world-writable mode is set
    // on its own.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::string victim = file("victim", "precious");
    std::string link = shared + "/f.txt";
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    // lchown changes the owner of the link itself; chown would follow it and give away the victim
    // file.
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    ReplaceResult r = replace_file(link, text("x"));
    EXPECT_EQ(r.status, ReplaceStatus::LinkRefused);
    EXPECT_EQ(read_bytes(victim), "precious");
    // Our own link there is followed.
    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
    EXPECT_EQ(replace_file(link, text("x")).status, ReplaceStatus::Ok);
    EXPECT_EQ(read_bytes(victim), "x");
}

TEST_F(Replace, OwnersAndUnwritableDirectoriesKeepTheInode) {
    // Only root can hand files to another user. The test directory is then opened to others, so
    // that the child running as nobody can reach the paths inside it.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up files of two users";
    ::chmod(dir.c_str(), 0755);
    // A file of root's that nobody may write, in nobody's directory: the new inode could not
    // be given root as its owner, so the old one is rewritten.
    std::string open_dir = dir + "/mine";
    ASSERT_EQ(::mkdir(open_dir.c_str(), 0755), 0);
    ASSERT_EQ(::chown(open_dir.c_str(), kNobody, kNobody), 0);
    std::string foreign = open_dir + "/root.txt";
    write_bytes(foreign, "old");
    ::chmod(foreign.c_str(), 0666);
    // nobody's file in nobody's directory that nobody may no longer write to.
    std::string closed_dir = dir + "/closed";
    // Without write permission on the directory no new name can be made in it, neither a temporary
    // nor a backup, which leaves only the rewrite in place. Root is not held back by the mode and
    // can still put the file there.
    ASSERT_EQ(::mkdir(closed_dir.c_str(), 0555), 0);
    std::string own = closed_dir + "/own.txt";
    write_bytes(own, "old");
    ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(closed_dir.c_str(), kNobody, kNobody), 0);
    for (const std::string& p : {foreign, own}) {
        struct stat before = stat_of(p);
        int rc = in_child(
            [&] {
                ReplaceOptions o;
                o.backup_name = [](const std::string& t) { return t + ".BAK"; };
                ReplaceResult r = replace_file(p, text("new"), o);
                // Ok is expected for both files, so a backup that cannot be made does not stop the
                // save in the closed directory.
                return r.status == ReplaceStatus::Ok && r.in_place ? 0 : 1;
            },
            kNobody);
        EXPECT_EQ(rc, 0) << p;
        struct stat after = stat_of(p);
        EXPECT_EQ(read_bytes(p), "new") << p;
        EXPECT_EQ(after.st_ino, before.st_ino) << p;
        EXPECT_EQ(after.st_uid, before.st_uid) << p;
        EXPECT_EQ(after.st_mode, before.st_mode) << p;
    }
    // The writable directory got its backup; the closed one could not.
    EXPECT_EQ(read_bytes(foreign + ".BAK"), "old");
    EXPECT_FALSE(exists(own + ".BAK"));
}

TEST(FdIo, WholeReadsAndWritesAcrossAPipe) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string a = "first part ", b = "second";
    // The empty piece with a null pointer in the middle must be passed over without ending the
    // write or counting as an error.
    struct iovec iov[3] = {{a.data(), a.size()}, {nullptr, 0}, {b.data(), b.size()}};
    // The 17 bytes fit in the pipe's buffer, so one thread can write them all before reading.
    // Closing the write end afterwards is what lets the reader see an end.
    ASSERT_TRUE(write_all(fds[1], iov, 3));
    ::close(fds[1]);
    char buf[5];
    // Takes 5 of the 17 bytes, leaving 12 for read_to_end.
    EXPECT_EQ(read_full(fds[0], buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "first");
    std::string rest;
    EXPECT_TRUE(read_to_end(fds[0], rest));
    EXPECT_EQ(rest, " part second");
    // At the end of input the answer is 0 and not an error.
    EXPECT_EQ(read_full(fds[0], buf, sizeof buf), 0);
    ::close(fds[0]);
}

} // namespace

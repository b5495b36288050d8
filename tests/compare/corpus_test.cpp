// Real pairs of this machine's own text files (neighbouring headers of /usr/include, which
// share much and differ much): with Blanks off and on, every composite gives back both files
// and never marks more lines changed than GNU diff in the same mode (diff, and diff -w -B;
// with Blanks, pairs holding form feeds, vertical tabs or carriage returns are left out of
// the count, since diff -w takes those for white space and Blanks only spaces and tabs).
#include "compare/engine/line_compare.h"
#include "compare/engine/line_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
using namespace vx::compare;

constexpr std::size_t kPairs = 300;
constexpr off_t kMaxBytes = 48 * 1024;

// Text files of one directory tree, in name order, grouped by directory.
void collect(const std::string& dir, std::vector<std::vector<std::string>>& groups, int depth) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> files, subdirs;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name[0] == '.') continue;
        std::string path = dir + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            subdirs.push_back(path);
        else if (S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxBytes &&
                 name.ends_with(".h"))
            files.push_back(path);
    }
    ::closedir(d);
    std::sort(files.begin(), files.end());
    std::sort(subdirs.begin(), subdirs.end());
    if (files.size() >= 2) groups.push_back(files);
    if (depth < 4)
        for (const std::string& s : subdirs)
            collect(s, groups, depth + 1);
}

// Lines diff marks changed ("<" and ">" lines of its normal output); -1 when it fails.
long diff_changed(const std::string& a, const std::string& b, bool blanks) {
    std::vector<std::string> args{"/usr/bin/diff"};
    if (blanks) args.insert(args.end(), {"-w", "-B"});
    args.insert(args.end(), {a, b});
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    long n = 0;
    for (std::size_t at = 0; at < out.size();) {
        if (out.compare(at, 2, "< ") == 0 || out.compare(at, 2, "> ") == 0) ++n;
        std::size_t e = out.find('\n', at);
        at = e == std::string::npos ? out.size() : e + 1;
    }
    return n;
}

// Form feeds, vertical tabs and carriage returns are white space to diff -w, not to Blanks.
bool other_white_space(const FileText& f) {
    for (int i = 0; i < f.line_count(); ++i)
        if (f.text(i).find_first_of("\f\v\r") != std::string_view::npos) return true;
    return false;
}

// A file's text as the composite must give it back: exact, or with Blanks without blank
// lines, spaces and tabs.
std::string expected_text(const FileText& f, bool blanks) {
    std::string out;
    for (int i = 0; i < f.line_count(); ++i) {
        std::string_view t = f.text(i);
        if (!blanks) {
            out += t;
        } else if (!is_blank(t.data(), t.size())) {
            for (char c : t)
                if (c != ' ' && c != '\t') out += c;
        }
    }
    return out;
}

TEST(CompareCorpus, NeverMoreChangedLinesThanDiffAndBothFilesComeBack) {
    if (::access("/usr/bin/diff", X_OK) != 0) GTEST_SKIP() << "GNU diff is not installed";
    std::vector<std::vector<std::string>> groups;
    collect("/usr/include", groups, 0);
    std::vector<std::pair<std::string, std::string>> pairs;
    // Neighbours in name order, spread over the directories so no one directory dominates.
    for (std::size_t step = 0; pairs.size() < kPairs; ++step) {
        bool any = false;
        for (const auto& g : groups) {
            if (step + 1 >= g.size()) continue;
            any = true;
            pairs.push_back({g[step], g[step + 1]});
            if (pairs.size() == kPairs) break;
        }
        if (!any) break;
    }
    if (pairs.size() < 50) GTEST_SKIP() << "too few headers on this machine";

    long ours_total[2] = {0, 0}, diff_total[2] = {0, 0};
    for (const auto& [a, b] : pairs) {
        for (bool blanks : {false, true}) {
            FileText left(a), right(b);
            ASSERT_TRUE(left.load() && right.load()) << a << " " << b;
            if (left.binary() || right.binary()) continue;
            CompareResult r = compare_lines(left, right, blanks, true);
            std::string got[2];
            for (const CompareSection& s : r.composite) {
                const FileText& f = s.side == Side::Left ? left : right;
                const bool to_left = s.state == CompareState::Same ||
                                     s.state == CompareState::LinesInLeftOnly ||
                                     s.state == CompareState::MovedLeftSide;
                const bool to_right = s.state == CompareState::Same || !to_left;
                for (int i = s.first; i <= s.last; ++i) {
                    std::string_view t = f.text(i);
                    for (int side = 0; side < 2; ++side) {
                        if (!(side == 0 ? to_left : to_right)) continue;
                        if (!blanks) {
                            got[side] += t;
                        } else if (!is_blank(t.data(), t.size())) {
                            for (char c : t)
                                if (c != ' ' && c != '\t') got[side] += c;
                        }
                    }
                }
            }
            ASSERT_EQ(got[0], expected_text(left, blanks)) << a << " " << b << " " << blanks;
            ASSERT_EQ(got[1], expected_text(right, blanks)) << a << " " << b << " " << blanks;
            const long theirs = diff_changed(a, b, blanks);
            ASSERT_GE(theirs, 0) << a << " " << b;
            const long ours = changed_lines(r.composite);
            if (blanks && (other_white_space(left) || other_white_space(right))) continue;
            EXPECT_LE(ours, theirs) << a << " " << b << (blanks ? " (blanks)" : "");
            ours_total[blanks] += ours;
            diff_total[blanks] += theirs;
        }
    }
    std::printf("# %zu pairs; changed lines ours/diff: %ld/%ld, with blanks %ld/%ld\n",
                pairs.size(), ours_total[0], diff_total[0], ours_total[1], diff_total[1]);
}

} // namespace

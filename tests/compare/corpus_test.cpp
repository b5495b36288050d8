// Real pairs of this machine's own text files (neighbouring headers of /usr/include, which
// share much and differ much): with Blanks off and on, every composite gives back both
// files. With Blanks off it never marks more lines changed than GNU diff. With Blanks on the
// two count blank lines differently (diff -w -B drops hunks of blank lines only and takes form
// feeds for blanks; the sections take in the blank lines before a change but not those after
// it), so there the whole corpus marks no more than diff -w -B, and no pair more than 2% above.
#include "compare/engine/line_compare.h"
#include "compare/engine/line_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Lines diff marks changed ("<" and ">" lines of its normal output); -1 when it fails.
long diff_changed(const std::string& a, const std::string& b, bool blanks) {
    std::string cmd = std::string("diff ") + (blanks ? "-w -B " : "") + quoted(a) + " " +
                      quoted(b) + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    long n = 0;
    char line[8192];
    bool at_start = true;
    while (std::fgets(line, sizeof line, p)) {
        if (at_start && (line[0] == '<' || line[0] == '>') && line[1] == ' ') ++n;
        at_start = std::strchr(line, '\n') != nullptr;
    }
    int rc = ::pclose(p);
    return WIFEXITED(rc) && WEXITSTATUS(rc) <= 1 ? n : -1;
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
            if (!blanks)
                EXPECT_LE(ours, theirs) << a << " " << b;
            else
                EXPECT_LE(ours, theirs + theirs / 50 + 2) << a << " " << b << " (blanks)";
            ours_total[blanks] += ours;
            diff_total[blanks] += theirs;
        }
    }
    EXPECT_LE(ours_total[1], diff_total[1]);
    std::printf("# %zu pairs; changed lines ours/diff: %ld/%ld, with blanks %ld/%ld\n",
                pairs.size(), ours_total[0], diff_total[0], ours_total[1], diff_total[1]);
}

} // namespace

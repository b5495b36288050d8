// Next Error over a captured output of one million lines holding 10,000 gcc errors, through
// the command's own code (ProjectTools::next_error), the jump opening the source file:
//   errors-first-1M-vs-grep   the first Next Error (the output indexed, the file opened)
//                             against grep -n for the error lines of the same file;
//   errors-step-growth-1M     the mean of the steps 9,901-10,000 against the mean of the
//                             steps 2-101: a step costs the same wherever it lands.
#include "bench/load_bench_util.h"
#include "editor/core/previous_files.h"
#include "editor/tools/project_tools.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace vx;

constexpr int kLines = 1'000'000;
constexpr int kErrors = 10'000;
constexpr int kSourceLines = 20'000;

bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// The source the errors name, and the output of a long build: compile commands, and every
// hundredth line an error with gcc's excerpt and caret lines.
void make_files(const std::string& dir) {
    const std::string src = dir + "/big.c", out = dir + "/EDOUT";
    if (!exists(src)) {
        std::ofstream f(src);
        for (int i = 1; i <= kSourceLines; ++i)
            f << "int value_" << i << " = compute(" << i << ", table[" << i % 97 << "]);\n";
    }
    if (exists(out)) return;
    std::ofstream f(out);
    int errors = 0;
    for (int i = 0; i < kLines;) {
        if (i % (kLines / kErrors) == 0 && errors < kErrors) {
            const int line = 1 + (errors * 7) % kSourceLines;
            f << "big.c:" << line << ":13: error: 'undeclared_" << errors
              << "' undeclared (first use in this function)\n";
            f << "  " << line << " |     int value = compute(undeclared_" << errors << ");\n";
            f << "      |             ^~~~~~~~~~~\n";
            ++errors;
            i += 3;
            continue;
        }
        f << "cc -Wall -O2 -c -o obj/part_" << i << ".o src/part_" << i % 1000 << ".c\n";
        ++i;
    }
}

// The editor's windows as far as the jump needs them: the file is loaded once, later jumps
// bring it to the top.
class BenchWorkspace final : public tools::ToolWorkspace {
  public:
    std::optional<std::string> active_path() override { return loaded_; }
    std::vector<WindowId> windows() override { return {}; }
    bool is_modified(WindowId) override { return false; }
    std::string title_of(WindowId) override { return {}; }
    bool save(WindowId) override { return true; }
    bool save_all() override { return true; }
    void close_without_asking(const std::string&) override {}
    bool show_error_at(const std::string& path, std::int64_t line) override {
        if (path != loaded_) {
            doc_ = bench::load_document(path);
            loaded_ = path;
        }
        last_line = line;
        return doc_ != nullptr;
    }
    bool show_file(const std::string&) override { return true; }
    void follow_file(const std::string&) override {}
    void clear_selection() override {}
    void error_status(const std::string& t) override { last_text = t; }
    std::int64_t last_line = 0;
    std::string last_text;

  private:
    std::string loaded_;
    std::shared_ptr<core::Document> doc_;
};

class NoUi final : public tools::ToolUi {
  public:
    tools::CompleteChoice compile_complete(int) override { return tools::CompleteChoice::Cancel; }
    void wait_until(const std::function<bool()>&) override {}
    void start_ticks(int, std::function<void()>) override {}
    void stop_ticks() override {}
    void menus_changed() override {}
};

void report(const char* name, double ours, double peer) {
    if (peer <= 0) {
        std::printf("BENCH %s ours=%.6f peer=missing ratio=0\n", name, ours);
        return;
    }
    std::printf("BENCH %s ours=%.6f peer=%.6f ratio=%.2f\n", name, ours, peer, ours / peer);
}

} // namespace

int main() {
    const std::string dir = paths::qualify(bench::bench_dir() + "/errors");
    paths::ensure_dir(dir);
    make_files(dir);
    const std::string out = dir + "/EDOUT";
    bench::run_best({"grep", "-c", "error", out}, 1); // warm the page cache

    double first = 1e9;
    std::vector<double> steps;
    for (int round = 0; round < 3; ++round) {
        BenchWorkspace ws;
        NoUi ui;
        core::PreviousFiles files;
        tools::ProjectTools t(ws, ui, files, {dir, dir, out, std::string()});
        t.project().directory = dir;
        t.project_changed();
        double t0 = bench::now_seconds();
        t.next_error();
        first = std::min(first, bench::now_seconds() - t0);
        if (ws.last_line == 0) {
            std::fprintf(stderr, "# the first error was not found\n");
            return 1;
        }
        if (round > 0) continue;
        for (int i = 2; i <= kErrors; ++i) {
            t0 = bench::now_seconds();
            t.next_error();
            steps.push_back(bench::now_seconds() - t0);
        }
    }
    // grep stops at the first match when its output is /dev/null: the lines go to a file.
    const bench::RunResult grep = bench::run_best(
        {"/bin/sh", "-c", "grep -n ': error:' '" + out + "' > '" + dir + "/grep.out'"}, 3);
    report("errors-first-1M-vs-grep", first, grep.ok ? grep.seconds : 0);
    double early = 0, late = 0;
    for (int i = 0; i < 100; ++i) {
        early += steps[static_cast<std::size_t>(i)];
        late += steps[steps.size() - 100 + static_cast<std::size_t>(i)];
    }
    report("errors-step-growth-1M", late / 100, early / 100);
    return 0;
}

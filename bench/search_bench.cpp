// Search benchmarks of the inner loops (names end in "-inner"): a literal (case-sensitive and
// case-blind), a regular expression and a replace-all over a generated 200 MB source file, against
// grep, ripgrep and sed; and a pathological pattern over lines of 8192 columns of "a".
#include "bench/search_source.h"
#include "editor/core/block_builder.h"
#include "editor/core/editing.h"
#include "editor/search/editor_search_window.h"
#include "editor/search/find_commands.h"
#include "editor/search/find_text.h"
#include "platform/host/fake_host.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace vx::core;

constexpr std::uint64_t kSourceBytes = vx::bench::kSearchSourceBytes;
constexpr std::uint64_t kRunBytes = 16ull << 20; // the pathological file
const char* const kNeedle = vx::bench::kSearchNeedle;
const char* const kCommon = vx::bench::kSearchCommon;
const char* const kReplacement = "datum";
const char* const kLongerReplacement = "amount_";

std::string bench_dir() {
    const char* d = std::getenv("BENCH_DIR");
    return d && *d ? d : ".";
}

using vx::bench::file_size;
using vx::bench::make_search_source;

void make_runs(const std::string& path) {
    if (file_size(path) >= kRunBytes) return;
    std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    // 8192 columns: a run of "a" and "cx", so "c" is there but "c$" never matches.
    std::string line(8190, 'a');
    line += "cx\n";
    for (std::uint64_t w = 0; w < kRunBytes; w += line.size())
        std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
    std::rename(tmp.c_str(), path.c_str());
}

// Runs a program with its output to `out` (or /dev/null); seconds of wall time, or -1.
double run_peer(const std::vector<std::string>& argv, const std::string& out = "/dev/null") {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    auto t0 = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double best_of(int runs, const std::function<double()>& once) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, once());
    return best;
}

double peak_mb() {
    struct rusage ru {};
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void report(const std::string& name, double ours, double peer) {
    if (peer <= 0) {
        std::printf("BENCH %s ours=%.4f peer=missing ratio=0 peak_mb=%.0f\n", name.c_str(), ours,
                    peak_mb());
        return;
    }
    std::printf("BENCH %s ours=%.4f peer=%.4f ratio=%.2f peak_mb=%.0f\n", name.c_str(), ours, peer,
                ours / peer, peak_mb());
    std::fflush(stdout);
}

// One loaded document with its window, as the editor holds a file.
struct Loaded {
    std::shared_ptr<Document> doc;
    std::unique_ptr<EditView> view;
    EditOptions options;
    std::unique_ptr<Editor> ed;
    std::unique_ptr<vx::search::EditorSearchWindow> win;

    explicit Loaded(const std::string& path) {
        doc = Document::create(LineEndKind::Lf);
        view = EditView::create(doc, true);
        BlockBuilder b(doc->line_end());
        std::ifstream in(path, std::ios::binary);
        std::vector<char> buf(1 << 20);
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            if (in.gcount() > 0) b.append({buf.data(), static_cast<std::size_t>(in.gcount())});
        }
        b.finish();
        doc->replace_chain(b.release());
        view->reset_to_start();
        doc->count_lines();
        ed = std::make_unique<Editor>(*view, options);
        win = std::make_unique<vx::search::EditorSearchWindow>(*ed);
    }
};

// FindText from the start of the document; seconds, and whether it found something.
double time_find(Loaded& d, const char* pattern, bool match_case, bool* found) {
    auto t0 = Clock::now();
    vx::search::FindText f(pattern, true, match_case);
    auto r = f.search({d.doc->first_block(), 0}, false, d.doc->line_end());
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    *found = r.has_value();
    return s;
}

} // namespace

int main(int argc, char** argv) {
    vx::FakeHost host; // message boxes go nowhere
    // An argument runs only the measurements whose names contain it.
    std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&only](const std::string& name) { return name.find(only) != std::string::npos; };
    std::string dir = bench_dir();
    std::string source = dir + "/search-200MB.c";
    std::string runs = dir + "/search-runs.txt";
    make_search_source(source);
    make_runs(runs);
    if (file_size(source) < kSourceBytes || file_size(runs) < kRunBytes) {
        std::fprintf(stderr, "cannot write the benchmark data in %s\n", dir.c_str());
        return 1;
    }
    run_peer({"grep", "-c", "-F", kNeedle, source}); // warm the page cache

    if (wanted("find-literal") || wanted("find-regex")) {
        Loaded d(source);
        struct Case {
            std::string name;
            const char* pattern;
            bool match_case;
            std::vector<std::string> grep, rg;
        };
        const Case cases[] = {
            {"find-literal",
             kNeedle,
             true,
             {"grep", "-c", "-m1", "-F", kNeedle, source},
             {"rg", "-c", "-m1", "-F", kNeedle, source}},
            {"find-literal-icase",
             "ZANZIBAR_QUOKKA_77",
             false,
             {"grep", "-c", "-m1", "-F", "-i", "ZANZIBAR_QUOKKA_77", source},
             {"rg", "-c", "-m1", "-F", "-i", "ZANZIBAR_QUOKKA_77", source}},
            {"find-literal-icase-letters",
             "QUIXOTICZEBRA",
             false,
             {"grep", "-c", "-m1", "-F", "-i", "QUIXOTICZEBRA", source},
             {"rg", "-c", "-m1", "-F", "-i", "QUIXOTICZEBRA", source}},
            {"find-regex",
             "fo+ba[rz]$",
             true,
             {"grep", "-c", "-m1", "-E", "fo+ba[rz]$", source},
             {"rg", "-c", "-m1", "fo+ba[rz]$", source}},
        };
        for (const auto& c : cases) {
            if (!wanted(c.name)) continue;
            bool found = false;
            double ours = best_of(3, [&] { return time_find(d, c.pattern, c.match_case, &found); });
            if (!found) std::fprintf(stderr, "# %s: not found\n", c.name.c_str());
            report(c.name + "-200MB-vs-grep-inner", ours,
                   best_of(3, [&] { return run_peer(c.grep); }));
            report(c.name + "-200MB-vs-rg-inner", ours, best_of(3, [&] { return run_peer(c.rg); }));
        }
    }

    // A regular expression whose literal is common ("value" is in one line in five) and that
    // matches nothing: the whole document searched from its start, as Find does.
    if (wanted("regex-nomatch")) {
        Loaded d(source);
        const char* pattern = "value[0-9]+zq";
        bool found = false;
        double ours = best_of(3, [&] { return time_find(d, pattern, true, &found); });
        if (found) std::fprintf(stderr, "# regex-nomatch: a match was found\n");
        report("regex-nomatch-200MB-vs-grep-inner", ours, best_of(3, [&] {
                   return run_peer({"grep", "-E", "-c", pattern, source});
               }));
    }

    // Same length (written over in place) and longer (the line grows) replacements.
    for (const char* with : {kReplacement, kLongerReplacement}) {
        std::string name = std::string("replace-all") + (with == kReplacement ? "" : "-longer") +
                           "-200MB-vs-sed-inner";
        if (!wanted(name)) continue;
        Loaded d(source);
        vx::search::SearchState s;
        s.find = kCommon;
        s.replace = with;
        s.confirm = false;
        s.change_all = true;
        auto t0 = Clock::now();
        vx::search::replace_loop(d.win.get(), s);
        double ours = std::chrono::duration<double>(Clock::now() - t0).count();
        std::string out = dir + "/search-sed.out";
        double peer =
            run_peer({"sed", std::string("s/") + kCommon + "/" + with + "/g", source}, out);
        std::remove(out.c_str());
        if (!d.doc->check()) std::fprintf(stderr, "# replace-all: the store is not whole\n");
        report(name, ours, peer);
    }

    if (wanted("pathological")) {
        Loaded d(runs);
        // "b" is in no line (a quick check rules each block out); "c" is in every line, so
        // the matcher works through every run of "a" and finds nothing.
        for (const char* pattern : {"a*a*a*a*b", "a*a*a*a*c$"}) {
            bool found = false;
            double ours = best_of(3, [&] { return time_find(d, pattern, true, &found); });
            double peer = best_of(3, [&] {
                return run_peer({"grep", "-c", "-m1", "-E", pattern, runs});
            });
            std::string name = std::string("find-pathological") +
                               (pattern[8] == 'b' ? "" : "-matcher") + "-16MB-vs-grep";
            report(name, ours, peer);
        }
    }
    return 0;
}

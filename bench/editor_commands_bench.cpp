// Whole commands on a 200 MB file open in the real editor: each sent over the bus with the
// macro library and timed until the editor answers, against the peer tool's whole process on
// the same file. peak_mb is the editor's peak resident size while the command ran (the peak is
// reset after the load); rest_mb what it held before. Copy and Paste of the whole text have no
// peer: their figure is memory, the peak above the resting size over the text's size.
#include "bench/load_bench_util.h"
#include "bench/search_source.h"
#include "macrolib/vormacro.h"
#include "tests/e2e/frame_editor_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vx::e2e::EditorHome;
using vx::e2e::EditorProcess;

constexpr long kNoDocument = 65535;
const char* const kLastWord = "Xylophone_tail_99"; // only in the file's last line

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A field of /proc/<pid>/status in MiB (VmRSS, VmHWM), or -1.
double status_mb(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024;
    return -1;
}

// From here the process's peak resident size starts again at its present size.
void reset_peak(int pid) {
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

// The benchmark file: the shared source with one more line holding kLastWord.
std::string commands_file(const std::string& dir) {
    const std::string source = dir + "/search-200MB.c";
    vx::bench::make_search_source(source);
    const std::string path = dir + "/commands-200MB.c";
    if (vx::bench::file_size(path) > vx::bench::file_size(source)) return path;
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(path + ".part", std::ios::binary);
        out << in.rdbuf() << "    return " << kLastWord << ";\n";
    }
    std::rename((path + ".part").c_str(), path.c_str());
    return path;
}

std::uint64_t line_count(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buf(1 << 20);
    std::uint64_t n = 0;
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            n += buf[static_cast<std::size_t>(i)] == '\n';
    }
    return n;
}

// One editor with `path` open, driven through the macro library.
class OpenEditor {
  public:
    explicit OpenEditor(const std::string& path) : process_(home_, {path}) {
        // vormacro finds the editors of the runtime directory it is given.
        ::setenv("XDG_RUNTIME_DIR", home_.runtime.c_str(), 1);
        if (!process_.wait_ready(std::chrono::seconds(120))) return;
        window_ = vormacro_find_editor();
        const auto limit = Clock::now() + std::chrono::seconds(120);
        while (window_ && Clock::now() < limit) {
            if (EDGETLINENUMBER(window_) != kNoDocument) {
                loaded_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    bool ok() const { return loaded_; }
    VxWindow window() const { return window_; }
    int pid() const { return process_.pid(); }
    std::string output() const { return process_.output(); }

    // Times one command; its peak memory goes to `peak`, what was resident before to `rest`.
    double timed(const std::function<void()>& command, double* peak, double* rest) {
        *rest = status_mb(pid(), "VmRSS");
        reset_peak(pid());
        auto t0 = Clock::now();
        command();
        double s = seconds_since(t0);
        *peak = status_mb(pid(), "VmHWM");
        return s;
    }

  private:
    EditorHome home_;
    EditorProcess process_;
    VxWindow window_ = 0;
    bool loaded_ = false;
};

void report(const std::string& name, double ours, double peer, double peak, double rest) {
    std::printf("BENCH %s ours=%.4f peer=%.4f ratio=%.2f peak_mb=%.0f rest_mb=%.0f\n", name.c_str(),
                ours, peer, peer > 0 ? ours / peer : 0.0, peak, rest);
    std::fflush(stdout);
}

struct Measured {
    double best = 1e30, peak = 0, rest = 0;
};

// The best of `rounds` runs of `command`, each after `before` (untimed).
Measured best_of(OpenEditor& ed, int rounds, const std::function<void()>& before,
                 const std::function<void()>& command) {
    Measured m;
    for (int i = 0; i < rounds; ++i) {
        before();
        double peak = 0, rest = 0;
        double s = ed.timed(command, &peak, &rest);
        m.best = std::min(m.best, s);
        m.peak = std::max(m.peak, peak);
        m.rest = rest;
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    // An argument runs only the measurements whose names contain it.
    std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&only](const std::string& name) { return name.find(only) != std::string::npos; };
    const std::string dir = vx::bench::bench_dir();
    const std::string path = commands_file(dir);
    const std::uint64_t lines = line_count(path);
    vx::bench::run_best({"grep", "-c", kLastWord, path}, 1); // warm the page cache

    const bool finds = wanted("find-far") || wanted("find-icase-far") || wanted("regex-nomatch") ||
                       wanted("goto-end");
    if (finds) {
        OpenEditor ed(path);
        if (!ed.ok()) {
            std::fprintf(stderr, "the editor did not open %s\n%s", path.c_str(),
                         ed.output().c_str());
            return 1;
        }
        const VxWindow w = ed.window();
        auto to_top = [w] { EDEDITGOTOLINE(w, 1); };
        struct Find {
            std::string name;
            const char* text;
            std::uint16_t flags;
            std::vector<std::string> peer;
            bool found; // grep exits with 1 when it finds nothing
        };
        const std::string upper = "XYLOPHONE_TAIL_99";
        const Find cases[] = {
            {"find-far-200MB-vs-grep",
             kLastWord,
             VX_FIND_CASE | VX_FIND_FORWARD,
             {"grep", "-m1", "-n", kLastWord, path},
             true},
            {"find-icase-far-200MB-vs-grep",
             upper.c_str(),
             VX_FIND_FORWARD,
             {"grep", "-m1", "-n", "-i", upper, path},
             true},
            {"regex-nomatch-200MB-vs-grep",
             "value[0-9]+zq",
             VX_FIND_CASE | VX_FIND_FORWARD,
             {"grep", "-E", "-c", "value[0-9]+zq", path},
             false},
        };
        for (const Find& c : cases) {
            if (!wanted(c.name)) continue;
            FindRequest req{c.flags, c.text};
            std::uint32_t reply = 0;
            Measured m = best_of(ed, 3, to_top, [&] { reply = EDSEARCHFIND(w, &req); });
            const long at = EDGETLINENUMBER(w);
            if ((reply != 0) != c.found || (c.found && static_cast<std::uint64_t>(at) != lines))
                std::fprintf(stderr, "# %s: reply %u (status %d), line %ld of %llu\n",
                             c.name.c_str(), reply, vormacro_last_status(), at,
                             static_cast<unsigned long long>(lines));
            report(c.name, m.best, vx::bench::run_best(c.peer, 3, c.found ? 0 : 1).seconds, m.peak,
                   m.rest);
        }
        if (wanted("goto-end")) {
            const auto last = static_cast<std::int32_t>(lines);
            Measured m = best_of(ed, 5, to_top, [&] { EDEDITGOTOLINE(w, last); });
            if (EDGETLINENUMBER(w) != static_cast<std::uint32_t>(last))
                std::fprintf(stderr, "# goto-end: at line %ld, not %d\n",
                             static_cast<long>(EDGETLINENUMBER(w)), last);
            report("goto-end-200MB-vs-tail", m.best,
                   vx::bench::run_best({"tail", "-n", "1", path}, 5).seconds, m.peak, m.rest);
        }
    }

    if (wanted("replace-all-save")) {
        // Each side changes its own copy; the two results must be the same bytes.
        const std::string ours_file = dir + "/commands-ours.c", peer_file = dir + "/commands-sed.c";
        vx::bench::run_best({"cp", path, ours_file}, 1);
        vx::bench::run_best({"cp", path, peer_file}, 1);
        double ours = 0, peak = 0, rest = 0;
        {
            OpenEditor ed(ours_file);
            if (!ed.ok()) {
                std::fprintf(stderr, "the editor did not open %s\n", ours_file.c_str());
                return 1;
            }
            const VxWindow w = ed.window();
            ChangeRequest req{VX_CHANGE_ALL | VX_FIND_CASE | VX_FIND_FORWARD,
                              vx::bench::kSearchCommon, "datum"};
            ours = ed.timed(
                [&] {
                    EDSEARCHCHANGE(w, &req);
                    EDFILESAVE(w);
                },
                &peak, &rest);
        }
        double peer =
            vx::bench::run_best(
                {"sed", "-i", std::string("s/") + vx::bench::kSearchCommon + "/datum/g", peer_file},
                1)
                .seconds;
        if (!vx::bench::run_best({"cmp", "-s", ours_file, peer_file}, 1).ok)
            std::fprintf(stderr, "# replace-all-save: the saved file differs from sed's\n");
        report("replace-all-save-200MB-vs-sed-i", ours, peer, peak, rest);
        std::remove(ours_file.c_str());
        std::remove((ours_file + ".BAK").c_str()); // the save's backup of the file it replaced
        std::remove(peer_file.c_str());
    }
    if (wanted("copy-all") || wanted("paste")) {
        // Select all + Copy of the whole file, then Paste into a new window. Memory is the goal
        // here: ratio is the peak above the resting size over the text's size (at most 2).
        OpenEditor ed(path);
        if (!ed.ok()) {
            std::fprintf(stderr, "the editor did not open %s\n", path.c_str());
            return 1;
        }
        const VxWindow w = ed.window();
        const double size_mb = static_cast<double>(vx::bench::file_size(path)) / (1 << 20);
        auto report_memory = [size_mb](const char* name, double s, double peak, double rest) {
            std::printf("BENCH %s ours=%.4f peer=0 ratio=%.2f peak_mb=%.0f rest_mb=%.0f "
                        "size_mb=%.0f\n",
                        name, s, (peak - rest) / size_mb, peak, rest, size_mb);
            std::fflush(stdout);
        };
        EDEDITENDOFFILE(w);
        const long last = EDGETLINENUMBER(w);
        double peak = 0, rest = 0;
        const double copy = ed.timed(
            [&] {
                EDEDITSELECTALL(w);
                EDEDITCOPY(w);
            },
            &peak, &rest);
        report_memory("copy-all-200MB", copy, peak, rest);
        EDFILENEW(w);
        const double paste = ed.timed([&] { EDEDITPASTE(w); }, &peak, &rest);
        EDEDITENDOFFILE(w);
        if (static_cast<long>(EDGETLINENUMBER(w)) != last)
            std::fprintf(stderr, "# paste-200MB: the new window has %ld lines, not %ld\n",
                         static_cast<long>(EDGETLINENUMBER(w)), last);
        report_memory("paste-200MB", paste, peak, rest);
    }
    return 0;
}

// Generated inputs and timed child processes for the load benchmarks.
#include "bench/load_bench_util.h"

#include "editor/core/document_files.h"
#include "editor/core/text_reader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Supplies the benchmarks with input files, child-process timings and loaded documents. The file
// makers write into bench_dir() under a temporary name, rename the result into place, and hand
// back the existing file when it is already large enough. run_best starts a program with this
// process's environment, so the variables set by editor_scratch reach the programs started after
// it. load_document works in this process instead and turns the reader's result into a document.
extern char** environ;

namespace vx::bench {

double now_seconds() {
    using namespace std::chrono;
    // The steady clock starts at an arbitrary point, so only the difference of two calls means
    // anything; clock changes during a run do not affect it.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string bench_dir() {
    const char* d = std::getenv("BENCH_DIR");
    // An empty BENCH_DIR counts as unset.
    std::string dir = d && *d ? d : "/tmp";
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

std::string program_dir() {
    char exe[4096];
    // readlink writes no terminating zero, so one byte of the buffer is kept back for it.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    exe[n] = 0;
    std::string path(exe);
    return path.substr(0, path.rfind('/'));
}

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Must run before the editor is started, since a child gets its environment at spawn. Values
// already set are overwritten.
std::string editor_scratch(const std::string& name) {
    const std::string dir = bench_dir() + "/" + name;
    ::mkdir(dir.c_str(), 0700);
    ::mkdir((dir + "/home").c_str(), 0700);
    ::mkdir((dir + "/run").c_str(), 0700);
    ::setenv("VORELIX_HOME", (dir + "/home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return dir;
}

namespace {
bool file_size_is(const std::string& path, std::size_t at_least) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) >= at_least;
}
} // namespace

// A kept file is matched by tag and size alone, so each mix of line end and indentation needs a
// tag of its own.
std::string source_file(std::size_t bytes, const char* eol, const std::string& tag, bool tabs) {
    std::string path = bench_dir() + "/load_" + tag + ".c";
    if (file_size_is(path, bytes)) return path;
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return {};
    static const char* words[] = {"int",  "count", "buffer", "result", "index",  "return", "struct",
                                  "node", "next",  "value",  "size_t", "length", "if",     "while"};
    // The fixed seed gives the same text on every machine, which keeps runs comparable.
    std::uint64_t seed = 12345;
    auto rnd = [&] {
        // The unsigned product wraps at 64 bits by design. The shift keeps the upper 31 bits,
        // because the low bits of such a generator repeat quickly.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(seed >> 33);
    };
    std::size_t written = 0;
    std::string line;
    int fn = 0;
    while (written < bytes) {
        line.clear();
        // Of ten kinds, one is a function header, one a closing brace, one a blank line, and the
        // other seven are statements.
        unsigned kind = rnd() % 10;
        if (kind == 0) {
            line = "static int function_" + std::to_string(fn++) + "(struct node* n, size_t len) {";
        } else if (kind == 1) {
            line = "}";
        } else if (kind == 2) {
            line.clear();
        } else {
            if (tabs)
                line.assign(1 + rnd() % 3, '\t');
            else
                line.assign(4 * (1 + rnd() % 3), ' ');
            // Two to nine words; the last one gets the semicolon, the others a space or an equals
            // sign.
            unsigned n = 2 + rnd() % 8;
            for (unsigned i = 0; i < n; ++i) {
                line += words[rnd() % (sizeof words / sizeof *words)];
                line += i + 1 < n ? (rnd() % 3 == 0 ? " = " : " ") : ";";
            }
            if (rnd() % 4 == 0) line += " /* " + std::to_string(rnd()) + " */";
        }
        line += eol;
        std::fwrite(line.data(), 1, line.size(), f);
        // The line end is counted too, so the file passes the wanted size by less than one line.
        written += line.size();
    }
    std::fclose(f);
    std::rename(tmp.c_str(), path.c_str());
    return path;
}

std::string lines_file(std::size_t lines, const std::string& tag) {
    std::string path = bench_dir() + "/walk_" + tag + ".txt";
    if (file_size_is(path, lines * 8)) return path;
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return {};
    for (std::size_t i = 0; i < lines; ++i)
        std::fprintf(f, "line %zu of the walk\n", i + 1);
    std::fclose(f);
    std::rename(tmp.c_str(), path.c_str());
    return path;
}

// Keeps the shortest time but the highest peak memory over the rounds. A round that cannot start,
// is killed by a signal or exits too high ends the loop, and the result of the earlier rounds is
// returned; ok is false if there were none.
RunResult run_best(const std::vector<std::string>& argv, int rounds, int highest_ok_exit) {
    RunResult best;
    for (int r = 0; r < rounds; ++r) {
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid;
        double t0 = now_seconds();
        int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return best;
        int status = 0;
        struct rusage ru {};
        ::wait4(pid, &status, 0, &ru);
        double t = now_seconds() - t0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) > highest_ok_exit) return best;
        if (!best.ok || t < best.seconds) best.seconds = t;
        // Linux reports ru_maxrss in KiB, so 204800 becomes 200 MiB.
        best.peak_mb = std::max(best.peak_mb, static_cast<double>(ru.ru_maxrss) / 1024.0);
        best.ok = true;
    }
    return best;
}

std::shared_ptr<core::Document> load_document(const std::string& path) {
    int fd = core::open_for_reading(path, false);
    if (fd < 0) return nullptr;
    core::ReadRequest req;
    // The descriptor is closed before the status is looked at, so a failed read leaves none open.
    core::ReadResult r = core::read_text(core::fd_source(fd), req);
    ::close(fd);
    if (r.status != core::ReadStatus::Ok) return nullptr;
    auto doc = core::Document::create(r.kind);
    if (!doc) return nullptr;
    doc->set_line_end_kind(r.kind);
    doc->replace_chain(r.first);
    doc->set_line_count(r.lines);
    return doc;
}

bool have_program(const std::string& name) {
    // "command -v" is built into the shell, so this goes through std::system and not run_best.
    std::string cmd = "command -v " + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

} // namespace vx::bench

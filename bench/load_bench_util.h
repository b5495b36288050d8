// Shared parts of the load benchmarks: generated source files, timed child processes.
#pragma once

#include "editor/core/document.h"

#include <memory>
#include <string>
#include <vector>

namespace vx::bench {

struct RunResult {
    double seconds = 0;
    double peak_mb = 0; // the child's peak resident size
    bool ok = false;
};

// The scratch directory ($BENCH_DIR, else /tmp).
std::string bench_dir();

// The directory this benchmark program is in (where the programs it times are built).
std::string program_dir();

// Writes `text` to `path` (replacing it); false on failure.
bool write_text(const std::string& path, const std::string& text);

// A scratch directory `name` under bench_dir() holding a private configuration directory
// ("home"), runtime directory ("run") and state directory ("state"), set in the environment
// (VORELIX_HOME, XDG_RUNTIME_DIR, XDG_STATE_HOME) with the offscreen platform, so an editor
// started from here meets no other copy and leaves nothing in a real home. Its path.
std::string editor_scratch(const std::string& name);

// A generated C-like source file of about `bytes` bytes with the given line end, made once
// and kept in the scratch directory; with `tabs` its lines are indented with tabs.
std::string source_file(std::size_t bytes, const char* eol, const std::string& tag,
                        bool tabs = false);

// A file of exactly `lines` short lines.
std::string lines_file(std::size_t lines, const std::string& tag);

// Runs a program (no shell), output discarded; the best of `rounds` runs. An exit code above
// `highest_ok_exit` is a failure (grep -c exits with 1 when it counts nothing).
RunResult run_best(const std::vector<std::string>& argv, int rounds, int highest_ok_exit = 0);

// Loads a file into a new document the way the editor does (chunked reader, one view);
// none on failure.
std::shared_ptr<core::Document> load_document(const std::string& path);

double now_seconds();

// True when the program can be found on PATH.
bool have_program(const std::string& name);

} // namespace vx::bench

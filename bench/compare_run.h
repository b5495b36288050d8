// Running a program as a child for a benchmark: wall time and the child's peak memory.
#pragma once

#include <string>
#include <vector>

namespace vx::bench {

struct ChildRun {
    double seconds = 0; // wall time, best of the runs
    double peak_mb = 0; // largest resident size of the child, MiB
    int status = -1;    // exit status of the last run, -1 when it did not exit
};

// Runs argv (argv[0] a path) `runs` times with standard output to /dev/null.
ChildRun run_child(const std::vector<std::string>& argv, int runs);

// $BENCH_DIR, else the current directory; created when missing.
std::string bench_dir();

// The directory of this program (where vodiff is built too).
std::string own_dir();

// Prints "BENCH <name> ours=<s> peer=<s> ratio=<r> peak_mb=<MiB> mem_ratio=<r>": times and
// our peak resident size, and that over the peer's, both from the same run.
void report(const char* name, const ChildRun& ours, const ChildRun& peer);

} // namespace vx::bench

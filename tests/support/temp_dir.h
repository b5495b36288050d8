// Temporary directories of a test program's own, removed with everything in them when the
// test (TempDir) or the program (scratch_dir) is done, so no test leaves files behind.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace vx::testing {

// A new directory under TMPDIR (default /tmp) whose name begins with `tag`.
inline std::string make_directory(std::string_view tag) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/";
    pattern.append(tag).append("_XXXXXX");
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
    return pattern;
}

// A new directory that is removed when the test program ends.
inline std::string scratch_dir(std::string_view tag) {
    struct Made {
        std::vector<std::string> dirs;
        ~Made() {
            for (const std::string& d : dirs) {
                std::error_code ec;
                std::filesystem::remove_all(d, ec);
            }
        }
    };
    static Made made;
    made.dirs.push_back(make_directory(tag));
    return made.dirs.back();
}

// A directory for one test, removed when it goes out of scope.
class TempDir {
  public:
    explicit TempDir(std::string_view tag = "vx_test") : path_(make_directory(tag)) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The full path of `name` in the directory.
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Writes `bytes` to `name` in the directory; its full path.
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string p = file(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

  private:
    std::string path_;
};

} // namespace vx::testing

// A scratch directory of small source files for the error-parsing and navigation tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace vx::test {

inline std::string make_tools_dir(const char* tag) {
    std::string dir = ::testing::TempDir() + tag + "_XXXXXX";
    return ::mkdtemp(dir.data());
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace vx::test

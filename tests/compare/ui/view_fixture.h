// A table that only records what the view asks of it, and small files to compare.
#pragma once

#include "compare/ui/compare_view.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vx::compare::ui::testing {

class RecordingTable : public TableControl {
  public:
    CompareView* view = nullptr;
    int new_data_calls = 0;
    std::int32_t top = 0;
    std::int32_t appended = -1;
    Selection last;

    void refresh() override {}
    void new_data(std::int32_t) override {
        ++new_data_calls;
        top = 0;
        if (view) view->selection({});
    }
    void close_data() override {}
    void select(const Selection& s) override {
        last = s;
        if (view) view->selection(s);
    }
    std::int32_t top_row() const override { return top; }
    void set_top_row(std::int32_t row) override { top = row; }
    std::int32_t last_row() const override { return top + 30; }
    void rows_appended(std::int32_t rows, std::int32_t) override { appended = rows; }
};

// A fresh directory under the system's temporary directory, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "vodiff-test-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string str() const { return path.string(); }
};

// Twelve lines each; the right file moves m1..m3 to the top, drops "gone" and adds "new":
//  0-2 -> m1..m3 | 3-5 one two three | 6 <! gone | 7-8 four five | 9 !> new |
//  10-11 six seven | 12-14 <- m1..m3 | 15 eight
inline constexpr const char* kLeftText =
    "one\ntwo\nthree\ngone\nfour\nfive\nsix\nseven\nm1\nm2\nm3\neight\n";
inline constexpr const char* kRightText =
    "m1\nm2\nm3\none\ntwo\nthree\nfour\nfive\nnew\nsix\nseven\neight\n";

} // namespace vx::compare::ui::testing

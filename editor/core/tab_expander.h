// Tab expansion of text read from a file, merged or pasted: tabs become spaces to TABSIZE stops.
#pragma once

#include "editor/core/line_end.h"

#include <string>
#include <string_view>

namespace vx::core {

inline constexpr int kDefaultTabSize = 8;
inline constexpr int kMinTabSize = 1;
inline constexpr int kMaxTabSize = 12;

// A TABSIZE outside 1-12 is taken as 8.
inline int sane_tab_size(int t) {
    return t >= kMinTabSize && t <= kMaxTabSize ? t : kDefaultTabSize;
}

// Walks text with a column counter that restarts at 0 after every CR or LF. A tab becomes
// n = size - (column mod size) spaces; with keep_tabs the tab stays and n - 1 spaces follow.
// At a CR or LF the full length of the line end in force is copied unchanged (a tab there is
// the second byte of a line end and stays). The state carries from one piece to the next.
class TabExpander {
  public:
    TabExpander(int tab_size, const LineEnd& le, bool keep_tabs = false)
        : size_(sane_tab_size(tab_size)), le_length_(le.length), keep_tabs_(keep_tabs) {}

    // Appends the expanded piece to `out`; true when it held a tab that was expanded.
    bool expand(std::string_view piece, std::string& out);
    // Follows a piece that holds no tab, without copying it.
    void advance(std::string_view piece);

  private:
    int size_;
    int le_length_;
    bool keep_tabs_;
    std::size_t column_ = 0; // output column within the line
    int skip_ = 0;           // bytes of a line end still to copy unchanged
};

} // namespace vx::core

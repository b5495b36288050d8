// TABSIZE: the distance between tab stops. Tabs stay in the text as one byte each; the
// byte-to-cell map (cell_map.h) places them on the screen.
#pragma once

namespace vx::core {

inline constexpr int kDefaultTabSize = 8;
inline constexpr int kMinTabSize = 1;
inline constexpr int kMaxTabSize = 12;

// A TABSIZE outside 1-12 is taken as 8.
inline int sane_tab_size(int t) {
    return t >= kMinTabSize && t <= kMaxTabSize ? t : kDefaultTabSize;
}

} // namespace vx::core

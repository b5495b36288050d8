// Window class names and titles by which the programs find each other.
#pragma once

#include <string_view>

namespace vx::wndclass {

inline constexpr std::string_view Frame = "lexframe"; // the editor's frame; the bus address
inline constexpr std::string_view Child = "lexchild"; // a document window
inline constexpr std::string_view Logo = "splat";     // the start-up logo window

// The comparison program's main window: found by class and title together.
inline constexpr std::string_view CompareViewer = "VoDiffViewerClass";
inline constexpr std::string_view CompareViewerTitle = "VoDiff";

} // namespace vx::wndclass

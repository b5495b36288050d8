// The comparison program's user-visible texts, by number, in one table.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vx::compare::txt {

// Numbers of the comparison program's built-in texts.
inline constexpr int MemoryAllocationFailed = 9001; // "Memory allocation failed"
inline constexpr int OutOfMemoryCaption = 9002;     // "Out Of Memory"
inline constexpr int ListBlockNegative = 9003;      // "Problem in List code.\n..." (%d)
inline constexpr int ErrorCaption = 9004;           // "Error"
inline constexpr int CouldntFind = 9005;            // "Couldn't find %s"
inline constexpr int OnlyIn = 9006;                 // "only in %s"
inline constexpr int DifferentSizes = 9007;         // "different sizes"
inline constexpr int Identical = 9008;              // "identical"
inline constexpr int TwoNames = 9009;               // "%s : %s"
inline constexpr int Usage = 9010;                  // the command line's usage
inline constexpr int CannotRead = 9011;             // "Cannot read %s: %s"
inline constexpr int NotFileOrDirectory = 9012; // "%s is neither a regular file nor a directory"
inline constexpr int CompositeNeedsFile = 9013; // "--composite needs a file on at least one side"
inline constexpr int BadOption = 9014;          // "unknown option %s"
inline constexpr int WriteFailed = 9015;        // "write error: %s"
inline constexpr int NotComparable = 9016;      // "the comparison could not be made"
// Verdicts beside the sizes: equal sizes whose bytes differ, a change in blanks only, and a
// pair with a binary file.
inline constexpr int ContentsDiffer = 600; // "contents differ"
inline constexpr int BlanksOnly = 601;     // "differ in blanks only"
inline constexpr int BinaryDiffer = 602;   // "binary files differ"

// The built-in text of a number; empty for an unknown number.
std::string text(int number);

// The text with each "%s" or "%d" replaced by the next argument, in order ("%%" gives "%").
// Missing arguments leave the conversion empty; a conversion never reads beyond `args`.
std::string format(int number, std::initializer_list<std::string_view> args);

} // namespace vx::compare::txt

// The comparison program's built-in texts.
#include "compare/engine/compare_texts.h"

#include "compare/engine/compare_state.h"

namespace vx::compare {

// Supplies the fixed wording of the comparison: a marker for a section's state, a built-in text
// for a number, and that text with arguments filled in. Both lookups are plain switches with a
// fallback for values they don't list, and filling in starts from the text lookup, so an unlisted
// number gives an empty string there too. Every marker must stay exactly four characters long,
// because write_composite appends four bytes from the pointer without checking the length.
const char* state_marker(CompareState state) {
    switch (state) {
    case CompareState::LinesInLeftOnly:
        return " <! ";
    case CompareState::LinesInRightOnly:
        return " !> ";
    case CompareState::MovedLeftSide:
        return " <- ";
    case CompareState::MovedRightSide:
        return " -> ";
    default:
        return "    ";
    }
}

namespace txt {

std::string text(int number) {
    switch (number) {
    case MemoryAllocationFailed:
        return "Memory allocation failed";
    case OutOfMemoryCaption:
        return "Out Of Memory";
    case ListBlockNegative:
        // The argument for %d arrives as text, as for %s, so the caller turns the number into
        // digits first.
        return "Problem in List code.\nList block allocation negative (%d)";
    case ErrorCaption:
        return "Error";
    case CouldntFind:
        return "Couldn't find %s";
    case OnlyIn:
        return "only in %s";
    case DifferentSizes:
        return "different sizes";
    case Identical:
        return "identical";
    case TwoNames:
        return "%s : %s";
    case Usage:
        return "usage: vodiff                          the window, empty\n"
               "       vodiff [--compare] LEFT RIGHT     the window, comparing two files or\n"
               "                                         two directories\n"
               "       vodiff --composite [--blanks 0|1] [--refine 0|1] LEFT RIGHT\n"
               "       vodiff --dirs [--hidden 0|1] LEFT RIGHT\n"
               "       vodiff --help | --version\n"
               "--composite writes the merged text of two files, each line behind its marker;\n"
               "--dirs lists the files of two directories with their verdicts.\n"
               "--blanks 1 ignores spaces, tabs and blank lines; --refine 0 keeps the plain\n"
               "anchored matching; --hidden 1 takes in names beginning with a dot (never the\n"
               "insides of .git, .hg, .svn or .bzr). Defaults: the [Bivista] settings.\n"
               "Exit status: 0 nothing differs, 1 something differs, 2 trouble.";
    case CannotRead:
        return "Cannot read %s: %s";
    case NotFileOrDirectory:
        return "%s is neither a regular file nor a directory";
    case CompositeNeedsFile:
        return "--composite needs a file on at least one side";
    case BadOption:
        return "unknown or incomplete option %s";
    case WriteFailed:
        return "write error: %s";
    case NotComparable:
        return "the comparison could not be made";
    case ContentsDiffer:
        return "contents differ";
    case BlanksOnly:
        return "differ in blanks only";
    case BinaryDiffer:
        return "binary files differ";
    default:
        return {};
    }
}

// Walks the pattern once and puts arguments straight into the output, so a percent sign inside an
// argument is never taken for a conversion. With TwoNames, the arguments a and b give "a : b";
// surplus arguments are ignored.
std::string format(int number, std::initializer_list<std::string_view> args) {
    const std::string pattern = text(number);
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A percent sign at the very end of the pattern has nothing after it to inspect and is
        // copied as it stands.
        if (c == '%' && i + 1 < pattern.size()) {
            char k = pattern[i + 1];
            if (k == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (k == 's' || k == 'd') {
                if (next != args.end()) out += *next++;
                ++i;
                continue;
            }
        }
        // After a percent sign with any other letter, i has not skipped ahead, so both characters
        // reach the output.
        out += c;
    }
    return out;
}

} // namespace txt
} // namespace vx::compare

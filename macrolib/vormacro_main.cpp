// vormacro EXPORT [ARG...]: calls one export of the macro library and prints its reply.
#include "macrolib/export_table.h"
#include "macrolib/vormacro.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace vx::macrolib;

// Codes 2 to 5 stand for the four failure values of vormacro_last_status. The code for no editor
// is also returned before any call when the lookup finds none, and the code for a failed export
// also covers the zero replies that fails_on_zero picks out.
constexpr int kExitUsage = 64;
constexpr int kExitNoEditor = 2;
constexpr int kExitLost = 3;
constexpr int kExitBusy = 4;
constexpr int kExitFailed = 5;

// Exports whose reply 0 means that they did not do their job.
bool fails_on_zero(std::string_view name) {
    return name == "EDFILEOPEN" || name == "EDFILEMERGE" || name == "EDEDITINSERTSTRING";
}
// Default size for the Buffer shape when no SIZE is given, and the size of both Selection buffers.
constexpr unsigned kBufferSize = 4096;

// Brackets mark what may be left out as a whole, and the argument counts checked in main have to
// agree with these texts. The switch has no default, so a compiler can warn about a new Shape that
// is not handled here.
const char* arguments_of(Shape s) {
    switch (s) {
    case Shape::Command:
    case Shape::Plain:
    case Shape::Selection:
        return "";
    case Shape::Text:
        return " TEXT";
    case Shape::TextOrDialog:
        return " [FILE]";
    case Shape::LineOrDialog:
        return " LINE";
    case Shape::Number:
        return " NUMBER";
    case Shape::Find:
        return " [FLAGS TEXT]";
    case Shape::Change:
        return " [FLAGS TEXT REPLACEMENT]";
    case Shape::Buffer:
        return " [SIZE]";
    case Shape::RunCommand:
        return " WAIT CAPTURE COMMAND";
    case Shape::AddButton:
        return " PICTURE COMMAND LAST";
    case Shape::DeleteButton:
        return " FIRST SECOND";
    }
    return "";
}

constexpr const char* kUsage =
    "usage: vormacro EXPORT [ARG...]   call one export of the macro library\n"
    "       vormacro --list            list the exports with their ordinals\n"
    "       vormacro --help | --version\n"
    "Numbers are decimal. Find flags: 1 report, 2 dialog, 4 case, 8 forward;\n"
    "change flags add 16 all, 32 confirm.\n";

// Returns the exit code so that callers can end with "return usage(...)". A null reason prints the
// usage text alone, as for a run without arguments.
int usage(const char* why) {
    if (why) std::fprintf(stderr, "vormacro: %s (see 'vormacro --help')\n", why);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// Accepts a string only when all of it is one decimal number that fits a long: "12" and "-3" pass,
// while "", "+3", " 3" and "12x" fail. The end pointer is compared because from_chars would stop
// at the "x" and still report success.
bool number(std::string_view s, long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return usage(nullptr);
    if (args[0] == "--list") {
        // WEP is declared by hand in vormacro.h, outside the shape macros and without a window
        // argument, so its line is printed apart from the table's.
        std::printf("1 WEP\n");
        for (const auto& e : exports())
            std::printf("%d %.*s%s\n", e.ordinal, static_cast<int>(e.name.size()), e.name.data(),
                        arguments_of(e.shape));
        return 0;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::puts("vormacro " VX_VERSION);
        return 0;
    }
    // A lone "-" is not taken as an option; it goes on to the export lookup and fails there.
    if (args[0].size() > 1 && args[0][0] == '-') {
        std::fprintf(stderr, "vormacro: unknown option '%.*s' (see 'vormacro --help')\n",
                     static_cast<int>(args[0].size()), args[0].data());
        return kExitUsage;
    }
    const ExportInfo* e = find_export(args[0]);
    if (!e) return usage("unknown export");
    std::vector<std::string_view> a(args.begin() + 1, args.end());
    // Runs parallel to a: n[i] holds the value of a[i] once numbers() has converted it and 0
    // before that. numbers() does not check its count against the size, so each case tests
    // a.size() first and relies on the short circuit.
    std::vector<long> n(a.size(), 0);
    auto numbers = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!number(a[i], n[i])) return false;
        return true;
    };
    // The exports take C strings, which a string_view does not offer, so the first three arguments
    // are copied. The copies live until main returns, so pointers into them stay valid during the
    // call.
    std::string t0 = a.size() > 0 ? std::string(a[0]) : std::string();
    std::string t1 = a.size() > 1 ? std::string(a[1]) : std::string();
    std::string t2 = a.size() > 2 ? std::string(a[2]) : std::string();
    auto bad = [] { return usage("wrong arguments for this export"); };

    VxWindow w = vormacro_find_editor();
    // Each case calls this after checking its arguments, so a wrong argument list gives exit code
    // 64 even when no editor runs.
    auto need_editor = [&] {
        if (w != 0) return true;
        std::fprintf(stderr, "vormacro: no running Vorelix editor was found for this user\n");
        return false;
    };

    uint32_t reply = 0;
    std::vector<std::string> lines;
    // The shape tells the true signature behind the generic function pointer. The cast in each
    // case must match it exactly, since a call through another function type is undefined
    // behaviour.
    switch (e->shape) {
    case Shape::Command:
    case Shape::Plain: {
        if (!a.empty()) return bad();
        if (!need_editor()) return kExitNoEditor;
        reply = reinterpret_cast<uint32_t (*)(VxWindow)>(e->function)(w);
        break;
    }
    case Shape::Text:
    case Shape::TextOrDialog: {
        // Text needs exactly one argument, while TextOrDialog also takes none and then passes
        // null. An empty argument "" is different: it is passed on as an empty string.
        if (a.size() > 1 || (e->shape == Shape::Text && a.size() != 1)) return bad();
        if (!need_editor()) return kExitNoEditor;
        // A file name given on this command line means a file seen from this shell's
        // directory, not from the editor's.
        if (e->shape == Shape::TextOrDialog && !t0.empty() && t0.front() != '/') {
            // In /tmp/work, "a.txt" becomes "/tmp/work/a.txt". The parts are only joined, so
            // "../b" becomes "/tmp/work/../b". If getcwd fails, the name is sent as it was typed.
            char cwd[4096];
            if (::getcwd(cwd, sizeof cwd)) t0 = std::string(cwd) + "/" + t0;
        }
        auto f = reinterpret_cast<uint32_t (*)(VxWindow, const char*)>(e->function);
        reply = f(w, a.empty() ? nullptr : t0.c_str());
        break;
    }
    case Shape::LineOrDialog:
    case Shape::Number: {
        if (a.size() != 1 || !numbers(1)) return bad();
        if (!need_editor()) return kExitNoEditor;
        if (e->shape == Shape::LineOrDialog)
            reply = reinterpret_cast<uint32_t (*)(VxWindow, int32_t)>(e->function)(
                w, static_cast<int32_t>(n[0]));
        else
            reply = reinterpret_cast<uint32_t (*)(VxWindow, int)>(e->function)(
                w, static_cast<int>(n[0]));
        break;
    }
    case Shape::Find: {
        // Either nothing or both FLAGS and TEXT: "9 foo" searches forward for foo and reports a
        // miss (8 + 1). With no arguments numbers(0) succeeds and the export gets null instead of
        // the request.
        if ((a.size() != 0 && a.size() != 2) || !numbers(a.empty() ? 0 : 1)) return bad();
        if (!need_editor()) return kExitNoEditor;
        FindRequest r{static_cast<uint16_t>(n.empty() ? 0 : n[0]), t1.c_str()};
        reply = reinterpret_cast<uint32_t (*)(VxWindow, const FindRequest*)>(e->function)(
            w, a.empty() ? nullptr : &r);
        break;
    }
    case Shape::Change: {
        // Works like Find with one more text. Flags 28, for example, are 16 + 8 + 4: change all,
        // forward, exact case.
        if ((a.size() != 0 && a.size() != 3) || !numbers(a.empty() ? 0 : 1)) return bad();
        if (!need_editor()) return kExitNoEditor;
        ChangeRequest r{static_cast<uint16_t>(n.empty() ? 0 : n[0]), t1.c_str(), t2.c_str()};
        reply = reinterpret_cast<uint32_t (*)(VxWindow, const ChangeRequest*)>(e->function)(
            w, a.empty() ? nullptr : &r);
        break;
    }
    case Shape::Buffer: {
        if (a.size() > 1 || !numbers(a.size())) return bad();
        // A negative SIZE wraps to a large unsigned value, -1 to 4294967295, and the limit on the
        // next line refuses it.
        unsigned size = a.empty() ? kBufferSize : static_cast<unsigned>(n[0]);
        if (size > 65535) return bad();
        if (!need_editor()) return kExitNoEditor;
        // The extra zero byte keeps the text terminated even when the export fills all of size,
        // and gives a valid pointer when size is 0.
        std::vector<char> buf(size + 1, '\0');
        reply = reinterpret_cast<uint32_t (*)(VxWindow, char*, unsigned)>(e->function)(
            w, buf.data(), size);
        lines.emplace_back(buf.data());
        break;
    }
    case Shape::Selection: {
        if (!a.empty()) return bad();
        if (!need_editor()) return kExitNoEditor;
        // Zeroed, so that a call which writes nothing prints two empty lines.
        char first[kBufferSize] = {}, second[kBufferSize] = {};
        reply =
            reinterpret_cast<uint32_t (*)(VxWindow, char*, char*)>(e->function)(w, first, second);
        lines.emplace_back(first);
        lines.emplace_back(second);
        break;
    }
    case Shape::RunCommand: {
        // Only WAIT and CAPTURE are numbers. The command must arrive as one argument, so a command
        // with spaces has to be quoted in the shell.
        if (a.size() != 3 || !numbers(2)) return bad();
        if (!need_editor()) return kExitNoEditor;
        reply = reinterpret_cast<uint32_t (*)(VxWindow, int, int, const char*)>(e->function)(
            w, static_cast<int>(n[0]), static_cast<int>(n[1]), t2.c_str());
        break;
    }
    case Shape::AddButton: {
        if (a.size() != 3 || !numbers(3)) return bad();
        if (!need_editor()) return kExitNoEditor;
        reply = reinterpret_cast<uint32_t (*)(VxWindow, int, int, int)>(e->function)(
            w, static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]));
        break;
    }
    case Shape::DeleteButton: {
        if (a.size() != 2 || !numbers(2)) return bad();
        if (!need_editor()) return kExitNoEditor;
        reply = reinterpret_cast<uint32_t (*)(VxWindow, int, int)>(e->function)(
            w, static_cast<int>(n[0]), static_cast<int>(n[1]));
        break;
    }
    }
    // The reply goes to stdout before the status is looked at, so a failed call prints a number
    // too. Scripts must use the exit code to tell a real 0 from a failure.
    std::printf("%u\n", reply);
    for (const auto& l : lines)
        std::printf("%s\n", l.c_str());
    switch (vormacro_last_status()) {
    case VORMACRO_NO_EDITOR:
        std::fprintf(stderr, "vormacro: the editor could not be reached\n");
        return kExitNoEditor;
    case VORMACRO_LOST:
        std::fprintf(stderr, "vormacro: the editor did not answer (it ended or hangs)\n");
        return kExitLost;
    case VORMACRO_BUSY:
        std::fprintf(stderr, "vormacro: the editor is busy: a dialog waits for its user\n");
        return kExitBusy;
    case VORMACRO_FAILED:
        std::fprintf(stderr, "vormacro: %.*s failed (its message is on the editor's status line)\n",
                     static_cast<int>(e->name.size()), e->name.data());
        return kExitFailed;
    default:
        break;
    }
    // Reached only when the status names no failure. For other exports a 0 is an ordinary answer
    // and the exit code stays 0.
    if (reply == 0 && fails_on_zero(e->name)) {
        std::fprintf(stderr, "vormacro: %.*s failed\n", static_cast<int>(e->name.size()),
                     e->name.data());
        return kExitFailed;
    }
    return 0;
}

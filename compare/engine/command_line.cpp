// vodiff's command-line mode.
#include "compare/engine/command_line.h"

#include "compare/engine/compare_list.h"
#include "compare/engine/compare_texts.h"
#include "compare/engine/composite.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace vx::compare {
namespace {

// Shows every box as a line on standard error and answers as a user who cannot wait:
// Cancel, or Ignore for the shortage box.
class StderrHost final : public QuietHost {
  public:
    // Keeps a reference, not a copy; the CommandIo has to live as long as the host.
    explicit StderrHost(const CommandIo& io) : io_(io) {}
    BoxResult message_box(std::string_view text, std::string_view, unsigned style) override {
        io_.err("vodiff: " + std::string(text) + "\n");
        // Only the button bits of the style are compared. An abort/retry/ignore box gets Ignore,
        // every other box Cancel, so nothing is ever retried without a user.
        return (style & box::ButtonsMask) == box::AbortRetryIgnore ? BoxResult::Ignore
                                                                   : BoxResult::Cancel;
    }

  private:
    const CommandIo& io_;
};

// Restores the previous host when the run ends.
struct HostScope {
    // The host to put back; it is not owned here.
    Host* previous;
    // Member initialization comes before the body, so the old host is saved before set_host
    // replaces it.
    explicit HostScope(Host* h) : previous(&host()) { set_host(h); }
    ~HostScope() { set_host(previous); }
};

// Default values describe an empty command line: no mode, Blanks undecided, no paths. parse
// rejects it unless a mode and two paths are filled in.
struct Options {
    enum class Mode { None, Composite, Dirs } mode = Mode::None;
    int blanks = -1; // -1: from the settings file
    std::vector<std::string> paths;
};

// Options and paths may come in any order before "--". A false return leaves the culprit in `bad`,
// or an empty string if no single argument is at fault; `o` may then be half filled.
bool parse(const std::vector<std::string>& args, Options& o, std::string& bad) {
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options_end && a == "--") {
            // From here on every argument is a path, even one that starts with a dash.
            options_end = true;
        } else if (!options_end && a == "--composite") {
            o.mode = Options::Mode::Composite;
        } else if (!options_end && a == "--dirs") {
            o.mode = Options::Mode::Dirs;
        } else if (!options_end && a == "--blanks") {
            // The bound is tested first, so args[i + 1] is read only when it exists. `--blanks
            // yes` fails and names `--blanks`.
            if (i + 1 >= args.size() || (args[i + 1] != "0" && args[i + 1] != "1")) {
                bad = a;
                return false;
            }
            // Takes the value and moves past it in one step; the loop's own ++i then reaches the
            // argument after it.
            o.blanks = args[++i] == "1";
        } else if (!options_end && a.size() > 1 && a[0] == '-') {
            // Any other argument of two or more characters that starts with a dash. A single "-"
            // is too short and becomes a path.
            bad = a;
            return false;
        } else {
            o.paths.push_back(a);
        }
    }
    if (o.mode == Options::Mode::None || o.paths.size() != 2) {
        // Names the first path too many. When the mode or a path is missing, `bad` is left empty
        // and only the usage text appears.
        bad = o.paths.size() > 2 ? o.paths[2] : std::string();
        return false;
    }
    return true;
}

void say(const CommandIo& io, const std::string& text) {
    io.err("vodiff: " + text + "\n");
}

// Blanks has no part here, as the items carry the verdict of a byte comparison. The status is 1 as
// soon as one item's state is not Same, which includes a file found on one side only.
int run_dirs(const Options& o, const CommandIo& io) {
    auto list = CompareList::compare_paths(o.paths[0], o.paths[1], true);
    if (!list) return kExitTrouble;
    bool differs = false;
    std::string out;
    // An empty buffer counts as written, so the final call does not produce an empty write. After
    // a failure the caller gives up with status 2.
    auto flush = [&] {
        if (out.empty() || io.out(out)) {
            out.clear();
            return true;
        }
        say(io, txt::format(txt::WriteFailed, {std::strerror(errno)}));
        return false;
    };
    for (const auto& item : list->items()) {
        differs |= item->state() != CompareState::Same;
        out += item->tag();
        out += '\t';
        out += item->result();
        out += '\n';
        // The size is checked after a whole line is added, so a piece always ends at a line end
        // and may run slightly past 65536 bytes.
        if (out.size() >= (1u << 16) && !flush()) return kExitTrouble;
    }
    // Writes what is left below the threshold; a short list is written only here.
    if (!flush()) return kExitTrouble;
    return differs ? kExitDifferent : kExitSame;
}

// `blanks` is already settled by the caller. It is passed to the comparison and so also decides
// whether a pair that differs only in blanks exits with 0 or 1.
int run_composite(const Options& o, const CommandIo& io, bool blanks) {
    auto list = CompareList::compare_paths(o.paths[0], o.paths[1], false);
    if (!list) return kExitTrouble;
    // Two directories are refused, since a composite shows one pair. With a single file on either
    // side the list holds exactly one item.
    if (!list->left_tree().single_file() && !list->right_tree().single_file()) {
        say(io, txt::text(txt::CompositeNeedsFile));
        return kExitTrouble;
    }
    CompareItem& item = *list->items().front();
    const CompareResult* r = item.result_of(blanks);
    if (!r) {
        bool reported = false;
        // Either pointer is null when the file exists on one side only. Both files are looked at,
        // so two unreadable files give two messages.
        for (FileText* f : {item.left_file(), item.right_file()}) {
            if (f && f->unreadable()) {
                say(io, txt::format(txt::CannotRead, {f->path(), std::strerror(f->read_error())}));
                reported = true;
            }
        }
        if (!reported) say(io, txt::text(txt::NotComparable));
        return kExitTrouble;
    }
    // Lets write_composite take two texts even for a one-sided pair; it must stay alive until that
    // call returns.
    const FileText empty("");
    const FileText& left = item.left_file() ? *item.left_file() : empty;
    const FileText& right = item.right_file() ? *item.right_file() : empty;
    if (!write_composite(r->composite, left, right, io.out)) {
        say(io, txt::format(txt::WriteFailed, {std::strerror(errno)}));
        return kExitTrouble;
    }
    // The absent side alone makes the status 1, so an existing but empty file is still different
    // from no file.
    const bool one_sided = !item.left_file() || !item.right_file();
    return one_sided || !r->all_same() ? kExitDifferent : kExitSame;
}

} // namespace

std::string usage_text() {
    return txt::text(txt::Usage) + "\n";
}

// Only looks for a mode and checks nothing else; wrong options are left for parse to report.
bool wants_command_line(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--composite" || a == "--dirs") return true;
    }
    return false;
}

int run_command_line(const std::vector<std::string>& args, const CommandIo& io) {
    Options o;
    std::string bad;
    if (!parse(args, o, bad)) {
        // With no culprit to name, the usage text stands alone.
        if (!bad.empty()) say(io, txt::format(txt::BadOption, {bad}));
        io.err(usage_text());
        return kExitTrouble;
    }
    // Installed after parsing, because parse errors are written straight to `io`. The scope comes
    // second so that it ends first and no pointer to a destroyed host stays installed.
    StderrHost stderr_host(io);
    HostScope scope(&stderr_host);
    try {
        if (o.mode == Options::Mode::Dirs) return run_dirs(o, io);
        // The command line wins; the settings file is read only if --blanks was not given, and 1
        // applies if it has no such key.
        bool blanks = o.blanks >= 0 ? o.blanks == 1
                                    : vx::profile::read_int(vx::paths::settings_file(), "Bivista",
                                                            "Blanks", 1) != 0;
        return run_composite(o, io, blanks);
    } catch (const std::bad_alloc&) {
        // By now unwinding has destroyed the list, so its memory is free again before the message
        // is built.
        say(io, txt::text(txt::MemoryAllocationFailed));
        return kExitTrouble;
    }
}

} // namespace vx::compare

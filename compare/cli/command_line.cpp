// vodiff's command-line mode.
#include "compare/cli/command_line.h"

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
    // Only a reference is kept, so the CommandIo must outlive this host; run_command_line holds
    // both for the whole run.
    explicit StderrHost(const CommandIo& io) : io_(io) {}
    BoxResult message_box(std::string_view text, std::string_view, unsigned style) override {
        io_.err("vodiff: " + std::string(text) + "\n");
        // The style is masked down to its button bits, so an icon flag does not affect the choice.
        // Retry is never answered, so a box that offers it cannot hold the run in a loop.
        return (style & box::ButtonsMask) == box::AbortRetryIgnore ? BoxResult::Ignore
                                                                   : BoxResult::Cancel;
    }

  private:
    const CommandIo& io_;
};

// Restores the previous host when the run ends.
struct HostScope {
    // Not owned; the pointer is only put back.
    Host* previous;
    // The initializer reads the current host before the body installs the new one; the other way
    // round the old host would be lost.
    explicit HostScope(Host* h) : previous(&host()) { set_host(h); }
    // Being a destructor, this also runs on an early return or an exception.
    ~HostScope() { set_host(previous); }
};

// The three flags hold -1, 0 or 1. Keeping -1 apart from 0 lets an explicit 0 override a setting
// of 1.
struct Options {
    enum class Mode { None, Composite, Dirs } mode = Mode::None;
    // -1: from the settings file
    int blanks = -1;
    int refine = -1;
    int hidden = -1;
    std::vector<std::string> paths;
};

// On false, `bad` holds the argument to name in the message, or is empty when the usage text alone
// has to do. If both modes are given, the later one wins.
bool parse(const std::vector<std::string>& args, Options& o, std::string& bad) {
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options_end && a == "--") {
            // Only the first "--" is swallowed; a second one is taken as a path.
            options_end = true;
        } else if (!options_end && a == "--composite") {
            o.mode = Options::Mode::Composite;
        } else if (!options_end && a == "--dirs") {
            o.mode = Options::Mode::Dirs;
        } else if (!options_end && (a == "--blanks" || a == "--refine" || a == "--hidden")) {
            // The value must be the next argument and exactly 0 or 1. `--refine 2` and a trailing
            // `--refine` both fail, and the option is what gets named, not its value.
            if (i + 1 >= args.size() || (args[i + 1] != "0" && args[i + 1] != "1")) {
                bad = a;
                return false;
            }
            int& flag = a == "--blanks" ? o.blanks : a == "--refine" ? o.refine : o.hidden;
            // Stepping `i` here consumes the value, which would otherwise be read as a path on the
            // next round.
            flag = args[++i] == "1";
        } else if (!options_end && a.size() > 1 && a[0] == '-') {
            // A lone "-" does not get here, since its size is 1; it is kept as a path.
            bad = a;
            return false;
        } else {
            o.paths.push_back(a);
        }
    }
    if (o.mode == Options::Mode::None || o.paths.size() != 2) {
        // With paths a, b and c, the third, c, is reported. With too few paths there is no
        // argument to blame and `bad` stays empty.
        bad = o.paths.size() > 2 ? o.paths[2] : std::string();
        return false;
    }
    return true;
}

void say(const CommandIo& io, const std::string& text) {
    io.err("vodiff: " + text + "\n");
}

// An option's value: the command line's, else the [Bivista] setting's.
bool setting(int given, const char* key, int fallback) {
    if (given >= 0) return given == 1;
    return vx::profile::read_int(vx::paths::settings_file(), "Bivista", key, fallback) != 0;
}

// Blanks is not among these: it matters only when lines are compared, so run_composite reads it
// itself.
CompareOptions compare_options(const Options& o) {
    CompareOptions c;
    c.hidden = setting(o.hidden, "Hidden", 0);
    c.refine = setting(o.refine, "Refine", 1);
    return c;
}

// Writes one line per item: tag, tab, verdict. The verdicts come from the byte comparison made
// while pairing, so no lines are compared here. Trouble outranks a difference in the exit status.
int run_dirs(const Options& o, const CommandIo& io) {
    auto list = CompareList::compare_paths(o.paths[0], o.paths[1], true, compare_options(o));
    // The reason has already gone to standard error, through the box that compare_paths shows on
    // the installed host.
    if (!list) return kExitTrouble;
    bool differs = false;
    std::string out;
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
        // Output goes out in pieces of about 64 KiB (65536 bytes), which keeps the buffer small on
        // large trees without a write per item.
        if (out.size() >= (1u << 16) && !flush()) return kExitTrouble;
    }
    if (!flush()) return kExitTrouble;
    // What could not be read or was left out, after the list, on standard error.
    for (const ScanTree* t : {&list->left_tree(), &list->right_tree()}) {
        // Skipped names are only reported; names under troubles() also turn the status into 2,
        // through troubled() below.
        for (const ScanProblem& p : t->skipped())
            say(io, problem_text(p));
        for (const ScanProblem& p : t->troubles())
            say(io, problem_text(p));
    }
    for (const auto& item : list->items())
        if (!item->trouble().empty()) say(io, item->trouble());
    // Tested last, so the full list is written even when part of a tree could not be read.
    if (list->troubled()) return kExitTrouble;
    return differs ? kExitDifferent : kExitSame;
}

int run_composite(const Options& o, const CommandIo& io) {
    const bool blanks = setting(o.blanks, "Blanks", 1);
    auto list = CompareList::compare_paths(o.paths[0], o.paths[1], false, compare_options(o));
    if (!list) return kExitTrouble;
    // One side must be a single file. Pairing then makes exactly one item, which is what lets
    // front() below be used without a check.
    if (!list->left_tree().single_file() && !list->right_tree().single_file()) {
        say(io, txt::text(txt::CompositeNeedsFile));
        return kExitTrouble;
    }
    CompareItem& item = *list->items().front();
    const CompareResult* r = item.result_of(blanks);
    if (!r) {
        // There is no result either because a file could not be read, which is reported per file,
        // or for another reason such as a shortage that was not retried; that case gets the
        // general message.
        bool reported = false;
        for (FileText* f : {item.left_file(), item.right_file()}) {
            if (f && f->unreadable()) {
                say(io, txt::format(txt::CannotRead, {f->path(), std::strerror(f->read_error())}));
                reported = true;
            }
        }
        if (!reported) say(io, txt::text(txt::NotComparable));
        return kExitTrouble;
    }
    if (r->binary) { // never dumped line by line: the verdict, as the expanded view shows it
        const bool same = item.state() == CompareState::Same;
        if (!same && !io.out(item.result() + "\n")) {
            say(io, txt::format(txt::WriteFailed, {std::strerror(errno)}));
            return kExitTrouble;
        }
        return same ? kExitSame : kExitDifferent;
    }
    // Stands in for an absent side. It is declared before the references because they may refer to
    // it until the composite is written.
    const FileText empty("");
    const FileText& left = item.left_file() ? *item.left_file() : empty;
    const FileText& right = item.right_file() ? *item.right_file() : empty;
    if (!write_composite(r->composite, left, right, io.out)) {
        say(io, txt::format(txt::WriteFailed, {std::strerror(errno)}));
        return kExitTrouble;
    }
    // A one-sided pair counts as different whatever its sections say. For two files all_same()
    // decides, so with Blanks on a pair that differs only in blanks exits with 0.
    const bool one_sided = !item.left_file() || !item.right_file();
    return one_sided || !r->all_same() ? kExitDifferent : kExitSame;
}

} // namespace

std::string usage_text() {
    return txt::text(txt::Usage) + "\n";
}

// Stops at "--" as parse does, so a file named --dirs after it does not select this mode.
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
        if (!bad.empty()) say(io, txt::format(txt::BadOption, {bad}));
        io.err(usage_text());
        return kExitTrouble;
    }
    // The order of these two matters: `scope` is destroyed first, so the previous host is back
    // before stderr_host goes away.
    StderrHost stderr_host(io);
    HostScope scope(&stderr_host);
    try {
        if (o.mode == Options::Mode::Dirs) return run_dirs(o, io);
        return run_composite(o, io);
    } catch (const std::bad_alloc&) {
        // Reached by shortages outside CompareItem::compare, which catches its own.
        say(io, txt::text(txt::MemoryAllocationFailed));
        return kExitTrouble;
    }
}

} // namespace vx::compare

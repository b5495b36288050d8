/*
 * Runs script text on the interpreter and answers the functions a script calls. run_line is the
 * common way in for menu items, toolbar macros, keyword help and queued macro files; the
 * interpreter calls back through dispatch_, which leads to poll, keyword_help or the function
 * table. depth_, polling_ and stop_ tie these together: a poll handles events under the script,
 * Esc or a changing bus request sets stop_ meanwhile, and the poll's result tells the script.
 * load_interpreter has to succeed before run_line accepts a line. Commands, script functions and
 * bus requests also feed the recorder while it records.
 */
#include "editor/script/qt/script_subsystem.h"

#include "editor/app/qt/document_area.h"
#include "editor/app/qt/frame_window.h"
#include "editor/resources/commands.h"
#include "editor/resources/messages.h"
#include "editor/resources/texts.h"
#include "editor/script/keyword_help.h"
#include "editor/script/script_lines.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <fstream>
#include <unistd.h>

namespace vx::script {
namespace {

constexpr int kTitleText = 110;
constexpr int kFatalText = 2035;    // "Batch processor fatal error"
constexpr int kErrorCaption = 2036; // "Error!"
constexpr int kStoppedText = 2820;  // "Script stopped."
constexpr int kNoHelpText = 2821;   // "No help for %s"
// Maps by position to the toolbar macros: command 5207 runs the macro named "1" and 5227 the one
// named "21".
constexpr int kFirstToolbarMacro = 5207;
constexpr int kLastToolbarMacro = 5227;
// Upper bound in milliseconds for the events handled in one poll, so a script that polls often is
// not held up for long.
constexpr int kPollMs = 5;
constexpr int kRetryMs = 100;

// Only the number is set; the status keeps its default.
ScriptResult number_result(std::int32_t n) {
    ScriptResult r;
    r.number = n;
    return r;
}

// The hooks hold references to the frame and the document area, so both must outlive the recorder
// that gets them.
Recorder::Hooks recorder_hooks(app::FrameWindow& frame, app::DocumentArea& documents) {
    Recorder::Hooks h;
    h.data_dir = paths::config_dir();
    h.is_open = [&documents](const std::string& path) { return documents.is_open(path); };
    h.bring_to_top = [&documents](const std::string& path) { documents.bring_to_top(path); };
    h.open = [&documents](const std::string& path) { documents.open(path); };
    h.status = [](std::string_view text) { vx::host().status_text(text); };
    h.cover = [&frame](bool on) { frame.set_recording_cover(on); };
    return h;
}

} // namespace

// Members are built in the order the header declares them, so interpreter_ exists before menus_
// takes a reference to it. The lambdas keep this, which stays valid because a QObject cannot be
// copied or moved. Menu scripts run with keep_dir false: a directory they change to stays current.
ScriptSubsystem::ScriptSubsystem(app::FrameWindow& frame, app::DocumentArea& documents,
                                 app::FrameServices& services, const app::Subsystems& parts,
                                 std::string settings_file)
    : frame_(frame), documents_(documents), services_(services), parts_(parts),
      settings_file_(std::move(settings_file)), recorder_(recorder_hooks(frame, documents)),
      menus_(frame, interpreter_,
             [this](std::string_view text, bool quiet) { return run_line(text, false, quiet); }) {
    dispatch_ = [this](int fn, const std::string* args, int count) {
        return dispatch(fn, args, count);
    };
}

// Unloads in the body, while recorder_, menus_ and dispatch_ still exist; the members are
// destroyed only after it.
ScriptSubsystem::~ScriptSubsystem() {
    interpreter_.unload();
}

// On failure it returns before identify, and run_line then refuses every line because the
// interpreter is not loaded.
bool ScriptSubsystem::load_interpreter() {
    const std::string library = find_interpreter(paths::program_dir());
    const intptr_t frame = reinterpret_cast<intptr_t>(&frame_);
    if (interpreter_.load(frame, library, settings_file_) != load_error::Success) return false;
    interpreter_.identify(vx::text(kTitleText));
    return true;
}

// True means only that the line was queued; a script that fails is reported later. from_bus_ is
// read now because it may have changed by the time the line runs.
bool ScriptSubsystem::run_macro_file(const std::string& file) {
    run_when_idle(macro_file_line(file), from_bus_);
    return true;
}

void ScriptSubsystem::run_when_idle(std::string line, bool quiet) {
    // A zero timer fires from the event loop, after the caller has returned. With this as its
    // context, the call is dropped if the subsystem is destroyed first.
    QTimer::singleShot(0, this, [this, line = std::move(line), quiet]() mutable {
        // Not under a box or dialog that waits for the user (the recovery question at
        // start-up), nor under another script: then a little later.
        if (QApplication::activeModalWidget() || depth_ > 0) {
            // Goes through run_when_idle again instead of calling run_line, so both conditions are
            // tested anew after each wait, for as long as they hold.
            QTimer::singleShot(kRetryMs, this, [this, line = std::move(line), quiet]() mutable {
                run_when_idle(std::move(line), quiet);
            });
            return;
        }
        run_line(line, false, quiet);
    });
}

void ScriptSubsystem::install_commands() {
    app::CommandRouter& r = frame_.router();
    documents_.set_recorder(&recorder_);
    r.set_performed([this](int id) { record_command(id); });
    r.set_handler(cmd::HelpKeywords, [this](std::intptr_t) {
        if (!documents_.active()) return; // nothing without a document window
        run_line(keyword_help_line(), true, from_bus_);
    });
    // Each script menu's commands while that menu exists (the macro menu's also without the
    // utility menu). The status pane is cleared before the item, as before every command, not
    // after it: the script's own message (wStatusMsg, error navigation) stays.
    for (int kind : {MenuFiles::kUtility, MenuFiles::kMacro})
        r.set_range(MenuFiles::kFirstId[kind], MenuFiles::kLastId[kind],
                    [this, kind](int id, std::intptr_t) {
                        // Asked when the command arrives, not at installation, so a menu that
                        // first appears after a reload works without installing its range again.
                        if (!menus_.exists(kind)) return 0u;
                        return menus_.run_item(id, depth_ > 0, from_bus_) ? 1u : 0u;
                    });
    frame_.set_script_help([this](int id) { return menus_.help(id); });
    // The macro's name is its place in the range counted from 1: id 5209 gives 5209 - 5207 + 1 =
    // "3".
    r.set_range(kFirstToolbarMacro, kLastToolbarMacro, [this](int id, std::intptr_t) {
        return run_line(button_macro_line(std::to_string(id - kFirstToolbarMacro + 1)), true,
                        from_bus_)
                   ? 1u
                   : 0u;
    });
}

// Scripts nest, and only the outermost one sets up and takes down the shared state. When a script
// runs another, depth_ goes 0, 1, 2, 1, 0, and the frame's running mark is set and cleared once.
bool ScriptSubsystem::run_line(std::string_view line, bool keep_dir, bool quiet) {
    // Tested before anything is changed, so a refusal needs no clean-up.
    if (polling_ > 0 || !interpreter_.loaded()) {
        // A request served under a script that is being stopped cannot start another one.
        QApplication::beep();
        return false;
    }
    const bool outermost = depth_ == 0;
    if (outermost) {
        stop_ = false;
        frame_.set_script_running(true);
        documents_.hold_updates(true); // the windows catch up at each poll
    }
    ++depth_;
    // Read before the run, since the script may change the directory. An empty string skips the
    // restore below.
    const std::string dir = keep_dir ? paths::current_dir() : std::string();
    const Interpreter::Outcome outcome =
        interpreter_.run(reinterpret_cast<intptr_t>(&frame_), line, dispatch_);
    if (keep_dir && !dir.empty() && ::chdir(dir.c_str()) != 0) {
        // The directory went away meanwhile; the script's own stays.
    }
    // Lowered before the report, so running() is already false while the outermost script's error
    // box is up.
    --depth_;
    if (outermost) {
        documents_.hold_updates(false);
        frame_.set_script_running(false);
        // Cleared by the outermost script only. After a stop in a nested script the flag stays
        // set, so the next poll of the script that called it returns 1 as well.
        stop_ = false;
    }
    // A nested script's error is reported by the script that ran it, in its own reason.
    if (!outcome.ok) report(outcome, quiet || !outermost);
    // An exit asked for by a script waits until the last level has ended. The close is queued as
    // well, so it does not run inside this call or its callers.
    if (outermost && exit_pending_) {
        exit_pending_ = false;
        QTimer::singleShot(0, &frame_, [this] { frame_.close(); });
    }
    return outcome.ok;
}

// A stopped script is not treated as an error: it gets a status text even when quiet is false.
// Other failures go to the status bar or to a box, depending on quiet.
void ScriptSubsystem::report(const Interpreter::Outcome& outcome, bool quiet) {
    if (outcome.stopped) {
        vx::host().status_text(vx::text(kStoppedText));
        return;
    }
    const std::string fatal = vx::text(kFatalText);
    if (quiet) {
        vx::host().status_text(fatal + ": " + outcome.error);
        return;
    }
    vx::host().message_box(fatal + "\n" + outcome.error, vx::text(kErrorCaption), box::Ok);
}

// Takes effect only while a poll handles events. A request that merely looks leaves the script
// running; any other sets the flag that the poll returns when its events are done.
void ScriptSubsystem::bus_request(std::uint32_t number) {
    if (polling_ > 0 && !app::only_looks(number)) stop_ = true;
}

// Poll and keyword help return early, so they neither change the hold on updates nor reach
// record_function.
ScriptResult ScriptSubsystem::dispatch(int function, const std::string* args, int count) {
    if (function == VS_FN_POLL) return poll();
    if (function == VS_FN_KEYWORD_HELP) return keyword_help();
    // Typing, moving and asking keep the windows' refreshes for the next poll; anything else
    // may open a dialog or a box, and the windows behind it must be up to date.
    const bool fast = function == 21 || (function >= 26 && function <= 41) ||
                      (function >= 73 && function <= 82) || function == 45 || function == 212;
    // Function 21, for instance, keeps the hold, while function 3 releases it before the call.
    if (!fast) documents_.hold_updates(false);
    ScriptResult r = call_script_function(services_, parts_, *this, function, args, count);
    // Tests depth_ because the hold belongs to a running script; with none running, it would have
    // no one to release it.
    if (!fast && depth_ > 0) documents_.hold_updates(true);
    // A function that returned another status is left out of the recording.
    if (recorder_.recording() && r.status == 0) record_function(function, args, count);
    return r;
}

// The functions that do not pass through the command table record themselves here.
void ScriptSubsystem::record_function(int function, const std::string* args, int count) {
    // A missing argument reads as an empty string, so the cases below need no check of count.
    auto arg = [&](int k) { return k < count ? args[k] : std::string(); };
    switch (function) {
    case 3:
        // The path is made complete, so the recorded line does not depend on the directory current
        // at playback.
        if (!arg(0).empty()) recorder_.record("wFileOpen", {paths::qualify(arg(0))});
        break;
    case 4:
        if (!arg(0).empty()) recorder_.record("wFileMerge", {arg(0)});
        break;
    case 6:
        if (!arg(0).empty()) recorder_.record("wFileSaveAs", {paths::qualify(arg(0))});
        break;
    case 21:
        recorder_.record("vOrInsString", {arg(0)});
        break;
    case 26:
        // Records the parsed number instead of the script's own text for it.
        recorder_.record("vOrGoToLine", {std::to_string(decimal_argument(arg(0)))});
        break;
    case 27:
        recorder_.record("vOrGoToCol", {std::to_string(decimal_argument(arg(0)))});
        break;
    case 42:
        recorder_.record("vOrClearSel", {});
        break;
    case 46:
        // An empty search text records nothing; the other arguments may be empty and are recorded
        // so.
        if (!arg(0).empty()) recorder_.record("wFind", {arg(0), arg(1), arg(2)});
        break;
    case 48:
        if (!arg(0).empty()) recorder_.record("wChange", {arg(0), arg(1), arg(2), arg(3), arg(4)});
        break;
    case 216:
        recorder_.record("wSetProject", {arg(0)});
        break;
    default:
        break;
    }
}

// A command of the table has run: its line, the file commands with the file they ended on.
void ScriptSubsystem::record_command(int id) {
    if (!recorder_.recording()) return;
    // A command with a name in the recorder's table is written without arguments and is finished
    // here. The file commands below need the path as well.
    const std::string_view name = recorded_command_name(id);
    if (!name.empty()) {
        recorder_.record(name, {});
        return;
    }
    if (id == cmd::FileOpen || id == cmd::FileSaveAs) {
        const std::optional<app::DocumentSnapshot> doc = services_.active_document();
        // Only a title with a '/' is taken as a path; without a document or a slash nothing is
        // recorded.
        if (doc && doc->title.find('/') != std::string::npos)
            recorder_.record(id == cmd::FileOpen ? "wFileOpen" : "wFileSaveAs", {doc->title});
    }
}

void ScriptSubsystem::bus_handled(const bus::Message& m, const bus::Reply& reply) {
    // A reply value of 0 leaves the request out of the recording.
    if (!recorder_.recording() || reply.value == 0) return;
    const std::string text = m.texts.empty() ? std::string() : m.texts.front();
    switch (m.number) {
    case msg::InsertString:
        recorder_.record("vOrInsString", {text});
        break;
    // The line number comes in lparam, while the column below comes in wparam.
    case msg::GoToLine:
        recorder_.record("vOrGoToLine", {std::to_string(m.lparam)});
        break;
    case msg::GoToColumn:
        recorder_.record("vOrGoToCol", {std::to_string(m.wparam)});
        break;
    case msg::ClearSelection:
        recorder_.record("vOrClearSel", {});
        break;
    case msg::OpenFile:
        // Other forms of the open request are not recorded as a file being opened.
        if (m.wparam == app::open_form::File && !text.empty())
            recorder_.record("wFileOpen", {paths::qualify(text)});
        break;
    case msg::MergeFile:
        if (!text.empty()) recorder_.record("wFileMerge", {text});
        break;
    case msg::SaveAs:
        if (!text.empty()) recorder_.record("wFileSaveAs", {paths::qualify(text)});
        break;
    default:
        break;
    }
}

std::uint32_t ScriptSubsystem::toggle_recording() {
    // Calls the one that fits the present state, so neither start nor stop refuses and the result
    // is 1.
    return (recorder_.recording() ? recorder_.stop() : recorder_.start()) ? 1 : 0;
}

// The script's regular chance to let the editor paint, serve the bus and notice Esc. Returns 1
// when the script has to end, otherwise 0.
ScriptResult ScriptSubsystem::poll() {
    // Once a stop is asked for, further polls handle no events and just repeat the 1.
    if (!stop_) {
        // Raised around the event handling so that run_line refuses new scripts and bus_request
        // knows that one is running underneath.
        ++polling_;
        documents_.flush_updates();
        // A filter on the application object sees the events of all objects in the main thread,
        // dialogs included. It is installed only for this call, so input works normally between
        // scripts.
        qApp->installEventFilter(this);
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        qApp->removeEventFilter(this);
        --polling_;
    }
    return number_result(stop_ ? 1 : 0);
}

// Returning true ends an event here, before its receiver gets it. Painting, timers and whatever
// else is not listed go on as usual.
bool ScriptSubsystem::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only sets the flag; the script learns of it from the result of the poll in progress.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            stop_ = true;
        else
            QApplication::beep();
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // No window goes away under a running script.
        event->ignore();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Needs both: a handler installed for the command and a menu item that is not greyed.
bool ScriptSubsystem::command_available(int id) {
    return frame_.router().has_handler(id) && !frame_.menu_item_greyed(id);
}

void ScriptSubsystem::column_block_on() {
    documents_.column_block_on();
}

bool ScriptSubsystem::new_line() {
    return documents_.new_line();
}

// Keeps the caller's directory and stays quiet, as the call comes from a script.
void ScriptSubsystem::call_macro(std::string_view name) {
    run_line(button_macro_line(name), true, true);
}

// Under a script only the flag is set, and run_line queues the close after the outermost script;
// otherwise it is queued at once.
void ScriptSubsystem::exit_after_script() {
    if (depth_ > 0)
        exit_pending_ = true;
    else
        QTimer::singleShot(0, &frame_, [this] { frame_.close(); });
}

// Returns 1 when a help text was shown in a view. Every other way out gives 0, and all but the
// missing document also show a message.
ScriptResult ScriptSubsystem::keyword_help() {
    const std::optional<app::DocumentSnapshot> doc = services_.active_document();
    if (!doc) return number_result(0);
    const std::string word = services_.current_word().value_or(std::string());
    KeywordRun run;
    run.temp_dir = paths::temp_dir();
    // Keeps windows painting during the lookup but leaves user input waiting, so no command can
    // start in the middle of it.
    run.keep_alive = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    std::optional<std::string> text;
    // For a word that is not acceptable no help command is run; text stays empty and the message
    // below is shown.
    if (acceptable_keyword(word))
        text = look_up_keyword(keyword_commands(settings_file_, doc->title), word, run);
    if (text && !run.temp_dir.empty()) {
        // mkstemp replaces the six X in place with a unique ending and creates the file, so file
        // holds the real name afterwards.
        std::string file = paths::join(run.temp_dir, "help-XXXXXX");
        const int fd = ::mkstemp(file.data());
        if (fd >= 0) {
            ::close(fd);
            std::ofstream(file, std::ios::binary) << *text;
            // The temporary file is removed whether or not the view opened, so none is left
            // behind.
            const bool shown = documents_.open_text_view(file, word);
            ::unlink(file.c_str());
            if (shown) return number_result(1);
        }
    }
    const std::string message = vx::format_text(kNoHelpText, word);
    // A request from another program must not wait for someone to close a box, so it gets the
    // status bar.
    if (from_bus_)
        vx::host().status_text(message);
    else
        vx::host().message_box(message, {}, box::Ok | box::IconInformation);
    return number_result(0);
}

} // namespace vx::script

#include "editor/script/qt/script_subsystem.h"

#include "editor/app/qt/document_host.h"
#include "editor/app/qt/frame_window.h"
#include "editor/resources/commands.h"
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
constexpr int kFirstToolbarMacro = 5207;
constexpr int kLastToolbarMacro = 5227;
constexpr int kPollMs = 5;
constexpr int kRetryMs = 100;

ScriptResult number_result(std::int32_t n) {
    ScriptResult r;
    r.number = n;
    return r;
}

} // namespace

ScriptSubsystem::ScriptSubsystem(app::FrameWindow& frame, app::DocumentHost& documents,
                                 app::FrameServices& services, const app::Subsystems& parts,
                                 std::string settings_file)
    : frame_(frame), documents_(documents), services_(services), parts_(parts),
      settings_file_(std::move(settings_file)) {
    dispatch_ = [this](int fn, const std::string* args, int count) {
        return dispatch(fn, args, count);
    };
}

ScriptSubsystem::~ScriptSubsystem() {
    interpreter_.unload();
}

bool ScriptSubsystem::load_interpreter() {
    const std::string library = find_interpreter(paths::program_dir());
    const intptr_t frame = reinterpret_cast<intptr_t>(&frame_);
    if (interpreter_.load(frame, library, settings_file_) != load_error::Success) return false;
    interpreter_.identify(vx::text(kTitleText));
    return true;
}

bool ScriptSubsystem::run_macro_file(const std::string& file) {
    run_when_idle(macro_file_line(file), from_bus_);
    return true;
}

void ScriptSubsystem::run_when_idle(std::string line, bool quiet) {
    QTimer::singleShot(0, this, [this, line = std::move(line), quiet]() mutable {
        // Not under a box or dialog that waits for the user (the recovery question at
        // start-up), nor under another script: then a little later.
        if (QApplication::activeModalWidget() || depth_ > 0) {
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
    r.set_handler(cmd::HelpKeywords, [this](std::intptr_t) {
        if (!documents_.active()) return; // nothing without a document window
        run_line(keyword_help_line(), true, from_bus_);
    });
    r.set_range(kFirstToolbarMacro, kLastToolbarMacro, [this](int id, std::intptr_t) {
        return run_line(button_macro_line(std::to_string(id - kFirstToolbarMacro + 1)), true,
                        from_bus_)
                   ? 1u
                   : 0u;
    });
}

bool ScriptSubsystem::run_line(std::string_view line, bool keep_dir, bool quiet) {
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
    const std::string dir = keep_dir ? paths::current_dir() : std::string();
    const Interpreter::Outcome outcome =
        interpreter_.run(reinterpret_cast<intptr_t>(&frame_), line, dispatch_);
    if (keep_dir && !dir.empty() && ::chdir(dir.c_str()) != 0) {
        // The directory went away meanwhile; the script's own stays.
    }
    --depth_;
    if (outermost) {
        documents_.hold_updates(false);
        frame_.set_script_running(false);
        stop_ = false;
    }
    // A nested script's error is reported by the script that ran it, in its own reason.
    if (!outcome.ok) report(outcome, quiet || !outermost);
    if (outermost && exit_pending_) {
        exit_pending_ = false;
        QTimer::singleShot(0, &frame_, [this] { frame_.close(); });
    }
    return outcome.ok;
}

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

void ScriptSubsystem::bus_request(std::uint32_t number) {
    if (polling_ > 0 && !app::only_looks(number)) stop_ = true;
}

ScriptResult ScriptSubsystem::dispatch(int function, const std::string* args, int count) {
    if (function == VS_FN_POLL) return poll();
    if (function == VS_FN_KEYWORD_HELP) return keyword_help();
    return call_script_function(services_, parts_, *this, function, args, count);
}

ScriptResult ScriptSubsystem::poll() {
    if (!stop_) {
        ++polling_;
        documents_.flush_updates();
        qApp->installEventFilter(this);
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        qApp->removeEventFilter(this);
        --polling_;
    }
    return number_result(stop_ ? 1 : 0);
}

bool ScriptSubsystem::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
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

bool ScriptSubsystem::command_available(int id) {
    return frame_.router().has_handler(id) && !frame_.menu_item_greyed(id);
}

void ScriptSubsystem::column_block_on() {
    documents_.column_block_on();
}

bool ScriptSubsystem::new_line() {
    return documents_.new_line();
}

void ScriptSubsystem::call_macro(std::string_view name) {
    run_line(button_macro_line(name), true, true);
}

void ScriptSubsystem::exit_after_script() {
    if (depth_ > 0)
        exit_pending_ = true;
    else
        QTimer::singleShot(0, &frame_, [this] { frame_.close(); });
}

ScriptResult ScriptSubsystem::keyword_help() {
    const std::optional<app::DocumentSnapshot> doc = services_.active_document();
    if (!doc) return number_result(0);
    const std::string word = services_.current_word().value_or(std::string());
    KeywordRun run;
    run.temp_dir = paths::temp_dir();
    run.keep_alive = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    std::optional<std::string> text;
    if (acceptable_keyword(word))
        text = look_up_keyword(keyword_commands(settings_file_, doc->title), word, run);
    if (text && !run.temp_dir.empty()) {
        std::string file = paths::join(run.temp_dir, "help-XXXXXX");
        const int fd = ::mkstemp(file.data());
        if (fd >= 0) {
            ::close(fd);
            std::ofstream(file, std::ios::binary) << *text;
            const bool shown = documents_.open_text_view(file, word);
            ::unlink(file.c_str());
            if (shown) return number_result(1);
        }
    }
    const std::string message = vx::format_text(kNoHelpText, word);
    if (from_bus_)
        vx::host().status_text(message);
    else
        vx::host().message_box(message, {}, box::Ok | box::IconInformation);
    return number_result(0);
}

} // namespace vx::script

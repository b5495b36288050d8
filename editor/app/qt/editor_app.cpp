#include "editor/app/qt/editor_app.h"

#include "editor/app/command_line.h"
#include "editor/app/command_line_run.h"
#include "editor/app/command_router.h"
#include "editor/app/file_wait.h"
#include "editor/app/hand_off.h"
#include "editor/app/language.h"
#include "editor/app/menu_layout.h"
#include "editor/app/minute_clock.h"
#include "editor/app/private_messages.h"
#include "editor/app/program_options.h"
#include "editor/app/qt/autosave_service.h"
#include "editor/app/qt/bus_port.h"
#include "editor/app/qt/desktop_commands.h"
#include "editor/app/qt/document_area.h"
#include "editor/app/qt/document_commands.h"
#include "editor/app/qt/extension_part.h"
#include "editor/app/qt/frame_commands.h"
#include "editor/app/qt/frame_request_handler.h"
#include "editor/app/qt/frame_toolbar.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/idle_loop.h"
#include "editor/app/qt/logo_window.h"
#include "editor/app/qt/preferences_dialog.h"
#include "editor/app/qt/search_commands.h"
#include "editor/app/qt/signal_close.h"
#include "editor/app/qt/tools_part.h"
#include "editor/app/session_end.h"
#include "editor/app/settings.h"
#include "editor/app/subsystems.h"
#include "editor/colour/colour_service.h"
#include "editor/core/colour_request.h"
#include "editor/core/document.h"
#include "editor/keys/key_file.h"
#include "editor/keys/key_table.h"
#include "editor/keys/qt/key_dialog.h"
#include "editor/print/qt/print_commands.h"
#include "editor/resources/commands.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "editor/resources/window_classes.h"
#include "editor/script/qt/script_subsystem.h"
#include "editor/view/qt/edit_widget.h"
#include "editor/view/qt/key_translator.h"
#include "editor/view/qt/screen_font.h"
#include "platform/bus/client.h"
#include "platform/bus/instances.h"
#include "platform/bus/local_bus.h"
#include "platform/help/help_pages.h"
#include "platform/help/qt/help_window.h"
#include "platform/host/codepage.h"
#include "platform/host/qt/qt_host.h"
#include "platform/paths/paths.h"
#include "platform/process/process.h"

#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace vx::app {
namespace {

constexpr int kDefaultFrameHeight = 600; // a first start's frame height
constexpr int kNoInterpreterText = 2000; // "Cannot load Tolvane DLL"
constexpr int kNoHelpText = 209;         // "Can't load Windows Help application"
constexpr int kLineColumnText = 2010;    // " Line %lu Col %u"
constexpr int kHelpBackText = 3961, kHelpForwardText = 3962, kHelpHomeText = 3963;
constexpr int kHelpSearchText = 3964, kHelpFoundText = 3965, kHelpNoneFoundText = 3966;

// The start lock (bus::lock_start) of this copy while it starts; -1 when none is held.
int start_lock = -1;

void release_start_lock() {
    if (start_lock >= 0) ::close(start_lock);
    start_lock = -1;
}

// Places the frame from the settings: the saved rectangle, or the top of the screen at its
// full width when none was saved.
void place_frame(FrameWindow& frame, const Settings& s) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (s.width > 0 && s.height > 0 && screen) {
        // Kept on the screens there are: a stored size beyond them makes a window that may
        // not paint (and is written back); a place off them, one nobody can reach.
        const QRect all = screen->virtualGeometry();
        const int w = std::clamp(s.width, 100, std::max(100, all.width()));
        const int h = std::clamp(s.height, 100, std::max(100, all.height()));
        frame.resize(w, h);
        frame.move(std::clamp(s.x, all.left(), std::max(all.left(), all.right() + 1 - w)),
                   std::clamp(s.y, all.top(), std::max(all.top(), all.bottom() + 1 - h)));
    } else if (screen) {
        const QRect area = screen->availableGeometry();
        frame.resize(area.width(), std::min(area.height(), kDefaultFrameHeight));
        frame.move(area.topLeft());
    }
}

// The frame's place as the settings keep it: the window's position (with its border) and
// the size of its inside, so that placing it again from the settings gives the same window.
FrameState frame_state(const FrameWindow& frame) {
    FrameState st;
    st.left = frame.pos().x();
    st.top = frame.pos().y();
    st.right = st.left + frame.width();
    st.bottom = st.top + frame.height();
    st.minimized = frame.isMinimized();
    st.maximized = frame.isMaximized();
    return st;
}

// The help window's texts in the language chosen.
help::HelpTexts help_texts() {
    // The texts' "%s" is the search's words.
    auto with_words = [](int n) { return qtext::text(n).replace(QLatin1String("%s"), "%1"); };
    help::HelpTexts t;
    t.title = qtext::text(txt::AppName);
    t.missing = qtext::text(kNoHelpText);
    t.back = qtext::text(kHelpBackText);
    t.forward = qtext::text(kHelpForwardText);
    t.home = qtext::text(kHelpHomeText);
    t.search = qtext::text(kHelpSearchText);
    t.found = with_words(kHelpFoundText);
    t.none_found = with_words(kHelpNoneFoundText);
    return t;
}

// The settings, and the language chosen from them before any window shows a text.
Settings start_settings(const std::string& ini) {
    Settings s = read_settings(ini, paths::data_dir());
    const std::string file = language_file();
    LanguageRequest r;
    r.setting = s.language;
    r.win_ini = paths::win_ini();
    r.locale = messages_locale();
    apply_language(file, choose_language(file, r), codepage::page_for_charset(s.charset));
    return s;
}

// One running editor: everything start-up makes, in the order it makes it.
class Editor {
  public:
    Editor(const std::string& ini, QtHost& host)
        : ini_(ini), host_(host), settings_(start_settings(ini)), frame_(router_),
          documents_(frame_, settings_, subsystems_), search_(frame_, documents_, settings_),
          services_(frame_, documents_), scripts_(frame_, documents_, services_, subsystems_, ini),
          help_(QString::fromStdString(help::find_help_dir(paths::program_dir())), help_texts()),
          tools_(ini, frame_, documents_, settings_), colours_(colour_hooks()) {}

    // Start-up initialisation; false when the program is to end at once.
    bool start(const std::vector<std::string>& args, const std::string& cwd) {
        register_subsystems();
        install_document_commands(frame_, documents_);
        host_.set_sound(settings_.sound);
        host_.set_charset(settings_.charset);
        host_.set_owner(&frame_);
        host_.set_status_sink([this](const QString& text) { frame_.set_status_text(text); });
        host_.set_repaint_sink([this](const void* view) { documents_.repaint(view); });
        // A change of a document shown in several windows refreshes the others when idle.
        idle_.set_refresh([this] { documents_.windows().refresh_stale_views(); });
        core::set_change_listener([this](const core::Document&, const core::EditView*) {
            if (core::views_refresh_requested()) idle_.request();
        });
        // An edit that may have moved comments colours the active window again when idle.
        core::set_colour_request_listener([this] { idle_.request(); });
        colours_.set_word_characters(settings_.inword);

        // The frame, its redrawing held while it is put together.
        frame_.setUpdatesEnabled(false);
        frame_.statusBar()->setVisible(settings_.status_bar);
        frame_.set_tabbed(settings_.tabbed);
        install_help_commands(frame_, help_, [this] { return settings_.accelerators; });
        install_file_diff(frame_, paths::program_dir());
        idle_.set_step([this] { return subsystems_.colours().idle_step(); });
        // The extension library's menus before the key assignments; its accelerator table
        // after them.
        extension_.load();
        install_keys();
        translator_->set_accelerators(extension_.accelerators());
        services_.set_search(&search_);
        search_.set_help([this](std::string_view keyword) {
            help_.show_keyword(QString::fromUtf8(keyword.data(), static_cast<int>(keyword.size())));
        });
        configure_screen_font();
        install_font_size_commands(router_, settings_, ini_, documents_,
                                   [this] { configure_screen_font(); });
        install_column_clipboard(host_);
        tools_.install(
            router_,
            [this](std::string_view keyword) {
                help_.show_keyword(
                    QString::fromUtf8(keyword.data(), static_cast<int>(keyword.size())));
            },
            [this] { write_exit(); });
        printing_.install(router_);
        toolbar_.install(router_);
        router_.set_handler(cmd::FileSetPref, [this](std::intptr_t) { run_preferences(); });
        services_.set_word_wrap_source([this] { return settings_.word_wrap; });
        services_.set_command_line_runner([this](const CommandLineRequest& r) { run_received(r); });
        frame_.set_exit_writer([this] { write_exit(); });
        frame_.set_drop_handler([this](const QStringList& files) { open_dropped(files); });
        frame_.set_minute_tick([this] {
            clock_.tick(settings_.autosave, settings_.autotime,
                        [this] { subsystems_.autosave().save_now(); });
            // Programs started and left to run (Execute, a terminal) are reaped once ended.
            process::reap_finished();
        });
        QObject::connect(&documents_, &DocumentArea::windowClosed, &frame_,
                         [this] { services_.windows_closed(); });
        QObject::connect(&documents_, &DocumentArea::activeChanged, &frame_,
                         [this] { show_position(); });
        QObject::connect(&documents_, &DocumentArea::commandRequested, &frame_,
                         [this](int id) { frame_.perform(id); });
        QObject::connect(&documents_, &DocumentArea::helpRequested, &frame_,
                         [this](const QString& keyword) { help_.show_keyword(keyword); });
        QObject::connect(&documents_, &DocumentArea::settingChanged, &frame_,
                         [this](const QString& key, bool on) { setting_changed(key, on); });

        place_frame(frame_, settings_);
        frame_.setUpdatesEnabled(true);
        if (settings_.max == 1)
            frame_.showMaximized();
        else
            frame_.show();

        LogoWindow logo(&frame_);
        logo.setWindowTitle(frame_.windowTitle());
        const bool whole_screen = frame_.isMaximized() || frame_.isMinimized();
        QRect area = frame_.geometry();
        if (whole_screen && QGuiApplication::primaryScreen())
            area = QGuiApplication::primaryScreen()->geometry();
        logo.move(LogoWindow::position_in(area));
        logo.show();
        logo.repaint();

        frame_.attach_short_menu();
        frame_.update_menu_states();
        if (!settings_.project.empty()) subsystems_.projects().load_project(settings_.project);

        // The script interpreter and its menu files; without scripts built in, the editor
        // goes on without them.
        if (ScriptHost& scripts = subsystems_.scripts(); scripts.available()) {
            interpreter_missing_ = !scripts.load_interpreter();
            if (!interpreter_missing_) scripts.load_menus();
        }

        // Only the first copy keeps the list of open files: a copy started beside a running
        // one (MULTIPLEINST) neither reopens nor rewrites it, nor does a run of a macro or a
        // print job (a batch job must not find the last session's files open, nor leave its
        // own in their place).
        const CommandLine line = parse_arguments(args);
        keeps_open_files_ = bus::find(wndclass::Frame).empty() && !line.macro && !line.print;
        const OpenFiles last_open =
            settings_.reopen_all && keeps_open_files_ ? read_open_files(ini_) : OpenFiles{};
        const CommandLineOutcome outcome =
            run_command_line(line, cwd, documents_, subsystems_, settings_.reopen, &last_open);
        frame_.update_menu_states();
        if (const std::string dir = documents_.active_dir(); !dir.empty())
            documents_.set_current_dir(dir);
        if (settings_.zoom && !frame_.document_windows().isEmpty()) documents_.maximize_active();
        subsystems_.toolbar().set_shown(settings_.control_bar);

        logo.close();
        frame_.update_menu_states();
        return !outcome.end_program;
    }

    // After start-up: the bus address, timer 1, session management, and the loop.
    int run() {
        BusPort port(bus::local_bus(), std::string(wndclass::Frame), [this](const bus::Message& m) {
            // A request stops a running script before it runs (queries only look).
            scripts_.bus_request(m.number);
            const bool was = scripts_.set_handling_request(true);
            const bus::Reply reply = handle_frame_message(services_, subsystems_, m);
            scripts_.set_handling_request(was);
            scripts_.bus_handled(m, reply);
            return reply;
        });
        QObject::connect(&frame_, &FrameWindow::closing, &port, [this, &port] {
            port.close();
            extension_.unload();
            help_.quit(); // the help program goes with the frame
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
        port.hold_posts_while([this] { return services_.dialog_open(); });
        // A request from another program never opens a box: it would stall the sender and
        // every request behind it. Its message goes to the status line and it fails.
        port.set_request_runner([](const std::function<bus::Reply()>& run) {
            RequestScope scope;
            bus::Reply r = run();
            if (scope.refused() && r.status == bus::Reply::Status::Done)
                r.status = bus::Reply::Status::Failed;
            return r;
        });
        // The signals are caught before the bus address appears: whoever waits for it may
        // send SIGTERM at once.
        close_on_signals(&frame_);
        if (const std::string why = bus::bus_dir_problem(); !why.empty())
            std::fprintf(stderr, "vorelix: %s\n", why.c_str());
        if (!port.listen())
            std::fprintf(stderr, "vorelix: no bus socket: other programs cannot reach this "
                                 "editor, and a second start will not find it\n");
        release_start_lock();

        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &frame_,
                         [this](QSessionManager& manager) { end_session(manager); });
        if (interpreter_missing_) {
            // Without the interpreter the editor cannot run scripts: it says so and closes.
            vx::host().message_box(vx::text(kNoInterpreterText), {},
                                   box::Ok | box::IconInformation);
            QMetaObject::invokeMethod(
                &frame_, [this] { frame_.close(); }, Qt::QueuedConnection);
        }
        frame_.start_minute_timer();
        subsystems_.autosave().offer_recovery();
        const int rc = QApplication::exec();
        core::set_change_listener({});
        help_.quit();
        subsystems_.autosave().remove_files(frame_.closed_by_questions());
        return rc;
    }

  private:
    // The one place where the subsystems built into the editor register their
    // implementations (editor/app/subsystems.h); each one not registered here answers
    // "not available".
    void register_subsystems() {
        if (autosave_.available()) subsystems_.register_autosave(autosave_);
        subsystems_.register_colours(colours_);
        subsystems_.register_projects(tools_.projects());
        subsystems_.register_printer(printing_);
        subsystems_.register_scripts(scripts_);
        scripts_.install_commands();
        subsystems_.register_toolbar(toolbar_);
    }

    // What printing asks of the windows and the frame.
    print::qt::PrintHooks print_hooks() {
        print::qt::PrintHooks h;
        h.active_window = [this] { return documents_.active(); };
        h.active_editor = [this] { return documents_.active_editor(); };
        h.write_settings = [this] { write_exit(); };
        h.help = [this](std::string_view keyword) {
            help_.show_keyword(QString::fromUtf8(keyword.data(), static_cast<int>(keyword.size())));
        };
        return h;
    }

    // What syntax colouring asks of the windows: their names, the active one, a repaint.
    colour::ColourService::Hooks colour_hooks() {
        colour::ColourService::Hooks h;
        h.name_of = [this](const core::EditView& v) {
            for (const core::DocumentWindow* w : documents_.windows().windows())
                if (&w->view() == &v) return w->name();
            return std::string();
        };
        h.active_view = [this]() -> const core::EditView* {
            const core::DocumentWindow* w = documents_.active();
            return w ? &w->view() : nullptr;
        };
        h.repaint = [this](const core::EditView& v) { documents_.repaint(&v); };
        h.refresh_stale_views = [this] { documents_.windows().refresh_stale_views(); };
        return h;
    }

    // The key assignments: the table, the key translation before the menus, shortcut texts
    // in the menus, and the Key Assignments command.
    void install_keys() {
        keys_ = keys::load_key_assignments(settings_.accelerators);
        view::set_key_table_source([this] { return &keys_; });
        frame_.set_menu_text_source([this](int id) {
            return qtext::to_qstring(keys::menu_item_text(vx::text(item_text_number(id)), &keys_,
                                                          static_cast<std::uint16_t>(id)));
        });
        keys::TranslateHooks hooks;
        hooks.update_edit_states = [this] { frame_.update_menu_states(); };
        hooks.greyed = [this](std::uint16_t id) { return frame_.menu_item_greyed(id); };
        hooks.perform = [this](std::uint16_t id) { frame_.perform(id); };
        translator_ = new view::KeyTranslator(
            &frame_, [this] { return &keys_; }, hooks, &frame_);
        translator_->install();
        router_.set_handler(cmd::FileKeys, [this](std::intptr_t) {
            KeyDialogHooks dialog;
            dialog.save = [this](const keys::KeyTable& t) {
                return keys::save_key_assignments(t, settings_.accelerators);
            };
            dialog.help = [this](std::string_view keyword) {
                help_.show_keyword(
                    QString::fromUtf8(keyword.data(), static_cast<int>(keyword.size())));
            };
            if (run_key_dialog(&frame_, &keys_, dialog)) frame_.update_menu_states();
        });
    }

    // The Preferences command: the dialog writes its keys; the frame applies what changed.
    void run_preferences() {
        PreferencesHooks hooks;
        hooks.help = [this](std::string_view keyword) {
            help_.show_keyword(QString::fromUtf8(keyword.data(), static_cast<int>(keyword.size())));
        };
        hooks.screen_font_changed = [this] {
            configure_screen_font();
            documents_.repaint(nullptr);
        };
        hooks.filters_changed = [this] {
            documents_.apply_settings();
            write_exit();
        };
        hooks.own_keys = paths::join(paths::data_dir(), keys::kKeyFileName);
        // A plain name: the key file is looked up among the data files.
        if (!paths::find_data_file(keys::kDesktopKeyFileName).empty())
            hooks.desktop_keys = std::string(keys::kDesktopKeyFileName);
        PreferencesDialog dialog(&frame_, settings_, ini_, hooks);
        if (dialog.exec() != QDialog::Accepted) return;
        const PreferencesOutcome& out = dialog.outcome();
        if (out.status_bar_toggled) frame_.statusBar()->setVisible(settings_.status_bar);
        if (out.control_bar_toggled) frame_.perform(cmd::ToggleToolbar);
        choose_language_now();
        if (out.write.keys_changed) {
            keys_ = keys::load_key_assignments(settings_.accelerators);
            frame_.update_menu_states();
        }
        host_.set_sound(settings_.sound);
        host_.set_charset(settings_.charset);
        configure_screen_font();
        documents_.apply_settings();
        documents_.repaint(nullptr);
        write_exit();
    }

    // The language texts from the language file, LANGUAGE and the locale.
    void choose_language_now() {
        const std::string file = language_file();
        LanguageRequest r;
        r.setting = read_language(ini_);
        r.win_ini = paths::win_ini();
        r.locale = messages_locale();
        apply_language(file, choose_language(file, r),
                       codepage::page_for_charset(settings_.charset));
        frame_.retranslate();
        toolbar_.retranslate();
    }

    // A command toggled one of the settings the exit writer keeps.
    void setting_changed(const QString& key, bool on) {
        if (key == QLatin1String("INSERT"))
            settings_.insert = on;
        else if (key == QLatin1String("WORDWRAP"))
            settings_.word_wrap = on;
        else if (key == QLatin1String("AUTOINDENT"))
            settings_.auto_indent = on;
        // Windows opened from now on start the way the user just set.
        documents_.apply_settings();
        frame_.update_menu_states();
    }

    // The screen font of the document windows, from the settings.
    void configure_screen_font() {
        view::ScreenFontSettings f;
        f.face = settings_.screen_font;
        f.size = settings_.screen_size;
        f.charset = settings_.charset;
        f.weight = settings_.weight;
        f.italics = settings_.italics;
        view::ScreenFont::instance().configure(f);
    }

    // The line-and-column and insert panes follow the active window.
    void show_position() {
        std::optional<DocumentSnapshot> doc = documents_.snapshot();
        if (!doc) {
            frame_.set_position_text(QString());
            frame_.set_insert_text(QString());
            frame_.set_document_text(QString());
            return;
        }
        frame_.set_position_text(
            qtext::to_qstring(vx::format_text(kLineColumnText, doc->line, doc->column)));
        frame_.set_insert_text(qtext::text(doc->insert_mode ? txt::Insert : txt::Overtype));
        frame_.set_document_text(
            QString::fromStdString(document_pane_text(*doc, settings_.charset)));
    }

    void write_exit() {
        search_.store_in_settings();
        tools_.before_exit();
        ExitHooks hooks;
        hooks.save_project = [this] { tools_.save_project(); };
        hooks.save_toolbar = [this] { toolbar_.save(); };
        write_exit_settings(ini_, settings_, frame_state(frame_), hooks);
        if (settings_.reopen_all && keeps_open_files_)
            write_open_files(ini_, documents_.open_files());
    }

    // A command line from a second start, or one-string text from a script.
    void run_received(const CommandLineRequest& r) {
        const std::string cwd = r.cwd.empty() ? paths::current_dir() : r.cwd;
        const CommandLine line = r.text ? parse_command_text(*r.text) : parse_arguments(r.words);
        run_command_line(line, cwd, documents_, subsystems_, false);
        frame_.update_menu_states();
    }

    void open_dropped(const QStringList& files) {
        for (const QString& f : files) {
            const std::string path = paths::qualify(f.toStdString());
            if (documents_.is_open(path))
                documents_.bring_to_top(path);
            else
                documents_.open(path);
        }
    }

    // The session is ending: the settings are written first, then every document is asked.
    // A cancel refuses the end of the session; everything saved (or nothing changed) allows it.
    void end_session(QSessionManager& manager) {
        write_exit();
        const bool may_ask = manager.allowsInteraction();
        const SessionAnswer answer = answer_session_end(
            may_ask, documents_.any_modified(), [this] { return frame_.query_close_all(); });
        if (may_ask) manager.release();
        if (answer == SessionAnswer::Refuse) manager.cancel();
    }

    std::string ini_;
    QtHost& host_;
    Settings settings_;
    Subsystems subsystems_;
    CommandRouter router_;
    FrameWindow frame_;
    DocumentArea documents_;
    AutosaveService autosave_{settings_, documents_};
    SearchCommands search_;
    FrameRequestHandler services_;
    script::ScriptSubsystem scripts_;
    help::HelpService help_;
    ToolsPart tools_; // projects, tool runs, error navigation, previous files
    print::qt::PrintCommands printing_{&frame_, settings_, ini_, print_hooks()};
    FrameToolbar toolbar_{frame_, settings_, ini_};
    ExtensionPart extension_{frame_, router_}; // told 1328 and unloaded before the frame goes
    MinuteClock clock_;
    IdleLoop idle_;
    colour::ColourService colours_;
    keys::KeyTable keys_;
    view::KeyTranslator* translator_ = nullptr; // owned by the frame
    bool interpreter_missing_ = false;
    // No other copy ran at start and no macro or print job was asked for: this one keeps the
    // list of open files.
    bool keeps_open_files_ = false;
};

} // namespace

namespace {

// --wait: the files go to the running copy, or to a copy started for them, and this process
// stays until their windows have closed.
int run_waiting(const std::vector<std::string>& args, const std::string& cwd) {
    switch (hand_off(args, cwd)) {
    case HandOffResult::Done:
        break;
    case HandOffResult::Failed:
        std::fprintf(stderr, "vorelix: the running editor did not answer\n");
        return 1;
    case HandOffResult::NoRunningCopy: {
        std::vector<std::string> argv{paths::join(paths::program_dir(), "vorelix")};
        argv.insert(argv.end(), args.begin(), args.end());
        process::StartOptions start;
        start.null_input = true;
        start.output_file = "/dev/null";
        if (!process::start(argv, start).ok()) {
            std::fprintf(stderr, "vorelix: cannot start the editor\n");
            return 1;
        }
        // The new copy opens the files itself; wait until it serves requests.
        bool up = false;
        for (int i = 0; i < 300 && !up; ++i) {
            up = bus::Client::connect_oldest(wndclass::Frame, {}, std::chrono::milliseconds(100))
                     .has_value();
            if (!up) QThread::msleep(100);
        }
        if (!up) {
            std::fprintf(stderr, "vorelix: the editor did not start\n");
            return 1;
        }
        break;
    }
    }
    const CommandLine line = parse_arguments(args);
    return wait_for_files(resolve_names(line.names, cwd));
}

// --print-to and --print: one file printed with the current page settings, no window, no
// dialog, no bus server, no hand-off.
int run_printing(int argc, char** argv, const ProgramOptions& options) {
    const CommandLine line = parse_arguments(options.args);
    const std::vector<std::string> files = resolve_names(line.names, paths::current_dir());
    if (files.size() != 1) {
        std::fprintf(stderr, "vorelix: --print and --print-to take one file\n");
        return 2;
    }
    // Printing needs fonts, not a screen.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const Settings settings = read_settings(paths::settings_file(), paths::data_dir());
    if (!print::qt::print_file_unattended(files.front(), options.print_to, settings)) {
        std::fprintf(stderr, "%s\n", vx::format_text(225, files.front()).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int run_editor(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const ProgramOptions options = parse_program_options(words, paths::current_dir());
    switch (options.action) {
    case ProgramOptions::Action::Help:
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    case ProgramOptions::Action::Version:
        std::fputs(version_text().c_str(), stdout);
        return 0;
    case ProgramOptions::Action::Error:
        std::fprintf(stderr, "%s\n", options.error.c_str());
        return 2;
    case ProgramOptions::Action::Run:
        break;
    }
    const std::vector<std::string>& args = options.args;
    if (options.print) return run_printing(argc, argv, options);
    if (options.wait) return run_waiting(args, paths::current_dir());
    const std::string ini = paths::settings_file();

    if (!read_multiple_inst(ini)) {
        // Held until this copy listens (or hands over): of two started at once, one serves.
        start_lock = bus::lock_start(wndclass::Frame, std::chrono::seconds(20));
        switch (hand_off(args, paths::current_dir())) {
        case HandOffResult::Done:
            return 0;
        case HandOffResult::Failed:
            std::fprintf(stderr, "vorelix: the running editor did not answer\n");
            return 1;
        case HandOffResult::NoRunningCopy:
            break;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorelix"));
    QApplication::setQuitOnLastWindowClosed(true);

    QtHost qt_host;
    set_host(&qt_host);
    int rc = 0;
    {
        Editor editor(ini, qt_host);
        if (editor.start(args, paths::current_dir())) rc = editor.run();
    }
    set_host(nullptr);
    return rc;
}

} // namespace vx::app

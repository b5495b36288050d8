/*
 * Joins the project tools and the previous-files list to the frame's menus, the document windows
 * and the settings. Construction seeds both from the settings, and install() then supplies the
 * hooks and command handlers. Opened files flow into the list through a callback, and the File
 * menu is rebuilt from it. before_exit() copies the list's first entry and the project path back
 * into the settings, so it has to run before those are written.
 */
#include "editor/app/qt/tools_part.h"

#include "editor/app/qt/document_area.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/previous_files_dialog.h"
#include "editor/app/settings.h"
#include "editor/resources/commands.h"
#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

#include <QMetaObject>
#include <QStringList>

namespace vx::app {
namespace {

// TERMINAL: the terminal that runs tools without capture; missing: the usual one.
std::optional<std::string> terminal_setting(const std::string& ini) {
    // Getting this marker back means the key gave no value; an empty default could not be told
    // from an empty setting.
    constexpr std::string_view kMissing = "\x01";
    std::string v = profile::read_string(ini, settings_section(), "TERMINAL", kMissing, 4096);
    if (v == kMissing) return std::nullopt;
    return v;
}

tools::ToolPaths tool_paths(const std::string& ini, const Settings& s) {
    tools::ToolPaths p;
    p.config_dir = paths::config_dir();
    p.data_dir = paths::data_dir();
    p.output = s.output;
    p.terminal = terminal_setting(ini);
    return p;
}

} // namespace

ToolsPart::ToolsPart(const std::string& ini, FrameWindow& frame, DocumentArea& documents,
                     Settings& settings)
    : frame_(frame), documents_(documents), settings_(settings), workspace_(frame, documents),
      commands_(&frame, workspace_, previous_, tool_paths(ini, settings),
                tools::qt::ToolCommandHooks{}) {
    // previous_ is declared before commands_ in the class, so it already exists when commands_
    // receives it, though the initialiser list leaves it out.
    previous_.set_first(settings_.last_file);
    // The current project path: start-up reads that project next.
    commands_.tools().set_project_path(
        tools::project_path_from_setting(settings_.project, paths::config_dir()));
    // The callback holds `this`, so this object must outlive the windows' use of it. The menu is
    // rebuilt only when add() returns true.
    documents_.windows().on_file_used = [this](const std::string& path) {
        if (previous_.add(path)) rebuild_file_menu();
    };
}

void ToolsPart::install(CommandRouter& router, std::function<void(std::string_view)> help,
                        std::function<void()> write_settings) {
    help_ = help;
    tools::qt::ToolCommandHooks h;
    h.help = help;
    h.write_settings = std::move(write_settings);
    // Queued, so the command runs from the event loop after the calling tool code has returned; Qt
    // drops the call if the frame is destroyed first.
    h.post_command = [this](int id) {
        QMetaObject::invokeMethod(
            &frame_, [this, id] { frame_.perform(id); }, Qt::QueuedConnection);
    };
    h.menus_changed = [this] { frame_.update_menu_states(); };
    h.sound = [this] { return settings_.sound; };
    h.project_path_changed = [this](const std::string& path) { settings_.project = path; };
    commands_.set_hooks(std::move(h));
    commands_.install(router);
    frame_.set_close_guard([this] { return may_close(); });

    router.set_handler(cmd::FileList, [this](std::intptr_t) {
        PreviousFilesChoice c = run_previous_files_dialog(&frame_, previous_, help_);
        if (c.open_new) {
            // Queued as well, so this handler finishes before File Open starts.
            QMetaObject::invokeMethod(
                &frame_, [this] { frame_.perform(cmd::FileOpen); }, Qt::QueuedConnection);
        } else if (c.file) {
            reopen(*c.file);
        }
        rebuild_file_menu();
    });
    router.set_range(
        cmd::kPreviousFileFirst, cmd::kPreviousFileLastListed,
        [this](int id, std::intptr_t) -> std::uint32_t {
            const std::size_t i = static_cast<std::size_t>(id - cmd::kPreviousFileFirst);
            // The id range can be longer than the list; an id past its end opens nothing.
            if (i < previous_.size()) reopen(previous_[i]);
            rebuild_file_menu();
            return 0;
        },
        true);
    rebuild_file_menu();
}

void ToolsPart::reopen(const std::string& path) {
    if (documents_.is_open(path))
        documents_.bring_to_top(path);
    else
        documents_.open(path);
}

void ToolsPart::rebuild_file_menu() {
    QStringList texts;
    // Indices start at 0 but menu numbers at 1: previous_[0] gets number 1. Entries beyond
    // kMenuEntries stay in the list without a menu line.
    for (std::size_t i = 0; i < previous_.size() && i < core::PreviousFiles::kMenuEntries; ++i) {
        QString t = QString::fromStdString(core::previous_file_menu_text(i + 1, previous_[i]));
        texts.push_back(t);
    }
    frame_.set_previous_files(texts);
}

void ToolsPart::before_exit() {
    // Added before previous_[0] is read below, so LASTFILE can name the active document. An
    // untitled window is skipped, and an empty list leaves last_file as it was.
    if (core::DocumentWindow* w = documents_.active(); w && !w->untitled())
        previous_.add(w->path());
    if (!previous_.empty()) settings_.last_file = previous_[0];
    settings_.project = commands_.tools().project_path();
}

} // namespace vx::app

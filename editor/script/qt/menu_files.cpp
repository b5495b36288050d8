#include "editor/script/qt/menu_files.h"

#include "editor/app/qt/frame_window.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/texts.h"
#include "editor/script/interpreter.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <QAction>
#include <QMenu>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vx::script {
namespace {

constexpr const char* kProgramName = "Vorelix";
constexpr int kTitleText[2] = {4006, 4007}; // "&Utility", "&Macro"
constexpr int kFatalText = 2035;            // "Batch processor fatal error"
constexpr int kErrorCaption = 2036;         // "Error!"
constexpr int kNotBuiltText = 3940;         // "The menu was not built from its file:\n%s"
constexpr int kRebuiltText = 3941;          // "The menus were built again from their files."
constexpr int kHelpSize = 80;
constexpr const char* kNoHelp = "DllErr 52"; // what an item without help shows
constexpr int kOnlyAskChanged = -1;          // an id no item has: the answer is 0 or -1

} // namespace

MenuFiles::MenuFiles(app::FrameWindow& frame, Interpreter& interpreter, Run run)
    : frame_(frame), interpreter_(interpreter), run_(std::move(run)) {}

void MenuFiles::load() {
    for (int kind : {kUtility, kMacro}) {
        std::string error;
        if (!build(kind, error) && !error.empty()) show_error(error);
    }
    for (int kind : {kUtility, kMacro})
        if (built_[kind]) run_item(0, false, false, kind, true);
}

void MenuFiles::reload() {
    for (int kind : {kUtility, kMacro}) {
        std::string error;
        if (!build(kind, error) && !error.empty()) show_error(error);
    }
}

bool MenuFiles::build(int kind, std::string& error) {
    if (!interpreter_.loaded()) return false;
    // Only the data directories: a menu file in the current directory (a cloned repository)
    // must not add items that run code. A file that went away is still asked for, so the
    // interpreter knows it was looked at and the reason is shown.
    std::string path = paths::find_data_file(kFile[kind]);
    VsMenuRecord& record = record_[kind];
    if (path.empty()) path = record.name;
    if (path.empty()) return false;
    if (path.size() >= sizeof record.name) {
        error = path + ": the name is too long";
        return false;
    }
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, path.data(), path.size());
    record.kind = static_cast<std::uint16_t>(kind);
    const intptr_t handle = interpreter_.load_menu_entry()(
        interpreter_.state(), reinterpret_cast<intptr_t>(&frame_), kFirstId[kind], kLastId[kind],
        &record, kProgramName, nullptr, 0);
    if (!handle) {
        error = interpreter_.last_error();
        if (error.empty()) error = path;
        return false;
    }
    frame_.set_script_menu(kind, make_popup(*reinterpret_cast<const VsMenu*>(handle), kind));
    built_[kind] = true;
    return true;
}

QMenu* MenuFiles::make_popup(const VsMenu& menu, int kind) const {
    auto* popup = new QMenu(qtext::text(kTitleText[kind]));
    popup->setProperty("vx_title", kTitleText[kind]); // taken again after a language change
    popup->setObjectName(QString::fromLatin1(kFile[kind]));
    std::vector<QMenu*> open{popup};
    for (std::size_t i = 0; i < menu.count; ++i) {
        const VsMenuEntry& e = menu.entries[i];
        QMenu* here = open.back();
        switch (e.kind) {
        case VS_MENU_ITEM: {
            QAction* a = here->addAction(QString::fromUtf8(e.title));
            a->setData(e.id);
            QObject::connect(a, &QAction::triggered, &frame_,
                             [frame = &frame_, id = e.id] { frame->menu_choice(id); });
            break;
        }
        case VS_MENU_SEPARATOR:
            here->addSeparator();
            break;
        case VS_MENU_SUBMENU: {
            // Parented to the popup, so the whole tree goes with it.
            auto* sub = new QMenu(QString::fromUtf8(e.title), popup);
            here->addMenu(sub);
            open.push_back(sub);
            break;
        }
        case VS_MENU_END:
            if (open.size() > 1) open.pop_back();
            break;
        default:
            break;
        }
    }
    return popup;
}

bool MenuFiles::run_item(int id, bool busy, bool quiet, int kind, bool missing_ok) {
    if (busy) {
        vx::host().beep();
        return false;
    }
    if (id != 0) kind = id < kFirstId[kMacro] ? kUtility : kMacro;
    if (!built_[kind]) return false;
    VsMenuRecord& record = record_[kind];
    auto ask = [&](int which, bool missing) {
        return interpreter_.menu_script_entry()(
            interpreter_.state(), reinterpret_cast<intptr_t>(&frame_), which, missing ? 1 : 0,
            kFirstId[kind], kLastId[kind], &record, kProgramName);
    };
    const intptr_t answer = ask(id, missing_ok);
    if (answer == -1) {
        reload();
        vx::host().status_text(vx::text(kRebuiltText));
        return false;
    }
    if (answer == 0) {
        if (missing_ok) return true;
        const std::string fatal = vx::text(kFatalText);
        if (quiet)
            vx::host().status_text(fatal);
        else
            vx::host().message_box(fatal, vx::text(kErrorCaption), box::Ok);
        return false;
    }
    char* block = reinterpret_cast<char*>(answer);
    const std::string text(block);
    std::free(block);
    const bool ok = run_(text, quiet);
    // A script that rewrote a menu file gets its menus built again right away.
    if (ask(kOnlyAskChanged, true) == -1) reload();
    return ok;
}

std::optional<QString> MenuFiles::help(int id) {
    if (id < kFirstId[kUtility] || id > kLastId[kMacro]) return std::nullopt;
    for (int kind : {kUtility, kMacro}) {
        if (!built_[kind]) continue;
        char buffer[kHelpSize] = {};
        std::strncpy(buffer, kNoHelp, sizeof buffer - 1);
        const int answer = interpreter_.menu_help_entry()(
            interpreter_.state(), reinterpret_cast<intptr_t>(&frame_), id, 0, kFirstId[kind],
            kLastId[kind], buffer, kHelpSize, &record_[kind], 1);
        if (answer != 4) return QString::fromUtf8(buffer);
    }
    return std::nullopt;
}

void MenuFiles::show_error(const std::string& error) const {
    vx::host().message_box(vx::format_text(kNotBuiltText, error), vx::text(kErrorCaption),
                           box::Ok | box::IconError);
}

} // namespace vx::script

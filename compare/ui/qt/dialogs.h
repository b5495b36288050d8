// The comparison program's dialogs: Select Directories, Save File List, Copy Files and the
// editor command line. Each returns the user's choices, or none when cancelled.
#pragma once

#include "compare/ui/file_actions.h"

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace vx::compare::ui {

struct DirChoice {
    std::string left, right;
    bool recursive = true;
};
struct ListRequest {
    std::string file;
    ListChoices choices;
};
struct CopyRequest {
    std::string dest;
    CopyChoices choices;
};

std::optional<DirChoice> ask_directories(QWidget* parent, const DirChoice& preset);
std::optional<ListRequest> ask_save_list(QWidget* parent, const ListRequest& preset,
                                         const std::string& left, const std::string& right);
std::optional<CopyRequest> ask_copy(QWidget* parent, const CopyRequest& preset,
                                    const std::string& left, const std::string& right);
std::optional<std::string> ask_editor(QWidget* parent, const std::string& current);

// Bytes (UTF-8 names, ASCII texts) to and from the screen.
QString qs(std::string_view bytes);
std::string bytes_of(const QString& text);

} // namespace vx::compare::ui

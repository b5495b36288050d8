// What the search dialogs ask of the frame that opens them.
#pragma once

#include <QRect>
#include <functional>
#include <optional>
#include <string_view>

namespace vx::search::qt {

struct SearchDialogHooks {
    // Asks the help program for a keyword; none: the Help buttons are greyed.
    std::function<void(std::string_view keyword)> help;
    // Before the Confirm Replace dialog: repaints the document window with the match
    // selected and gives the screen rectangle of the match's line (none when not known).
    std::function<std::optional<QRect>()> show_match;
    // The question sound as the Confirm Replace dialog opens (the frame plays it when
    // sounds are on); none: silent.
    std::function<void()> question_sound;
};

} // namespace vx::search::qt

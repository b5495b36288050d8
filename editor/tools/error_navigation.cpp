/*
 * Moves the error index one place per step and fetches that entry from the kept list, going back
 * to 0 when there is none.
 */
#include "editor/tools/error_navigation.h"

namespace vx::tools {

StepResult ErrorNavigation::step(StepDirection d, const std::string& output,
                                 const ErrorParsingSettings& s, const std::string& tool_dir) {
    StepResult r;
    if (d == StepDirection::Previous && index_ == 0) {
        r.status_text = kAtTopText;
        return r;
    }
    index_ = d == StepDirection::Next ? index_ + 1 : index_ - 1;
    r.entry = errors_.find(output, index_, s, tool_dir);
    if (r.entry) return r;
    if (d == StepDirection::Previous)
        r.status_text = kAtTopText;
    else
        r.status_text = index_ > 1 ? kAtBottomText : kNoErrorsText;
    index_ = 0;
    return r;
}

} // namespace vx::tools

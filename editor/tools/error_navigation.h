// Next Error and Previous Error: one current error index over the output file's accepted
// lines, and what each step found or has to say.
#pragma once

#include "editor/tools/error_index.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vx::tools {

inline constexpr int kAtTopText = 2078;    // "At top of output listing"
inline constexpr int kAtBottomText = 2079; // "At bottom of output listing"
inline constexpr int kNoErrorsText = 2080; // "No warnings or errors found"

enum class StepDirection { Next, Previous };

struct StepResult {
    std::optional<ErrorEntry> entry; // found: go there (when it names a file) and show its text
    int status_text = 0;             // not found: the text to show; the selection is cleared
};

class ErrorNavigation {
  public:
    // One step on `output`. Previous at index 0 says "At top" and leaves it; a step that finds
    // nothing says why and sets the index back to 0.
    StepResult step(StepDirection d, const std::string& output, const ErrorParsingSettings& s,
                    const std::string& tool_dir);

    std::size_t index() const { return index_; }
    // Every tool run starts the walk again.
    void reset() { index_ = 0; }
    ErrorIndex& errors() { return errors_; }

  private:
    std::size_t index_ = 0;
    ErrorIndex errors_;
};

} // namespace vx::tools

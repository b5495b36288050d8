// The check run after every command in test and sanitizer builds (VX_CHECK_INVARIANTS): a
// broken invariant of the text store or a view's cache stops the program where it was made,
// with the view's dump, instead of corrupting text several commands later.
#pragma once

#include "editor/core/edit_view.h"

namespace vx::core {

#ifdef VX_CHECK_INVARIANTS
// Aborts with the reason and the view's dump on stderr when view.check() fails.
void check_after_command(const EditView& view, const char* command);
#else
inline void check_after_command(const EditView&, const char*) {}
#endif

// Runs the check when the command's function returns, whichever way it does.
class CheckOnReturn {
  public:
    CheckOnReturn(const EditView& view, const char* command) : view_(view), command_(command) {}
    ~CheckOnReturn() { check_after_command(view_, command_); }
    CheckOnReturn(const CheckOnReturn&) = delete;
    CheckOnReturn& operator=(const CheckOnReturn&) = delete;

  private:
    const EditView& view_;
    const char* command_;
};

} // namespace vx::core

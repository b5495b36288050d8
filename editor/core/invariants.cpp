/*
 * With VX_CHECK_INVARIANTS defined, has the view check itself after a command and ends the program
 * on failure; otherwise nothing is compiled here.
 */
#include "editor/core/invariants.h"

#ifdef VX_CHECK_INVARIANTS
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vx::core {

void check_after_command(const EditView& view, const char* command) {
    std::string why;
    if (view.check(&why)) return;
    std::fprintf(stderr, "invariant broken after %s: %s\n%s", command, why.c_str(),
                 view.debug_dump().c_str());
    std::abort();
}

} // namespace vx::core
#endif

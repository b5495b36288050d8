// The search and replacement histories.
#include "editor/search/search_state.h"
#include "platform/text/ascii.h"

#include <algorithm>

namespace vx::search {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return ascii::equal_ignoring_case(a, b);
}

} // namespace

void add_to_history(History& list, std::string_view text) {
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].empty() || !same_ignoring_case(list[k], text)) continue;
        if (k == 0) return;
        // Closes the gap the old copy leaves: with A, B, C and the text b, the list becomes A, C
        // here and b, A, C at the end.
        std::move(list.begin() + static_cast<std::ptrdiff_t>(k) + 1, list.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(k));
        list.back().clear();
        break;
    }
    if (!list[0].empty()) {
        // Works from the back because the ranges overlap; the last slot is overwritten.
        std::move_backward(list.begin(), list.end() - 1, list.end());
    }
    list[0].assign(text);
}

} // namespace vx::search

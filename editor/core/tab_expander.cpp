// Tab expansion, a piece at a time, with the column carried across pieces.
#include "editor/core/tab_expander.h"

#include <cstring>

namespace vx::core {
namespace {
bool is_eol_byte(char c) {
    return c == '\r' || c == '\n';
}
} // namespace

void TabExpander::advance(std::string_view piece) {
    std::size_t n = piece.size(), i = 0;
    if (skip_ > 0) {
        std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(skip_), n);
        i = k;
        skip_ -= static_cast<int>(k);
        column_ = 0;
        if (skip_ > 0) return;
    }
    // The last CR or LF decides the state at the end.
    std::size_t p = n;
    for (std::size_t j = n; j > i; --j)
        if (is_eol_byte(piece[j - 1])) {
            p = j - 1;
            break;
        }
    if (p == n) {
        column_ += n - i;
        return;
    }
    // Within a run of CR and LF bytes that starts fresh, line ends of length L start at every
    // L-th byte; p may be the second byte of one.
    std::size_t start = p;
    if (le_length_ == 2) {
        std::size_t k = 0;
        for (std::size_t j = p + 1; j-- > i && is_eol_byte(piece[j]);)
            ++k;
        if (k % 2 == 0) start = p - 1;
    }
    std::size_t end = start + static_cast<std::size_t>(le_length_);
    if (end > n) {
        skip_ = static_cast<int>(end - n);
        column_ = 0;
    } else {
        column_ = n - end;
    }
}

bool TabExpander::expand(std::string_view piece, std::string& out) {
    bool any = false;
    std::size_t i = 0, n = piece.size();
    while (i < n) {
        const void* hit = std::memchr(piece.data() + i, '\t', n - i);
        std::size_t t =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - piece.data()) : n;
        out.append(piece.data() + i, t - i);
        advance(piece.substr(i, t - i));
        if (t == n) break;
        if (skip_ > 0) {
            // The tab is the second byte of a line end: copied unchanged.
            out += '\t';
            --skip_;
            column_ = 0;
        } else {
            std::size_t spaces =
                static_cast<std::size_t>(size_) - column_ % static_cast<std::size_t>(size_);
            if (keep_tabs_) {
                out += '\t';
                out.append(spaces - 1, ' ');
            } else {
                out.append(spaces, ' ');
            }
            column_ += spaces;
            any = true;
        }
        i = t + 1;
    }
    return any;
}

} // namespace vx::core

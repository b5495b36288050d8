#include "editor/colour/state_map.h"

#include <algorithm>
#include <cstring>

namespace vx::colour {
namespace {

// How common a byte is in program text: the rarest byte of a marker is the one searched for.
int commonness(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
        return 3;
    if (c == '*' || c == '(' || c == ')' || c == ',' || c == ';' || c == '.' || c == '"' ||
        c == '\'' || c == '=' || c == '-' || c == '_' || c == '\t')
        return 2;
    return 1;
}

} // namespace

MarkerFinder::MarkerFinder(const ColourScheme& s, std::string_view sample) : s_(s) {
    std::array<std::size_t, 256> seen{};
    for (unsigned char c : sample)
        ++seen[fold(c, s.case_exact())];
    for (int kind = 1; kind <= 2; ++kind) {
        if (s.start(kind).empty() || s.end(kind).empty()) continue;
        reachable_ |= 1u << kind;
        for (const Marker* m : {&s.start(kind), &s.end(kind)}) {
            // The byte seen least in the sample; between equals, a byte another marker is
            // found by already, then the rarest in program text.
            std::size_t best = 0;
            for (std::size_t i = 0; i < m->size(); ++i) {
                const auto c = static_cast<unsigned char>(m->text[i]);
                const auto b = static_cast<unsigned char>(m->text[best]);
                const bool shared = std::find(bytes_.begin(), bytes_.end(), c) != bytes_.end();
                const bool best_shared = std::find(bytes_.begin(), bytes_.end(), b) != bytes_.end();
                const bool better = seen[c] != seen[b] ? seen[c] < seen[b]
                                                       : (shared && !best_shared) ||
                                                             (shared == best_shared &&
                                                              commonness(c) < commonness(b));
                if (better) best = i;
            }
            pivots_.push_back({m, best});
            const auto c = static_cast<unsigned char>(m->text[best]);
            for (unsigned char v : {c, static_cast<unsigned char>(
                                           !s.case_exact() && c >= 'A' && c <= 'Z' ? c + 32 : c)})
                if (std::find(bytes_.begin(), bytes_.end(), v) == bytes_.end()) bytes_.push_back(v);
        }
    }
}

bool MarkerFinder::constant(const StateMap& m) const {
    int value = -1;
    for (int i = 0; i < 3; ++i) {
        if (!(reachable_ & (1u << i))) continue;
        if (value >= 0 && m.to[i] != value) return false;
        value = m.to[i];
    }
    return true;
}

StateMap MarkerFinder::map_of_line(std::string_view line) const {
    StateMap m;
    for (int i = 0; i < 3; ++i)
        if (reachable_ & (1u << i))
            m.to[i] =
                static_cast<std::int8_t>(line_state(s_, line, CommentState::from_index(i)).index());
    return m;
}

// Whether a marker found by its pivot byte at `at` stands in the text, in the line that starts
// at or after `pos` (a marker holds no line end, so one that matches lies within one line).
bool MarkerFinder::marker_before(std::string_view text, std::size_t pos, std::size_t at,
                                 char eol) const {
    const auto c = static_cast<unsigned char>(text[at]);
    for (const Pivot& p : pivots_) {
        if (fold(c, s_.case_exact()) != static_cast<unsigned char>(p.marker->text[p.index]))
            continue;
        if (at < pos + p.index) continue;
        const std::size_t from = at - p.index;
        if (p.marker->line_start && from != pos && text[from - 1] != eol) continue;
        const std::string& m = p.marker->text;
        if (text.size() - from < m.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < m.size() && same; ++k)
            same = fold(static_cast<unsigned char>(text[from + k]), s_.case_exact()) ==
                   static_cast<unsigned char>(m[k]);
        if (same) return true;
    }
    return false;
}

StateMap MarkerFinder::map_of(std::string_view text, const core::LineEnd& le) const {
    StateMap total;
    if (reachable_ == 1 || text.empty()) return total;
    const char* t = text.data();
    const std::size_t n = text.size();
    if (le.length != 1) {
        // Two-byte line ends: a lone first byte ends a line too, so lines are found from the
        // start, each one searched for markers.
        for (std::size_t at = 0; at < n;) {
            const void* hit = std::memchr(t + at, le.first(), n - at);
            const std::size_t end =
                hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - t) : n;
            const std::string_view line = text.substr(at, end - at);
            bool any = false;
            for (std::size_t i = 0; i < line.size() && !any; ++i)
                if (std::find(bytes_.begin(), bytes_.end(), static_cast<unsigned char>(line[i])) !=
                    bytes_.end())
                    any = marker_before(text, at, at + i, le.first());
            if (any) total = map_of_line(line).after(total);
            if (!hit) break;
            at = end + le.length;
        }
        return total;
    }
    // One-byte line ends: every such byte ends a line, so a line is found round any byte.
    const char eol = le.first();
    std::vector<std::size_t> next(bytes_.size(), 0); // the next occurrence of each byte
    for (std::size_t k = 0; k < bytes_.size(); ++k) {
        const void* h = std::memchr(t, bytes_[k], n);
        next[k] = h ? static_cast<std::size_t>(static_cast<const char*>(h) - t) : n;
    }
    std::size_t pos = 0; // a line start; every line before it is done
    for (;;) {
        const std::size_t k =
            static_cast<std::size_t>(std::min_element(next.begin(), next.end()) - next.begin());
        const std::size_t at = next[k];
        if (at >= n) break;
        std::size_t after = at + 1; // where the search goes on
        if (marker_before(text, pos, at, eol)) {
            // The whole line round it.
            const void* b = at > pos ? ::memrchr(t + pos, eol, at - pos) : nullptr;
            const std::size_t start =
                b ? static_cast<std::size_t>(static_cast<const char*>(b) - t) + 1 : pos;
            const void* e = std::memchr(t + at, eol, n - at);
            const std::size_t end =
                e ? static_cast<std::size_t>(static_cast<const char*>(e) - t) : n;
            total = map_of_line(text.substr(start, end - start)).after(total);
            after = e ? end + 1 : n;
            pos = after;
        }
        for (std::size_t j = 0; j < bytes_.size(); ++j)
            if (next[j] < after) {
                const void* h = after < n ? std::memchr(t + after, bytes_[j], n - after) : nullptr;
                next[j] = h ? static_cast<std::size_t>(static_cast<const char*>(h) - t) : n;
            }
    }
    return total;
}

} // namespace vx::colour

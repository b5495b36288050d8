// The effect of a stretch of text on the comment state: for each state a line may begin in
// (outside, inside kind 1, inside kind 2), the state after the text. Only lines holding a
// marker of a multi-line comment can change the state, so the text is searched for those
// markers' bytes (memchr speed) and only the lines that hold one are read in full.
#pragma once

#include "editor/colour/line_colours.h"
#include "editor/core/line_end.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::colour {

struct StateMap {
    std::array<std::int8_t, 3> to{0, 1, 2}; // by CommentState::index(); the identity at first

    CommentState apply(CommentState s) const { return CommentState::from_index(to[s.index()]); }
    // This map after `first`: the effect of first's text followed by this one's.
    StateMap after(const StateMap& first) const {
        StateMap m;
        for (int i = 0; i < 3; ++i)
            m.to[i] = to[first.to[i]];
        return m;
    }
    bool operator==(const StateMap&) const = default;
};

// The markers of one scheme that can carry a comment over a line end, and how to find them.
class MarkerFinder {
  public:
    // `sample`: some of the text to be searched (a document's first block): each marker is
    // found by the byte of it that is rarest there. Which byte is searched for changes only
    // the speed, never the result.
    explicit MarkerFinder(const ColourScheme& s, std::string_view sample = {});
    // The states a line can begin in under this scheme (bit i: state index i).
    unsigned reachable() const { return reachable_; }
    // Whether the map gives one state whatever reachable state the text begins in.
    bool constant(const StateMap& m) const;
    // The effect of whole lines of text (the last may lack its line end).
    StateMap map_of(std::string_view text, const core::LineEnd& le) const;

  private:
    struct Pivot {
        const Marker* marker;
        std::size_t index; // which byte of the marker is searched for
    };
    bool marker_before(std::string_view text, std::size_t pos, std::size_t at, char eol) const;
    StateMap map_of_line(std::string_view line) const;

    const ColourScheme& s_;
    unsigned reachable_ = 1;
    std::vector<Pivot> pivots_;
    std::vector<unsigned char> bytes_; // distinct bytes searched for
};

} // namespace vx::colour

// BlockBuilder: cuts text read from a file (or pasted) into a new chain of TextBlocks.
#pragma once

#include "editor/core/line_end.h"
#include "editor/core/text_block.h"

#include <optional>
#include <string>
#include <string_view>

namespace vx::core {

// Whole lines are gathered into a block while they fit in `block_text` bytes (16128 when
// loading); a line that does not fit starts the next block, and a line longer than that gets
// a block of its own. A line longer than kMaxLineLength (line end not counted) is refused. Text may
// arrive in pieces of any size: a line cut by the end of a piece is completed by the next. finish()
// gives the last line the line end when it lacks one (whatever its length), so every block ends
// with a whole line end.
class BlockBuilder {
  public:
    enum class Status { Ok, OutOfMemory, LineTooLong };

    explicit BlockBuilder(const LineEnd& le, std::uint32_t block_text = kLoadBlockText)
        : le_(le), limit_(block_text) {}
    ~BlockBuilder(); // frees a chain not taken
    BlockBuilder(const BlockBuilder&) = delete;
    BlockBuilder& operator=(const BlockBuilder&) = delete;

    // Adds text (no NUL bytes). `had_tabs`: the text is the result of expanding tabs; blocks
    // that take any of it are sized to their text rounded up to 16, plus 32 bytes.
    Status append(std::string_view text, bool had_tabs = false);
    Status finish();
    // After finish(): none when the text ended with a whole line end; else what stood in
    // place of the last line's line end ("" when missing, the first byte when cut short).
    const std::optional<std::string>& final_tail() const { return final_tail_; }

    // The chain (first block; none when no text came); the caller owns it afterwards.
    TextBlock* release();
    TextBlock* first() const { return first_; }
    // The lines in the chain so far (counted as the text goes in, while it is in the cache).
    std::uint64_t lines() const { return lines_; }
    TextBlock* last() const { return last_; }

  private:
    Status emit_lines(std::string_view lines, bool had_tabs);
    Status start_block(std::uint32_t need);
    void close_block();
    bool carry_too_long() const;

    LineEnd le_;
    std::uint32_t limit_;
    TextBlock* first_ = nullptr;
    TextBlock* last_ = nullptr; // the block being filled
    bool last_tabbed_ = false;  // the block being filled took expanded text
    std::string carry_;         // a line not yet ended, starting at a line boundary
    bool carry_tabbed_ = false;
    std::uint64_t lines_ = 0;
    std::optional<std::string> final_tail_;
};

} // namespace vx::core

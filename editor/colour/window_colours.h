// The colouring of one document window: the scheme its title and first line choose, and the
// spans of each painted line, each line starting in the comment state that painting from the
// document's first line would give it.
#pragma once

#include "editor/colour/comment_checkpoints.h"
#include "editor/colour/line_colours.h"
#include "editor/colour/scheme_cache.h"
#include "editor/core/document.h"
#include "editor/core/line_record.h"

#include <memory>
#include <string>
#include <vector>

namespace vx::colour {

class WindowColours {
  public:
    explicit WindowColours(SchemeCache& cache = schemes());
    ~WindowColours();
    WindowColours(const WindowColours&) = delete;
    WindowColours& operator=(const WindowColours&) = delete;

    // At the start of a paint: chooses the scheme for the window's title and its document's
    // first line; false when the window is not coloured.
    bool begin_paint(std::string_view title, const core::Document& doc);
    // The spans of one line of the document painted since begin_paint (byte offsets of the
    // line without its line end). A line right below the one asked before carries its state
    // on; any other line takes its state from the checkpoints.
    void spans(const core::LineRecord& line, std::uint32_t line_number, std::vector<Span>& out);
    // The comment state the line begins in.
    CommentState state_at(const core::LineRecord& line);

    const ColourScheme* scheme() const { return scheme_.get(); }
    const core::Document* document() const { return doc_; }
    // Which bytes are parts of words (the character set's letters and INWORD's characters).
    void set_word_bytes(const WordBytes& w) { words_ = w; }

  private:
    SchemeCache& cache_;
    std::shared_ptr<const ColourScheme> scheme_;
    const core::Document* doc_ = nullptr;
    WordBytes words_ = WordBytes::standard();
    CommentCheckpoints checkpoints_;
    // The line asked last in this paint and the state after it.
    std::uint32_t last_number_ = 0;
    CommentState after_last_;
};

// The trigger the editing core asks whether a typed or deleted byte may move comments: true
// when any window showing the document is coloured by a scheme holding the byte in a marker,
// as a quote or as the escape. Installed once at start-up.
void install_colour_trigger();

} // namespace vx::colour

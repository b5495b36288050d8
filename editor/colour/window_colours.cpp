/*
 * Colours one window's lines during a paint: begin_paint picks the scheme and must come first, as
 * spans adds nothing without one. While lines are asked in unbroken ascending order, the state
 * after one starts the next, and the checkpoints are needed only where that chain breaks. Live
 * windows also stand in a shared list, which the editing trigger goes through.
 */
#include "editor/colour/window_colours.h"

#include "editor/core/colour_request.h"

#include <algorithm>

namespace vx::colour {
namespace {

// The windows alive, for the editing trigger.
std::vector<const WindowColours*>& live() {
    static std::vector<const WindowColours*> all;
    return all;
}

// The first line of a document, as far as a "#!" line can matter.
std::string_view first_line_of(const core::Document& doc) {
    const core::TextBlock* b = doc.first_block();
    if (!b) return {};
    std::string_view t = b->text().substr(0, 256);
    const std::size_t end = t.find_first_of("\r\n");
    return end == std::string_view::npos ? t : t.substr(0, end);
}

} // namespace

WindowColours::WindowColours(SchemeCache& cache) : cache_(cache) {
    live().push_back(this);
}

WindowColours::~WindowColours() {
    auto& all = live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool WindowColours::begin_paint(std::string_view title, const core::Document& doc) {
    doc_ = &doc;
    // Zero means no line asked yet: the text may have changed since the last paint, so a state
    // left from it must not be carried on.
    last_number_ = 0;
    words_.utf8 = doc.utf8();
    scheme_ = cache_.scheme_for(title, first_line_of(doc));
    return scheme_ != nullptr;
}

CommentState WindowColours::state_at(const core::LineRecord& line) {
    if (!scheme_ || !doc_) return {};
    return checkpoints_.state_at(*scheme_, *doc_, line.block, line.offset);
}

void WindowColours::spans(const core::LineRecord& line, std::uint32_t line_number,
                          std::vector<Span>& out) {
    if (!scheme_ || !doc_) return;
    const CommentState in =
        last_number_ != 0 && line_number == last_number_ + 1 ? after_last_ : state_at(line);
    after_last_ = line_spans(*scheme_, line.visible(doc_->line_end()), in, words_, out);
    last_number_ = line_number;
}

void install_colour_trigger() {
    core::set_colour_trigger([](const core::Document& doc, unsigned char c) {
        // A window not yet painted has a null document and so never matches.
        for (const WindowColours* w : live())
            if (w->document() == &doc && w->scheme() && w->scheme()->may_move_comments(c))
                return true;
        return false;
    });
}

} // namespace vx::colour

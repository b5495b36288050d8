/*
 * Keeps one WindowColours per view and leads both painting and idle work to it. A paint calls
 * begin_paint, which looks up the window's colours and leaves them in painting_, then spans, which
 * reads painting_ and is never told the view. The idle sequence acts through lambdas that capture
 * this object and reach the same per-view colours.
 */
#include "editor/colour/colour_service.h"

#include <iterator>

namespace vx::colour {

ColourService::ColourService(Hooks hooks, SchemeCache& cache)
    : hooks_(std::move(hooks)), cache_(cache),
      idle_(IdleSequence::Actions{
          [this] {
              if (const core::EditView* v = hooks_.active_view ? hooks_.active_view() : nullptr)
                  colours_for(*v).begin_paint(hooks_.name_of(*v), v->document());
          },
          [this] {
              if (const core::EditView* v = hooks_.active_view ? hooks_.active_view() : nullptr)
                  if (hooks_.repaint) hooks_.repaint(*v);
          },
          [this] {
              if (hooks_.refresh_stale_views) hooks_.refresh_stale_views();
          },
          [this](bool on) { busy_ = on; }}) {
    install_colour_trigger();
}

void ColourService::set_word_characters(std::string_view extra) {
    words_ = WordBytes::standard();
    for (unsigned char c : extra)
        words_.is[c] = true;
    // Windows already known get the new table here; later ones get it when colours_for makes their
    // colours.
    for (auto& [view, w] : windows_)
        w.colours->set_word_bytes(words_);
}

WindowColours& ColourService::colours_for(const core::EditView& view) {
    // Windows whose documents have gone take their checkpoints with them.
    for (auto it = windows_.begin(); it != windows_.end();)
        it = it->second.doc.expired() ? windows_.erase(it) : std::next(it);
    Window& w = windows_[&view];
    // A view that now shows another document must not go on with the old one's checkpoints, so its
    // colours are made anew. A fresh entry has no colours yet and takes the same path.
    if (w.doc.lock() != view.shared_document() || !w.colours) {
        w.doc = view.shared_document();
        w.colours = std::make_unique<WindowColours>(cache_);
        w.colours->set_word_bytes(words_);
    }
    return *w.colours;
}

bool ColourService::begin_paint(const core::EditView& view) {
    idle_.message_taken(); // a paint is a message: the quiet passes start again
    WindowColours& c = colours_for(view);
    // Null for a window that takes no colour, which makes spans add nothing.
    painting_ =
        c.begin_paint(hooks_.name_of ? hooks_.name_of(view) : std::string(), view.document())
            ? &c
            : nullptr;
    return painting_ != nullptr;
}

void ColourService::spans(const core::LineRecord& line, std::uint32_t line_number,
                          std::vector<view::ColourSpan>& out) {
    if (!painting_) return;
    line_spans_.clear();
    painting_->spans(line, line_number, line_spans_);
    for (const Span& s : line_spans_)
        out.push_back({s.begin, s.end, s.rgb});
}

bool ColourService::idle_step() {
    return idle_.step();
}

} // namespace vx::colour

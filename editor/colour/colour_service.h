// Syntax colouring as the editor plugs it in: every document window paints through it, and the
// frame's idle loop runs its steps. Each window keeps its own comment checkpoints; the schemes
// are shared, one per syntax.
#pragma once

#include "editor/colour/idle_sequence.h"
#include "editor/colour/window_colours.h"
#include "editor/view/colour_source.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace vx::colour {

class ColourService final : public view::ColourSource {
  public:
    struct Hooks {
        // The file name a window shows ("UNTITLED" for a new document).
        std::function<std::string(const core::EditView&)> name_of;
        // The active document window's view; none without one.
        std::function<const core::EditView*()> active_view;
        // Paints the whole window at once.
        std::function<void(const core::EditView&)> repaint;
        std::function<void()> refresh_stale_views;
    };
    explicit ColourService(Hooks hooks, SchemeCache& cache = schemes());

    // The INWORD characters: parts of words, as letters and digits are.
    void set_word_characters(std::string_view extra);

    bool available() const override { return true; }
    bool begin_paint(const core::EditView& view) override;
    void spans(const core::LineRecord& line, std::uint32_t line_number,
               std::vector<view::ColourSpan>& out) override;
    bool idle_step() override;

    // Whether the idle sequence is in its last steps (a capturing tool run waits).
    bool busy() const { return busy_; }

  private:
    WindowColours& colours_for(const core::EditView& view);

    struct Window {
        std::weak_ptr<core::Document> doc;
        std::unique_ptr<WindowColours> colours;
    };
    Hooks hooks_;
    SchemeCache& cache_;
    WordBytes words_ = WordBytes::standard();
    std::unordered_map<const core::EditView*, Window> windows_;
    WindowColours* painting_ = nullptr; // the window of the paint under way, when coloured
    std::vector<Span> line_spans_;
    IdleSequence idle_;
    bool busy_ = false;
};

} // namespace vx::colour

// The stand-in while syntax colouring is not built in: no window is coloured.
#include "editor/view/colour_source.h"

namespace vx::view {
namespace {

class NoColouring final : public ColourSource {
  public:
    bool available() const override { return false; }
    bool begin_paint(const core::EditView&) override { return false; }
    void spans(const core::LineRecord&, std::uint32_t, std::vector<ColourSpan>&) override {}
    bool idle_step() override { return false; }
};

} // namespace

ColourSource& no_colouring() {
    static NoColouring none;
    return none;
}

} // namespace vx::view

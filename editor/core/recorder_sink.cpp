// The recorder that records nothing, installed until the macro recorder exists.
#include "editor/core/recorder_sink.h"

namespace vx::core {
namespace {

class NullRecorder final : public RecorderSink {
  public:
    bool recording() const override { return false; }
    void record(std::string_view, const std::vector<std::string>&) override {}
};

} // namespace

RecorderSink& null_recorder() {
    static NullRecorder none;
    return none;
}

} // namespace vx::core

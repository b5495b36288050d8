// Where editing operations report themselves for macro recording: a name and its arguments.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core {

// The macro recorder implements this; until one is installed, nothing is recorded.
// Names are the script names in their recorded spelling ("vOrInsString").
class RecorderSink {
  public:
    virtual ~RecorderSink() = default;
    // True while a recording runs: callers skip building arguments otherwise.
    virtual bool recording() const = 0;
    virtual void record(std::string_view name, const std::vector<std::string>& args) = 0;
};

// The recorder that records nothing.
RecorderSink& null_recorder();

// Reports to `sink` only while it records.
inline void report(RecorderSink& sink, std::string_view name,
                   std::initializer_list<std::string_view> args = {}) {
    if (!sink.recording()) return;
    std::vector<std::string> copied;
    copied.reserve(args.size());
    for (std::string_view a : args)
        copied.emplace_back(a);
    sink.record(name, copied);
}

// Script names the editing operations report.
namespace rec {
inline constexpr std::string_view Undo = "vOrUndo";
inline constexpr std::string_view Redo = "vOrRedo";
inline constexpr std::string_view Cut = "vOrCut";
inline constexpr std::string_view Copy = "vOrCopy";
inline constexpr std::string_view Paste = "vOrPaste";
inline constexpr std::string_view Delete = "vOrDelete";
inline constexpr std::string_view ToggleIns = "vOrToggleIns";
inline constexpr std::string_view InsString = "vOrInsString";
inline constexpr std::string_view Backspace = "vOrBackspace";
inline constexpr std::string_view SelectAll = "vOrSelectAll";
inline constexpr std::string_view CopyLine = "vOrCopyLine";
inline constexpr std::string_view CutLine = "vOrCutLine";
inline constexpr std::string_view SetColBlk = "vOrSetColBlk";
inline constexpr std::string_view GoToLine = "vOrGoToLine";
inline constexpr std::string_view GoToCol = "vOrGoToCol";
inline constexpr std::string_view StartSel = "vOrStartSel";
inline constexpr std::string_view EndSel = "vOrEndSel";
inline constexpr std::string_view ClearSel = "vOrClearSel";
inline constexpr std::string_view Tab = "vOrTab";
inline constexpr std::string_view BackTab = "vOrBackTab";
inline constexpr std::string_view NewLine = "vOrNewLine";
} // namespace rec

} // namespace vx::core

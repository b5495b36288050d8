// The editing commands as the frame and scripts call them: the Editor's operations plus
// the script line each reports to the macro recorder.
#pragma once

#include "editor/core/editing.h"
#include "editor/core/recorder_sink.h"

#include <string_view>

namespace vx::core {

class EditCommands {
  public:
    EditCommands(Editor& editor, EditOptions& options, RecorderSink& recorder = null_recorder())
        : ed_(editor), opt_(options), rec_(recorder) {}

    bool undo();     // 5015 vOrUndo
    bool redo();     // 5016 vOrRedo
    bool cut();      // 5017 with a selection vOrEndSel (while making one), vOrCut; else vOrCutLine
    bool copy();     // 5018 vOrEndSel, vOrCopy and the selection cleared; else vOrCopyLine
    bool paste();    // 5019 vOrEndSel (while making one), vOrPaste
    bool clear();    // 5020 vOrEndSel (while making one), vOrDelete
    bool tab();      // 5033 vOrTab
    bool back_tab(); // 5034 vOrBackTab
    void select_all();      // 5035 vOrSelectAll
    void toggle_insert();   // 5051 vOrToggleIns; the new mode is also what new views take
    bool backspace();       // 5053 vOrEndSel and vOrBackspace, or vOrBackspace
    void start_selection(); // 5036 vOrEndSel when one was cleared, vOrStartSel
    void end_selection();   // 5037 vOrEndSel
    void clear_selection(); // vOrClearSel
    // A character typed in the window: Enter is vOrNewLine, others vOrInsString with the
    // character; typing over a selection first reports vOrEndSel and vOrCut.
    bool character(unsigned char c);
    bool character(std::string_view ch);    // one whole character (1 to 4 bytes)
    bool new_line();                        // vOrNewLine
    bool insert_string(std::string_view s); // vOrInsString with the text

  private:
    void end_sel_if_making();

    Editor& ed_;
    EditOptions& opt_;
    RecorderSink& rec_;
};

} // namespace vx::core

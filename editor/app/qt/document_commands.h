// The File, Window New and Edit commands of the document windows, and the menu states that
// depend on the active document.
#pragma once

namespace vx::app {

class FrameWindow;
class DocumentArea;

void install_document_commands(FrameWindow& frame, DocumentArea& documents);

} // namespace vx::app

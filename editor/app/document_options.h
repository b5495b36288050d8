// The settings the document files and the editing operations read, taken from the settings
// store (at start-up and after Preferences).
#pragma once

#include "editor/app/settings.h"
#include "editor/core/editing_options.h"
#include "editor/core/file_options.h"

namespace vx::app {

// Sets every field of `files` and `editing` that a setting decides; the others stay.
void apply_settings(const Settings& s, core::FileOptions& files);
void apply_settings(const Settings& s, core::EditOptions& editing);

} // namespace vx::app

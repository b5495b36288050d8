/*
 * Moves the view settings and two window placements, outline and expanded, between memory and the
 * settings file. Each value is a key of its own in one section, with a default for a missing key.
 * A placement also has a saved flag, which write_placement sets and read_placement tests before it
 * looks at any other key.
 */
#include "compare/ui/view_settings.h"

#include "platform/profile/profile.h"

namespace vx::compare::ui {

void ViewSettings::read(const std::string& path) {
    int mode = profile::read_int(path, kSection, "LineNumbers", kLeftLineNumbers);
    // The mode doubles as a menu command id, so a number outside the three ids must not get
    // through.
    line_mode = mode >= kLeftLineNumbers && mode <= kNoLineNumbers ? mode : kLeftLineNumbers;
    // Keeps the four filter bits and drops the rest: 31 becomes 15.
    filter = profile::read_int(path, kSection, "FileInclude", 15) & 15;
    blanks = profile::read_int(path, kSection, "Blanks", 1) != 0;
    picture = profile::read_int(path, kSection, "Picture", 1) != 0;
    hidden = profile::read_int(path, kSection, "Hidden", 0) != 0;
    refine = profile::read_int(path, kSection, "Refine", 1) != 0;
    editor = profile::read_string(path, kSection, "Editor", kDefaultEditor, kEditorSize);
}

namespace {
std::string key(bool expanded, const char* name) {
    return std::string(expanded ? "Expand" : "Outline") + name;
}
// Spelled out because key(true, "Saved") would give "ExpandSaved", which is a different key.
const char* saved_key(bool expanded) {
    return expanded ? "ExpandedSaved" : "OutlineSaved";
}
} // namespace

// On false, `out` is left as the caller set it.
bool read_placement(const std::string& path, bool expanded, Placement& out) {
    if (profile::read_int(path, kSection, saved_key(expanded), 0) == 0) return false;
    // Without a stored state the expanded window comes up maximised and the outline normal.
    out.show = profile::read_int(path, kSection, key(expanded, "ShowCmd"), expanded ? 3 : 1);
    out.max_x = profile::read_int(path, kSection, key(expanded, "MaxX"), 0);
    out.max_y = profile::read_int(path, kSection, key(expanded, "MaxY"), 0);
    out.left = profile::read_int(path, kSection, key(expanded, "NormLeft"), -1);
    out.top = profile::read_int(path, kSection, key(expanded, "NormTop"), -1);
    out.right = profile::read_int(path, kSection, key(expanded, "NormRight"), -1);
    out.bottom = profile::read_int(path, kSection, key(expanded, "NormBottom"), -1);
    return true;
}

void write_placement(const std::string& path, bool expanded, const Placement& p) {
    profile::write_int(path, kSection, key(expanded, "ShowCmd"), p.show);
    profile::write_int(path, kSection, key(expanded, "MaxX"), p.max_x);
    profile::write_int(path, kSection, key(expanded, "MaxY"), p.max_y);
    profile::write_int(path, kSection, key(expanded, "NormLeft"), p.left);
    profile::write_int(path, kSection, key(expanded, "NormTop"), p.top);
    profile::write_int(path, kSection, key(expanded, "NormRight"), p.right);
    profile::write_int(path, kSection, key(expanded, "NormBottom"), p.bottom);
    // The flag goes last, after the values it vouches for.
    profile::write_int(path, kSection, saved_key(expanded), 1);
}

} // namespace vx::compare::ui

// The current project: the ProjectSettings record and its project file (".VPJ", section
// [PROJECT]), which also carries entries 2 to 20 of the previous-files list.
#pragma once

#include "editor/tools/compiler_presets.h"
#include "editor/tools/tool_kind.h"
#include "platform/profile/profile.h"

#include <array>
#include <string>
#include <vector>

namespace vx::tools {

inline constexpr std::string_view kProjectSection = "PROJECT";
inline constexpr std::string_view kDefaultProjectName = "Default Project";
inline constexpr std::string_view kDefaultProjectFile = "DEFAULT.VPJ";
// Entries 2 to 20 of the previous-files list live in the project as FILE2..FILE20.
inline constexpr int kFirstProjectFile = 2;
inline constexpr int kLastProjectFile = 20;

struct ProjectSettings {
    std::string name{kDefaultProjectName};
    // DIR exactly as entered: a Linux path, "~" for the home directory, relative to the
    // project file's directory; empty: none.
    std::string directory;
    std::array<std::string, kToolCount> command;
    std::array<bool, kToolCount> capture{};
    bool save_files = true;
    bool prompt = true;
    std::string error_format{preset(kGnuPreset).format};
    std::string error_order{preset(kGnuPreset).order};
    std::string error_text{preset(kGnuPreset).text};
    int error_style = kGnuPreset;

    ProjectSettings();
    bool operator==(const ProjectSettings&) const = default;

    const std::string& command_of(ToolKind k) const { return command[tool_slot(k)]; }
    bool capture_of(ToolKind k) const { return capture[tool_slot(k)]; }
};

// What a project file holds: the settings and its previous files (FILE2..FILE20, in order,
// empty ones included).
struct ProjectFile {
    ProjectSettings settings;
    std::vector<std::string> files; // kLastProjectFile - kFirstProjectFile + 1 entries
};

// Reads every key from the text (missing keys take their defaults). Texts are not cut:
// a command that was cut would run.
ProjectFile parse_project(const profile::Text& text);
// The file at `path`; a missing or unreadable file gives the default project.
ProjectFile read_project(const std::string& path);
// Writes every key, in the file's fixed order, FILE2..FILE20 last (`files` may be shorter;
// the rest is written empty). False when a write failed.
bool write_project(const std::string& path, const ProjectSettings& p,
                   const std::vector<std::string>& files);

// Sets the error style and takes the three error keys from its preset row ("Custom..."
// takes the given custom values).
void apply_preset(ProjectSettings& p, int index, const std::string& custom_format,
                  const std::string& custom_order, const std::string& custom_text);

// The directory tools run in: DIR resolved ("~" and "~/..." against $HOME, a relative one
// against the project file's directory); empty when DIR is empty.
std::string working_directory(const std::string& dir, const std::string& project_path);

// The current project path from the PROJECT setting: the named file when it can be read,
// else DEFAULT.VPJ in the configuration directory; a bare name is taken there too.
std::string project_path_from_setting(const std::string& setting, const std::string& config_dir);

} // namespace vx::tools

// Where the editor keeps its files: configuration, data and per-user temporary directories.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::paths {

// $VORELIX_HOME, else $XDG_CONFIG_HOME/vorelix, else ~/.config/vorelix; created with mode 0700
// when missing. No trailing slash.
std::string config_dir();

// VORELIX.INI in the configuration directory.
std::string settings_file();

// WIN.INI in the configuration directory.
std::string win_ini();

// The directory of the running program file (from /proc/self/exe).
std::string program_dir();

// Where the programs write their data files (key file, recorded macros, project files,
// captured output): the configuration directory. Data files are read through
// find_data_file, which looks there first.
std::string data_dir();

// The directories a data file the programs read (help pages, syntax files, menu files, the
// default key table, example files) is looked up in, in order: the configuration directory
// (the user's own copy wins), the program's directory, then share/vorelix beside the
// program's bin directory (an installed tree at any prefix). Existing directories only.
std::vector<std::string> data_search_dirs();

// The first `name` (a plain name, or a relative path below the data directories) that exists
// as a regular file in data_search_dirs(), as a full path; "" when none. Never the current
// directory or PATH.
std::string find_data_file(std::string_view name);

// The first regular file named `name` (a plain name) in `dirs`; with `case_blind`, a directory
// that lacks that exact name offers one that differs from it only in the case of A-Z (the
// first in byte order) before the next directory is tried. Empty: none.
std::string find_file_in(const std::vector<std::string>& dirs, std::string_view name,
                         bool case_blind = false);

// $XDG_RUNTIME_DIR/vorelix, else vorelix-<uid> in $TMPDIR or /tmp; mode 0700, owned by
// the user. Empty when it cannot be made safely (a link, another owner).
std::string temp_dir();

// Where autosave files live, so they survive a reboot: $VORELIX_HOME/autosave when
// VORELIX_HOME is set, else $XDG_STATE_HOME/vorelix/autosave, else
// ~/.local/state/vorelix/autosave. Not made here.
std::string autosave_dir();

// Makes a directory (and its parents) with the given mode; true when it exists as a
// directory afterwards.
bool ensure_dir(const std::string& dir, unsigned mode = 0700);

// `name` made absolute against `cwd` (the process's directory when empty), with "." and
// ".." resolved lexically and repeated slashes folded. Case is never changed.
std::string qualify(std::string_view name, std::string_view cwd = {});

// The process's working directory.
std::string current_dir();

// Joins a directory and a name with one slash.
std::string join(std::string_view dir, std::string_view name);

// The directory part of a path (without the trailing slash; "/" for the root, "." when none).
std::string dir_of(std::string_view path);

// The name part of a path.
std::string name_of(std::string_view path);

// True when the name holds a wildcard character ('*' or '?').
bool has_wildcard(std::string_view name);

// The files matching a wildcard pattern in its directory, in name order (byte order), as
// full paths. Only regular files; names starting with "." only when the pattern does.
std::vector<std::string> expand_wildcard(std::string_view pattern, std::string_view cwd = {});

} // namespace vx::paths

// The previous-files list: the 20 files most recently opened or saved, most recent first.
// Entry 1 is kept as LASTFILE in the settings, entries 2 to 20 in the current project.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core {

class PreviousFiles {
  public:
    static constexpr std::size_t kEntries = 20;
    static constexpr std::size_t kMenuEntries = 6; // listed in the File menu

    // Puts `path` first. Names compare exactly (Linux names are case-sensitive); an untitled
    // name is never entered; a name already listed moves to the front. False when nothing
    // changed.
    bool add(const std::string& path);
    void remove(std::size_t index);
    std::optional<std::size_t> find(std::string_view path) const;
    // Drops every entry whose file does not exist (or is not a regular file).
    void purge_missing();

    // Entry 1 from LASTFILE, entries 2 to 20 from a project; an empty entry ends the list,
    // and a name given twice keeps its first place.
    void set_first(const std::string& path);
    void set_rest(const std::vector<std::string>& rest);
    // Entries 2 to 20 as the project stores them (empty ones at the end).
    std::vector<std::string> rest() const;

    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::string& operator[](std::size_t i) const { return entries_[i]; }

  private:
    void normalise();
    std::vector<std::string> entries_;
};

// The File-menu text of entry `number` (1 to 6): "&%d. %s" with the file's name alone.
std::string previous_file_menu_text(std::size_t number, std::string_view path);

// How the dialog shows a path: up to 60 characters as it is; a longer one keeps its start and
// its file name with "/.../" between, within 60 characters where the name allows.
std::string elided_path(std::string_view path, std::size_t width = 60);

} // namespace vx::core

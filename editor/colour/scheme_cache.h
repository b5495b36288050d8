// The schemes in use, one per syntax, and the extension map that chooses them. Files are read
// again only when they change on disk, so windows of several types painted in turn cost no
// reading.
#pragma once

#include "editor/colour/colour_scheme.h"
#include "editor/colour/extension_map.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::colour {

class SchemeCache {
  public:
    // `dirs`: where the map and the syntax files are looked for, in order.
    explicit SchemeCache(std::vector<std::string> dirs);

    // The scheme that colours a window with this title whose text begins with `first_line`;
    // none when the window is not coloured (no map, no entry, no syntax file, CHROMA 0, no
    // keywords).
    std::shared_ptr<const ColourScheme> scheme_for(std::string_view title,
                                                   std::string_view first_line);
    // The scheme of a syntax by name: "<name>.INI", exactly, else without regard to case.
    std::shared_ptr<const ColourScheme> scheme_named(const std::string& syntax);

    // The syntax the map gives (empty: none).
    std::string syntax_for(std::string_view title, std::string_view first_line);

  private:
    struct FileStamp {
        std::string path;
        long long mtime_ns = -1, size = -1, inode = -1;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stamp_of(const std::string& path);
    const ExtensionMap& map();
    // The data file of that name (case-blind fallback); searched again only when one of the
    // directories changed.
    std::string find(const std::string& name);

    struct Found {
        std::vector<FileStamp> dirs;
        std::string path;
    };
    std::map<std::string, Found> found_;

    std::vector<std::string> dirs_;
    FileStamp map_stamp_;
    ExtensionMap map_;
    struct Entry {
        FileStamp file;
        std::shared_ptr<const ColourScheme> scheme; // none: the file does not colour
    };
    std::map<std::string, Entry> schemes_; // by syntax name as the map gives it
};

// The program's cache, over the data directories.
SchemeCache& schemes();

} // namespace vx::colour

// The script menus the library has built, by kind: read from their menu files, numbered in
// the editor's ranges, and watched for changes on disk.
#pragma once

#include "editor/script/menu_text.h"
#include "platform/interp/vorscript.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::interp {

class ScriptMenus {
  public:
    // Largest menu file read.
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

    // Builds the menu of `kind` from the file at `path` with the numbers first..last. The
    // view stays valid until the next successful build of that kind; null on failure
    // (error() says why, naming the file and line) and the menu built before stays.
    const VsMenu* build(int kind, const std::string& path, int first, int last);

    // True when a menu file differs on disk from when it was last read.
    bool changed() const;

    struct Script {
        std::string text;
        std::string chunk;  // the menu file's name, for error messages
        int first_line = 1; // the line of the file the text starts on
    };
    // The script of item `id` (0: the start-up script) of the menu of `kind`.
    std::optional<Script> script(int kind, int id, int first, int last) const;

    // Whether `item` is an item of the menu of `kind` within first..last; its help text
    // (empty when it has none) into `help`.
    bool help(int kind, int item, int first, int last, std::string& help) const;

    const std::string& error() const { return error_; }

  private:
    struct Stamp {
        bool exists = false;
        std::uint64_t dev = 0, ino = 0, size = 0;
        std::int64_t mtime_ns = 0, ctime_ns = 0;
        bool operator==(const Stamp&) const = default;
        static Stamp of(const std::string& path);
    };
    struct Built {
        std::string path;
        int first = 0;
        int last = 0;
        script::MenuText text;
        std::vector<const script::MenuEntry*> items;
        std::vector<VsMenuEntry> entries;
        VsMenu view{};
    };
    struct Seen {
        std::string path;
        Stamp stamp;
    };
    const script::MenuEntry* item(int kind, int id, int first, int last) const;

    std::map<int, std::unique_ptr<Built>> built_;
    std::map<int, Seen> seen_; // what each kind's file was when last read, built or not
    std::string error_;
};

} // namespace vx::interp

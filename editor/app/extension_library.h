// The extension library vo_ext.so: found in the configuration directory or beside the
// program, checked, loaded by its absolute path, and called through its one entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx::app {

struct ExtensionLoad {
    enum class Result {
        Missing, // no vo_ext.so in any of the directories: the editor says nothing
        Loaded,
        Unsafe,      // not a regular file of the user or root that only its owner may write
        NotLoadable, // dlopen refused it
        NoEntry,     // no VO_ExtensionProc
    };
    Result result = Result::Missing;
    std::string path;   // the file found
    std::string reason; // dlopen's words, for NotLoadable
};

class ExtensionLibrary {
  public:
    // Looks for vo_ext.so in `dirs` in order (absolute directories only; others are passed
    // over) and loads the first found when it is safe to. `outcome` says what happened.
    static std::unique_ptr<ExtensionLibrary> load(const std::vector<std::string>& dirs,
                                                  ExtensionLoad& outcome);
    // The directories asked: the configuration directory, then the program's.
    static std::vector<std::string> search_dirs();

    ~ExtensionLibrary(); // unloads it
    ExtensionLibrary(const ExtensionLibrary&) = delete;
    ExtensionLibrary& operator=(const ExtensionLibrary&) = delete;

    // Calls the entry with `code` (the codes of vo_ext.h).
    std::intptr_t call(void* window, unsigned code, std::intptr_t value) const;
    const std::string& path() const { return path_; }

  private:
    using Entry = std::intptr_t (*)(void*, void*, unsigned, std::intptr_t);
    ExtensionLibrary(void* handle, Entry entry, std::string path)
        : handle_(handle), entry_(entry), path_(std::move(path)) {}

    void* handle_;
    Entry entry_;
    std::string path_;
};

// What the user is told of an outcome (a numbered text), or "" when nothing is said.
std::string extension_load_message(const ExtensionLoad& outcome);

} // namespace vx::app

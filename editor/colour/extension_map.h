// The extension map VOVIZORA.INI: which syntax colours a file. Section EXTENSIONS maps a file
// name's extension (without the dot) to a syntax name; FILENAMES maps whole file names
// (Makefile, CMakeLists.txt); INTERPRETERS maps the program a first line "#!" names (sh,
// python3). Names match exactly first (Linux names are case-sensitive), then without regard to
// the case of A-Z, so an old map written in capitals still serves.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::colour {

inline constexpr const char* kExtensionMapName = "VOVIZORA.INI";

class ExtensionMap {
  public:
    ExtensionMap() = default;
    explicit ExtensionMap(std::string_view body);

    // The syntax for a file (a window title: a trailing "*" is dropped) whose first line is
    // `first_line`: by its name, then by its interpreter, then by its extension. Empty: none.
    std::string syntax_for(std::string_view title, std::string_view first_line) const;

    // The extension of a file name without the dot; empty when it has none or ends in the
    // dot. A name's leading dot (".bashrc") starts no extension.
    static std::string extension_of(std::string_view name);
    // The program a "#!" line names: the last part of its path, or the first word after
    // "env" and its options. Empty when the line does not begin with "#!".
    static std::string interpreter_of(std::string_view first_line);

  private:
    using Section = std::vector<std::pair<std::string, std::string>>;
    static std::string lookup(const Section& s, std::string_view key);
    Section names_, interpreters_, extensions_;
};

} // namespace vx::colour

// make's "Entering directory" and "Leaving directory" lines, so that a name in the output is
// taken against the directory make last said it entered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::tools {

class MakeDirectories {
  public:
    // The directory the tool started in; names are taken against it when make said nothing.
    explicit MakeDirectories(std::string base) : base_(std::move(base)) {}

    // Looks at one output line; true when it was one of make's directory lines.
    bool observe(std::string_view line);
    // The directory names are taken against now.
    const std::string& current() const { return stack_.empty() ? base_ : stack_.back(); }

  private:
    std::string base_;
    std::vector<std::string> stack_;
};

} // namespace vx::tools

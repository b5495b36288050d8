// `vorelix --wait`: a start that returns only when every window of its files has closed.
// The waiting process names a marker file in the user's private temporary directory; the
// editor makes that file once no window shows any of the files any more.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vx::app {

// texts[0] the marker file, texts[1..] the full paths waited for. Reply 1 when the wait is
// taken (the marker is made at once when none of the files is open), 0 when refused.
inline constexpr std::uint32_t kWaitForFiles = 1501;

// True for a marker the editor may make: "wait-" and hex digits, directly in the user's
// private temporary directory (so a request can never create a file elsewhere).
bool valid_wait_marker(const std::string& marker);

// The editor's side: the waits it holds.
class FileWaits {
  public:
    // Takes a wait; false for an invalid marker. `is_open` tells whether a window shows a
    // path; when none of the paths is open the marker is made at once.
    bool add(const std::string& marker, std::vector<std::string> paths,
             const std::function<bool(const std::string&)>& is_open);
    // After windows closed: every wait none of whose files is open ends (its marker made).
    void windows_closed(const std::function<bool(const std::string&)>& is_open);
    std::size_t pending() const { return waits_.size(); }

  private:
    struct Wait {
        std::string marker;
        std::vector<std::string> paths;
    };
    std::vector<Wait> waits_;
};

// The waiting side: asks the oldest running editor to wait for `paths` and returns when it
// says they have all closed (0), or when that editor ends first, refuses, or cannot be
// reached (1). `bus_dir` empty: the user's bus directory.
int wait_for_files(const std::vector<std::string>& paths, const std::string& bus_dir = {});

} // namespace vx::app

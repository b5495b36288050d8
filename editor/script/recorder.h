// The macro recorder: while recording, every command appends one script line to a buffer
// of at most 60000 bytes; the stop asks for a file name, writes the buffer after the
// recorder's header and opens the file in a window.
#pragma once

#include "editor/core/recorder_sink.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::script {

inline constexpr std::size_t kRecordingLimit = 60000;
inline constexpr std::string_view kRecorderHeader =
    ";\r\n; MACRO script recorded by Vorelix\r\n;\r\n;\r\n";

// One recorded line. Texts go in double quotes as they are, the form older recordings have,
// unless one of the line's texts holds a '"', a CR, an LF or another control character:
// then every text of the line is a single-quoted Lua string with escapes, so the line plays
// back as exactly what was recorded and never runs a text as code.
std::string recorded_line(std::string_view name, const std::vector<std::string>& args);

// The name of the script line that records a command of the table, or empty for commands
// that record nothing (or record themselves with their arguments).
std::string_view recorded_command_name(int command);

class Recorder : public core::RecorderSink {
  public:
    // What the stop needs of the editor.
    struct Hooks {
        std::string data_dir;                            // where macros are written
        std::function<bool(const std::string&)> is_open; // a window shows the file
        std::function<void(const std::string&)> bring_to_top;
        std::function<void(const std::string&)> open; // the written macro in a window
        std::function<void(std::string_view)> status; // the status line
        // The status bar's " Recording Macro " cover, shown while recording.
        std::function<void(bool)> cover;
    };
    explicit Recorder(Hooks hooks) : hooks_(std::move(hooks)) {}

    // 1 when recording started, 0 when it was already running.
    bool start();
    // Stops, asks for the name and writes the file; 0 when no recording was running.
    bool stop();

    bool recording() const override { return recording_; }
    void record(std::string_view name, const std::vector<std::string>& args) override;

    const std::string& buffer() const { return buffer_; }

    // The first MACROn.MAC (n = 1..9) not in `dir`, else MACRO0.MAC.
    static std::string default_name(const std::string& dir);

  private:
    bool write(const std::string& path);

    Hooks hooks_;
    bool recording_ = false;
    std::string buffer_;
};

} // namespace vx::script

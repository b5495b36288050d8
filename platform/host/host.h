// The user-interface services core code asks for. Qt supplies one implementation
// (platform/host/qt), tests the recording fake (platform/host/fake_host.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

// Message-box styles: buttons in the low nibble, icon (and system sound type) above.
namespace box {
inline constexpr unsigned Ok = 0x00;
inline constexpr unsigned OkCancel = 0x01;
inline constexpr unsigned AbortRetryIgnore = 0x02;
inline constexpr unsigned YesNoCancel = 0x03;
inline constexpr unsigned YesNo = 0x04;
inline constexpr unsigned RetryCancel = 0x05;
inline constexpr unsigned ButtonsMask = 0x0F;
inline constexpr unsigned IconError = 16;
inline constexpr unsigned IconQuestion = 32;
inline constexpr unsigned IconWarning = 48;
inline constexpr unsigned IconInformation = 64;
inline constexpr unsigned IconMask = 0xF0;
// The second button is the default (Enter), for questions whose first answer loses work.
inline constexpr unsigned DefaultSecond = 0x100;
} // namespace box

// What the user chose.
enum class BoxResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// A file dialog's request. Filters are description/pattern pairs ("Text Files", "*.txt").
struct FileChoice {
    std::string caption;
    std::string initial_dir;
    std::string initial_name;
    std::vector<std::pair<std::string, std::string>> filters;
};

// Text on the clipboard: a view of bytes that `owner` keeps alive (the clipboard's own buffer
// when the window system shares it).
class ClipboardText {
  public:
    explicit ClipboardText(std::string text);
    ClipboardText(std::string_view bytes, std::shared_ptr<const void> owner)
        : bytes_(bytes), owner_(std::move(owner)) {}
    std::string_view bytes() const { return bytes_; }

  private:
    std::string_view bytes_;
    std::shared_ptr<const void> owner_;
};

class Host {
  public:
    virtual ~Host() = default;

    // Shows a box; the caption is the program's name unless given. Plays the sound for the
    // box's icon first when sounds are on (the host knows the SOUND setting).
    virtual BoxResult message_box(std::string_view text, std::string_view caption,
                                  unsigned style) = 0;
    // The status bar's message pane; an empty text clears it.
    virtual void status_text(std::string_view text) = 0;
    virtual void beep() = 0;

    // The clipboard text is UTF-8 both ways; the editor converts each document's text
    // through that document's character set.
    virtual bool clipboard_has_text() = 0;
    // The clipboard's bytes where the clipboard keeps them (no copy is made).
    virtual std::optional<ClipboardText> clipboard_bytes() = 0;
    virtual bool set_clipboard_text(std::string_view bytes) = 0;
    // Puts `size` bytes on the clipboard that `fill` writes in place, into a buffer of
    // exactly that size, so that a large text is never held twice. False when there is no
    // room for them.
    virtual bool fill_clipboard(std::size_t size, const std::function<void(char* out)>& fill);
    // A copy of the clipboard's text (small texts: tests, scripts).
    std::optional<std::string> clipboard_text();

    // Asks for a repaint of a document window (identified by its view object), or all
    // windows when null.
    virtual void repaint(const void* view) = 0;

    // Repeating timers; the callback runs on the user-interface thread.
    virtual int start_timer(std::chrono::milliseconds period, std::function<void()> tick) = 0;
    virtual void stop_timer(int id) = 0;

    // File dialogs: the chosen full path, or none when cancelled.
    virtual std::optional<std::string> choose_open_file(const FileChoice& request) = 0;
    virtual std::optional<std::string> choose_save_file(const FileChoice& request) = 0;
};

// A host that answers Cancel, has an empty clipboard and ignores the rest; programs
// without a user interface derive from it and override what they need.
class QuietHost : public Host {
  public:
    BoxResult message_box(std::string_view, std::string_view, unsigned) override {
        return BoxResult::Cancel;
    }
    void status_text(std::string_view) override {}
    void beep() override {}
    bool clipboard_has_text() override { return false; }
    std::optional<ClipboardText> clipboard_bytes() override { return std::nullopt; }
    bool set_clipboard_text(std::string_view) override { return false; }
    void repaint(const void*) override {}
    int start_timer(std::chrono::milliseconds, std::function<void()>) override { return 0; }
    void stop_timer(int) override {}
    std::optional<std::string> choose_open_file(const FileChoice&) override { return std::nullopt; }
    std::optional<std::string> choose_save_file(const FileChoice&) override { return std::nullopt; }
};

// While a request from another program (or a script) runs, no box may open: it would stall
// the requester and everything queued behind it. Hosts call refuse() instead of showing a
// box inside a scope: the text goes to the status line, the answer that loses nothing is
// taken (Cancel, else No, else Ok) and the scope remembers the refusal, so the request can
// answer that it failed. Scopes nest; a refusal counts for every scope open at the time.
class RequestScope {
  public:
    RequestScope();
    ~RequestScope();
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

    // A box was refused since this scope opened.
    bool refused() const;

    static bool active();
    static BoxResult refuse(Host& host, std::string_view text, unsigned style);

  private:
    unsigned refusals_at_start_;
};

// The process's host. Never null: until one is set, a QuietHost.
Host& host();
void set_host(Host* h);

} // namespace vx

#include "platform/host/host.h"

namespace vx {
namespace {

class QuietHost final : public Host {
public:
    BoxResult message_box(std::string_view, std::string_view, unsigned) override {
        return BoxResult::Cancel;
    }
    void status_text(std::string_view) override {}
    void beep() override {}
    bool clipboard_has_text() override { return false; }
    std::optional<std::string> clipboard_text() override { return std::nullopt; }
    bool set_clipboard_text(std::string_view) override { return false; }
    void repaint(const void*) override {}
    int start_timer(std::chrono::milliseconds, std::function<void()>) override { return 0; }
    void stop_timer(int) override {}
    std::optional<std::string> choose_open_file(const FileChoice&) override { return std::nullopt; }
    std::optional<std::string> choose_save_file(const FileChoice&) override { return std::nullopt; }
};

QuietHost quiet;
Host* current = &quiet;

} // namespace

Host& host() { return *current; }
void set_host(Host* h) { current = h ? h : &quiet; }

} // namespace vx

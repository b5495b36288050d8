// A host for tests: records every request and answers from scripted queues.
#pragma once

#include "platform/host/host.h"

#include <deque>
#include <map>
#include <vector>

namespace vx {

// Recordings pile up in call order in public members that a test reads directly, and each scripted
// answer serves one call, from the front of its queue. The destructor puts the quiet host back,
// not the host that was current before.
class FakeHost final : public Host {
  public:
    struct Box {
        std::string text, caption;
        unsigned style;
    };

    std::vector<Box> boxes;
    std::vector<std::string> statuses;
    int beeps = 0;
    std::optional<std::string> clipboard;
    std::vector<const void*> repaints;
    std::map<int, std::function<void()>> timers;
    std::vector<FileChoice> file_requests;

    // Answers for the next boxes and file dialogs; when empty: Cancel, and none.
    std::deque<BoxResult> box_answers;
    std::deque<std::optional<std::string>> file_answers;

    BoxResult message_box(std::string_view text, std::string_view caption,
                          unsigned style) override {
        // Inside a scope the box is not recorded and uses up no scripted answer; its text lands in
        // `statuses`, and the result follows from the button style.
        if (RequestScope::active()) return RequestScope::refuse(*this, text, style);
        boxes.push_back({std::string(text), std::string(caption), style});
        if (box_answers.empty()) return BoxResult::Cancel;
        BoxResult r = box_answers.front();
        box_answers.pop_front();
        return r;
    }
    void status_text(std::string_view text) override { statuses.emplace_back(text); }
    void beep() override { ++beeps; }
    bool clipboard_has_text() override { return clipboard.has_value(); }
    std::optional<ClipboardText> clipboard_bytes() override {
        // An empty string still counts as text; only nullopt means an empty clipboard.
        if (!clipboard) return std::nullopt;
        return ClipboardText(*clipboard);
    }
    bool set_clipboard_text(std::string_view bytes) override {
        clipboard = std::string(bytes);
        return true;
    }
    void repaint(const void* view) override { repaints.push_back(view); }
    int start_timer(std::chrono::milliseconds, std::function<void()> tick) override {
        // The period is dropped and nothing fires by itself: a test runs a tick by calling
        // `timers[id]()`. Ids are not reused after a stop.
        int id = next_timer_++;
        timers[id] = std::move(tick);
        return id;
    }
    void stop_timer(int id) override { timers.erase(id); }
    std::optional<std::string> choose_open_file(const FileChoice& r) override { return answer(r); }
    std::optional<std::string> choose_save_file(const FileChoice& r) override { return answer(r); }

    // Installs itself as the process host for its lifetime.
    FakeHost() { set_host(this); }
    ~FakeHost() override { set_host(nullptr); }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

  private:
    std::optional<std::string> answer(const FileChoice& r) {
        // Recorded before the queue is consulted, so a cancelled dialog leaves its trace too. Open
        // and save dialogs share one queue, and a queued nullopt cancels at that point of the
        // sequence.
        file_requests.push_back(r);
        if (file_answers.empty()) return std::nullopt;
        auto a = file_answers.front();
        file_answers.pop_front();
        return a;
    }
    int next_timer_ = 1;
};

} // namespace vx

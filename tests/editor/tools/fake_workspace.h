// Fakes of the editor around the project tools: document windows as a list of names, and a
// user interface whose wait runs the ticks itself.
#pragma once

#include "editor/tools/tool_workspace.h"

#include <chrono>
#include <deque>
#include <thread>

namespace vx::test {

// Replaces the editor with in-memory lists: a test fills in windows and dialog answers, runs the
// tools, then reads what was saved, shown or reported. A window id is the address of an element in
// the window list, so adding or removing windows invalidates ids already handed out. Time advances
// through the stored tick, which runs on the caller's thread.
struct FakeWindow {
    std::string path;
    bool modified = false;
    bool save_fails = false;
};

class FakeWorkspace final : public tools::ToolWorkspace {
  public:
    std::vector<FakeWindow> windows_list; // window order, top first
    std::vector<std::string> statuses;    // error-navigation messages
    std::vector<std::string> saved, closed, followed;
    std::vector<std::pair<std::string, std::int64_t>> shown; // Next Error's places
    int selection_clears = 0;

    std::optional<std::string> active_path() override {
        if (windows_list.empty()) return std::nullopt;
        return windows_list.front().path;
    }
    std::vector<WindowId> windows() override {
        std::vector<WindowId> out;
        for (FakeWindow& w : windows_list)
            out.push_back(&w);
        return out;
    }
    bool is_modified(WindowId w) override { return win(w).modified; }
    std::string title_of(WindowId w) override { return win(w).path; }
    bool save(WindowId w) override {
        FakeWindow& f = win(w);
        // A refused save leaves the window modified and records nothing.
        if (f.save_fails) return false;
        f.modified = false;
        saved.push_back(f.path);
        return true;
    }
    bool save_all() override {
        // Stops at the first failure; windows saved before it stay saved, later ones are
        // untouched.
        for (FakeWindow& f : windows_list)
            if (f.modified && !save(&f)) return false;
        return true;
    }
    void close_without_asking(const std::string& path) override { closed.push_back(path); }
    bool show_error_at(const std::string& path, std::int64_t line) override {
        shown.emplace_back(path, line);
        return true;
    }
    bool show_file(const std::string& path) override {
        shown.emplace_back(path, 0);
        return true;
    }
    void follow_file(const std::string& path) override { followed.push_back(path); }
    void clear_selection() override { ++selection_clears; }
    void error_status(const std::string& text) override { statuses.push_back(text); }

  private:
    static FakeWindow& win(WindowId w) { return *static_cast<FakeWindow*>(const_cast<void*>(w)); }
};

class FakeUi final : public tools::ToolUi {
  public:
    std::deque<tools::CompleteChoice> choices; // answers of the Compile Complete dialog
    std::vector<int> completed;                // the exit statuses it showed
    std::function<void()> tick;

    tools::CompleteChoice compile_complete(int exit_status) override {
        completed.push_back(exit_status);
        // With no answer queued the dialog cancels, so a test need not script each one.
        if (choices.empty()) return tools::CompleteChoice::Cancel;
        auto c = choices.front();
        choices.pop_front();
        return c;
    }
    void wait_until(const std::function<bool()>& done) override {
        // The condition is tested before the first tick, and there is no time limit: it must come
        // true through the ticks.
        while (!done())
            run_tick();
    }
    void start_ticks(int, std::function<void()> t) override { tick = std::move(t); }
    void stop_ticks() override { tick = nullptr; }
    void menus_changed() override {}

    // What the event loop does while a menu-started run goes on.
    void run_tick() {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Called through a copy, because the tick may call stop_ticks, which would otherwise
        // destroy the function while it runs.
        if (auto t = tick) t();
    }
    void run_until_idle() {
        // Ends when the ticks stop, or after 10000 rounds (at least 20 seconds), so a stuck run
        // cannot hang the test.
        for (int i = 0; i < 10000 && tick; ++i)
            run_tick();
    }
};

} // namespace vx::test

// The frame's answers to the private requests, queries and DDE-style requests.
#pragma once

#include "editor/app/private_messages.h"

#include <functional>

namespace vx::app {

class FrameWindow;

class EditorServices : public FrameServices {
  public:
    explicit EditorServices(FrameWindow& frame) : frame_(frame) {}

    // Where command lines received by 1125 go (start-up's command-line processing).
    void set_command_line_runner(std::function<void(const CommandLineRequest&)> runner) {
        run_command_line_ = std::move(runner);
    }

    void status_text(std::string_view text) override;
    bool activate_for_hand_off() override;
    std::uint32_t perform(std::uint32_t command, std::int64_t lparam) override;
    void lay_out() override;
    bool run_command_line(const CommandLineRequest& request) override;
    std::uint32_t new_file() override;
    std::optional<std::string> ask_file_name() override;

  private:
    FrameWindow& frame_;
    std::function<void(const CommandLineRequest&)> run_command_line_;
};

} // namespace vx::app

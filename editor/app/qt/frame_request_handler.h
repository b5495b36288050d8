// The frame's answers to the private requests, queries and DDE-style requests.
#pragma once

#include "editor/app/file_wait.h"
#include "editor/app/private_messages.h"

#include <functional>

namespace vx::app {

class DocumentArea;
class SearchCommands;
class FrameWindow;

// Joins the requests to the parts of the editor that can answer them. It owns just the file waits;
// the frame, the document area and the search commands belong to others and must outlive their use
// here. What the setters supply may be missing, and the methods that need it test for that.
class FrameRequestHandler : public FrameServices {
  public:
    FrameRequestHandler(FrameWindow& frame, DocumentArea& documents)
        : frame_(frame), documents_(documents) {}

    // Where command lines received by 1125 go (start-up's command-line processing).
    void set_command_line_runner(std::function<void(const CommandLineRequest&)> runner) {
        run_command_line_ = std::move(runner);
    }
    // The settings' word-wrap flag, for its query.
    void set_search(SearchCommands* search) { search_ = search; }
    // The source is asked at each query instead of the flag being stored, so a changed setting
    // shows at once.
    void set_word_wrap_source(std::function<bool()> source) { word_wrap_ = std::move(source); }

    void status_text(std::string_view text) override;
    bool activate_for_hand_off() override;
    bool dialog_open() override;
    std::uint32_t perform(std::uint32_t command, std::int64_t lparam) override;
    void lay_out() override;
    bool run_command_line(const CommandLineRequest& request) override;
    std::uint32_t new_file() override;
    std::optional<std::string> ask_file_name() override;
    std::optional<DocumentSnapshot> active_document() override;
    std::uint32_t open_file(const std::optional<std::string>& name) override;
    std::uint32_t go_to_line(std::int64_t line) override;
    std::uint32_t merge_file(const std::optional<std::string>& name) override;
    std::uint32_t insert_text(std::string_view text) override;
    std::uint32_t go_to_column(std::uint32_t column) override;
    std::uint32_t clear_selection() override;
    std::optional<std::string> current_word() override;
    std::uint32_t save_as(const std::optional<std::string>& name) override;
    std::uint32_t find(const bus::Message& request, bool repeat) override;
    std::uint32_t change(const bus::Message& request) override;
    // Without a source the answer is false, and the && keeps the empty function from being called.
    bool word_wrap() override { return word_wrap_ && word_wrap_(); }
    std::uint32_t wait_for_files(const std::string& marker,
                                 const std::vector<std::string>& paths) override;
    // A document window closed: the waits whose files are all closed end.
    void windows_closed();

  private:
    // Filled by wait_for_files() and emptied by windows_closed().
    FileWaits waits_;
    FrameWindow& frame_;
    DocumentArea& documents_;
    std::function<void(const CommandLineRequest&)> run_command_line_;
    std::function<bool()> word_wrap_;
    // Null until set_search(); find() and change() then answer 0. It must be set back to null if
    // the search commands go first.
    SearchCommands* search_ = nullptr;
};

} // namespace vx::app

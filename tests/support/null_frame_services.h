// A frame that answers every request with "not done" (0, none); tests and fuzz targets
// override what they look at.
#pragma once

#include "editor/app/private_messages.h"

namespace vx::testing {

// Stands in for the editor's frame with fixed answers and no state, so calls may come in any order
// and none affects a later one. Arguments are left unnamed because nothing reads them. Each member
// is marked override, so a signature changed in app::FrameServices breaks the build here instead
// of leaving a stub that is no longer called.
struct NullFrameServices : app::FrameServices {
    void status_text(std::string_view) override {}
    bool activate_for_hand_off() override { return false; }
    bool dialog_open() override { return false; }
    // Returns at once without looking at the listed files, so a caller never blocks here.
    std::uint32_t wait_for_files(const std::string&, const std::vector<std::string>&) override {
        return 0;
    }
    std::uint32_t perform(std::uint32_t, std::int64_t) override { return 0; }
    void lay_out() override {}
    bool run_command_line(const app::CommandLineRequest&) override { return false; }
    std::uint32_t open_file(const std::optional<std::string>&) override { return 0; }
    std::uint32_t merge_file(const std::optional<std::string>&) override { return 0; }
    std::uint32_t save_as(const std::optional<std::string>&) override { return 0; }
    std::uint32_t new_file() override { return 0; }
    // Having no document is nullopt, which callers can tell apart from a snapshot of an empty one.
    std::optional<app::DocumentSnapshot> active_document() override { return std::nullopt; }
    bool word_wrap() override { return false; }
    std::uint32_t insert_text(std::string_view) override { return 0; }
    std::uint32_t go_to_line(std::int64_t) override { return 0; }
    std::uint32_t go_to_column(std::uint32_t) override { return 0; }
    std::uint32_t clear_selection() override { return 0; }
    std::optional<std::string> current_word() override { return std::nullopt; }
    std::uint32_t find(const bus::Message&, bool) override { return 0; }
    std::uint32_t change(const bus::Message&) override { return 0; }
    // Opens no dialog, so an unattended run cannot hang waiting for a user.
    std::optional<std::string> ask_file_name() override { return std::nullopt; }
};

} // namespace vx::testing

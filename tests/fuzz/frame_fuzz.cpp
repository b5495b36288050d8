// Fuzz target: the frame's outside input, DDE command strings, one-string command lines, an
// extension library's menu text, and whole messages through the frame's handler (decoded from
// the bus's wire form).
#include "editor/app/command_line.h"
#include "editor/app/dde.h"
#include "editor/app/extension_menu.h"
#include "editor/app/private_messages.h"
#include "platform/bus/frame.h"
#include "tests/support/null_frame_services.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Answers every query as a document would, so that the reply paths run too.
struct Services : vx::testing::NullFrameServices {
    std::optional<vx::app::DocumentSnapshot> active_document() override {
        vx::app::DocumentSnapshot s;
        s.title = "/tmp/x.c";
        s.line = 70000;
        return s;
    }
    std::optional<std::string> current_word() override { return std::string(300, 'w'); }
    std::optional<std::string> ask_file_name() override { return std::string("/tmp/y.c"); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vx::app::dde::parse_command_string(text, vx::app::dde::execute_names());
    (void)vx::app::dde::parse_command_string(text, vx::app::dde::request_names());
    (void)vx::app::parse_command_text(text);
    vx::app::MenuTextError menu_error;
    (void)vx::app::parse_extension_menu(text, &menu_error);

    if (auto m = vx::bus::wire::decode_message(text)) {
        Services services;
        vx::bus::Reply r = vx::app::handle_frame_message(services, vx::app::Subsystems(), *m);
        vx::bus::limit_out(r, m->out_size);
        for (const std::string& out : r.out)
            if (m->out_size != 0 && out.size() > m->out_size) __builtin_trap();
    }
    return 0;
}

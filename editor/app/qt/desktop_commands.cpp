// The font-size commands.
#include "editor/app/qt/desktop_commands.h"

#include "editor/app/command_router.h"
#include "editor/app/qt/document_host.h"
#include "editor/app/settings.h"
#include "editor/resources/commands.h"

#include <algorithm>
#include <memory>

namespace vx::app {

void install_font_size_commands(CommandRouter& router, Settings& settings, const std::string& ini,
                                DocumentHost& documents, std::function<void()> apply_font) {
    auto apply = std::make_shared<std::function<void()>>(std::move(apply_font));
    auto set_size = [&settings, &ini, &documents, apply](int size) {
        size = std::clamp(size, kSmallestFontSize, kLargestFontSize);
        if (size == settings.screen_size) return;
        settings.screen_size = size;
        (*apply)();
        documents.font_changed();
        write_screen_size(ini, settings);
    };
    const int start_size = settings.screen_size;
    router.set_handler(cmd::ViewFontLarger, [&settings, set_size](std::intptr_t) {
        set_size(settings.screen_size + 1);
    });
    router.set_handler(cmd::ViewFontSmaller, [&settings, set_size](std::intptr_t) {
        set_size(settings.screen_size - 1);
    });
    router.set_handler(cmd::ViewFontReset,
                       [set_size, start_size](std::intptr_t) { set_size(start_size); });
}

} // namespace vx::app

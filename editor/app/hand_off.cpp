/*
 * Passes a second start's command line to the editor already running, as two messages over one
 * connection. The first asks that editor to come up, and its reply decides whether the second,
 * with the files to open, is sent at all.
 */
#include "editor/app/hand_off.h"

#include "editor/app/private_messages.h"
#include "editor/resources/messages.h"
#include "editor/resources/window_classes.h"
#include "platform/bus/client.h"

namespace vx::app {

HandOffResult hand_off(const std::vector<std::string>& args, const std::string& cwd,
                       const std::string& bus_dir) {
    std::optional<bus::Client> client =
        bus::Client::connect_oldest(wndclass::Frame, bus_dir, std::chrono::seconds(5));
    if (!client) return HandOffResult::NoRunningCopy;

    client->set_timeout(std::chrono::seconds(30));
    bus::Message activate;
    activate.number = kActivateForHandOff;
    std::optional<bus::Reply> up = client->send(activate);
    // No reply at all is a failure, unlike a reply of 1, which ends the hand-off as done.
    if (!up) return HandOffResult::Failed;
    if (up->value == 1 || args.empty()) return HandOffResult::Done; // a dialog is open there

    bus::Message open;
    open.number = msg::OpenFile;
    open.wparam = open_form::Arguments;
    // The directory goes first, so the arguments start at texts[1].
    open.texts.push_back(cwd);
    open.texts.insert(open.texts.end(), args.begin(), args.end());
    client->set_timeout(kHandOffTimeout);
    std::optional<bus::Reply> done = client->send(open);
    return done && done->value == 1 ? HandOffResult::Done : HandOffResult::Failed;
}

} // namespace vx::app

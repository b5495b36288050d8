// The DDE-style server of the frame (service and topic "Vorelix"), carried on the bus:
// initiate, request and execute, with the command-string syntax "[Name(arg,...)]...".
#pragma once

#include "platform/bus/message.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::app {

class FrameServices;

namespace dde {

// Message numbers, as the old platform numbered its DDE messages.
inline constexpr std::uint32_t Initiate = 992; // texts: service, topic
inline constexpr std::uint32_t Terminate = 993;
inline constexpr std::uint32_t Advise = 994;
inline constexpr std::uint32_t Unadvise = 995;
inline constexpr std::uint32_t Ack = 996;
inline constexpr std::uint32_t Data = 997;
// wParam the format, texts: the item name. The answer comes back in out[0], so the sender
// offers room for it (out_size).
inline constexpr std::uint32_t Request = 998;
inline constexpr std::uint32_t Poke = 999;
inline constexpr std::uint32_t Execute = 1000;  // texts: the command string
inline constexpr std::uint32_t kTextFormat = 1; // the only format served (0 counts as text)

inline constexpr std::size_t kMaxItemName = 511;
inline constexpr std::size_t kMaxCommandString = 4096;
inline constexpr std::size_t kMaxCommands = 32;  // per command string
inline constexpr std::size_t kMaxArguments = 16; // per command

constexpr bool is_dde_message(std::uint32_t n) {
    return n >= Initiate && n <= Execute;
}

// One parsed command: the index of its name in the list it was parsed against.
struct Command {
    int index = -1;
    std::vector<std::string> args;
    bool operator==(const Command&) const = default;
};

// Parses a command string against `names` (compared without regard to case). None on a
// syntax error, an unknown name, or more commands or arguments than the limits above.
std::optional<std::vector<Command>> parse_command_string(std::string_view text,
                                                         std::span<const std::string_view> names);

// The request names, in their numbered order, and the execute names.
std::span<const std::string_view> request_names();
std::span<const std::string_view> execute_names();

// Answers one DDE-style message: reply 1 is a positive acknowledgement (with the data of a
// request in out[0]), 0 a negative one.
bus::Reply handle(FrameServices& services, const bus::Message& message);

} // namespace dde
} // namespace vx::app

// The one shape of a window message and of its reply, in-process and across processes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::bus {

// A message to a window class. Nothing in it points anywhere: every text and record is an
// owned copy, so a message may be queued, serialised or outlive its sender.
struct Message {
    std::uint32_t number = 0; // the message number (for example 3024, perform a command)
    std::uint32_t wparam = 0;
    std::int64_t lparam = 0;
    // Attached texts, in order; any bytes, NUL included. Where the editor's protocol passes a
    // text in lParam, the text travels here and lParam stays 0.
    std::vector<std::string> texts;
    // An optional binary record (a find or change request), copied byte for byte.
    std::optional<std::string> record;
    // The size of the buffer the sender offers for an answer; 0 when it offers none.
    std::uint32_t out_size = 0;

    bool operator==(const Message&) const = default;
};

// The answer to a sent message: a 32-bit value and the texts written into the sender's
// buffer. Invariant once delivered: out is empty when the message's out_size is 0, and no
// text in it is longer than out_size bytes.
struct Reply {
    // How the request went, apart from the value: Busy when it was not run at all (a dialog
    // waits for the user), Failed when it ran but could not do its job without a question
    // that nobody outside may be asked (its message went to the status line).
    enum class Status : std::uint8_t { Done = 0, Failed = 1, Busy = 2 };

    std::uint32_t value = 0;
    std::vector<std::string> out;
    Status status = Status::Done;

    bool operator==(const Reply&) const = default;
};

// Applies the invariant above: drops every out-text when out_size is 0, else cuts each one
// to out_size bytes. The handler decides what fits (a terminating zero, for instance); this
// only guarantees the sender never receives more than it offered room for.
inline void limit_out(Reply& reply, std::uint32_t out_size) {
    if (out_size == 0) {
        reply.out.clear();
        return;
    }
    for (std::string& text : reply.out)
        if (text.size() > out_size) text.resize(out_size);
}

} // namespace vx::bus

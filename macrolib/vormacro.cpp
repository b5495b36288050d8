// The C exports: each turns one call into the bus message(s) its table row gives.
#include "macrolib/vormacro.h"

#include "editor/resources/commands.h"
#include "editor/resources/messages.h"
#include "editor/resources/window_classes.h"
#include "macrolib/export_table.h"
#include "platform/bus/client.h"
#include "platform/bus/instances.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace vx::macrolib {
namespace {

// A window handle is the editor's process id, so zero and negative values are refused before the
// instance list is read. The list is looked up afresh on each call, and no connection outlives the
// call that made it. The first instance with a matching pid decides the result: if connecting to
// it fails, no other is tried.
std::optional<bus::Client> connect(VxWindow window) {
    if (window <= 0) return std::nullopt;
    for (const bus::Instance& i : bus::find(wndclass::Frame))
        if (i.pid == window) return bus::Client::connect(i);
    return std::nullopt;
}

// Kept per thread, so a caller reads the outcome of its own last send or post and not that of a
// call made on another thread. It starts as OK before anything has been sent.
thread_local int last_status = VORMACRO_OK;

// A send: the reply, or 0 when the editor cannot be reached. `out` receives the first
// out-text when asked for. The outcome is kept for vormacro_last_status().
std::uint32_t send(VxWindow window, const bus::Message& m, std::string* out = nullptr) {
    // The status is set to the failure that the next step could meet, so each early return leaves
    // the right one behind: no editor until the connection stands, then lost until a reply
    // arrives.
    last_status = VORMACRO_NO_EDITOR;
    auto client = connect(window);
    if (!client) return 0;
    last_status = VORMACRO_LOST;
    auto reply = client->send(m);
    if (!reply) return 0;
    switch (reply->status) {
    case bus::Reply::Status::Done:
        last_status = VORMACRO_OK;
        break;
    case bus::Reply::Status::Busy:
        last_status = VORMACRO_BUSY;
        break;
    case bus::Reply::Status::Failed:
        last_status = VORMACRO_FAILED;
        break;
    }
    // Without an out-text the caller's string keeps what it held, so a caller that needs a known
    // result must pass in an empty one.
    if (out && !reply->out.empty()) *out = reply->out.front();
    // The value is passed on even when the status is busy or failed. A 0 can thus be a real answer
    // or a failure, and only the status tells them apart.
    return reply->value;
}

// Follows the same status steps as send(), but there is no reply to read: 1 means that the client
// accepted the message, not that the editor has acted on it.
std::uint32_t post(VxWindow window, const bus::Message& m) {
    last_status = VORMACRO_NO_EDITOR;
    auto client = connect(window);
    if (!client) return 0;
    last_status = VORMACRO_LOST;
    if (!client->post(m)) return 0;
    last_status = VORMACRO_OK;
    return 1;
}

// Sending to an editor in another process, the caller's own queue holds nothing for the
// editor's window, so the queue drain that precedes most exports has nothing to do here.
std::uint32_t deliver(VxWindow window, Delivery d, const bus::Message& m) {
    // The meaning of the result depends on the row: a sent message returns the editor's value, a
    // posted one just 1 or 0.
    return d == Delivery::Send ? send(window, m) : post(window, m);
}

bus::Message make(std::uint32_t number, std::uint32_t wparam = 0, std::int64_t lparam = 0) {
    bus::Message m;
    m.number = number;
    m.wparam = wparam;
    m.lparam = lparam;
    return m;
}

// Menu and dialog commands share one message number; the command id travels in wparam.
bus::Message command(std::uint32_t id) {
    return make(msg::Command, id);
}

// Gives two bytes, low byte first, whatever the machine's byte order: 0x0102 becomes 02 01. The
// braces matter, since parentheses would pick the string constructor that takes a count and a
// character.
std::string flags_record(std::uint16_t flags) {
    return std::string{static_cast<char>(flags & 0xFF), static_cast<char>(flags >> 8)};
}

// Copies at most size - 1 bytes and a NUL into the caller's buffer.
void copy_out(char* buffer, unsigned size, const std::string& text) {
    // Size 0 must leave here, because size - 1 would wrap round to a huge unsigned number and lift
    // the limit on the copy.
    if (!buffer || size == 0) return;
    // With size 4, "abcdef" is cut to "abc" and the NUL goes to index 3; "ab" is copied whole with
    // the NUL at index 2.
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The ordinal must be in the table, as the result is dereferenced unchecked. The generated exports
// meet this because their ordinals come from the same list as the table rows.
const ExportInfo& info(int ordinal) {
    return *find_export(ordinal);
}

} // namespace

// The bodies by shape; each export below calls one with its own table row.
std::uint32_t call_command(const ExportInfo& e, VxWindow w) {
    return deliver(w, e.delivery, command(e.message));
}
std::uint32_t call_plain(const ExportInfo& e, VxWindow w) {
    return deliver(w, e.delivery, make(e.message));
}
std::uint32_t call_text(const ExportInfo& e, VxWindow w, const char* text) {
    bus::Message m = make(e.message);
    // A null pointer sends no text at all, while an empty string sends one empty text, so the
    // receiver can tell the two apart.
    if (text) m.texts.emplace_back(text);
    return deliver(w, e.delivery, m);
}
std::uint32_t call_text_or_dialog(const ExportInfo& e, VxWindow w, const char* text) {
    // Only null asks for the dialog; an empty string still goes out as text.
    if (!text) return deliver(w, e.delivery, command(e.alternate));
    return call_text(e, w, text);
}
std::uint32_t call_line_or_dialog(const ExportInfo& e, VxWindow w, std::int32_t line) {
    if (line == 0) return deliver(w, e.delivery, command(e.alternate));
    return deliver(w, e.delivery, make(e.message, 0, line));
}
std::uint32_t call_number(const ExportInfo& e, VxWindow w, int number) {
    // A column goes whole (a long line's pass 65,535); the other numbers are words.
    if (e.message == msg::GoToColumn)
        return deliver(w, e.delivery,
                       make(e.message, static_cast<std::uint32_t>(std::max(number, 0))));
    // Only the low 16 bits are kept: 70,000 arrives as 4,464 and -1 as 65,535. In the column case
    // above, 70,000 stays whole and -1 becomes 0.
    return deliver(w, e.delivery, make(e.message, static_cast<std::uint16_t>(number)));
}
std::uint32_t call_find(const ExportInfo& e, VxWindow w, const FindRequest* r) {
    bus::Message m = make(e.message);
    // A null request sends the bare message, with neither record nor text. A request with a null
    // text still adds an empty one, so a record always comes with exactly one text.
    if (r) {
        m.record = flags_record(r->flags);
        m.texts.emplace_back(r->text ? r->text : "");
    }
    return deliver(w, e.delivery, m);
}
std::uint32_t call_change(const ExportInfo& e, VxWindow w, const ChangeRequest* r) {
    bus::Message m = make(e.message);
    if (r) {
        m.record = flags_record(r->flags);
        // Both texts are added even when null, because they are told apart by position: leaving
        // out a null search text would move the replacement into its place.
        m.texts.emplace_back(r->text ? r->text : "");
        m.texts.emplace_back(r->replacement ? r->replacement : "");
    }
    return deliver(w, e.delivery, m);
}
// This shape always sends, whatever delivery its row names, since a posted message brings no text
// back.
std::uint32_t call_buffer(const ExportInfo& e, VxWindow w, char* buffer, unsigned size) {
    bus::Message m = make(e.message, size & 0xFFFF);
    // The same 16-bit size is used for the request, the reply limit and the copy, so they cannot
    // disagree. A size of 0x10010 counts as 16 in all three.
    m.out_size = size & 0xFFFF;
    std::string out;
    std::uint32_t reply = send(w, m, &out);
    // If the send fails, `out` is still empty and the caller's buffer becomes an empty string,
    // provided it is not null and the size is not 0.
    copy_out(buffer, size & 0xFFFF, out);
    return reply;
}
std::uint32_t call_selection(const ExportInfo& e, VxWindow w, char* first, char* second) {
    // The two buffers carry no size, so nothing is ever written into them; the editor
    // answers both requests with 0 and leaves them alone.
    std::uint32_t state = send(w, make(e.message)) & 0xFFFF;
    // The follow-up requests go out only for a non-zero state. Their replies are dropped, but each
    // one sets the status anew, so vormacro_last_status() then reports on the last of them.
    if (state != 0) {
        send(w, make(msg::GetSelectionFirst));
        send(w, make(msg::GetSelectionSecond));
    }
    (void)first;
    (void)second;
    return state;
}
std::uint32_t call_run_command(const ExportInfo& e, VxWindow w, int wait, int capture,
                               const char* line) {
    // One request carries the wait and capture options with the command line, so no other
    // client can change the options between them.
    bus::Message m = make(e.message);
    std::uint16_t wv = static_cast<std::uint16_t>(wait), cv = static_cast<std::uint16_t>(capture);
    // Four bytes, wait before capture: wait 1 and capture 0 give 01 00 00 00.
    m.record = flags_record(wv) + flags_record(cv);
    if (line) m.texts.emplace_back(line);
    return deliver(w, e.delivery, m);
}
std::uint32_t call_add_button(const ExportInfo& e, VxWindow w, int picture, int cmd, int last) {
    // Packs two words into one number, `cmd` low and `last` high: 5 and 2 give 0x00020005. The
    // mask on `cmd` keeps the sign bits of a negative value out of the upper word.
    std::uint32_t lp = (static_cast<std::uint32_t>(cmd) & 0xFFFF) |
                       ((static_cast<std::uint32_t>(last) & 0xFFFF) << 16);
    return deliver(w, e.delivery, make(e.message, static_cast<std::uint16_t>(picture), lp));
}
// Unlike the add call, the two numbers are not packed: the first goes in wparam and the second in
// lparam, each cut to 16 bits.
std::uint32_t call_delete_button(const ExportInfo& e, VxWindow w, int first, int second) {
    return deliver(
        w, e.delivery,
        make(e.message, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)));
}

} // namespace vx::macrolib

using namespace vx::macrolib;

extern "C" {

int vormacro_last_status(void) {
    return last_status;
}

// Returns the pid of the first instance listed, or 0 if there is none, which connect() refuses.
// The last status is left as it was.
VxWindow vormacro_find_editor(void) {
    auto all = vx::bus::find(vx::wndclass::Frame);
    return all.empty() ? 0 : all.front().pid;
}

// The pointer comes back under one common type, so the caller must cast it to the export's real
// signature before calling it. An unknown ordinal gives null.
VxExport vormacro_by_ordinal(int ordinal) {
    if (ordinal == 1) return reinterpret_cast<VxExport>(&WEP);
    const ExportInfo* e = find_export(ordinal);
    return e ? e->function : nullptr;
}

uint32_t WEP(int) {
    return 1;
}

// One body macro per shape. The suffix must match the shape's name in the export list, because
// EXPORT pastes it on to choose the macro; a shape without one does not compile.
#define VX_BODY_Command(o, name)                                                                   \
    uint32_t name(VxWindow w) {                                                                    \
        return call_command(info(o), w);                                                           \
    }
#define VX_BODY_Plain(o, name)                                                                     \
    uint32_t name(VxWindow w) {                                                                    \
        return call_plain(info(o), w);                                                             \
    }
#define VX_BODY_Text(o, name)                                                                      \
    uint32_t name(VxWindow w, const char* t) {                                                     \
        return call_text(info(o), w, t);                                                           \
    }
#define VX_BODY_TextOrDialog(o, name)                                                              \
    uint32_t name(VxWindow w, const char* t) {                                                     \
        return call_text_or_dialog(info(o), w, t);                                                 \
    }
#define VX_BODY_LineOrDialog(o, name)                                                              \
    uint32_t name(VxWindow w, int32_t l) {                                                         \
        return call_line_or_dialog(info(o), w, l);                                                 \
    }
#define VX_BODY_Number(o, name)                                                                    \
    uint32_t name(VxWindow w, int n) {                                                             \
        return call_number(info(o), w, n);                                                         \
    }
#define VX_BODY_Find(o, name)                                                                      \
    uint32_t name(VxWindow w, const FindRequest* r) {                                              \
        return call_find(info(o), w, r);                                                           \
    }
#define VX_BODY_Change(o, name)                                                                    \
    uint32_t name(VxWindow w, const ChangeRequest* r) {                                            \
        return call_change(info(o), w, r);                                                         \
    }
#define VX_BODY_Buffer(o, name)                                                                    \
    uint32_t name(VxWindow w, char* b, unsigned s) {                                               \
        return call_buffer(info(o), w, b, s);                                                      \
    }
#define VX_BODY_Selection(o, name)                                                                 \
    uint32_t name(VxWindow w, char* a, char* b) {                                                  \
        return call_selection(info(o), w, a, b);                                                   \
    }
#define VX_BODY_RunCommand(o, name)                                                                \
    uint32_t name(VxWindow w, int wait, int capture, const char* c) {                              \
        return call_run_command(info(o), w, wait, capture, c);                                     \
    }
#define VX_BODY_AddButton(o, name)                                                                 \
    uint32_t name(VxWindow w, int p, int c, int l) {                                               \
        return call_add_button(info(o), w, p, c, l);                                               \
    }
#define VX_BODY_DeleteButton(o, name)                                                              \
    uint32_t name(VxWindow w, int a, int b) {                                                      \
        return call_delete_button(info(o), w, a, b);                                               \
    }

// First pass over the list: it defines the C functions and uses just the ordinal, name and shape.
// The other fields are read at run time from the table row that info() finds.
#define EXPORT(ordinal, name, shape, drain, delivery, message, alternate)                          \
    VX_BODY_##shape(ordinal, name)
#include "macrolib/exports.def"
#undef EXPORT

} // extern "C"

namespace vx::macrolib {

namespace {
// Second pass over the same list, so functions and rows cannot drift apart. It has to follow the
// first, as it takes the address of each function; the leading :: names the global one.
const ExportInfo kExports[] = {
#define EXPORT(ordinal, name, shape, drain, delivery, message, alternate)                          \
    {ordinal,                                                                                      \
     #name,                                                                                        \
     Shape::shape,                                                                                 \
     drain,                                                                                        \
     Delivery::delivery,                                                                           \
     message,                                                                                      \
     alternate,                                                                                    \
     reinterpret_cast<void (*)()>(&::name)},
#include "macrolib/exports.def"
#undef EXPORT
};
} // namespace

// The span views a static array, so it and pointers to its rows stay valid while the library is
// loaded.
std::span<const ExportInfo> exports() {
    return kExports;
}

// A linear search that compares case; the first match wins, and null means that there is no such
// export.
const ExportInfo* find_export(std::string_view name) {
    for (const auto& e : kExports)
        if (e.name == name) return &e;
    return nullptr;
}

const ExportInfo* find_export(int ordinal) {
    for (const auto& e : kExports)
        if (e.ordinal == ordinal) return &e;
    return nullptr;
}

} // namespace vx::macrolib

/*
 * Holds the process-wide current host and the bookkeeping by which nested request scopes notice
 * refused boxes. refuse() raises one shared counter, and each scope compares it with the value
 * saved when it opened. These are plain globals without a lock, so hosts and scopes must stay on
 * one thread.
 */
#include "platform/host/host.h"

#include <new>

namespace vx {
namespace {

QuietHost quiet;
Host* current = &quiet;
int scope_depth = 0;
unsigned refusals = 0;

} // namespace

ClipboardText::ClipboardText(std::string text) {
    auto own = std::make_shared<const std::string>(std::move(text));
    // The view is taken once the string has its final place on the heap; moving the shared pointer
    // afterwards does not move the characters.
    bytes_ = *own;
    owner_ = std::move(own);
}

bool Host::fill_clipboard(std::size_t size, const std::function<void(char* out)>& fill) {
    std::string bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    fill(bytes.data());
    return set_clipboard_text(bytes);
}

std::optional<std::string> Host::clipboard_text() {
    std::optional<ClipboardText> clip = clipboard_bytes();
    if (!clip) return std::nullopt;
    return std::string(clip->bytes());
}

RequestScope::RequestScope() : refusals_at_start_(refusals) {
    ++scope_depth;
}

RequestScope::~RequestScope() {
    --scope_depth;
}

bool RequestScope::refused() const {
    // If the outer scope saved 4 and the inner one opens after a refusal and saves 5, the outer
    // reports true and the inner false.
    return refusals != refusals_at_start_;
}

bool RequestScope::active() {
    return scope_depth > 0;
}

BoxResult RequestScope::refuse(Host& h, std::string_view text, unsigned style) {
    ++refusals;
    h.status_text(text);
    switch (style & box::ButtonsMask) {
    case box::OkCancel:
    case box::YesNoCancel:
    case box::RetryCancel:
        return BoxResult::Cancel;
    case box::YesNo:
        return BoxResult::No;
    case box::AbortRetryIgnore:
        return BoxResult::Abort;
    default:
        return BoxResult::Ok;
    }
}

Host& host() {
    return *current;
}
void set_host(Host* h) {
    current = h ? h : &quiet;
}

} // namespace vx

#include "platform/host/host.h"

namespace vx {
namespace {

QuietHost quiet;
Host* current = &quiet;
int scope_depth = 0;
unsigned refusals = 0;

} // namespace

RequestScope::RequestScope() : refusals_at_start_(refusals) {
    ++scope_depth;
}

RequestScope::~RequestScope() {
    --scope_depth;
}

bool RequestScope::refused() const {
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

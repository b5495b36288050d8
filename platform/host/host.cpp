#include "platform/host/host.h"

namespace vx {
namespace {

QuietHost quiet;
Host* current = &quiet;

} // namespace

Host& host() {
    return *current;
}
void set_host(Host* h) {
    current = h ? h : &quiet;
}

} // namespace vx

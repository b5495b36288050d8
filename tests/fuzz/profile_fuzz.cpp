// Profile text of any shape: lookups, section listing and a key write never misbehave,
// and a written key reads back.
#include "platform/profile/profile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vx::profile::Text t{std::string(reinterpret_cast<const char*>(data), size)};
    std::string v;
    t.find("Vorelix", "FIND", v);
    t.section("Keywords");
    vx::profile::parse_int(t.body);
    t.set("Vorelix", "KEY", "value");
    if (!t.find("vorelix", "key", v) || v != "value") std::abort();
    return 0;
}

// Key files from outside: parsing never fails unsafely, and an accepted file re-serialises to
// its own first 1026 bytes (zero-padded when short).
#include "editor/keys/key_file.h"
#include "editor/keys/key_table.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto table = vx::keys::parse_key_file(bytes);
    if (!table) return 0;
    std::string expect(bytes.substr(0, vx::keys::kKeyFileBytes));
    expect.resize(vx::keys::kKeyFileBytes, '\0');
    if (vx::keys::key_file_image(*table) != expect) std::abort();
    // The texts and lookups of any record stay in bounds.
    for (std::size_t i = 0; i < vx::keys::KeyTable::kRecords; ++i) {
        const auto& r = (*table)[i];
        (void)vx::keys::menu_key_text(r);
        (void)table->find_press(r.key, r.modifiers);
        (void)vx::keys::menu_item_text("Item\tOld", &*table, r.command);
    }
    vx::keys::KeyTable copy = *table;
    if (size > 2) copy.assign(data[size - 1], data[0], static_cast<std::uint16_t>(data[1] + 1));
    return 0;
}

/*
 * Decodes the editor's packed table into one map of functions and one of constants, then answers
 * lookups from them. Names pass through lower() both when stored and when sought, so the two sides
 * must keep the same normal form. A later entry replaces an earlier one of the same name in its
 * map.
 */
#include "platform/interp/catalogue.h"

#include "platform/text/ascii.h"

namespace vx::interp {
namespace {

constexpr std::size_t kEntrySize = 24;
constexpr std::size_t kNameField = 14;
constexpr int kEndNumber = 9999;
constexpr int kFunctionKind = 2;
constexpr int kConstantKind = 3;

// Built byte by byte, so neither the table's alignment nor the machine's byte order matters.
int u16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
int s16(const unsigned char* p) {
    // Narrowing to 16 bits first turns the top bit into a sign: FF FF reads as 65535 and becomes
    // -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(p)));
}

} // namespace

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(ascii::to_lower(static_cast<unsigned char>(c)));
    return out;
}

Catalogue Catalogue::from_table(const void* table, std::size_t max_entries) {
    Catalogue cat;
    if (!table) return cat;
    const auto* p = static_cast<const unsigned char*>(table);
    // The pointer advances in the loop header so that skipped entries are stepped over too.
    for (std::size_t i = 0; i < max_entries; ++i, p += kEntrySize) {
        const int number = u16(p);
        if (number == kEndNumber) break;
        const int kind = u16(p + 2);
        const std::size_t length = static_cast<std::size_t>(u16(p + 8));
        // The name starts at offset 10, so 14 bytes end exactly at 24; a longer one would run into
        // the next entry.
        if (length == 0 || length > kNameField) continue;
        const std::string_view name(reinterpret_cast<const char*>(p + 10), length);
        if (kind == kFunctionKind)
            cat.add_function(name, number, u16(p + 4));
        else if (kind == kConstantKind && name.front() == '@')
            cat.add_constant(name, s16(p + 4));
    }
    return cat;
}

void Catalogue::add_function(std::string_view name, int number, int arguments) {
    functions_[lower(name)] = ScriptFunction{number, arguments};
}

void Catalogue::add_constant(std::string_view name, int value) {
    if (!name.empty() && name.front() == '@') name.remove_prefix(1);
    constants_[lower(name)] = value;
}

std::optional<ScriptFunction> Catalogue::function(std::string_view name) const {
    auto it = functions_.find(lower(name));
    if (it == functions_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> Catalogue::constant(std::string_view name) const {
    auto it = constants_.find(lower(name));
    if (it == constants_.end()) return std::nullopt;
    return it->second;
}

} // namespace vx::interp

// The key file (header 12313, then the key table's 1024 bytes) and the built-in defaults.
#pragma once

#include "editor/keys/key_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::keys {

inline constexpr std::uint16_t kKeyFileHeader = 12313; // 0x3019, little-endian
inline constexpr std::uint16_t kDefaultsWord = 12312;  // the built-in table's word; no file has it
inline constexpr std::size_t kKeyFileBytes = 2 + KeyTable::kBytes;
inline constexpr std::string_view kKeyFileName = "VORELIX.KEY";
inline constexpr std::string_view kDesktopKeyFileName = "desktop.key";

// The 65 built-in assignments followed by 191 free records.
const KeyTable& default_key_table();
// What a configuration without a key file starts with, and what Reset goes back to: the
// built-in assignments, then the desktop keys those leave free (Ctrl+S, Ctrl+F, Ctrl+Tab ...).
const KeyTable& starting_key_table();
// The table of the desktop key file: every desktop key first (F3 finds the next match, Ctrl+W
// closes the window ...), then the built-in assignments whose keys are still free.
const KeyTable& desktop_key_table();

// The key file's image: the header and the table's bytes.
std::string key_file_image(const KeyTable& table);
// The table from a key file's bytes, or none when the header is not 12313. A short file
// leaves the rest of the table zero; bytes after the table are ignored.
std::optional<KeyTable> parse_key_file(std::string_view bytes);

// The table in the file at `path`, or none when it is missing, unreadable or not a key file.
std::optional<KeyTable> read_key_file(const std::string& path);
// Replaces the file at `path` atomically (a temporary file in its directory, synced and
// renamed over it). On failure the old file stays whole and `error` (when given) says why.
bool write_key_file(const std::string& path, const KeyTable& table, std::string* error = nullptr);

// The default key file: VORELIX.KEY in the data directory.
std::string default_key_file();
// The file the key assignments are saved to: the ACCELERATORS value when it is a path, the
// name in the data directory when it is a plain name (desktop.key), else the default key file.
// Saving writes the file the next start reads first.
std::string key_file_path(std::string_view accelerators);

// The file loading reads: key_file_path, except that a plain name is looked up among the
// data files (the user's own copy first, then the shipped one).
std::string key_file_to_read(std::string_view accelerators);

// Loading at start-up: the table of key_file_to_read(accelerators), else the starting table.
KeyTable load_key_assignments(std::string_view accelerators);

// Saving from the dialog: writes the table to key_file_path(accelerators); on failure tells
// the user (text 2060, the file and the reason, error icon) and returns false. The table in
// memory keeps the new assignments either way.
bool save_key_assignments(const KeyTable& table, std::string_view accelerators);

} // namespace vx::keys

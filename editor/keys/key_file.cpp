// Reading and writing the key file; the built-in default assignments.
#include "editor/keys/key_file.h"

#include "editor/keys/key_names.h"
#include "editor/resources/commands.h"
#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "platform/files/fd_io.h"
#include "platform/files/replace_file.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::keys {

namespace {

// Holds the built-in key assignments and carries key tables between memory and the key file. Two
// fixed row lists are merged in different orders into three tables, each built on first use and
// then shared. Loading turns the ACCELERATORS value into a path, reads and parses that file, and
// falls back to the starting table when this yields nothing. Saving makes the file image and
// replaces the file in one go. Row order matters throughout, because lookups take the first
// matching record.
struct DefaultRow {
    std::uint8_t modifiers, key;
    std::uint16_t command;
};

// Short names for the modifier bits, so that a row fits in its column: S | C is Shift with
// Control, 0 is no modifier.
constexpr std::uint8_t A = kAlt, S = kShift, C = kControl;

// The built-in table in its fixed order: translation and the menus take the first match.
constexpr DefaultRow kDefaults[] = {
    {A, 'X', 5014},           {C, 'Z', 5015},          {A, vk::Backspace, 5015},
    {S | C, 'Z', 5016},       {C, 'X', 5017},          {S, vk::Delete, 5017},
    {C, 'C', 5018},           {C, vk::Insert, 5018},   {C, 'V', 5019},
    {S, vk::Insert, 5019},    {0, vk::F1 + 2, 5002},   {0, vk::Delete, 5020},
    {0, vk::Up, 5021},        {0, vk::Down, 5022},     {0, vk::Left, 5023},
    {0, vk::Right, 5024},     {0, vk::Home, 5025},     {0, vk::End, 5026},
    {0, vk::PageUp, 5027},    {0, vk::PageDown, 5028}, {C, vk::Left, 5029},
    {C, vk::Right, 5030},     {C, vk::Home, 5031},     {C, vk::End, 5032},
    {0, vk::Tab, 5033},       {S, vk::Tab, 5034},      {S, vk::Left, 5038},
    {S, vk::Right, 5039},     {S, vk::Up, 5040},       {S, vk::Down, 5041},
    {S, vk::Home, 5042},      {S, vk::End, 5043},      {S, vk::PageUp, 5044},
    {S, vk::PageDown, 5045},  {S | C, vk::Left, 5046}, {S | C, vk::Right, 5047},
    {S | C, vk::Home, 5048},  {S | C, vk::End, 5049},  {0, vk::Insert, 5051},
    {0, vk::Backspace, 5053}, {0, vk::Add, 5054},      {0, vk::Subtract, 5055},
    {A, 'G', 5056},           {A, 'C', 5058},          {0, vk::F1 + 4, 5059},
    {C, vk::F1 + 4, 5060},    {S, vk::F1 + 2, 5063},   {0, vk::F1 + 5, 5061},
    {S, vk::F1 + 3, 5064},    {S, vk::F1 + 6, 5067},   {0, vk::F1 + 6, 5068},
    {C, vk::F1 + 6, 5069},    {A, vk::F1 + 6, 5071},   {S | C, vk::F1 + 6, 5070},
    {A, 'N', 5074},           {0, vk::F1, 5083},       {S, vk::F1, 5088},
    {C, vk::F1 + 2, 5003},    {0, vk::F1 + 1, 5006},   {C, vk::F1 + 1, 5007},
    {0, vk::F1 + 8, 5009},    {A, 'K', 5013},          {C, 'B', 5062},
    {C, 'R', 5066},           {0, vk::F1 + 3, 5004},
};
// make_defaults copies the rows by index with no bounds check, so their number is pinned here; 65
// of the 256 records are used.
static_assert(std::size(kDefaults) == 65);

// The keys a desktop user's hands expect, in the order they are offered. The built-in table
// takes each one its own rows leave free; the desktop key file takes them all, ahead of the
// rows above.
constexpr DefaultRow kDesktop[] = {
    {C, 'N', cmd::FileNew},
    {C, 'O', cmd::FileOpen},
    {C, 'S', cmd::FileSave},
    {S | C, 'S', cmd::FileSaveAs},
    {C, 'W', cmd::WindowClose},
    {C, 'Q', cmd::FileExit},
    {C, 'F', cmd::SearchFind},
    {C, 'H', cmd::SearchChange},
    {C, 'G', cmd::EditGoToLine},
    {0, vk::F1 + 2, cmd::SearchNext},
    {C, 'Z', cmd::EditUndo},
    {C, 'Y', cmd::EditRedo},
    {S | C, 'Z', cmd::EditRedo},
    {C, 'A', cmd::EditSelectAll},
    {C, 'X', cmd::EditCut},
    {C, 'C', cmd::EditCopy},
    {C, 'V', cmd::EditPaste},
    {C, vk::Tab, cmd::WindowNext},
    {S | C, vk::Tab, cmd::WindowPrevious},
    {C, vk::PageDown, cmd::WindowNext},
    {C, vk::PageUp, cmd::WindowPrevious},
    {C, vk::Add, cmd::ViewFontLarger},
    {C, vk::Equals, cmd::ViewFontLarger},
    {S | C, vk::Equals, cmd::ViewFontLarger},
    {C, vk::Subtract, cmd::ViewFontSmaller},
    {C, vk::Minus, cmd::ViewFontSmaller},
    {C, '0', cmd::ViewFontReset},
};

// Stores the row in the first free record unless a record already holds its key.
void add_if_free(KeyTable& t, const DefaultRow& row) {
    // The row that comes first keeps the key. F3 is command 5002 in the starting table, where
    // kDefaults goes in first, but cmd::SearchNext in the desktop table.
    if (t.find_key(row.key, row.modifiers) != KeyTable::kNone) return;
    // A row that finds no free record would be dropped silently. The two lists have 65 + 27 = 92
    // rows together, so the 256 records suffice.
    for (std::size_t i = 0; i < KeyTable::kRecords; ++i)
        if (t[i].free()) {
            t[i] = {row.modifiers, row.key, row.command};
            return;
        }
}

// Row i lands in record i with no check for duplicate keys, so the order of kDefaults becomes the
// search order. The records after the last row stay free.
KeyTable make_defaults() {
    KeyTable t;
    std::size_t i = 0;
    for (const DefaultRow& row : kDefaults)
        t[i++] = {row.modifiers, row.key, row.command};
    return t;
}

// The built-in rows take records 0 to 64 and the desktop rows follow, so Ctrl+N goes to record 65
// while Ctrl+Z, already held, is skipped. A command present in both lists is therefore found by
// its built-in key first.
KeyTable make_starting() {
    KeyTable t = make_defaults();
    for (const DefaultRow& row : kDesktop)
        add_if_free(t, row);
    return t;
}

// The same two lists the other way round: the desktop rows take the first 27 records, so their
// keys are also the ones a search by command meets first.
KeyTable make_desktop() {
    KeyTable t;
    for (const DefaultRow& row : kDesktop)
        add_if_free(t, row);
    for (const DefaultRow& row : kDefaults)
        add_if_free(t, row);
    return t;
}

void set_error(std::string* error, const std::string& what) {
    if (error) *error = what;
}

} // namespace

// The table is built on the first call, and the reference stays good for the rest of the run. The
// two functions below work the same way.
const KeyTable& default_key_table() {
    static const KeyTable table = make_defaults();
    return table;
}

const KeyTable& starting_key_table() {
    static const KeyTable table = make_starting();
    return table;
}

const KeyTable& desktop_key_table() {
    static const KeyTable table = make_desktop();
    return table;
}

// The header goes out byte by byte, low byte first, so 0x3019 becomes 0x19, 0x30 whatever the
// machine's byte order. The image is always 2 + 1024 = 1026 bytes.
std::string key_file_image(const KeyTable& table) {
    std::string out;
    out.reserve(kKeyFileBytes);
    out.push_back(static_cast<char>(kKeyFileHeader & 0xFF));
    out.push_back(static_cast<char>(kKeyFileHeader >> 8));
    const auto bytes = table.to_bytes();
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return out;
}

std::optional<KeyTable> parse_key_file(std::string_view bytes) {
    // Too short to hold the header; the two reads below rely on this check.
    if (bytes.size() < 2) return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if ((p[0] | (p[1] << 8)) != kKeyFileHeader) return std::nullopt;
    // A 10-byte file passes on 8 bytes, which is two records; a 2000-byte file passes on 1024.
    const std::size_t n = std::min(bytes.size() - 2, KeyTable::kBytes);
    return KeyTable::from_bytes({p + 2, n});
}

// Every failure gives the same empty result, so a caller cannot tell a missing file from one with
// a wrong header.
std::optional<KeyTable> read_key_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // A directory can be opened for reading too, so the type is checked. fstat asks about the open
    // descriptor, which is the very file read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // One key file's worth: whatever a longer file has after that is not even read.
    char buf[kKeyFileBytes];
    const ssize_t got = files::read_full(fd, buf, sizeof buf);
    ::close(fd);
    // Only a read error ends here; fewer bytes than asked for is a short file, which the parser
    // accepts.
    if (got < 0) return std::nullopt;
    return parse_key_file({buf, static_cast<std::size_t>(got)});
}

bool write_key_file(const std::string& path, const KeyTable& table, std::string* error) {
    const std::string image = key_file_image(table);
    files::ReplaceOptions o;
    o.new_mode = 0644; // a new key file is the user's own
    // replace_file supplies the descriptor to write to, and the callback's result tells it whether
    // the whole image got there.
    files::ReplaceResult r = files::replace_file(
        path, [&](int fd) { return files::write_all(fd, image); }, o);
    if (r.status != files::ReplaceStatus::Ok) {
        // A failure that carries no error number is reported as EIO, since strerror(0) would
        // describe a success.
        set_error(error, std::strerror(r.error ? r.error : EIO));
        return false;
    }
    return true;
}

std::string default_key_file() {
    return paths::join(paths::data_dir(), kKeyFileName);
}

namespace {
// An empty name has no slash either and counts as plain, so both callers deal with the empty case
// themselves.
bool plain_name(std::string_view name) {
    return name.find('/') == std::string_view::npos;
}
} // namespace

// An empty value gives the default file, "desktop.key" a file in the data directory, and
// "keys/my.key" is used as it stands, relative to the working directory.
std::string key_file_path(std::string_view accelerators) {
    if (accelerators.empty()) return default_key_file();
    if (plain_name(accelerators)) return paths::join(paths::data_dir(), accelerators);
    return std::string(accelerators);
}

std::string key_file_to_read(std::string_view accelerators) {
    // A plain name (desktop.key) is the user's own copy when there is one, else the shipped one.
    if (plain_name(accelerators) && !accelerators.empty()) {
        const std::string found = paths::find_data_file(accelerators);
        if (!found.empty()) return found;
    }
    // Also reached when the lookup finds nothing: the path returned may then not exist, and
    // loading falls back to the starting table.
    return key_file_path(accelerators);
}

// Returns a copy, so the caller can change its assignments without touching the shared starting
// table.
KeyTable load_key_assignments(std::string_view accelerators) {
    if (auto t = read_key_file(key_file_to_read(accelerators))) return *t;
    return starting_key_table();
}

bool save_key_assignments(const KeyTable& table, std::string_view accelerators) {
    // Uses key_file_path, not key_file_to_read: a table loaded from the shipped file is saved to
    // the data directory, and the shipped file stays as it is.
    const std::string path = key_file_path(accelerators);
    std::string why;
    if (write_key_file(path, table, &why)) return true;
    host().message_box(vx::text(txt::ErrorWritingFile) + "\n\n" + path + ": " + why, {},
                       box::Ok | box::IconError);
    return false;
}

} // namespace vx::keys

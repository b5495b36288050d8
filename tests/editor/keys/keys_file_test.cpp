// The key file: byte-for-byte round trip, header checks, short files, loading and saving.
#include "editor/keys/key_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vx::keys;

std::string temp_dir() {
    return vx::testing::scratch_dir("vx_keys");
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written before the
// caller goes on. Existing contents are replaced.
void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(KeyFile, ImageIsHeaderThenLittleEndianRecords) {
    KeyTable t;
    t[0] = {kControl, 'Z', 5015};
    t[255] = {kAlt | kShift, 0x70, 0x1234};
    const std::string img = key_file_image(t);
    // Two header bytes and 256 records of 4 bytes: 2 + 256 * 4 = 1026. The last record starts at 2
    // + 255 * 4 = 1022.
    ASSERT_EQ(img.size(), 1026u);
    // A record is modifiers, key, then the command with its low byte first: 5015 is 0x1397, stored
    // as 97 13. The header word 0x3019 is stored the same way.
    EXPECT_EQ(img.substr(0, 6), std::string("\x19\x30\x08\x5A\x97\x13", 6));
    EXPECT_EQ(img.substr(1022), std::string("\x06\x70\x34\x12", 4));
}

TEST(KeyFile, RoundTripIsByteForByte) {
    const std::string dir = temp_dir();
    // Every byte value in every field position.
    std::string img = "\x19\x30";
    // The odd multiplier makes any 256 consecutive steps produce all 256 byte values. The 1024
    // bytes fill the table exactly, so the written file must have the same length as the one read.
    for (int i = 0; i < 1024; ++i)
        img.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    put(dir + "/in.key", img);
    auto t = read_key_file(dir + "/in.key");
    ASSERT_TRUE(t);
    ASSERT_TRUE(write_key_file(dir + "/out.key", *t));
    EXPECT_EQ(get(dir + "/out.key"), img);

    ASSERT_TRUE(write_key_file(dir + "/def.key", default_key_table()));
    // An optional compares unequal to a table when it is empty, so a failed read fails here too.
    EXPECT_EQ(read_key_file(dir + "/def.key"), default_key_table());
}

TEST(KeyFile, RefusesOtherHeadersAndReadsShortFiles) {
    // The first two bytes alone decide acceptance. A file that ends before the second is refused,
    // while one that ends right after it is an empty but valid table.
    struct Case {
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"", false},
        {"\x19", false},
        {std::string("\x18\x30", 2) + std::string(1024, '\x01'), false}, // the defaults' word
        {std::string("\x30\x19", 2) + std::string(1024, '\x01'), false}, // big-endian
        {"\x19\x30", true},
        {"\x19\x30\x08\x5A\x97", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_key_file(c.bytes).has_value(), c.accepted) << c.bytes.size();

    auto t = parse_key_file("\x19\x30\x08\x5A\x97");
    ASSERT_TRUE(t);
    // Only the low byte of 5015 is present, so the command reads as 0x97, or 151.
    EXPECT_EQ((*t)[0], (KeyAssignment{kControl, 'Z', 0x97})); // cut short: high byte zero
    EXPECT_TRUE((*t)[1].free());
    // Bytes after the table are ignored.
    std::string longer = key_file_image(default_key_table()) + "trailing";
    EXPECT_EQ(parse_key_file(longer), default_key_table());
}

TEST(KeyFile, LoadUsesAcceleratorsElseDefaultsAndSavesWhereItReads) {
    const std::string dir = temp_dir();
    const std::string named = dir + "/MINE.KEY";
    // A name with a directory in it is used as it stands.
    EXPECT_EQ(key_file_path(named), named);
    EXPECT_EQ(load_key_assignments(named), starting_key_table()); // missing file

    // With an accepted header these zero bytes would load as an empty table, so getting the
    // starting table shows that the header was refused.
    put(named, std::string("\x18\x30", 2) + std::string(1024, '\0'));
    EXPECT_EQ(load_key_assignments(named), starting_key_table()); // header 12312

    KeyTable mine;
    mine[0] = {kAlt, 'Q', 5014};
    ASSERT_TRUE(write_key_file(key_file_path(named), mine));
    EXPECT_EQ(load_key_assignments(named), mine);
    EXPECT_NE(key_file_path(""), named);
    EXPECT_NE(key_file_path("").find("VORELIX.KEY"), std::string::npos);
}

TEST(KeyFile, FailedSaveReportsAndLeavesTheOldFileWhole) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/VORELIX.KEY";
    ASSERT_TRUE(write_key_file(path, default_key_table()));
    const std::string before = get(path);

    std::string error;
    // The directory does not exist, so the save fails before any file can be created.
    EXPECT_FALSE(write_key_file(dir + "/no/such/dir/VORELIX.KEY", KeyTable{}, &error));
    EXPECT_FALSE(error.empty());

    if (::geteuid() != 0) { // root writes anywhere
        // Without write permission on the directory nothing can be created in it or renamed over
        // the file. The mode of the file itself is unchanged, so a writer that opened it in place
        // could still succeed and would be caught here.
        ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
        // Cleared so that the message of the first failure cannot satisfy the next check.
        error.clear();
        EXPECT_FALSE(write_key_file(path, KeyTable{}, &error));
        EXPECT_FALSE(error.empty());
        ::chmod(dir.c_str(), 0700);
    }
    EXPECT_EQ(get(path), before);
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(KeyFile, SaveKeepsTheModeOfTheFileItReplaces) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/VORELIX.KEY";
    put(path, "old");
    // Narrower than the mode a new file usually gets, so a replacement that ignored the old mode
    // would show.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(write_key_file(path, default_key_table()));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace

namespace {

// A plain ACCELERATORS name (the desktop key file) is read from the user's copy in the
// configuration directory when there is one, and saved there, never beside the working
// directory.
TEST(KeyFile, PlainNameIsTheUsersCopyInTheConfigurationDirectory) {
    const std::string home = temp_dir();
    ::setenv("VORELIX_HOME", home.c_str(), 1);
    const std::string name(kDesktopKeyFileName);
    EXPECT_EQ(key_file_path(name), home + "/" + name);
    KeyTable mine;
    mine[0] = {kControl, 'S', 5006};
    ASSERT_TRUE(save_key_assignments(mine, name));
    EXPECT_EQ(load_key_assignments(name), mine);
    // Looks for the file by its full path, as loading back alone would not show where it was
    // saved.
    EXPECT_TRUE(std::filesystem::exists(home + "/" + name));
    ::unsetenv("VORELIX_HOME");
}

} // namespace

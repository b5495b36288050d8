/*
 * Holds the fixed list of functions and constants that scripts can name and serves it in two
 * forms: as records for lookup by number, and as one packed byte block built from those records on
 * first use. The interpreter's run step passes the block to the library; when the library calls
 * back with a number, function_entry turns it into a record whose value is the argument count.
 * Position and number must agree, because the lookup indexes the array and does not search.
 * Neither form changes once built, so pointers into them can be kept.
 */
#include "editor/script/function_table.h"

#include <cstring>

namespace vx::script {
namespace {

// clang-format off
constexpr std::array<TableEntry, kTableEntries> kEntries = {{
        {0, 2, 0, "reload"},
        {1, 2, 0, "version"},
        {2, 2, 0, "wfilenew"},
        {3, 2, 1, "wfileopen"},
        {4, 2, 1, "wfilemerge"},
        {5, 2, 0, "wfilesave"},
        {6, 2, 1, "wfilesaveas"},
        {7, 2, 0, "wfileprint"},
        {8, 2, 0, "wfilepgsetup"},
        {9, 2, 0, "wprinsetup"},
        {10, 2, 0, "wsetprefs"},
        {11, 2, 0, "wfileexit"},
        {12, 2, 0, "vorundo"},
        {13, 2, 0, "vorredo"},
        {14, 2, 0, "vorcut"},
        {15, 2, 0, "vorcopy"},
        {16, 2, 0, "vorpaste"},
        {17, 2, 0, "vordelete"},
        {18, 2, 0, "vortoggleins"},
        {19, 2, 0, "vorwrap"},
        {20, 2, 0, "vorsetcolblk"},
        {21, 2, 1, "vorinsstring"},
        {22, 2, 0, "vorbackspace"},
        {23, 2, 0, "vorselectall"},
        {24, 2, 0, "vorcopyline"},
        {25, 2, 0, "vorcutline"},
        {26, 2, 1, "vorgotoline"},
        {27, 2, 1, "vorgotocol"},
        {28, 2, 0, "vorhome"},
        {29, 2, 0, "vorend"},
        {30, 2, 0, "vortopoffile"},
        {31, 2, 0, "vorendoffile"},
        {32, 2, 0, "vorupline"},
        {33, 2, 0, "vordownline"},
        {34, 2, 0, "vorleft"},
        {35, 2, 0, "vorright"},
        {36, 2, 0, "vorpageup"},
        {37, 2, 0, "vorpagedown"},
        {38, 2, 0, "vorwordleft"},
        {39, 2, 0, "vorwordright"},
        {40, 2, 0, "vorstartsel"},
        {41, 2, 0, "vorendsel"},
        {42, 2, 0, "vorclearsel"},
        {43, 2, 0, "vortab"},
        {44, 2, 0, "vorbacktab"},
        {45, 2, 0, "vorgetword"},
        {46, 2, 3, "wfind"},
        {47, 2, 0, "wrepeat"},
        {48, 2, 5, "wchange"},
        {49, 2, 0, "wnexterror"},
        {50, 2, 0, "wpreverror"},
        {51, 2, 0, "wviewoutput"},
        {52, 2, 0, "wruncompile"},
        {53, 2, 0, "wrunmake"},
        {54, 2, 0, "wrunrebuild"},
        {55, 2, 0, "wrundebug"},
        {56, 2, 0, "wrunexecute"},
        {57, 2, 3, "wruncommand"},
        {58, 2, 0, "wrunconfig"},
        {59, 2, 0, "wwintile"},
        {60, 2, 0, "wwincascade"},
        {61, 2, 0, "wwinarricons"},
        {62, 2, 0, "wwinminimize"},
        {63, 2, 0, "wwinmaximize"},
        {64, 2, 0, "wwinrestore"},
        {65, 2, 0, "wwinclose"},
        {66, 2, 0, "wwincloseall"},
        {67, 2, 0, "whelpindex"},
        {68, 2, 0, "whelpkeybrd"},
        {69, 2, 0, "whelpcmds"},
        {70, 2, 0, "whelpkeyword"},
        {71, 2, 0, "whelphelp"},
        {72, 2, 0, "whelpabout"},
        {73, 2, 0, "wgetmodified"},
        {74, 2, 0, "wgetlineno"},
        {75, 2, 0, "wgetcolno"},
        {76, 2, 0, "wgetselstate"},
        {77, 2, 0, "wgetundo"},
        {78, 2, 0, "wgetredo"},
        {79, 2, 0, "wgetwrap"},
        {80, 2, 0, "wgetins"},
        {81, 2, 0, "wgetfilename"},
        {82, 2, 0, "wgetchar"},
        {83, 2, 4, "waddbutton"},
        {84, 2, 2, "wdelbutton"},
        {85, 2, 1, "wcallmacro"},
        {86, 2, 0, "wfilelist"},
        {87, 3, 48, "@openicon"},
        {88, 3, 49, "@saveicon"},
        {89, 3, 50, "@printicon"},
        {90, 3, 51, "@findicon"},
        {91, 3, 52, "@repeaticon"},
        {92, 3, 53, "@changeicon"},
        {93, 3, 54, "@nexticon"},
        {94, 3, 55, "@previcon"},
        {95, 3, 56, "@compileicon"},
        {96, 3, 57, "@makeicon"},
        {97, 3, 58, "@rebuildicon"},
        {98, 3, 59, "@debugicon"},
        {99, 3, 60, "@executeicon"},
        {100, 3, 61, "@cuticon"},
        {101, 3, 62, "@copyicon"},
        {102, 3, 63, "@pasteicon"},
        {103, 3, 65, "@undoicon"},
        {104, 3, 66, "@redoicon"},
        {105, 3, 64, "@helpkeyicon"},
        {106, 3, 64, "@listicon"},
        {107, 3, 5001, "@wfilenew"},
        {108, 3, 5002, "@wfileopen"},
        {109, 3, 5003, "@wfilemerge"},
        {110, 3, 5006, "@wfilesave"},
        {111, 3, 5007, "@wfilesaveas"},
        {112, 3, 5009, "@wfileprint"},
        {113, 3, 5011, "@wfilepgstup"},
        {114, 3, 5010, "@wprinsetup"},
        {115, 3, 5012, "@wsetprefs"},
        {116, 3, 5014, "@wfileexit"},
        {117, 3, 5015, "@vorundo"},
        {118, 3, 5016, "@vorredo"},
        {119, 3, 5017, "@vorcut"},
        {120, 3, 5018, "@vorcopy"},
        {121, 3, 5019, "@vorpaste"},
        {122, 3, 5020, "@vordelete"},
        {123, 3, 5051, "@vortogleins"},
        {124, 3, 5050, "@vorwrap"},
        {125, 3, 5058, "@vorsetcolbk"},
        {126, 3, 5208, "@vorinsstrng"},
        {127, 3, 5053, "@vorbackspce"},
        {128, 3, 5035, "@vorselctall"},
        {129, 3, 5054, "@vorcopyline"},
        {130, 3, 5055, "@vorcutline"},
        {131, 3, 5056, "@vorgotoline"},
        {132, 3, 5057, "@vorgotocol"},
        {133, 3, 5025, "@vorhome"},
        {134, 3, 5026, "@vorend"},
        {135, 3, 5031, "@votopoffile"},
        {136, 3, 5032, "@voendoffile"},
        {137, 3, 5021, "@vorupline"},
        {138, 3, 5022, "@vordownline"},
        {139, 3, 5023, "@vorleft"},
        {140, 3, 5024, "@vorright"},
        {141, 3, 5027, "@vorpageup"},
        {142, 3, 5028, "@vorpagedown"},
        {143, 3, 5029, "@vorwordleft"},
        {144, 3, 5030, "@vowordright"},
        {145, 3, 5036, "@vorstartsel"},
        {146, 3, 5037, "@vorendsel"},
        {147, 3, 5020, "@vorclearsel"},
        {148, 3, 5033, "@vortab"},
        {149, 3, 5034, "@vorbacktab"},
        {150, 3, 5706, "@vorgetword"},
        {151, 3, 5059, "@wfind"},
        {152, 3, 5060, "@wrepeat"},
        {153, 3, 5061, "@wchange"},
        {154, 3, 5063, "@wnexterror"},
        {155, 3, 5064, "@wpreverror"},
        {156, 3, 5065, "@wviewoutput"},
        {157, 3, 5067, "@wruncompile"},
        {158, 3, 5068, "@wrunmake"},
        {159, 3, 5069, "@wrunrebuild"},
        {160, 3, 5070, "@wrundebug"},
        {161, 3, 5071, "@wrunexecute"},
        {162, 3, 5706, "@wruncommand"},
        {163, 3, 5072, "@wrunconfig"},
        {164, 3, 5079, "@wwintile"},
        {165, 3, 5080, "@wwincascade"},
        {166, 3, 5081, "@wwnarricons"},
        {167, 3, 5075, "@wwnminimize"},
        {168, 3, 5076, "@wwnmaximize"},
        {169, 3, 5077, "@wwinrestore"},
        {170, 3, 5078, "@wwinclose"},
        {171, 3, 5082, "@wwncloseall"},
        {172, 3, 5083, "@whelpindex"},
        {173, 3, 5084, "@whelpkeybrd"},
        {174, 3, 5085, "@whelpcmds"},
        {175, 3, 5088, "@whlpkeyword"},
        {176, 3, 5087, "@whelphelp"},
        {177, 3, 5089, "@whelpabout"},
        {178, 3, 5706, "@wgtmodified"},
        {179, 3, 5706, "@wgetlineno"},
        {180, 3, 5706, "@wgetcolno"},
        {181, 3, 5706, "@wgtselstate"},
        {182, 3, 5706, "@wgetundo"},
        {183, 3, 5706, "@wgetredo"},
        {184, 3, 5706, "@wgetwrap"},
        {185, 3, 5706, "@wgetins"},
        {186, 3, 5706, "@wgtfilename"},
        {187, 3, 5706, "@wgetchar"},
        {188, 3, 5706, "@waddbutton"},
        {189, 3, 5706, "@wdelbutton"},
        {190, 3, 5207, "@wcall1"},
        {191, 3, 5208, "@wcall2"},
        {192, 3, 5209, "@wcall3"},
        {193, 3, 5210, "@wcall4"},
        {194, 3, 5211, "@wcall5"},
        {195, 3, 5212, "@wcall6"},
        {196, 3, 5213, "@wcall7"},
        {197, 3, 5214, "@wcall8"},
        {198, 3, 5215, "@wcall9"},
        {199, 3, 5216, "@wcall10"},
        {200, 3, 5217, "@wcall11"},
        {201, 3, 5218, "@wcall12"},
        {202, 3, 5219, "@wcall13"},
        {203, 3, 5220, "@wcall14"},
        {204, 3, 5221, "@wcall15"},
        {205, 3, 5222, "@wcall16"},
        {206, 3, 5223, "@wcall17"},
        {207, 3, 5224, "@wcall18"},
        {208, 3, 5225, "@wcall19"},
        {209, 3, 5226, "@wcall20"},
        {210, 3, 5004, "@wfilelist"},
        {211, 2, 0, "wrecord"},
        {212, 2, 0, "vornewline"},
        {213, 2, 1, "wstatusmsg"},
        {214, 2, 0, "wautoindent"},
        {215, 2, 0, "wwinnext"},
        {216, 2, 1, "wsetproject"},
}};
// clang-format on

struct Bytes {
    // One slot more than there are records: (217 + 1) * 24 = 5232 bytes, the last slot being the
    // end marker's. The braces zero the block before the constructor body writes to it, and those
    // zeros are what pads a short name to its 14 bytes.
    std::array<std::uint8_t, (kTableEntries + 1) * kTableEntrySize> data{};
    Bytes() {
        // Stores the low byte first by shifting and masking, so the layout does not depend on the
        // machine's own byte order. 5001 (0x1389) becomes 0x89, 0x13.
        auto put16 = [](std::uint8_t* p, unsigned v) {
            p[0] = static_cast<std::uint8_t>(v & 0xFF);
            // `>>` binds tighter than `&`, so this reads as (v >> 8) & 0xFF.
            p[1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
        };
        std::uint8_t* p = data.data();
        // Within a slot the number is at byte 0, the kind at 2, the value at 4, the flags at 6,
        // the name length at 8 and the name at 10. Record i starts at 24 * i: `wfind`, number 46,
        // starts at 1104 and holds 46, 2, 3, 31, 5 and then its five letters.
        for (const TableEntry& e : kEntries) {
            put16(p, e.number);
            put16(p + 2, e.kind);
            // A negative value would go in as its two's complement pattern, -1 as FF FF; the
            // values in the table today are all zero or above.
            put16(p + 4, static_cast<std::uint16_t>(e.value));
            // The functions all share one flag word, and a constant's is 0.
            put16(p + 6, e.kind == kFunctionKind ? kFunctionFlags : 0);
            put16(p + 8, static_cast<unsigned>(e.name.size()));
            // The view carries no terminator and none is copied; the NULs after a name are the
            // zeros already in the block. A name must fit the 14 bytes left in its slot, since a
            // longer one would spill into the next record. The longest now have 12 characters,
            // such as `@vorgotoline`, so their length word is 12 and two zeros follow.
            std::memcpy(p + 10, e.name.data(), e.name.size());
            p += kTableEntrySize;
        }
        // p now stands at 217 * 24 = 5208, the start of the spare slot. Record numbers end at 216,
        // so a reader cannot take 9999 for one of them.
        put16(p, kTableEnd); // the other 22 bytes stay 0
    }
};

// The block is built on the first call and kept until the program ends; the language runs the
// initialiser of a local static once, even when threads arrive together. Later calls return the
// same object, so table_bytes and table_size describe one block and its address does not change.
const Bytes& bytes() {
    static const Bytes b;
    return b;
}

} // namespace

// Hands out the array itself, not a copy. Its length comes from kTableEntries: a row too many does
// not compile, while a row too few would leave a zeroed last entry with number 0 and an empty
// name. Adding a row therefore means raising the constant with it.
const std::array<TableEntry, kTableEntries>& table_entries() {
    return kEntries;
}

// No length comes with the pointer; a reader can step 24 bytes at a time until it meets number
// 9999.
const std::uint8_t* table_bytes() {
    return bytes().data.data();
}

// Includes the end marker, so it is 5232 and not the 5208 bytes of the records alone.
std::size_t table_size() {
    return bytes().data.size();
}

// Finds the record by position, so new rows belong at the end: one inserted in the middle would
// shift every later number to a neighbour's record. 46 gives `wfind` with 3 arguments, 87 is the
// constant `@openicon` and gives null, and 217 is outside the table and gives null too.
const TableEntry* function_entry(int number) {
    // Tested while the number is still signed, since the cast below would turn -1 into a huge
    // index.
    if (number < 0 || number >= kTableEntries) return nullptr;
    const TableEntry& e = kEntries[static_cast<std::size_t>(number)];
    // The kind decides, not a range of numbers, because functions stand at 0-86 and again at
    // 211-216 with the constants between them. The interpreter's callback reads null as a call
    // without arguments.
    return e.kind == kFunctionKind ? &e : nullptr;
}

} // namespace vx::script

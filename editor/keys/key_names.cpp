// The key-name table's rows.
#include "editor/keys/key_names.h"

#include <array>

namespace vx::keys {

namespace {

// Maps virtual-key codes to the names shown for them. One constant array serves both functions:
// key_name_table hands out the rows in their order, and key_name searches them from the top, so
// the order is both what a list shows and what settles a code that occurs twice. The array size is
// written out: surplus rows would not compile, while missing ones would leave rows with code 0 and
// an empty name at the end.
constexpr std::array<KeyName, 82> kRows{{
    {112, "F1"},      {113, "F2"},      {114, "F3"},       {115, "F4"},       {116, "F5"},
    {117, "F6"},      {118, "F7"},      {119, "F8"},       {120, "F9"},       {121, "F10"},
    {122, "F11"},     {123, "F12"},     {8, "Backspace"},  {9, "Tab"},        {45, "Ins"},
    {46, "Del"},      {13, "Return"},   {27, "Esc"},       {33, "PgUp"},      {34, "PgDn"},
    {36, "Home"},     {35, "End"},      {37, "Left"},      {39, "Right"},     {38, "Up"},
    {40, "Down"},     {65, "A"},        {66, "B"},         {67, "C"},         {68, "D"},
    {69, "E"},        {70, "F"},        {71, "G"},         {72, "H"},         {73, "I"},
    {74, "J"},        {75, "K"},        {76, "L"},         {77, "M"},         {78, "N"},
    {79, "O"},        {80, "P"},        {81, "Q"},         {82, "R"},         {83, "S"},
    {84, "T"},        {85, "U"},        {86, "V"},         {87, "W"},         {88, "X"},
    {89, "Y"},        {90, "Z"},        {48, "0"},         {49, "1"},         {50, "2"},
    {51, "3"},        {52, "4"},        {53, "5"},         {54, "6"},         {55, "7"},
    {56, "8"},        {57, "9"},        {107, "NUMPAD +"}, {109, "NUMPAD -"}, {110, "NUMPAD ."},
    {96, "NUMPAD0"},  {97, "NUMPAD1"},  {98, "NUMPAD2"},   {99, "NUMPAD3"},   {100, "NUMPAD4"},
    {101, "NUMPAD5"}, {102, "NUMPAD6"}, {103, "NUMPAD7"},  {104, "NUMPAD8"},  {105, "NUMPAD9"},
    {106, "NUMPAD*"}, {47, "/"},        {92, "\\"},        {91, "["},         {93, "]"},
    {59, ";"},        {96, "`"},
}};

} // namespace

// The span refers to the constant array itself, so it stays valid for the whole run.
std::span<const KeyName> key_name_table() {
    return kRows;
}

std::string_view key_name(std::uint8_t code) {
    for (const KeyName& row : kRows)
        if (row.code == code) return row.name;
    // An unknown code is no error: key texts then consist of the modifier words alone, such as
    // "Ctrl+".
    return {};
}

} // namespace vx::keys

// The exports as data: what each one sends, for the library, its command-line client and tests.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vx::macrolib {

enum class Shape {
    Command,
    Plain,
    Text,
    TextOrDialog,
    LineOrDialog,
    Number,
    Find,
    Change,
    Buffer,
    Selection,
    RunCommand,
    AddButton,
    DeleteButton
};
enum class Delivery { Send, Post };

struct ExportInfo {
    int ordinal;
    std::string_view name;
    Shape shape;
    bool drain;
    Delivery delivery;
    std::uint32_t message;   // the message number, or the CommandId for Command
    std::uint32_t alternate; // the dialog command for a null or zero argument
    void (*function)();      // the C export
};

[[gnu::visibility("default")]] std::span<const ExportInfo> exports();
[[gnu::visibility("default")]] const ExportInfo* find_export(std::string_view name); // exact name
[[gnu::visibility("default")]] const ExportInfo* find_export(int ordinal);

} // namespace vx::macrolib

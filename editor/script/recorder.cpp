/*
 * Keeps a macro as text in memory, one script line for each recorded action, and saves it when
 * recording ends. start puts the header into buffer_, record appends what recorded_line makes of a
 * name and its arguments, and stop asks for a file and writes the buffer there. record calls stop
 * itself when the next line would reach the size limit. recording_ guards all three: a second
 * start, a record without a start and a second stop do nothing.
 */
#include "editor/script/recorder.h"

#include "editor/resources/texts.h"
#include "platform/files/fd_io.h"
#include "platform/files/replace_file.h"
#include "platform/host/host.h"
#include "platform/interp/reader.h"
#include "platform/paths/paths.h"

#include <array>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::script {
namespace {

constexpr int kMacroFilesText = 2070; // "Macro Files"
constexpr int kSaveAsText = 2071;     // "Save Recorded Macro As"
constexpr int kAlreadyOpenText = 2072;
constexpr int kSaveCaption = 2073; // "Save Recorded Macro"
constexpr int kCannotCreateText = 2074;
constexpr int kRetryText = 2075;
constexpr int kFullText = 2076;    // "Maximum macro size reached."
constexpr int kFullCaption = 2077; // "Record Macro"

// The unsigned type matters: with a signed char, bytes of 0x80 and above, as in UTF-8 text, would
// be negative and count as control characters.
bool needs_lua_form(std::string_view text) {
    for (unsigned char c : text)
        if (c == '"' || c < 0x20 || c == 0x7F) return true;
    return false;
}

// True for anything stat finds, directories included; a path it cannot examine counts as absent.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

struct CommandName {
    int command;
    std::string_view name;
};
// The frame's commands the recorder writes after they ran; the editing commands and the
// movements record themselves in the document window.
// clang-format off
constexpr std::array<CommandName, 32> kCommandNames = {{
    {5001, "wFileNew"}, {5004, "wFileList"}, {5006, "wFileSave"}, {5009, "wFilePrint"},
    {5011, "wFilePgSetup"}, {5012, "wSetPrefs"}, {5014, "wFileExit"}, {5058, "vOrSetColBlk"},
    {5060, "wRepeat"}, {5063, "wNextError"}, {5064, "wPrevError"}, {5065, "wViewOutput"},
    {5067, "wRunCompile"}, {5068, "wRunMake"}, {5069, "wRunRebuild"}, {5070, "wRunDebug"},
    {5071, "wRunExecute"}, {5074, "wWinNext"}, {5075, "wWinMinimize"},
    {5076, "wWinMaximize"}, {5077, "wWinRestore"}, {5078, "wWinClose"}, {5079, "wWinTile"},
    {5080, "wWinCascade"}, {5081, "wWinArrIcons"}, {5082, "wWinCloseAll"},
    {5083, "wHelpIndex"}, {5084, "wHelpKeyBrd"}, {5085, "wHelpCmds"}, {5087, "wHelpHelp"},
    {5088, "wHelpKeyWord"}, {5089, "wHelpAbout"},
}};
// clang-format on

// The names whose one argument is a text (or a number written as text).
constexpr std::array<std::string_view, 7> kOneArgument = {
    "wFileOpen",   "wFileMerge", "wFileSaveAs", "vOrInsString",
    "vOrGoToLine", "vOrGoToCol", "wSetProject"};

} // namespace

// The name decides how many arguments are written, not the size of args: missing ones become empty
// texts and extra ones are dropped. wFind with only "a" gives wFind("a","",""), and a name not
// listed gives empty brackets.
std::string recorded_line(std::string_view name, const std::vector<std::string>& args) {
    std::size_t count = 0;
    if (name == "wFind")
        count = 3;
    else if (name == "wChange")
        count = 5;
    else
        for (std::string_view n : kOneArgument)
            if (n == name) count = 1;
    // Settled for the whole line before any text is written, because one such text changes the
    // form of all of them.
    bool lua = false;
    for (std::size_t k = 0; k < count && k < args.size(); ++k)
        if (needs_lua_form(args[k])) lua = true;
    std::string line(name);
    line += '(';
    for (std::size_t k = 0; k < count; ++k) {
        if (k) line += ',';
        const std::string_view text = k < args.size() ? std::string_view(args[k]) : "";
        if (lua) {
            line += interp::quote_lua(text);
        } else {
            line += '"';
            line += text;
            line += '"';
        }
    }
    line += ")\r\n";
    return line;
}

std::string_view recorded_command_name(int command) {
    for (const CommandName& c : kCommandNames)
        if (c.command == command) return c.name;
    return {};
}

// Looks for a free name at each call: with MACRO1.MAC and MACRO2.MAC present it gives MACRO3.MAC.
// When all nine exist, MACRO0.MAC is returned without looking whether it exists.
std::string Recorder::default_name(const std::string& dir) {
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "MACRO" + std::to_string(n) + ".MAC";
        if (!exists(paths::join(dir, name))) return name;
    }
    return "MACRO0.MAC";
}

bool Recorder::start() {
    if (recording_) return false;
    // The header is part of the buffer, so it counts towards the size limit and is written with
    // the lines.
    buffer_.assign(kRecorderHeader);
    recording_ = true;
    if (hooks_.status) hooks_.status("");
    if (hooks_.cover) hooks_.cover(true);
    return true;
}

void Recorder::record(std::string_view name, const std::vector<std::string>& args) {
    if (!recording_) return;
    const std::string line = recorded_line(name, args);
    // The sum must stay below the limit: 59988 bytes plus the 12 of a wFileNew() line make 60000,
    // which is refused. The line that does not fit is dropped whole, so the macro never ends in
    // half a line.
    if (buffer_.size() + line.size() < kRecordingLimit) {
        buffer_ += line;
        return;
    }
    vx::host().message_box(vx::text(kFullText), vx::text(kFullCaption), box::Ok | box::IconError);
    stop();
}

// Hands the writing to replace_file as a callback; a status other than Ok makes stop show its
// message and ask again.
bool Recorder::write(const std::string& path) {
    const files::ReplaceResult r =
        files::replace_file(path, [this](int fd) { return files::write_all(fd, buffer_); });
    return r.status == files::ReplaceStatus::Ok;
}

bool Recorder::stop() {
    if (!recording_) return false;
    // Cleared first, so nothing done during the dialogs or by opening the finished file is
    // recorded, and a nested stop returns at once.
    recording_ = false;
    std::optional<std::string> written;
    // Repeats until the file is written or the user declines another try. A cancelled dialog, a
    // file open in a window and a failed write all lead to the same question.
    while (!written) {
        FileChoice choice;
        choice.caption = vx::text(kSaveAsText);
        choice.initial_dir = hooks_.data_dir;
        choice.initial_name = default_name(hooks_.data_dir);
        choice.filters = {{vx::text(kMacroFilesText), "*.MAC"}};
        if (std::optional<std::string> path = vx::host().choose_save_file(choice)) {
            // A file shown in a window is not overwritten; its window is brought to the top
            // instead.
            if (hooks_.is_open && hooks_.is_open(*path)) {
                if (hooks_.bring_to_top) hooks_.bring_to_top(*path);
                vx::host().message_box(vx::format_text(kAlreadyOpenText, *path),
                                       vx::text(kSaveCaption), box::Ok | box::IconError);
            } else if (!write(*path)) {
                vx::host().message_box(vx::text(kCannotCreateText), *path,
                                       box::Ok | box::IconError);
            } else {
                written = *path;
                break;
            }
        }
        // Any answer but Yes gives the recording up: written stays empty, no file is opened and
        // the buffer is discarded below.
        if (vx::host().message_box(vx::text(kRetryText), vx::text(kSaveCaption),
                                   box::YesNo | box::IconQuestion) != BoxResult::Yes)
            break;
    }
    if (written && hooks_.open) hooks_.open(*written);
    // clear alone would keep the capacity, so shrink_to_fit asks for the memory back too.
    buffer_.clear();
    buffer_.shrink_to_fit();
    if (hooks_.cover) hooks_.cover(false);
    if (hooks_.status) hooks_.status("");
    return true;
}

} // namespace vx::script

// The numbers of the texts the document files show, and the two texts without a number.
#pragma once

#include "editor/resources/text_numbers.h"

#include <string>
#include <string_view>

namespace vx::core::texts {

inline constexpr int CantRead = 202;    // "Can't read the file '%s'"
inline constexpr int CantCreate = 203;  // "Can't create the file '%s'"
inline constexpr int CantWrite = 204;   // "Can't write the file '%s'"
inline constexpr int ChangedSave = 207; // "%s has been changed.  Save file before closing?"
using ::vx::txt::OutOfMemory;
using ::vx::txt::ReadOnly;
inline constexpr int Untitled = 2025;
inline constexpr int OpenProjectTitle = 2028;
using ::vx::txt::MergeTitle;
inline constexpr int ProjectFilters = 2050;
using ::vx::txt::OpenTitle;
inline constexpr int SaveAsTitle = 2057;
inline constexpr int ReadOnlyFile =
    2058; // "%s is a READ ONLY file.  Please choose a different file name."
inline constexpr int SaveFileCaption = 2059;
using ::vx::txt::ErrorWritingFile;
inline constexpr int RenameCaption = 2061;
inline constexpr int NulQuestion = 2068;
inline constexpr int LineTooLong = 2069;
inline constexpr int AutosaveFound = 2620;  // "Vorelix Autosave file %s found. ..."
inline constexpr int AutosaveOrigin = 2900; // "It is the copy of %s, written %s."
inline constexpr int AutosaveFailed = 2901; // "Autosave could not write a copy of %s: %s"
inline constexpr std::string_view kAutosaveCaption = "Autosave Recovery";
inline constexpr int BackupNotMade = 2700;   // "The backup of %s could not be made; ..."
inline constexpr int ReloadedChanged = 2701; // "%s was changed on disk and has been reloaded..."
inline constexpr int ReloadedHistoryCleared = 3935; // "... (its undo history was cleared)."
inline constexpr int ReloadQuestion = 2702;         // "... Reload it and lose your changes?"
inline constexpr int OverwriteChanged = 2703;       // "... since it was loaded.  Overwrite it?"
inline constexpr int DeletedOnDisk = 2704;
inline constexpr int NewFile = 2705;
inline constexpr int ChangesKept = 2706;
inline constexpr int NotSavedChanged = 2707;

// The consistency check's box before a save (no number: it is never translated).
inline constexpr std::string_view kDebugAlertCaption = "DEBUG ALERT";
inline constexpr std::string_view kDebugAlertText =
    "An internal error has occured which will prevent Vorelix from successfully saving this "
    "file.  You should copy the contents of the window to the clipboard and paste the text into "
    "a new window to avoid losing data.  Please report this problem to technical support.";

// Text by number with one string argument, through the language mechanism.
std::string format(int number, std::string_view arg);
std::string get(int number);

} // namespace vx::core::texts

// The numbered texts the editing operations show, until the language texts land.
#pragma once

#include <string>

namespace vx::core::edit_text {

inline constexpr int OutOfMemory = 211;
inline constexpr int ReadOnly = 227;
inline constexpr int NothingToPaste = 2001;
inline constexpr int EditPasteCaption = 2002;
inline constexpr int PastingColumnBlock = 2003;
inline constexpr int NothingSelectedToDelete = 2018;
inline constexpr int EditCutCaption2 = 2019;
inline constexpr int CuttingColumnBlock = 2020;
inline constexpr int NothingSelectedToCut = 2043;
inline constexpr int EditCutCaption = 2044;
inline constexpr int NothingSelectedToCopy = 2045;
inline constexpr int EditCopyCaption = 2046;
inline constexpr int CopyingColumnBlock = 2049;

// The built-in text of a number above.
inline std::string text(int number) {
    switch (number) {
    case OutOfMemory: return "Out of memory.  Close a document and retry.";
    case ReadOnly: return "Cannot edit a readonly file";
    case NothingToPaste: return "Nothing on clipboard to paste.";
    case EditPasteCaption: return "Edit Paste";
    case PastingColumnBlock: return "  Pasting column block...";
    case NothingSelectedToDelete: return "Nothing selected to cut.";
    case EditCutCaption2: return "Edit Cut";
    case CuttingColumnBlock: return "  Cutting column block...";
    case NothingSelectedToCut: return "Nothing selected to cut.";
    case EditCutCaption: return "Edit Cut";
    case NothingSelectedToCopy: return "Nothing selected to copy.";
    case EditCopyCaption: return "Edit Copy";
    case CopyingColumnBlock: return "  Copying column block to clipboard...";
    default: return {};
    }
}

} // namespace vx::core::edit_text

// The numbers of the texts that more than one part of the editor shows, each defined once
// here. A part's own texts are numbered in its own header (editor/core/core_texts.h,
// editor/search/search_texts.h, ...), which takes these by using-declarations.
#pragma once

namespace vx::txt {

inline constexpr int CantOpen = 201;          // "Can't open the file '%s'"
inline constexpr int OutOfMemory = 211;       // "Out of memory.  Close a document and retry."
inline constexpr int AppName = 218;           // "Vorelix": captions, settings section, DDE
inline constexpr int ReadOnly = 227;          // "Cannot edit a readonly file"
inline constexpr int Insert = 2012;           // "INS"
inline constexpr int Overtype = 2013;         // "OVR"
inline constexpr int MergeTitle = 2029;       // "File Merge"
inline constexpr int OpenTitle = 2056;        // "File Open"
inline constexpr int ErrorWritingFile = 2060; // "Error writing file."

} // namespace vx::txt

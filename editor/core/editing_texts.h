// The numbers of the texts the editing operations show (fetched with vx::text).
#pragma once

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

} // namespace vx::core::edit_text

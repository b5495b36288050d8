// The numbers of the texts the editing operations show (fetched with vx::text).
#pragma once

#include "editor/resources/text_numbers.h"

namespace vx::core::edit_text {

using ::vx::txt::OutOfMemory;
using ::vx::txt::ReadOnly;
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

// The window's numbered texts (the comparison program's own table) and their formatting.
#pragma once

#include "compare/engine/compare_texts.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace vx::compare::ui::txt {

inline constexpr int CaptionVoDiff = 650;
inline constexpr int CaptionVodiff = 651;
inline constexpr int PleaseWait = 652;
inline constexpr int NoMoreChanges = 653;
inline constexpr int NoPreviousChanges = 654;
inline constexpr int LineNotVisible = 655;
inline constexpr int AbortPending = 656;
inline constexpr int Comparing = 657;
inline constexpr int TitleScanning = 658;
inline constexpr int SelectFirstFile = 659;
inline constexpr int SelectSecondFile = 660;
inline constexpr int FileCouldNotBeOpened = 661;
inline constexpr int CaptionFileOpen = 662;
inline constexpr int SelectDirectories = 663;
inline constexpr int EnterDirectories = 664;
inline constexpr int IncludeSubdirectories = 665;
inline constexpr int DirN = 666;
inline constexpr int SaveFileList = 667;
inline constexpr int SaveToFile = 668;
inline constexpr int Include = 669;
inline constexpr int IdenticalFiles = 670;
inline constexpr int DifferentFiles = 671;
inline constexpr int FilesOnlyIn = 672;
inline constexpr int CannotOpen = 673;
inline constexpr int ListHeader = 674;
inline constexpr int ListFooter = 675;
inline constexpr int CreateListFirst = 676;
inline constexpr int CopyFiles = 677;
inline constexpr int CopyToDirectory = 678;
inline constexpr int CopyFrom = 679;
inline constexpr int EnterDirectoryName = 680;
inline constexpr int FailedToCopy = 681;
inline constexpr int FilesRequested = 682;
inline constexpr int CopyAborted = 683;
inline constexpr int CopyComplete = 684;
inline constexpr int PageFooter = 685;
inline constexpr int EnterEditor = 686;
inline constexpr int EditorHint = 687;
inline constexpr int FileDoesNotExist = 688;
inline constexpr int CannotOpenTemp = 689;
inline constexpr int FailedToLaunch = 690;
inline constexpr int AboutCaption = 691;
inline constexpr int AboutProduct = 692;
inline constexpr int AboutVersion = 693;
inline constexpr int MenuView = 694;
inline constexpr int MenuExpand = 695;
inline constexpr int MenuOptions = 696;
inline constexpr int PageLine = 697;
inline constexpr int StopWaiting = 698;
inline constexpr int ReplaceFile = 699;
// The editor's own texts the window shares.
inline constexpr int MenuFile = 4000;
inline constexpr int MenuEdit = 4001;
inline constexpr int MenuHelp = 4005;
inline constexpr int Printing = 2514;
using ::vx::compare::txt::ErrorCaption; // the engine's "Error"

// A text of the comparison program's table (menu ids, 650 on), of the engine's table (9001
// on), or of the editor's table.
std::string text(int number);
// A menu text without its '&' marks and its shortcut part ("E&xit\tAlt+X" gives "Exit").
std::string plain(int number);
// The text with each "%s", "%d" or "%4d" replaced by the next argument in order ("%%" gives
// "%"); a missing argument leaves the conversion empty.
std::string format(int number, std::initializer_list<std::string_view> args);
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace vx::compare::ui::txt

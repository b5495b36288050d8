// The script lines the editor builds and hands to the interpreter. Texts put into them have
// their '\' and '\'' escaped, so no text can end the line early.
#pragma once

#include <string>
#include <string_view>

namespace vx::script {

// Call('file','') for the M option.
std::string macro_file_line(std::string_view file);
// Call('DARERUV.DLL','BUTTONMACRO name') for the toolbar macros and wcallmacro.
std::string button_macro_line(std::string_view name);
// Call('DARERUV.DLL','KEYWORDHELP').
std::string keyword_help_line();

} // namespace vx::script

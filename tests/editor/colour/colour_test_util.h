// Schemes for the colouring tests, and spans written as a picture of the line.
#pragma once

#include "editor/colour/colour_scheme.h"
#include "editor/colour/line_colours.h"

#include <map>
#include <string>
#include <vector>

namespace vx::colour::testing {

// Colours that name themselves in pictures: K keyword, T a keyword of class TYPES, Q double-
// quoted, S single-quoted, C comment of kind 1, D comment of kind 2.
inline constexpr Rgb kKeyword = 0x0000FF, kTypes = 0x00FF00, kQuote = 0xAA0000, kSquote = 0xBB0000,
                     kComment = 0x00CC00, kComment2 = 0x00DD00;

// A syntax file named T with those colours, the given configuration lines and keywords.
inline std::string syntax_text(const std::string& config, const std::string& keywords,
                               const std::string& name = "T") {
    return "[" + name + "CONFIG]\nCHROMA=1\nKEYWORD=0,0,255\nTYPES=0,255,0\nQUOTE=170,0,0\n" +
           "SQUOTE=187,0,0\nCOMMENT=0,204,0\nCOMMENT2=0,221,0\n" + config + "\n[" + name + "]\n" +
           keywords;
}

// The line with every coloured byte replaced by its colour's letter, others by '.'.
inline std::string picture(std::string_view line, const std::vector<Span>& spans) {
    static const std::map<Rgb, char> letter = {{kKeyword, 'K'}, {kTypes, 'T'},   {kQuote, 'Q'},
                                               {kSquote, 'S'},  {kComment, 'C'}, {kComment2, 'D'}};
    std::string out(line.size(), '.');
    for (const Span& s : spans) {
        auto it = letter.find(s.rgb);
        for (std::uint32_t i = s.begin; i < s.end && i < out.size(); ++i)
            out[i] = it == letter.end() ? '?' : it->second;
    }
    return out;
}

} // namespace vx::colour::testing

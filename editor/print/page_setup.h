// Page Setup's arithmetic: margins in twips shown and read in the user's unit.
#pragma once

#include <string>
#include <string_view>

namespace vx::print {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerCentimetre = 567;

// The unit margins are shown in: twips per inch, or per centimetre. `[intl] iMeasure` of
// WIN.INI when the key is there (0 centimetres, else inches); otherwise the locale's
// LC_MEASUREMENT (C and POSIX count as inches).
int measure_unit(const std::string& win_ini);

// A margin m in twips as "whole.hh" in the unit: whole = m / unit, hundredths =
// (m mod unit) x 100 / unit, each in whole-number steps (720 twips: "0.50" in inches, "1.26"
// in centimetres).
std::string format_margin(int twips, int unit);

// A margin field read back: empty is 0; otherwise the number before the point times the unit
// plus the digits after it as a fraction cut to hundredths (one digit means tenths) times the
// unit / 100. Characters other than digits and one point end the number.
int parse_margin(std::string_view text, int unit);

} // namespace vx::print

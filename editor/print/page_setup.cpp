/*
 * Chooses the unit for margins and converts between twips and decimal text in it. format_margin()
 * and parse_margin() must be given the same nonzero unit, normally the one from measure_unit().
 * Both cut fractions off: 720 twips in centimetres show as "1.26", which reads back as 714.
 */
#include "editor/print/page_setup.h"

#include "platform/profile/profile.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>

namespace vx::print {

int measure_unit(const std::string& win_ini) {
    // A value that no WIN.INI holds tells a missing key from a present one.
    const long v = profile::read_int(win_ini, "intl", "iMeasure", -12345);
    if (v != -12345) return v == 0 ? kTwipsPerCentimetre : kTwipsPerInch;
    // A variable that is set but empty counts as unset, so the next one is tried.
    const char* lc = std::getenv("LC_ALL");
    if (!lc || !*lc) lc = std::getenv("LC_MEASUREMENT");
    if (!lc || !*lc) lc = std::getenv("LANG");
    const std::string name = lc ? lc : "";
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
        return kTwipsPerInch;
    // glibc: 1 metric, 2 US customary.
    locale_t loc = ::newlocale(LC_MEASUREMENT_MASK, name.c_str(), static_cast<locale_t>(0));
    if (!loc) return kTwipsPerInch;
    const char* m = ::nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
    // The item is a byte holding the number itself, not a digit character. It belongs to the
    // locale, so it is read before the locale is freed.
    const int kind = m ? static_cast<unsigned char>(m[0]) : 2;
    ::freelocale(loc);
    return kind == 1 ? kTwipsPerCentimetre : kTwipsPerInch;
}

std::string format_margin(int twips, int unit) {
    if (twips < 0) twips = 0;
    const int whole = twips / unit;
    // 1500 twips in inches leave 60, and 60 * 100 / 1440 is 4, which the padding below turns into
    // "1.04".
    const int hundredths = (twips % unit) * 100 / unit;
    std::string out = std::to_string(whole) + ".";
    if (hundredths < 10) out += '0';
    out += std::to_string(hundredths);
    return out;
}

int parse_margin(std::string_view text, int unit) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // The cap keeps a long run of digits from overflowing.
    long whole = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        whole = std::min<long>(whole * 10 + (text[i] - '0'), 100000);
    long hundredths = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int digits = 0;
        // Digits after the second are passed over, so "1.259" counts as 1.25.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (digits < 2) {
                hundredths = hundredths * 10 + (text[i] - '0');
                ++digits;
            }
        if (digits == 1) hundredths *= 10;
    }
    const long twips = whole * unit + hundredths * unit / 100;
    return static_cast<int>(std::min<long>(twips, 1000000));
}

} // namespace vx::print

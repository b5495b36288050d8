// Making the screen font and measuring its cell.
#include "editor/view/qt/screen_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace vx::view {

// Builds a font from the settings alone and keeps no state.
QFont make_screen_font(const ScreenFontSettings& s, int dpi_y) {
    QFont f = s.face.empty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                             : QFont(QString::fromStdString(s.face));
    // The hint matters when the named face is not installed: it steers Qt towards a
    // typewriter-like substitute.
    f.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    f.setFixedPitch(true);
    const int points = s.size > 0 ? s.size : 10;
    // A pixel size ties the result to `dpi_y`: 10 points at 96 dpi is 13.33, so 13 pixels. Qt does
    // not accept a size below 1, hence the lower bound.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi_y / 72.0))));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(s.weight > 0 ? s.weight : 400, 1, 1000)));
    f.setItalic(s.italics);
    // Kerning would make an advance depend on the neighbouring letter, which a grid of equal cells
    // cannot follow.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

ScreenFont& ScreenFont::instance() {
    static ScreenFont font;
    return font;
}

ScreenFont::ScreenFont() {
    configure({});
}

// The character table is rebuilt at once, so character() and text() need no font; the rest waits
// for make(). A CellAtlas notices only a changed cell size or ratio, so after a change that keeps
// both, such as another charset, it must be reset.
void ScreenFont::configure(const ScreenFontSettings& s) {
    settings_ = s;
    page_ = codepage::page_for_charset(s.charset);
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = codepage::to_unicode(page_, static_cast<unsigned char>(b));
        // Control bytes show as a blank cell rather than an unknown-glyph box.
        chars_[static_cast<std::size_t>(b)] =
            cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ? QChar(u' ') : QChar(static_cast<char16_t>(cp));
    }
    made_ = false;
}

void ScreenFont::make() {
    if (made_) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
    font_ = make_screen_font(settings_, dpi > 0 ? dpi : 96);
    const QFontMetrics m(font_);
    // At least one pixel each way, because painting divides by the cell's size.
    cell_ = {std::max(m.averageCharWidth(), 1), std::max(m.height() + m.leading(), 1)};
    // A fixed-pitch face draws every glyph one advance wide; prefer it when the average
    // rounds differently, so glyphs sit in their cells.
    const int advance = m.horizontalAdvance(QLatin1Char('M'));
    // Equal advances for a wide and a narrow letter are taken as the sign of a fixed-pitch face.
    if (advance > 0 && advance == m.horizontalAdvance(QLatin1Char('i'))) cell_.width = advance;
    ascent_ = m.ascent();
    raw_ = QRawFont::fromFont(font_);
    for (int b = 0; b < 256; ++b) {
        glyphs_[static_cast<std::size_t>(b)] = 0;
        if (!raw_.isValid()) continue;
        const QChar c = chars_[static_cast<std::size_t>(b)];
        const QList<quint32> g = raw_.glyphIndexesForString(QString(c));
        if (g.size() == 1 && raw_.supportsCharacter(c)) glyphs_[static_cast<std::size_t>(b)] = g[0];
    }
    made_ = true;
}

const QFont& ScreenFont::font() {
    make();
    return font_;
}

CellSize ScreenFont::cell() {
    make();
    return cell_;
}

int ScreenFont::ascent() {
    make();
    return ascent_;
}

const QRawFont& ScreenFont::raw_font() {
    make();
    return raw_;
}

quint32 ScreenFont::glyph(unsigned char byte) {
    make();
    return glyphs_[byte];
}

// One character for each byte, so positions in the text and in `bytes` agree.
QString ScreenFont::text(std::string_view bytes) const {
    QString s(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (unsigned char b : bytes)
        *out++ = chars_[b];
    return s;
}

} // namespace vx::view

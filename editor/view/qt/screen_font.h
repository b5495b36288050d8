// The screen font of every document window (SCREENFONT, SCREENSIZE, CHARSET, WEIGHT, ITALICS),
// its character cell, and the glyphs of the 256 bytes in the character set's code page.
#pragma once

#include "editor/view/view_geometry.h"
#include "platform/host/codepage.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <array>
#include <string>

namespace vx::view {

struct ScreenFontSettings {
    std::string face;     // SCREENFONT; empty: the system's fixed-pitch font
    int size = 10;        // SCREENSIZE, points
    int charset = 0;      // CHARSET: 0 ANSI (Windows-1252), 255 OEM (code page 437)
    int weight = 400;     // WEIGHT: 400 normal, 700 bold
    bool italics = false; // ITALICS
};

class ScreenFont {
  public:
    // The program's one screen font.
    static ScreenFont& instance();

    // New settings: the font and the cell are made again at the next use.
    void configure(const ScreenFontSettings& s);
    const ScreenFontSettings& settings() const { return settings_; }

    const QFont& font();
    // Measured once: the average character width; the height plus external leading.
    CellSize cell();
    int ascent();
    codepage::Page page() const { return page_; }

    // The character each byte shows.
    QChar character(unsigned char byte) const { return chars_[byte]; }
    // A row of bytes as text.
    QString text(std::string_view bytes) const;

    // The glyph of each byte in the font itself; 0 when the font lacks it (then the byte is
    // drawn as text, through the font's fallbacks).
    const QRawFont& raw_font();
    quint32 glyph(unsigned char byte);

  private:
    ScreenFont();
    void make();

    ScreenFontSettings settings_;
    codepage::Page page_ = codepage::Page::Windows1252;
    bool made_ = false;
    QFont font_;
    QRawFont raw_;
    CellSize cell_;
    int ascent_ = 0;
    std::array<QChar, 256> chars_{};
    std::array<quint32, 256> glyphs_{};
};

// The QFont for the settings at `dpi_y` pixels per inch: the face (or the system's fixed
// font), a pixel height of SCREENSIZE × dpi ÷ 72 rounded, the weight, italics, fixed pitch.
QFont make_screen_font(const ScreenFontSettings& s, int dpi_y);

} // namespace vx::view

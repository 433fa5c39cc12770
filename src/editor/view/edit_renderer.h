#pragma once
// Turns the Qt-free drawing decisions (rows of runs, ruler, gutter) into pixels on any
// QPainter: the widget's viewport, or a QImage in tests and benchmarks.

#include "editor/view/edit_geometry.h"
#include "editor/view/editor_text_codec.h"
#include "editor/view/row_layout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRawFont>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace zadariv {

// Keyword fonts are often bold and wider than their cell: the first bytes of a word
// give back the excess so that its last character still ends inside the word.
// Returns the advance of every byte of the word.
std::vector<int> keywordAdvances(int bytes, int lastCharWidth, int lastCharCells, int cellWidth);

// The 16 x 16 carriage-return glyph: true where the arrow is.
bool crGlyphPixel(int x, int y);

class EditRenderer {
public:
    EditRenderer();

    // The grid is measured on font; text is drawn with it at an even pixel size.
    void setFont(const QFont& font);
    // The font text is drawn with.
    const QFont& font() const { return font_; }
    // The text height of "あ" in the font as given, what the cell grid is built on.
    int fontHeight() const { return fontHeight_; }

    void setPalette(const QPalette& palette) { palette_ = palette; }
    // A stored colour (0x00BBGGRR, or 0x80000000 + n for a system colour) on screen.
    QColor colour(Color value) const;

    // One text row: fills the row right of the gutter, then draws the runs. Nothing is
    // drawn left of the text area.
    void paintRow(QPainter& painter, const RowDraw& row, const CellMetrics& metrics, int y, int leftColumn,
                  Color selBrush, Color colCr, Color background);
    void paintGutter(QPainter& painter, const CellMetrics& metrics, int y, const std::string& number,
                     bool showNumber, Color gutter, Color numberColour, std::uint8_t style);
    void fillBelowText(QPainter& painter, const CellMetrics& metrics, int y, Color background);
    void paintWrapLine(QPainter& painter, const CellMetrics& metrics, int y, int x, Color mark);

    struct RulerInput {
        bool visible = true;
        int leftColumn = 0;
        int caretColumn = 0;
        std::optional<int> wrapPos;  // the reference line's, with aoAutoFormat
        std::optional<int> indent;
        Color number = clWindowText;
        Color band = clBtnFace;
        Color colCr = 0x000080;
        Color background = clWindow;
        std::uint8_t style = 0;
        // Called on the filled band of a visible ruler, before its text is drawn.
        std::function<void(const QRect& band)> filled;
    };
    void paintRuler(QPainter& painter, const CellMetrics& metrics, const RulerInput& input);

    // Bytes drawn one cell each at x, text top at y.
    void drawCells(QPainter& painter, int x, int y, std::string_view bytes, const QColor& text, std::uint8_t style,
                   const CellMetrics& metrics, const std::vector<int>* advances = nullptr);

    QImage crBitmap(bool selected, Color colCr, Color background, Color selBrush, qreal devicePixelRatio);

private:
    const QFont& styled(std::uint8_t style);
    const QRawFont& raw(std::uint8_t style);

    QFont font_;
    int fontHeight_ = 16;
    int ascent_ = 12;
    QPalette palette_;
    GlyphTable glyphs_;
    std::array<std::optional<QFont>, 16> styledFonts_;
    std::array<std::optional<QRawFont>, 16> rawFonts_;

    struct CrKey {
        int size = 0;
        Color colCr = 0, background = 0, selBrush = 0;
        qreal dpr = 0;
        bool operator==(const CrKey&) const = default;
    };
    CrKey crKey_;
    QImage crNormal_;
    QImage crSelected_;
};

} // namespace zadariv

/*
 * Paints editor rows, the gutter, the ruler and carriage-return marks on a QPainter from the
 * layout's runs. Stored colours go through colour(), which takes flagged system colours from the
 * palette and otherwise unpacks the red, green and blue bytes. Text goes through drawCells, which
 * puts each character at its first cell's x position and draws it from a per-style QRawFont as one
 * glyph run. Characters that font lacks fall back to QPainter::drawText. setFont clears the
 * per-style font caches and the carriage-return bitmap key, so both are rebuilt lazily for the new
 * font.
 */
#include "editor/view/edit_renderer.h"

#include "store/cp932.h"
#include "store/cp932_codec.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

namespace zadariv {
namespace {

// Arrow pixels of the 16 x 16 carriage-return glyph, by row.
bool arrowPixel(int x, int y)
{
    // Gives the arrow's pixels row by row; any row not listed is empty.
    switch (y) {
    case 3: case 4: case 5: case 6: case 7: return x == 10;
    case 8: return x == 5 || x == 10;
    case 9: return x == 4 || x == 5 || x == 10;
    case 10: return x >= 3 && x <= 9;
    case 11: return x == 4 || x == 5;
    case 12: return x == 5;
    default: return false;
    }
}

QPalette::ColorRole roleOfSystemColour(unsigned index, QPalette::ColorGroup& group)
{
    // Maps a system colour index to a palette role. The group is Active except for 17, which reads
    // from the Disabled group, and any unlisted index falls back to Window.
    group = QPalette::Active;
    switch (index) {
    case 2: case 13: return QPalette::Highlight;
    case 9: case 14: return QPalette::HighlightedText;
    case 5: return QPalette::Base;
    case 6: case 16: return QPalette::Dark;
    case 7: return QPalette::WindowText;
    case 8: return QPalette::Text;
    case 12: return QPalette::Dark;
    case 15: return QPalette::Button;
    case 17: group = QPalette::Disabled; return QPalette::Text;
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;
    case 21: return QPalette::Shadow;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

} // namespace

std::vector<int> keywordAdvances(int bytes, int lastCharWidth, int lastCharCells, int cellWidth)
{
    // Every byte starts with a full cell. Nothing changes when the word is no longer than its last
    // character, or when that character fits its cells with a pixel to spare.
    std::vector<int> advances(static_cast<std::size_t>(std::max(bytes, 0)), cellWidth);
    const int span = lastCharCells * cellWidth;
    if (bytes <= lastCharCells || lastCharWidth + 1 <= span)
        return advances;
    const int excess = lastCharWidth - span;
    if (excess <= 0)
        return advances;
    // The excess is taken at step pixels (at least 1) from the leading bytes, never from those of
    // the last character: 6 bytes and a last width of 12 in one 8-pixel cell give excess 4, step
    // 1, count 4 and advances 7,7,7,7,8,8, so the last character starts at 36 and ends at 48, like
    // the word.
    const int step = std::max(1, excess / bytes);
    const int count = std::min(excess / step, bytes - lastCharCells);
    for (int i = 0; i < count; ++i)
        advances[static_cast<std::size_t>(i)] -= step;
    return advances;
}

bool crGlyphPixel(int x, int y) { return arrowPixel(x, y); }

EditRenderer::EditRenderer() { setFont(QFont()); }

void EditRenderer::setFont(const QFont& font)
{
    // The grid height comes from the font as given. Only the drawing copy in font_ is moved to the
    // even canvas size, and only when QFontInfo reports a positive pixel size. The ascent is read
    // from that copy, since it places the drawn text.
    fontHeight_ = std::max(1, QFontMetrics(font).height());
    font_ = font;
    const int pixelSize = QFontInfo(font).pixelSize();
    if (pixelSize > 0 && canvasPixelSize(pixelSize) != pixelSize)
        font_.setPixelSize(canvasPixelSize(pixelSize));
    // The cached fonts derive from font_, so they are cleared. The emptied bitmap key differs from
    // any real one, so the next crBitmap call rebuilds.
    styledFonts_ = {};
    rawFonts_ = {};
    ascent_ = QFontMetrics(font_).ascent();
    crKey_ = {};
}

QColor EditRenderer::colour(Color value) const
{
    // Bit 31 flags a system colour whose index is the low byte; otherwise the low byte is red,
    // then green, then blue, so 0x000080 becomes QColor(128, 0, 0).
    if (value & 0x80000000u) {
        QPalette::ColorGroup group;
        const QPalette::ColorRole role = roleOfSystemColour(value & 0xFFu, group);
        return palette_.color(group, role);
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

const QFont& EditRenderer::styled(std::uint8_t style)
{
    // Only the low four bits choose a slot, so styles that differ only above them share one cached
    // font.
    auto& slot = styledFonts_[style & 0x0F];
    if (!slot) {
        QFont font = font_;
        font.setBold((style & fsBold) != 0);
        font.setItalic((style & fsItalic) != 0);
        font.setUnderline((style & fsUnderline) != 0);
        font.setStrikeOut((style & fsStrikeOut) != 0);
        slot = font;
    }
    return *slot;
}

const QRawFont& EditRenderer::raw(std::uint8_t style)
{
    auto& slot = rawFonts_[style & 0x0F];
    // The raw font is built from the styled font in the same slot and cached beside it.
    if (!slot)
        slot = QRawFont::fromFont(styled(style));
    return *slot;
}

void EditRenderer::drawCells(QPainter& painter, int x, int y, std::string_view bytes, const QColor& text,
                             std::uint8_t style, const CellMetrics& metrics, const std::vector<int>* advances)
{
    const QRawFont& rawFont = raw(style);
    QString characters;
    QList<int> cellX;
    characters.reserve(static_cast<qsizetype>(bytes.size()));
    int position = x;
    // Appends one QChar per character, so the glyph indexes below line up with cellX. The x
    // position advances one cell per byte, or by the given per-byte advances, so a double-byte
    // character takes two cells.
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = cp932::characterLength(bytes, i);
        const char32_t character =
            length == 2 ? glyphs_.character(lead, static_cast<unsigned char>(bytes[i + 1])) : glyphs_.character(lead);
        cellX.append(position);
        // Control characters become spaces, and spaces are not drawn: the caller has already
        // filled the background.
        characters.append(character < 0x20 ? QChar(u' ') : QChar(static_cast<char16_t>(character)));
        for (std::size_t k = 0; k < length; ++k)
            position += advances ? (*advances)[i + k] : metrics.cellWidth;
        i += length;
    }
    painter.setPen(text);
    const int baseline = y + ascent_;
    QList<quint32> glyphs = rawFont.isValid() ? rawFont.glyphIndexesForString(characters) : QList<quint32>();
    QList<QPointF> positions;
    QList<quint32> found;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (characters[i] == u' ')
            continue;
        // A glyph index of 0, or a missing entry, means the raw font lacks the character.
        if (i < glyphs.size() && glyphs[i] != 0) {
            found.append(glyphs[i]);
            positions.append(QPointF(cellX[i], baseline));
        } else {
            // Not in the editor font: let Qt find a font that has it.
            painter.setFont(styled(style));
            painter.drawText(QPointF(cellX[i], baseline), QString(characters[i]));
        }
    }
    // All found glyphs go out as one run with absolute positions, hence the run's origin at 0,0;
    // underline and strike-out are set on the run itself.
    if (!found.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(rawFont);
        run.setGlyphIndexes(found);
        run.setPositions(positions);
        run.setUnderline((style & fsUnderline) != 0);
        run.setStrikeOut((style & fsStrikeOut) != 0);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}

void EditRenderer::paintRow(QPainter& painter, const RowDraw& row, const CellMetrics& m, int y, int leftColumn,
                            Color selBrush, Color colCr, Color background)
{
    painter.save();
    const QRect textArea(m.textLeft, y, std::max(0, m.clientWidth - m.textLeft), m.rowHeight);
    // Clipping to the text area keeps runs scrolled left of leftColumn out of the gutter; the
    // restore at the end removes the clip.
    painter.setClipRect(textArea, Qt::IntersectClip);
    painter.fillRect(textArea, colour(row.fill));
    for (const DrawRun& run : row.runs) {
        const int x = m.columnX(run.column, leftColumn);
        const int width = run.cells() * m.cellWidth;
        // Runs wholly outside the visible text width are skipped.
        if (x >= m.clientWidth || x + width <= m.textLeft)
            continue;
        // Any non-text run is drawn as the carriage-return bitmap, in its selected variant for
        // CrMarkSelected.
        if (run.glyph != RunGlyph::Text) {
            const QImage bitmap = crBitmap(run.glyph == RunGlyph::CrMarkSelected, colCr, background, selBrush,
                                           painter.device()->devicePixelRatioF());
            painter.fillRect(QRect(x, y, width, m.rowHeight), colour(run.brush));
            painter.drawImage(QPoint(x, y), bitmap);
            continue;
        }
        painter.fillRect(QRect(x, y, width, m.rowHeight), colour(run.brush));
        // A keyword of several bytes squeezes its leading cells so that its last character,
        // measured in the styled font, ends inside the word; lastCells counts that character's
        // bytes, one cell each.
        if (run.keyword && run.bytes.size() > 1) {
            const std::size_t lastStart = cp932::characterStart(run.bytes, run.bytes.size() - 1);
            const int lastCells = static_cast<int>(run.bytes.size() - lastStart);
            const QString last = cp932::decode(std::string_view(run.bytes).substr(lastStart));
            const int width = QFontMetrics(styled(run.style)).horizontalAdvance(last);
            const std::vector<int> advances =
                keywordAdvances(static_cast<int>(run.bytes.size()), width, lastCells, m.cellWidth);
            drawCells(painter, x, y, run.bytes, colour(run.text), run.style, m, &advances);
        } else {
            drawCells(painter, x, y, run.bytes, colour(run.text), run.style, m);
        }
    }
    painter.restore();
}

void EditRenderer::paintGutter(QPainter& painter, const CellMetrics& m, int y, const std::string& number,
                               bool showNumber, Color gutter, Color numberColour, std::uint8_t style)
{
    // A textLeft of 0 or less means no gutter is shown.
    if (m.textLeft <= 0)
        return;
    const QRect rect(0, y, m.textLeft, m.rowHeight);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, colour(gutter));
    if (showNumber)
        drawCells(painter, 0, y, number, colour(numberColour), style, m);
    painter.restore();
}

void EditRenderer::fillBelowText(QPainter& painter, const CellMetrics& m, int y, Color background)
{
    // Fills from y down to the bottom across the whole width, gutter included.
    if (y < m.clientHeight)
        painter.fillRect(QRect(0, y, m.clientWidth, m.clientHeight - y), colour(background));
}

void EditRenderer::paintWrapLine(QPainter& painter, const CellMetrics& m, int y, int x, Color mark)
{
    if (x < m.textLeft || x >= m.clientWidth)
        return;
    painter.save();
    // A pen width of 0 is Qt's cosmetic one-pixel pen; the half-pixel offset centres it on pixel
    // column x so it is not smeared over two columns.
    painter.setPen(QPen(colour(mark), 0));
    painter.drawLine(QPointF(x + 0.5, y), QPointF(x + 0.5, y + m.rowHeight - 0.5));
    painter.restore();
}

void EditRenderer::paintRuler(QPainter& painter, const CellMetrics& m, const RulerInput& in)
{
    // A textTop of 0 or less means there is no ruler band.
    if (m.textTop <= 0)
        return;
    painter.save();
    const QRect band(0, 0, m.clientWidth, m.textTop);
    painter.setClipRect(band, Qt::IntersectClip);
    // A hidden ruler's band is filled with the window background and nothing else is drawn.
    painter.fillRect(band, colour(in.visible ? in.band : in.background));
    if (in.visible && in.filled) {
        // The callback runs inside its own save and restore, so any pen, brush or clip it changes
        // does not reach the ruler text.
        painter.save();
        in.filled(band);
        painter.restore();
    }
    if (in.visible) {
        const int columns = rulerColumns(m);
        drawCells(painter, m.textLeft, 0, rulerText(in.leftColumn, columns), colour(in.number), in.style, m);
        if (in.wrapPos)
            drawCells(painter, m.columnX(*in.wrapPos, in.leftColumn), 0, "<", colour(in.colCr), in.style, m);
        // The indent mark sits in the cell before the indent column and is drawn only while the
        // indent is at or right of leftColumn.
        if (in.indent && *in.indent >= in.leftColumn)
            drawCells(painter, m.columnX(*in.indent - 1, in.leftColumn), 0, ">", colour(in.colCr), in.style, m);
        const int caretX = m.columnX(in.caretColumn, in.leftColumn);
        if (caretX >= m.textLeft) {
            // The caret's ruler cell is shown inverted: in the system highlight colours when the
            // number colour is the standard one, otherwise with number and band swapped. rulerChar
            // is 1-based, hence caretColumn + 1.
            const bool standard = in.number == clWindowText;
            const QColor text = colour(standard ? clHighlightText : in.band);
            const QColor brush = colour(standard ? clHighlight : in.number);
            painter.fillRect(QRect(caretX, 0, m.cellWidth, m.rowHeight), brush);
            drawCells(painter, caretX, 0, std::string(1, rulerChar(in.caretColumn + 1)), text, in.style, m);
        }
    }
    painter.restore();
}

QImage EditRenderer::crBitmap(bool selected, Color colCr, Color background, Color selBrush, qreal dpr)
{
    // Both bitmaps are rebuilt together whenever the font height, any of the three colours or the
    // device pixel ratio changes.
    const CrKey key{fontHeight_, colCr, background, selBrush, dpr};
    if (!(key == crKey_) || crNormal_.isNull()) {
        crKey_ = key;
        const auto build = [&](Color back) {
            QImage glyph(16, 16, QImage::Format_RGB32);
            const QRgb arrow = colour(colCr).rgb();
            const QRgb fill = colour(back).rgb();
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    glyph.setPixel(x, y, arrowPixel(x, y) ? arrow : fill);
            // The 16 x 16 glyph is scaled to the font height in device pixels, rounded and at
            // least 1. Nearest-neighbour scaling keeps the arrow's edges hard, and setting the
            // ratio makes it draw fontHeight logical pixels high: height 16 at ratio 1.5 gives a
            // 24-pixel image shown 16 high.
            const int side = std::max(1, static_cast<int>(fontHeight_ * dpr + 0.5));
            QImage scaled = glyph.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            scaled.setDevicePixelRatio(dpr);
            return scaled;
        };
        crNormal_ = build(background);
        crSelected_ = build(selBrush);
    }
    return selected ? crSelected_ : crNormal_;
}

} // namespace zadariv

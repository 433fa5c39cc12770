#include "editor/view/af_edit.h"

#include "editor/model/display_form.h"
#include "editor/view/input_method_line.h"
#include "editor/view/line_attr_change.h"
#include "editor/view/scroll_step.h"
#include "editor/view/word_select.h"
#include "store/cp932.h"
#include "store/cp932_codec.h"
#include "store/desktop_services.h"

#include <QApplication>
#include <QBitmap>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace zadariv {
namespace {

// The machine-dependent characters drawn in the dependence colour.
constexpr const char16_t* kDefaultDependenceChar =
    u"㈲㊥㈹㊤㊧㈱㊦㊨㍼㍽㍾㍻㌻㍊㌫㌣㌦㌍㍗㍑㌶㌃㌧㌘㍍㌢㌔㍉℡№㎜㎎㎡㎞㏍㎏㎝㏄⑳⑲⑱⑰⑯⑮⑭⑬⑫⑪Ⅹ⑩Ⅸ⑨Ⅷ⑧Ⅶ⑦Ⅵ⑥Ⅴ⑤Ⅳ④Ⅲ③Ⅱ②Ⅰ①⊿⊥≡≒∵∮∫∪∩∠∟√∑〟〝";

constexpr int kAutoScrollDelayMs = 40;

QString unmappableMessage(const cp932::Encoded& encoded)
{
    return QStringLiteral("次の文字はシフトJISで表せないため「?」に置き換えました：") + encoded.unmappableText();
}

Color toColor(const QColor& colour)
{
    return static_cast<Color>(colour.red()) | static_cast<Color>(colour.green()) << 8 |
           static_cast<Color>(colour.blue()) << 16;
}

// The gutter cursor: the arrow turned to point right, at the line it selects.
const QCursor& reverseArrowCursor()
{
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QPointF arrow[] = {{15, 0}, {15, 15}, {11, 11}, {8, 18}, {6, 17}, {9, 10}, {4, 10}};
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(std::begin(arrow), std::end(arrow))));
        path.closeSubpath();
        painter.fillPath(path, Qt::black);
        painter.setPen(Qt::white);
        painter.drawPath(path);
        painter.end();
        return QCursor(pixmap, 15, 0);
    }();
    return cursor;
}

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

void installJapaneseFontSubstitutes()
{
    static const bool done = [] {
        const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                 QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP"),
                                 QStringLiteral("VL Gothic")};
        const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
                                 QStringLiteral("Noto Serif CJK JP")};
        const QStringList pGothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                  QStringLiteral("Noto Sans CJK JP")};
        const QStringList pMincho{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                                  QStringLiteral("Noto Serif CJK JP")};
        for (const QString& name : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                    QStringLiteral("MS UI Gothic")})
            QFont::insertSubstitutions(name, gothic);
        for (const QString& name : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho")})
            QFont::insertSubstitutions(name, mincho);
        for (const QString& name : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")})
            QFont::insertSubstitutions(name, pGothic);
        for (const QString& name : {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho")})
            QFont::insertSubstitutions(name, pMincho);
        return true;
    }();
    (void)done;
}

TAFEdit::TAFEdit(DesktopServices* desktop, QWidget* parent) : QAbstractScrollArea(parent), desktop_(desktop)
{
    installJapaneseFontSubstitutes();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    model_.setObserver(this);
    if (desktop_ != nullptr) {
        clipboard_ = std::make_unique<DesktopTextClipboard>(*desktop_);
        model_.setClipboard(clipboard_.get());
    }
    dependence_.assign(cp932::encode(QStringView(kDefaultDependenceChar)).bytes);
    model_.breaker().setKeywords(keywords_.words());
    model_.setUndoMax(-1);

    autoScroll_.setInterval(kAutoScrollDelayMs);
    connect(&autoScroll_, &QTimer::timeout, this, &TAFEdit::autoScrollStep);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TAFEdit::verticalBarAction);
    verticalScrollBar()->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { barAction_ = true; });
    caretBlink_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&caretBlink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update(caretRect().adjusted(-1, -1, 1, 1));
    });

    resize(200, 100);
    QFont initial(QStringLiteral("ＭＳ ゴシック"));
    initial.setPointSizeF(QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 10.0);
    setFont(initial);
    reapplyFont();
    model_.Clear();
}

TAFEdit::~TAFEdit()
{
    model_.setObserver(nullptr);
    model_.setClipboard(nullptr);
}

void TAFEdit::applyMainWindowSettings()
{
    setAccelRate(2);
    setColCr(0x000080);
    setDefWrapPos(76);
    setKeywords({"TOVELA"});
    setKeywordStyle(fsBold);
    setOptions(kMainWindowOptions);
    setRowDspFmt("%5d:");
    setRowPich(2);
    setScrollBars(TScrollStyle::ssVertical);
    setBanHead(defaultBanHead());
    setBanEnd(defaultBanEnd());
    setLeftMgn(8);
    setViewOpt(voDependence | voHankana | voCr | voAnsiSpace | voTab | voIndent | voColIndicate | voKeyWord |
               voWrapLine);
}

// ---- Properties

void TAFEdit::setCharPich(int pixels)
{
    charPich_ = pixels;
    RecalcMetrics(true);
}

void TAFEdit::setColDependence(Color colour)
{
    colDependence_ = colour;
    reapplyFont();
}

void TAFEdit::setColKeyWord(Color colour)
{
    colKeyWord_ = colour;
    reapplyFont();
}

void TAFEdit::setColLeftMgn(Color colour)
{
    colLeftMgn_ = colour;
    viewport()->update();
}

void TAFEdit::setColRowNo(Color colour)
{
    colRowNo_ = colour;
    viewport()->update();
}

void TAFEdit::setColSelText(Color colour)
{
    colSelText_ = colour;
    reapplyFont();
}

void TAFEdit::setColor(Color colour)
{
    model_.setBackgroundColor(colour);
    viewport()->update();
}

void TAFEdit::setKeywords(std::vector<std::string> words)
{
    keywords_.assign(std::move(words));
    model_.breaker().setKeywords(keywords_.words());
    viewport()->update();
}

void TAFEdit::setKeywordStyle(std::uint8_t style)
{
    keywordStyle_ = style;
    reapplyFont();
}

void TAFEdit::setLeftMgn(int pixels)
{
    leftMgn_ = pixels;
    RecalcMetrics(true);
}

void TAFEdit::setTopMgn(int pixels)
{
    topMgn_ = pixels;
    RecalcMetrics(true);
}

void TAFEdit::setReadOnly(bool readOnly)
{
    model_.setReadOnly(readOnly);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void TAFEdit::setScrollBars(TScrollStyle style)
{
    scrollBars_ = style;
    UpdateScrollBars();
}

void TAFEdit::setViewOpt(TViewOptions options)
{
    viewOpt_ = options;
    if (!model_.updateLocked())
        RecalcMetrics(true);
}

// ---- Metrics, font and palette

void TAFEdit::reapplyFont()
{
    renderer_.setFont(font());
    renderer_.setPalette(palette());
    markColor_ = markColourFor(toColor(palette().color(QPalette::Base)));
    RecalcMetrics(true);
    UpdateCaret();
}

void TAFEdit::RecalcMetrics(bool repaint)
{
    MetricsInput input;
    input.fontHeight = renderer_.fontHeight();
    input.rowPich = rowPich_;
    input.charPich = charPich_;
    input.leftMgn = leftMgn_;
    input.topMgn = topMgn_;
    input.rowNumbers = (viewOpt_ & voRowNum) != 0;
    input.ruler = (viewOpt_ & voColIndicate) != 0;
    input.rowDspFmt = rowDspFmt_;
    input.clientWidth = viewport()->width();
    input.clientHeight = viewport()->height();
    const Metrics result = computeMetrics(input);
    leftMgn_ = result.leftMgn;
    metrics_ = result.cells;
    model_.setVisibleRows(std::max(1, metrics_.visibleRows()));
    if (repaint)
        viewport()->update();
}

void TAFEdit::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange)
        reapplyFont();
}

void TAFEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    RecalcMetrics(false);
    UpdateScrollBars();
}

PaintSettings TAFEdit::paintSettings() const
{
    PaintSettings s;
    s.view = viewOpt_;
    s.tabSize = model_.TabSize();
    s.autoFormat = model_.hasOption(aoAutoFormat);
    s.color = model_.backgroundColor();
    s.fontColor = model_.fontColor();
    s.fontStyle = static_cast<std::uint8_t>((font().bold() ? fsBold : 0) | (font().italic() ? fsItalic : 0) |
                                            (font().underline() ? fsUnderline : 0) |
                                            (font().strikeOut() ? fsStrikeOut : 0));
    s.markColor = markColor_;
    s.colCr = colCr_;
    s.colSelText = colSelText_;
    s.colSelBrush = colSelBrush_;
    s.colDependence = colDependence_;
    s.colKeyWord = colKeyWord_;
    s.keywordStyle = keywordStyle_;
    s.keywords = &keywords_;
    s.dependence = &dependence_;
    s.crMarkText = crMarkText_;
    return s;
}

RowSelection TAFEdit::rowSelection(int row) const
{
    const TSelArea& sel = model_.selection();
    RowSelection result;
    result.wholeLine = sel.LineSelected(row);
    if (sel.HasStream()) {
        const Position start = sel.SelStart();
        const Position end = sel.SelEnd();
        if (row >= start.row && row <= end.row) {
            result.streamFrom = row == start.row ? start.column : 0;
            result.streamTo = row == end.row ? end.column : INT_MAX;
        }
    }
    return result;
}

RowDraw TAFEdit::rowDraw(int row) const
{
    RowInput input;
    input.text = model_.GetLine(row);
    input.attr = model_.LineAttr(row);
    input.colours = model_.existingColAttrs(row);
    input.lastLine = row == lastLine();
    input.selection = rowSelection(row);
    return layoutRow(input, paintSettings());
}

// ---- Painting

bool TAFEdit::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && mouseMode_ == MouseMode::None)
        viewport()->setCursor(Qt::ArrowCursor);
    return QAbstractScrollArea::viewportEvent(event);
}

void TAFEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    paintView(painter, event->region());
}

void TAFEdit::paintView(QPainter& painter, const QRegion& region)
{
    const CellMetrics& m = metrics_;
    const int top = model_.topRow();
    const int left = model_.leftColumn();
    const int lines = model_.LineCount();
    const PaintSettings settings = paintSettings();
    const bool locked = model_.updateLocked();

    for (int i = 0; i <= m.visibleRows(); ++i) {
        const int row = top + i;
        const int y = m.rowY(row, top);
        if (y >= m.clientHeight)
            break;
        const QRect rowRect(0, y, m.clientWidth, m.rowHeight);
        if (!region.intersects(rowRect))
            continue;
        if (row >= lines) {
            painter.fillRect(rowRect, renderer_.colour(model_.backgroundColor()));
            continue;
        }
        LineAttrRecord& attr = model_.LineAttr(row);
        if (attr.wrapPos == 0)
            attr = model_.InitLineAttr(true, 0, model_.DefWrapPos());

        RowInput input;
        input.text = model_.GetLine(row);
        input.attr = attr;
        input.colours = model_.existingColAttrs(row);
        input.lastLine = row == lines - 1;
        input.selection = rowSelection(row);
        // Only the columns of this row that need drawing (a sideways scroll exposes a strip).
        const QRect dirty = (region & rowRect).boundingRect();
        const int regionLeft = std::max(dirty.left(), m.textLeft);
        input.firstColumn = (regionLeft - m.textLeft) / m.cellWidth + left;
        input.lastColumn = (dirty.right() + 1 - m.textLeft + m.cellWidth - 1) / m.cellWidth + left;

        if (OnDrawLine) {
            // The handler runs on the filled row before any text, and what it sets in
            // the line's record and colour list is drawn in this same paint.
            const QRect textRect = rowRect.adjusted(m.textLeft, 0, 0, 0);
            painter.fillRect(textRect, renderer_.colour(rowFill(input, settings)));
            bool defaultDraw = true;
            OnDrawLine(painter, row, textRect,
                       displayString(input.text, indentOf(attr), settings.tabSize, settings.view), defaultDraw);
            if (!defaultDraw)
                continue;
            if (row >= model_.LineCount())
                continue;
            input.text = model_.GetLine(row);
            input.attr = model_.LineAttr(row);
            input.colours = model_.existingColAttrs(row);
        }
        const RowDraw draw = layoutRow(input, settings);
        LineAttrRecord& drawn = model_.LineAttr(row);
        renderer_.paintRow(painter, draw, m, y, left, colSelBrush_, colCr_, drawn.background);

        if (region.intersects(QRect(0, y, m.textLeft, m.rowHeight))) {
            if (i == 0 && topMgn_ > 0)
                painter.fillRect(QRect(0, m.textTop - topMgn_, m.textLeft, topMgn_), renderer_.colour(colLeftMgn_));
            std::string number = formatRowNumber(rowDspFmt_, row + 1);
            bool defaultDraw = true;
            renderer_.paintGutter(painter, m, y, std::string(), false, colLeftMgn_, colRowNo_, settings.fontStyle);
            if (OnDrawLeftMgn)
                OnDrawLeftMgn(painter, row, QRect(0, y, m.textLeft, m.rowHeight), number, defaultDraw);
            if (defaultDraw && (viewOpt_ & voRowNum))
                renderer_.paintGutter(painter, m, y, number, true, colLeftMgn_, colRowNo_, settings.fontStyle);
        }
        if (settings.autoFormat && (viewOpt_ & voWrapLine))
            renderer_.paintWrapLine(painter, m, y, m.columnX(drawn.wrapPos, left), markColor_);
        if (row == lines - 1)
            renderer_.fillBelowText(painter, m, y + m.rowHeight, model_.backgroundColor());
        if (!locked)
            drawn.repaint = 0;
    }

    if (region.intersects(QRect(0, 0, m.clientWidth, m.textTop))) {
        EditRenderer::RulerInput ruler;
        ruler.visible = (viewOpt_ & voColIndicate) != 0;
        ruler.leftColumn = left;
        ruler.caretColumn = model_.caret().column;
        if (settings.autoFormat && lines > 0) {
            const TSelArea& sel = model_.selection();
            int reference = sel.HasLines() ? std::clamp(sel.FirstLine(), 0, lines - 1) : model_.caret().row;
            if (reference >= 0 && reference < lines) {
                ruler.wrapPos = model_.LineAttr(reference).wrapPos;
                ruler.indent = model_.indent(reference);
            }
        }
        ruler.number = colColumnNo_;
        ruler.band = colColumnIndi_;
        ruler.colCr = colCr_;
        ruler.background = model_.backgroundColor();
        ruler.style = settings.fontStyle;
        // The owner draws on the filled band; the ruler text always comes after it.
        if (OnDrawColIndi)
            ruler.filled = [&](const QRect& band) { OnDrawColIndi(painter, band); };
        renderer_.paintRuler(painter, m, ruler);
    }

    // What the input method is composing, at the caret, underlined.
    if (!preedit_.isEmpty()) {
        const QRect caret = caretRect();
        int x = caret.left();
        const int y = m.rowY(model_.caret().row, top);
        QFont font = renderer_.font();
        font.setUnderline(true);
        painter.save();
        painter.setFont(font);
        painter.setClipRect(QRect(m.textLeft, m.textTop, m.clientWidth - m.textLeft, m.clientHeight - m.textTop));
        const QFontMetrics metrics(font);
        int cursorX = x;
        for (qsizetype i = 0; i < preedit_.size(); ++i) {
            const char16_t character = preedit_[i].unicode();
            // The cells the character will take once committed: one for ASCII and
            // half-width kana, two for the rest.
            const int cells = character < 0x80 || (character >= 0xFF61 && character <= 0xFF9F) ? 1 : 2;
            const QRect cell(x, y, cells * m.cellWidth, m.rowHeight);
            painter.fillRect(cell, renderer_.colour(model_.backgroundColor()));
            painter.setPen(renderer_.colour(model_.fontColor()));
            painter.drawText(QPointF(x, y + metrics.ascent()), QString(preedit_[i]));
            x += cells * m.cellWidth;
            if (i + 1 == preeditCursor_)
                cursorX = x;
        }
        if (hasFocus())
            painter.fillRect(QRect(cursorX, y, 1, m.fontHeight), renderer_.colour(model_.fontColor()));
        painter.restore();
    }

    if (mouseMode_ == MouseMode::WrapDrag || mouseMode_ == MouseMode::IndentDrag) {
        const int x = m.columnX(dragColumn_, left);
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRect(x, m.textTop, 1, m.clientHeight - m.textTop), Qt::black);
        painter.restore();
    }

    if (hasFocus() && caretOn_ && preedit_.isEmpty()) {
        const QRect caret = caretRect();
        if (caret.left() >= m.textLeft && caret.top() >= m.textTop && caret.left() < m.clientWidth &&
            caret.top() < m.clientHeight) {
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(caret, Qt::white);
            painter.restore();
        }
    }
}

void TAFEdit::refreshNeeded(bool full)
{
    if (full) {
        viewport()->update();
        model_.clearRepaintFromRow();
        return;
    }
    refreshDirtyRows();
}

void TAFEdit::refreshDirtyRows()
{
    const int top = model_.topRow();
    const int from = model_.repaintFromRow();
    const int lines = model_.LineCount();
    for (int row = top; row <= top + metrics_.visibleRows(); ++row) {
        if (row >= from) {
            const int y = metrics_.rowY(row, top);
            viewport()->update(QRect(0, y, metrics_.clientWidth, metrics_.clientHeight - y));
            break;
        }
        if (row < lines && (model_.LineAttr(row).repaint || row == lines - 1))
            repaintRows(row, row);
    }
    model_.clearRepaintFromRow();
    viewport()->update(QRect(0, 0, metrics_.clientWidth, metrics_.textTop));
}

void TAFEdit::repaintRows(int from, int to)
{
    if (from > to)
        std::swap(from, to);
    const int top = model_.topRow();
    from = std::max(from, top);
    to = std::min(to, top + metrics_.visibleRows());
    if (from > to)
        return;
    const int y = metrics_.rowY(from, top);
    viewport()->update(QRect(0, y, metrics_.clientWidth, (to - from + 1) * metrics_.rowHeight));
}

void TAFEdit::repaintSelectionRows()
{
    const TSelArea& sel = model_.selection();
    if (sel.HasStream())
        repaintRows(sel.SelStart().row, sel.SelEnd().row);
    if (sel.HasLines())
        repaintRows(sel.FirstLine(), sel.LastLine());
}

// ---- Caret and scrolling

QRect TAFEdit::caretRect() const
{
    const Position caret = model_.caret();
    bool onDoubleByte = false;
    if (caret.row >= 0 && caret.row < model_.LineCount()) {
        const std::string form = model_.displayFormOf(caret.row);
        onDoubleByte = isLeadAt(form, caret.column);
    }
    const CaretShape shape = caretShape(metrics_.fontHeight, model_.insertMode(), onDoubleByte);
    return QRect(metrics_.columnX(caret.column, model_.leftColumn()), metrics_.rowY(caret.row, model_.topRow()),
                 shape.width, shape.height);
}

void TAFEdit::UpdateCaret()
{
    if (model_.updateLocked())
        return;
    const Position caret = model_.caret();
    if (caret.row < 0 || !(caret.row < model_.LineCount() || model_.hasOption(aoFreeCaret)))
        return;
    if (caret.row < model_.LineCount())
        model_.setCaret(model_.SnapToCharacter(caret, false));
    caretOn_ = true;
    if (hasFocus())
        caretBlink_.start();
    viewport()->update(lastCaretRect_.adjusted(-1, -1, 1, 1));
    lastCaretRect_ = caretRect();
    viewport()->update(lastCaretRect_.adjusted(-1, -1, 1, 1));
    if (hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont | Qt::ImSurroundingText |
                                               Qt::ImCursorPosition | Qt::ImAnchorPosition);
        if (OnStatusChange)
            OnStatusChange();
    }
    const Position now = model_.caret();
    if (now.column != lastCaret_.column || model_.leftColumn() != lastLeft_ || now.row != lastCaret_.row)
        viewport()->update(QRect(0, 0, metrics_.clientWidth, metrics_.textTop));
    if (model_.topRow() != lastTop_ || model_.leftColumn() != lastLeft_)
        UpdateScrollBars();
    lastCaret_ = now;
    lastLeft_ = model_.leftColumn();
    lastTop_ = model_.topRow();
}

void TAFEdit::UpdateScrollBars()
{
    if (settingBars_ || metrics_.rowHeight <= 0)
        return;
    settingBars_ = true;
    const int lines = model_.LineCount();
    const int visible = std::max(1, metrics_.visibleRows());
    const int top = model_.topRow();
    const Position caret = model_.caret();
    const bool wantVertical = scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssVertical;
    const bool needVertical = lines >= visible || top > 0 || caret.row >= visible;
    const int verticalMax = std::max({lines - 1, top + visible - 1, caret.row});
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(top, verticalMax - visible + 1));
    vertical->setPageStep(visible);
    vertical->setSingleStep(1);
    vertical->setValue(top);
    setVerticalScrollBarPolicy(needVertical && wantVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    const int columns = std::max(1, metrics_.visibleColumns());
    const int left = model_.leftColumn();
    const int widest = std::max(model_.DefWrapPos(), model_.widestLineWidth());
    const bool wantHorizontal = scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssHorizontal;
    const bool needHorizontal = columns < widest || left > 0;
    const int horizontalMax = std::max(widest, caret.column);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(left, horizontalMax - columns + 1));
    horizontal->setPageStep(columns);
    horizontal->setSingleStep(1);
    horizontal->setValue(left);
    setHorizontalScrollBarPolicy(needHorizontal && wantHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    settingBars_ = false;
}

void TAFEdit::setTopRowInternal(int row)
{
    row = std::max(0, row);
    if (row == model_.topRow())
        return;
    model_.setTopRow(row);
    viewport()->update();
    UpdateScrollBars();
}

void TAFEdit::setLeftColumnInternal(int column)
{
    column = std::max(0, column);
    const int old = model_.leftColumn();
    if (column == old)
        return;
    model_.setLeftColumn(column);
    const int shift = (old - column) * metrics_.cellWidth;
    const QRect textArea(metrics_.textLeft, metrics_.textTop, metrics_.clientWidth - metrics_.textLeft,
                         metrics_.clientHeight - metrics_.textTop);
    // Shift what is drawn and paint only the columns that came into view.
    if (std::abs(shift) < textArea.width() / 2)
        viewport()->scroll(shift, 0, textArea);
    else
        viewport()->update(textArea);
    viewport()->update(QRect(0, 0, metrics_.clientWidth, metrics_.textTop));
    UpdateScrollBars();
}

void TAFEdit::scrollToRow(int row)
{
    const int lines = model_.LineCount();
    const int maxTop = std::max({0, lines - 1, model_.caret().row});
    setTopRowInternal(std::clamp(row, 0, std::max(0, maxTop - std::max(1, metrics_.visibleRows()) + 1)));
    UpdateCaret();
}

void TAFEdit::scrollCaretIntoView()
{
    const Position caret = model_.caret();
    const int visible = std::max(1, metrics_.visibleRows());
    int top = model_.topRow();
    if (visible <= 2) {
        top = caret.row;
    } else if (caret.row < top - 1) {
        top = caret.row;
    } else if (caret.row == top - 1) {
        top = top - 1;
    } else if (caret.row == top + visible - 1) {
        top = top + 1;
    } else if (caret.row > top + visible - 1) {
        top = caret.row - visible + 2;
    }
    setTopRowInternal(top);

    const int columns = std::max(1, metrics_.visibleColumns());
    int left = model_.leftColumn();
    if (columns <= 3) {
        left = caret.column;
    } else if (caret.column < left - 1) {
        left = caret.column;
    } else if (caret.column == left - 1) {
        left = left - 1;
    } else if (caret.column == left + columns - 2) {
        const int widest = std::max(model_.widestLineWidth(), model_.DefWrapPos() + 2);
        if (widest - columns >= left)
            left = left + 1;
    } else if (caret.column >= left + columns - 1) {
        left = caret.column - columns + 1;
    }
    setLeftColumnInternal(left);
}

void TAFEdit::caretMoved()
{
    scrollCaretIntoView();
    UpdateCaret();
}

void TAFEdit::caretMovedStep()
{
    const TSelArea& sel = model_.selection();
    const Position oldA = sel.anchorA();
    const Position oldB = sel.anchorB();
    const bool hadStream = sel.HasStream();
    scrollCaretIntoView();
    UpdateCaret();
    model_.caretMovedByKey(shiftHeld_);
    const Position newA = model_.selection().anchorA();
    if (hadStream)
        repaintRows(std::min(oldA.row, oldB.row), std::max(oldA.row, oldB.row));
    repaintRows(oldA.row, newA.row);
    refreshDirtyRows();
}

void TAFEdit::scrollContentsBy(int, int)
{
    if (settingBars_)
        return;
    const int newTop = verticalScrollBar()->value();
    const int newLeft = horizontalScrollBar()->value();
    if (newTop != model_.topRow()) {
        // Scrolling with the bar takes the caret along unless Shift is held.
        if (barAction_ && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && hasFocus()) {
            const int visible = std::max(1, metrics_.visibleRows());
            Position caret = model_.caret();
            caret.row = std::clamp(caret.row, newTop, std::max(newTop, newTop + visible - 2));
            caret.row = std::min(caret.row, lastLine());
            model_.setCaret(caret);
        }
        model_.setTopRow(newTop);
        viewport()->update();
    }
    if (newLeft != model_.leftColumn()) {
        settingBars_ = true;
        setLeftColumnInternal(newLeft);
        settingBars_ = false;
    }
    barAction_ = false;
    UpdateCaret();
}

void TAFEdit::verticalBarAction(int action)
{
    barAction_ = true;
    const int step = ScrollStepCounter::next(accelRate_);
    VScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = VScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = VScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = VScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = VScrollCode::PageDown; break;
    default:
        return; // thumb moves: the bar's position is the top row (scrollContentsBy)
    }
    VScrollState state;
    state.topRow = model_.topRow();
    state.caretRow = model_.caret().row;
    state.lineCount = model_.LineCount();
    state.visibleRows = std::max(1, metrics_.visibleRows());
    state.shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    const VScrollResult result = verticalScroll(code, step, state);
    barAction_ = false;
    if (result.caretRow != state.caretRow) {
        Position caret = model_.caret();
        caret.row = result.caretRow;
        model_.setCaret(caret);
    }
    if (result.topRow != state.topRow) {
        model_.setTopRow(result.topRow);
        viewport()->update();
    }
    // The bar takes the new top row now, so the action's own step does nothing more.
    UpdateScrollBars();
    UpdateCaret();
}

bool TAFEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::MouseButtonRelease)
        ScrollStepCounter::reset();
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TAFEdit::wheelEvent(QWheelEvent* event)
{
    // Three rows a notch; the caret stays where it is.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches != 0)
        scrollToRow(model_.topRow() - notches * 3);
    const int horizontal = event->angleDelta().x() / 120;
    if (horizontal != 0)
        setLeftColumnInternal(model_.leftColumn() - horizontal * 3);
    event->accept();
}

void TAFEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    caretOn_ = true;
    caretBlink_.start();
    UpdateCaret();
    UpdateScrollBars();
}

void TAFEdit::focusOutEvent(QFocusEvent* event)
{
    caretBlink_.stop();
    viewport()->update(caretRect().adjusted(-1, -1, 1, 1));
    QAbstractScrollArea::focusOutEvent(event);
}

// ---- Model events passed on to the owner

void TAFEdit::lineInsert(int index, std::string& text)
{
    if (OnLineInsert)
        OnLineInsert(index, text);
}

void TAFEdit::lineDelete(int index)
{
    if (OnLineDelete)
        OnLineDelete(index);
}

void TAFEdit::beforeChange(int index, std::string& text, bool& canModify)
{
    if (OnBeforeChange)
        OnBeforeChange(index, text, canModify);
}

void TAFEdit::change()
{
    if (OnChange)
        OnChange();
}

void TAFEdit::undoChange(bool canUndo, bool canRedo)
{
    if (OnUndoChange)
        OnUndoChange(canUndo, canRedo);
}

void TAFEdit::select()
{
    if (OnSelect)
        OnSelect();
}

void TAFEdit::disSelect()
{
    if (OnDisSelect)
        OnDisSelect();
}

void TAFEdit::report(const QString& message) { emit statusText(message); }

// ---- Clipboard and undo commands

void TAFEdit::PasteFromClipboard()
{
    // A read-only editor takes no text from the clipboard either.
    if (model_.ReadOnly())
        return;
    model_.newUndoGroup();
    model_.PasteFromClipboard();
}

void TAFEdit::DeleteSelection()
{
    if (!model_.ReadOnly())
        model_.DeleteSelection();
}

void TAFEdit::Undo()
{
    if (!model_.ReadOnly())
        model_.Undo();
}

// ---- Keyboard

bool TAFEdit::event(QEvent* event)
{
    // Tab and Backtab belong to the text, not to focus movement.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Arrow keys and Tab are the editor's own even when a shortcut uses them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier) {
            switch (key->key()) {
            case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Tab:
                event->accept();
                return true;
            default:
                break;
            }
        }
    }
    return QAbstractScrollArea::event(event);
}

void TAFEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat())
        shiftHeld_ = false;
    QAbstractScrollArea::keyReleaseEvent(event);
}

void TAFEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool composing = !preedit_.isEmpty();
    const int key = event->key();
    if (key == Qt::Key_Shift && event->isAutoRepeat())
        return;

    if (shift && !composing) {
        if (!shiftHeld_ && isNavigationKey(key)) {
            repaintSelectionRows();
            model_.beginKeySelection();
            refreshDirtyRows();
        }
        shiftHeld_ = true;
    } else {
        shiftHeld_ = false;
    }

    // An auto-repeated key acts up to AccelRate times (at most 4) per repeat.
    const int acts = event->isAutoRepeat() ? std::clamp(accelRate_, 1, 4) : 1;
    bool handled = false;
    for (int i = 0; i < acts; ++i) {
        handled = handleKey(event);
        if (!handled || (!isNavigationKey(key) && key != Qt::Key_Delete))
            break;
    }
    if (!handled)
        handled = handleCharacter(event);
    // Every key ends a held scroll: the next bar action starts again at one row.
    ScrollStepCounter::reset();
    model_.notifySelectionChange();
    if (handled)
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

bool TAFEdit::handleKey(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Clear:
        model_.toggleInsertMode();
        UpdateCaret();
        return true;
    case Qt::Key_PageUp:
        model_.pageUp();
        viewport()->update();
        caretMovedStep();
        return true;
    case Qt::Key_PageDown:
        model_.pageDown();
        viewport()->update();
        caretMovedStep();
        return true;
    case Qt::Key_End:
        model_.end(ctrl);
        caretMovedStep();
        return true;
    case Qt::Key_Home:
        model_.home(ctrl);
        if (model_.leftColumn() != 0)
            setLeftColumnInternal(0);
        caretMovedStep();
        return true;
    case Qt::Key_Left:
        ctrl ? model_.wordLeft() : model_.caretLeft();
        caretMovedStep();
        return true;
    case Qt::Key_Right:
        ctrl ? model_.wordRight() : model_.caretRight();
        caretMovedStep();
        return true;
    case Qt::Key_Up:
        model_.caretUp();
        caretMovedStep();
        return true;
    case Qt::Key_Down:
        model_.caretDown();
        caretMovedStep();
        return true;
    case Qt::Key_Insert:
        if (shift)
            PasteFromClipboard();
        else if (ctrl)
            CopyToClipboard(false);
        else
            model_.toggleInsertMode();
        UpdateCaret();
        if (OnStatusChange)
            OnStatusChange();
        return true;
    case Qt::Key_Delete:
        if (model_.ReadOnly())
            return true;
        model_.deleteKey(shift);
        UpdateCaret();
        refreshDirtyRows();
        return true;
    default:
        return false;
    }
}

bool TAFEdit::handleCharacter(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool composing = !preedit_.isEmpty();
    switch (event->key()) {
    case Qt::Key_Backspace:
        // With Ctrl only the outdent at the start of an indented line; read-only, only
        // the caret moves.
        shiftHeld_ = false;
        model_.backspaceKey(ctrl);
        refreshDirtyRows();
        caretMovedStep();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        shiftHeld_ = false;
        model_.Tab();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        shiftHeld_ = false;
        model_.Enter();
        return true;
    case Qt::Key_Escape:
        shiftHeld_ = false;
        repaintSelectionRows();
        model_.escapeKey();
        viewport()->update();
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    shiftHeld_ = false;
    // Control characters, and anything typed with Ctrl, insert nothing.
    if ((ctrl && !composing) || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F)
        return true;
    if (!model_.ReadOnly())
        insertTyped(text);
    return true;
}

void TAFEdit::insertTyped(const QString& text)
{
    const cp932::Encoded encoded = cp932::encode(text);
    if (!encoded.lossless())
        report(unmappableMessage(encoded));
    if (!encoded.bytes.empty())
        model_.InsertText(encoded.bytes);
}

// ---- Input method

void TAFEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const int row = model_.caret().row;
    const bool replaces = event->replacementLength() > 0 || event->replacementStart() != 0;
    if (replaces) {
        if (!model_.ReadOnly())
            replaceAroundCaret(event->replacementStart(), event->replacementLength(), event->commitString());
    } else if (!event->commitString().isEmpty()) {
        model_.newUndoGroup();
        if (!model_.ReadOnly())
            insertTyped(event->commitString());
    }
    preedit_ = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = attribute.start;
    repaintRows(row, model_.caret().row);
    UpdateCaret();
    event->accept();
}

std::optional<InputMethodLine> TAFEdit::caretLineForInputMethod() const
{
    const int row = model_.caret().row;
    if (row < 0 || row >= model_.LineCount())
        return std::nullopt;
    std::string_view line = model_.GetLine(row);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return InputMethodLine(line, std::clamp(model_.caretOffset(), 0, static_cast<int>(line.size())));
}

int TAFEdit::inputMethodIndex(const InputMethodLine& line, Position position) const
{
    const int row = model_.caret().row;
    if (position.row < row)
        return 0;
    if (position.row > row)
        return static_cast<int>(line.text().size());
    return line.indexOfOffset(std::max(0, model_.offsetOf(position)));
}

void TAFEdit::replaceAroundCaret(int start, int length, const QString& text)
{
    const std::optional<InputMethodLine> line = caretLineForInputMethod();
    if (!line) {
        model_.newUndoGroup();
        insertTyped(text);
        return;
    }
    // The range counts UTF-16 units from the caret within the caret's display line.
    const int row = model_.caret().row;
    const int size = static_cast<int>(line->text().size());
    const int cursor = inputMethodIndex(*line, model_.caret());
    const int from = std::clamp(cursor + start, 0, size);
    const int to = std::clamp(from + std::max(0, length), from, size);
    const std::string& stored = model_.GetLine(row);
    const auto columnOf = [&](int index) {
        return OffsetToDisplayColumn(stored, line->offsetOfIndex(index), model_.indent(row), model_.TabSize());
    };
    const Position first{columnOf(from), row};
    const Position last{columnOf(to), row};

    const Position caret = model_.caret();
    TSelArea& sel = model_.selection();
    repaintSelectionRows();
    sel.ClearLines();
    sel.SetAnchorB(first);
    sel.SetAnchorA(last);
    model_.setCaret(first);
    if (text.isEmpty()) {
        if (sel.HasStream())
            model_.DeleteSelection();
    } else {
        // Replacing is inserting, even in overwrite mode; the deletion of the range and
        // the new text undo together.
        const bool insert = model_.insertMode();
        model_.setInsertMode(true);
        insertTyped(text);
        model_.setInsertMode(insert);
    }
    sel.Collapse();
    // The caret keeps its place in the text: before a range after it, after the
    // characters that followed a range before it.
    if (cursor < from) {
        model_.setCaret(caret);
    } else if (cursor > to) {
        Position at = model_.caret();
        for (int i = to; i < cursor; ++i)
            at = model_.stepRight(at);
        model_.setCaret(at);
    }
    sel.SetAnchorA(model_.caret());
    sel.Collapse();
    caretMoved();
    model_.notifySelectionChange();
}

QVariant TAFEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !model_.ReadOnly();
    case Qt::ImCursorRectangle: {
        QRect rect = caretRect();
        rect.setWidth(std::max(rect.width(), 1));
        return QRect(viewport()->mapTo(this, rect.topLeft()), rect.size());
    }
    case Qt::ImFont:
        return renderer_.font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        break;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }

    // The text around the caret is its display line (near the caret when that is very
    // long); positions count UTF-16 units in it.
    // The anchor is the selection's other end, taken to the line's edge when it lies on
    // another line, so the current selection is always the text between the two.
    const std::optional<InputMethodLine> line = caretLineForInputMethod();
    if (!line)
        return query == Qt::ImCursorPosition || query == Qt::ImAnchorPosition ? QVariant(0) : QVariant(QString());
    const int cursor = inputMethodIndex(*line, model_.caret());
    const TSelArea& sel = model_.selection();
    const int anchor = sel.HasStream() ? inputMethodIndex(*line, sel.anchorB()) : cursor;
    switch (query) {
    case Qt::ImSurroundingText:
        return line->text();
    case Qt::ImCursorPosition:
        return cursor;
    case Qt::ImAnchorPosition:
        return anchor;
    case Qt::ImCurrentSelection:
        return line->text().mid(std::min(cursor, anchor), std::abs(cursor - anchor));
    case Qt::ImTextBeforeCursor:
        return line->text().left(cursor);
    case Qt::ImTextAfterCursor:
        return line->text().mid(cursor);
    default:
        return QVariant();
    }
}

// ---- Mouse

bool TAFEdit::onSizingHandle(QPoint point) const
{
    const TSelArea& sel = model_.selection();
    if (areaAt(metrics_, point.x(), point.y()) != Area::Ruler || !sel.HasLines())
        return false;
    const int column = rawCellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn()).column;
    const int first = std::clamp(sel.FirstLine(), 0, lastLine());
    const LineAttrRecord& attr = model_.LineAttr(first);
    return column == attr.wrapPos || column == indentOf(attr);
}

Qt::CursorShape TAFEdit::cursorFor(QPoint point) const
{
    switch (areaAt(metrics_, point.x(), point.y())) {
    case Area::Text:
        return Qt::IBeamCursor;
    case Area::Gutter:
        return Qt::BitmapCursor;
    case Area::Ruler:
        return onSizingHandle(point) ? Qt::SizeHorCursor : Qt::ArrowCursor;
    case Area::Outside:
        return Qt::ArrowCursor;
    case Area::Corner:
        break;
    }
    return viewport()->cursor().shape();
}

void TAFEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    lastMouse_ = point;
    buttonDown_ = true;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const Cell cell = cellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn(), model_.LineCount());
    TSelArea& sel = model_.selection();

    switch (areaAt(metrics_, point.x(), point.y())) {
    case Area::Ruler: {
        if (!onSizingHandle(point))
            break;
        const LineAttrRecord& attr = model_.LineAttr(std::clamp(sel.FirstLine(), 0, lastLine()));
        if (attr.wrapPos == cell.column)
            mouseMode_ = MouseMode::WrapDrag;
        else if (indentOf(attr) == std::min(cell.column, attr.wrapPos - 8))
            mouseMode_ = MouseMode::IndentDrag;
        else
            break;
        dragColumn_ = cell.column;
        viewport()->update();
        break;
    }
    case Area::Text: {
        if (!preedit_.isEmpty()) {
            QGuiApplication::inputMethod()->reset();
            preedit_.clear();
        }
        const Position click = model_.SnapToCharacter({cell.column, cell.row}, true);
        if (sel.HasLines()) {
            repaintRows(sel.FirstLine(), sel.LastLine());
            sel.ClearLines();
        }
        if (shift) {
            repaintSelectionRows();
            sel.SetAnchorB(model_.clampToText(model_.caret()));
            sel.SetAnchorA(model_.clampToText(click));
            repaintSelectionRows();
        } else {
            repaintSelectionRows();
            const Position at = model_.clampToText(click);
            sel.SetAnchorA(at);
            sel.SetAnchorB(at);
            model_.setCaret(at);
            UpdateCaret();
        }
        mouseMode_ = MouseMode::TextDrag;
        break;
    }
    case Area::Gutter: {
        repaintSelectionRows();
        sel.Collapse();
        const int row = std::min(cell.row, lastLine());
        repaintRows(row, row);
        if (!shift || !sel.HasLines())
            sel.SetLineB(row);
        sel.SetLineA(row);
        model_.updateLineSelectionExtents();
        repaintSelectionRows();
        mouseMode_ = MouseMode::LineSelect;
        lastDragRow_ = row;
        break;
    }
    case Area::Corner:
    case Area::Outside:
        break;
    }
    model_.notifySelectionChange();
    event->accept();
}

void TAFEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    lastMouse_ = point;
    const Cell raw = rawCellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn());
    const int top = model_.topRow();
    const int visible = std::max(1, metrics_.visibleRows());
    TSelArea& sel = model_.selection();

    switch (mouseMode_) {
    case MouseMode::None: {
        const Qt::CursorShape shape = cursorFor(point);
        if (shape == Qt::BitmapCursor)
            viewport()->setCursor(reverseArrowCursor());
        else
            viewport()->setCursor(shape);
        break;
    }
    case MouseMode::LineSelect:
        if (buttonDown_ && raw.row != lastDragRow_) {
            viewport()->setCursor(reverseArrowCursor());
            const int row = std::clamp(raw.row, 0, lastLine());
            sel.SetLineA(row);
            if (raw.row >= top + visible || raw.row < top)
                autoScroll_.start();
            repaintRows(lastDragRow_, row);
            model_.updateLineSelectionExtents();
            lastDragRow_ = raw.row;
        }
        break;
    case MouseMode::WrapDrag:
        dragColumn_ = std::max(raw.column, model_.selection().maxIndent + 8);
        viewport()->update();
        break;
    case MouseMode::IndentDrag:
        dragColumn_ = std::max(0, std::min(raw.column, model_.selection().minWrapPos - 8));
        viewport()->update();
        break;
    case MouseMode::TextDrag: {
        if (!buttonDown_)
            break;
        const Cell cell = cellAt(metrics_, point.x(), point.y(), top, model_.leftColumn(), model_.LineCount());
        Position at = model_.SnapToCharacter({cell.column, cell.row}, true);
        at.column = std::min(at.column, std::max(model_.widestLineWidth(), 0));
        const bool outside = raw.row >= top + visible || point.y() < metrics_.textTop ||
                             point.x() >= metrics_.clientWidth || point.x() < metrics_.textLeft;
        if (outside)
            autoScroll_.start();
        if (at == model_.caret())
            break;
        const Position old = model_.caret();
        at = model_.clampToText(at);
        sel.SetAnchorA(at);
        model_.setCaret(at);
        repaintRows(old.row, at.row);
        UpdateCaret();
        break;
    }
    }
    model_.notifySelectionChange();
    event->accept();
}

void TAFEdit::autoScrollStep()
{
    if (!buttonDown_ || (mouseMode_ != MouseMode::TextDrag && mouseMode_ != MouseMode::LineSelect)) {
        autoScroll_.stop();
        return;
    }
    const QPoint point = lastMouse_;
    const int top = model_.topRow();
    const int left = model_.leftColumn();
    const int visible = std::max(1, metrics_.visibleRows());
    const int columns = std::max(1, metrics_.visibleColumns());
    const int last = lastLine();
    const Cell raw = rawCellAt(metrics_, point.x(), point.y(), top, left);
    TSelArea& sel = model_.selection();
    const bool below = raw.row >= top + visible;
    const bool above = point.y() < metrics_.textTop;

    if (mouseMode_ == MouseMode::LineSelect) {
        const int step = std::max(1, accelRate_);
        if (below && !(sel.lineA() >= last && top + visible > last)) {
            const int row = std::min(top + visible - 1 + step, last);
            sel.SetLineA(row);
            setTopRowInternal(std::max(0, row - visible + 1));
        } else if (above && (sel.FirstLine() > 0 || top > 0)) {
            const int row = std::max(0, top - step);
            sel.SetLineA(row);
            setTopRowInternal(row);
        } else {
            autoScroll_.stop();
            return;
        }
        model_.updateLineSelectionExtents();
        lastDragRow_ = sel.lineA();
        viewport()->update();
        model_.notifySelectionChange();
        return;
    }

    Position a = sel.anchorA();
    const int column = std::max(0, raw.column);
    if (below) {
        if (a.row >= last && top + visible > last) {
            autoScroll_.stop();
            return;
        }
        const int row = std::min(top + visible, last);
        a = model_.clampToText({column, row});
        setTopRowInternal(std::max(0, row - visible + 1));
    } else if (above) {
        if (a.row <= 0 && top <= 0) {
            autoScroll_.stop();
            return;
        }
        const int row = std::max(0, top - 1);
        a = model_.clampToText({column, row});
        setTopRowInternal(row);
    } else if (point.x() >= metrics_.clientWidth) {
        // One column further each step, until the end of the line is in view.
        const int lineEnd = static_cast<int>(model_.displayFormOf(std::clamp(a.row, 0, last)).size());
        if (left + columns > lineEnd) {
            autoScroll_.stop();
            return;
        }
        setLeftColumnInternal(left + 1);
        a = model_.clampToText({left + 1 + columns, a.row});
    } else if (point.x() < metrics_.textLeft) {
        if (a.column <= 0 || left <= 0) {
            autoScroll_.stop();
            return;
        }
        a = model_.clampToText({left - 1, a.row});
        setLeftColumnInternal(a.column);
    } else {
        autoScroll_.stop();
        return;
    }
    sel.SetAnchorA(a);
    model_.setCaret(a);
    viewport()->update();
    UpdateCaret();
    model_.notifySelectionChange();
}

void TAFEdit::finishRulerDrag(bool wrap)
{
    viewport()->update();
    if (model_.ReadOnly())
        return;
    TSelArea& sel = model_.selection();
    if (!sel.HasLines())
        return;
    const int first = std::clamp(sel.FirstLine(), 0, lastLine());
    const int last = std::clamp(sel.LastLine(), 0, lastLine());
    model_.newUndoGroup();
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    const int shiftBy = dragColumn_ - model_.indent(first);
    for (int row = first; row <= last; ++row) {
        LineAttrRecord attr = model_.LineAttr(row);
        if (wrap) {
            attr.wrapPos = static_cast<std::int16_t>(dragColumn_);
        } else {
            const int indent = shift ? std::min(dragColumn_, attr.wrapPos - 8) : std::max(0, indentOf(attr) + shiftBy);
            attr.indent = static_cast<std::int16_t>(std::max(0, indent));
        }
        attr.repaint = 1;
        changeLineAttr(model_, row, attr);
    }
    // Re-cutting a line adds or removes rows below it: the next selected line is found
    // past them.
    for (int row = first, count = last - first + 1; count > 0 && row <= lastLine(); --count) {
        const int before = model_.LineCount();
        model_.ReflowLine(row);
        row = std::max(row, row + 1 + model_.LineCount() - before);
    }
    model_.updateLineSelectionExtents();
    viewport()->update();
}

void TAFEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    buttonDown_ = false;
    autoScroll_.stop();
    const MouseMode mode = mouseMode_;
    mouseMode_ = MouseMode::None;
    switch (mode) {
    case MouseMode::LineSelect:
        model_.setCaret({0, std::min(model_.selection().LastLine() + 1, lastLine())});
        UpdateCaret();
        break;
    case MouseMode::WrapDrag:
        finishRulerDrag(true);
        break;
    case MouseMode::IndentDrag:
        finishRulerDrag(false);
        break;
    case MouseMode::TextDrag:
        UpdateCaret();
        break;
    case MouseMode::None:
        break;
    }
    model_.notifySelectionChange();
    event->accept();
}

void TAFEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && point.x() >= leftMgn_ &&
        areaAt(metrics_, point.x(), point.y()) == Area::Text) {
        buttonDown_ = true;
        mouseMode_ = MouseMode::TextDrag;
        // The first click of the pair placed the caret; a double click may come alone.
        const Cell cell =
            cellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn(), model_.LineCount());
        model_.setCaret(model_.clampToText(model_.SnapToCharacter({cell.column, cell.row}, true)));
        if (const auto range = doubleClickRange(model_, model_.caret())) {
            TSelArea& sel = model_.selection();
            repaintSelectionRows();
            sel.SetAnchorB(range->start);
            sel.SetAnchorA(range->end);
            model_.setCaret(range->end);
            mouseMode_ = MouseMode::None;
            repaintSelectionRows();
            UpdateCaret();
        }
    }
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
    model_.notifySelectionChange();
    event->accept();
}

} // namespace zadariv

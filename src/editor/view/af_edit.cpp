/*
 * Builds the editor widget on the editor model. The constructor wires the model's observer and
 * clipboard, the timers and the scroll bars. The property setters then store values and either
 * recompute cell metrics or only repaint. Model notifications come back through the EditorObserver
 * overrides and go on to the owner's optional callbacks. Row drawing is decided by layoutRow from
 * the model's line, attributes and selection, plus the settings gathered by paintSettings. Editing
 * commands check read-only first.
 */
#include "editor/view/af_edit.h"

#include "store/cp932.h"
#include "store/cp932_codec.h"
#include "store/desktop_services.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace zadariv {
namespace {

// The machine-dependent characters drawn in the dependence colour.
constexpr const char16_t* kDefaultDependenceChar =
    u"㈲㊥㈹㊤㊧㈱㊦㊨㍼㍽㍾㍻㌻㍊㌫㌣㌦㌍㍗㍑㌶㌃㌧㌘㍍㌢㌔㍉℡№㎜㎎㎡㎞㏍㎏㎝㏄⑳⑲⑱⑰⑯⑮⑭⑬⑫⑪Ⅹ⑩Ⅸ⑨Ⅷ⑧Ⅶ⑦Ⅵ⑥Ⅴ⑤Ⅳ④Ⅲ③Ⅱ②Ⅰ①⊿⊥≡≒∵∮∫∪∩∠∟√∑〟〝";

constexpr int kAutoScrollDelayMs = 40;

// Red goes into the low byte, then green, then blue: red 0x12, green 0x34, blue 0x56 gives
// 0x563412.
Color toColor(const QColor& colour)
{
    return static_cast<Color>(colour.red()) | static_cast<Color>(colour.green()) << 8 |
           static_cast<Color>(colour.blue()) << 16;
}

} // namespace

void installJapaneseFontSubstitutes()
{
    // The static's initialiser runs once per process, so repeated calls add no duplicate
    // substitutions. The full-width and the ASCII spelling of each family are both mapped.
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
    // Qt does not clear an opaque viewport before painting, so each paint must cover every pixel
    // it is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Registered before the later model calls, so their notifications reach this widget's
    // overrides.
    model_.setObserver(this);
    if (desktop_ != nullptr) {
        clipboard_ = std::make_unique<DesktopTextClipboard>(*desktop_);
        model_.setClipboard(clipboard_.get());
    }
    // The default characters are held as code page 932 bytes, the encoding of the model's lines.
    dependence_.assign(cp932::encode(QStringView(kDefaultDependenceChar)).bytes);
    model_.breaker().setKeywords(keywords_.words());
    model_.setUndoMax(-1);

    autoScroll_.setInterval(kAutoScrollDelayMs);
    connect(&autoScroll_, &QTimer::timeout, this, &TAFEdit::autoScrollStep);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TAFEdit::verticalBarAction);
    verticalScrollBar()->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { barAction_ = true; });
    // This is half the platform flash time, but at least 100 ms: a flash time of 1000 gives 500,
    // and 150 gives 100. Each tick toggles caretOn_ and repaints only the caret rectangle, grown
    // by one pixel on every side.
    caretBlink_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&caretBlink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update(caretRect().adjusted(-1, -1, 1, 1));
    });

    resize(200, 100);
    QFont initial(QStringLiteral("ＭＳ ゴシック"));
    // pointSizeF is negative when the application font was sized in pixels, and 10 points is used
    // then.
    initial.setPointSizeF(QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 10.0);
    setFont(initial);
    reapplyFont();
    model_.Clear();
}

TAFEdit::~TAFEdit()
{
    // clipboard_ is destroyed before model_, so both pointers are withdrawn first and the model
    // holds neither while the members are torn down.
    model_.setObserver(nullptr);
    model_.setClipboard(nullptr);
}

void TAFEdit::applyMainWindowSettings()
{
    // setRowPich and setRowDspFmt do not recompute metrics themselves. The later setLeftMgn call
    // does, so they take effect through it.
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
    // Unlike the margin and row-number colours, which only repaint, this goes through reapplyFont:
    // renderer font and palette, metrics and caret.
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
    // The breaker gets keywords_'s stored list, because words was moved from.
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
    // The input method is enabled only while editing is allowed. With focus, the platform is asked
    // to query ImEnabled again, so the change applies at once.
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
    // Skipped while the model's updates are locked.
    if (!model_.updateLocked())
        RecalcMetrics(true);
}

// ---- Metrics, font and palette

void TAFEdit::reapplyFont()
{
    renderer_.setFont(font());
    renderer_.setPalette(palette());
    // The mark colour is derived from the palette's Base colour and follows palette changes. Cell
    // size may change too, hence the caret update.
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
    // computeMetrics may return another left margin, and that replaces the stored property value.
    leftMgn_ = result.leftMgn;
    metrics_ = result.cells;
    // The model is told at least one visible row, even when the viewport is shorter than a row.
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
    // The style bits come from the widget font: a bold italic font gives fsBold | fsItalic.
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
        // Rows between the ends are covered fully. For a stream from (column 3, row 2) to (column
        // 5, row 4), row 2 gets 3 to INT_MAX, row 3 gets 0 to INT_MAX and row 4 gets 0 to 5. Other
        // rows keep RowSelection's defaults.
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

// ---- Model events passed on to the owner

void TAFEdit::lineInsert(int index, std::string& text)
{
    // Each callback is optional, and an empty std::function throws when called, so it is tested
    // first. The text goes by reference, so the owner's edits reach the model's string.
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
    // The owner may rewrite text and set canModify; both return to the model by reference.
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

bool TAFEdit::refuseIfReadOnly()
{
    if (!model_.ReadOnly())
        return false;
    // The refusal is signalled so the owner can explain it, and the caller skips the model.
    emit editRefused();
    return true;
}

void TAFEdit::CutToClipboard()
{
    if (!refuseIfReadOnly())
        model_.CutToClipboard();
}

void TAFEdit::PasteFromClipboard()
{
    // A read-only editor takes no text from the clipboard either.
    if (refuseIfReadOnly())
        return;
    // The new undo group keeps the paste's entries apart from what was typed before.
    model_.newUndoGroup();
    model_.PasteFromClipboard();
}

void TAFEdit::DeleteSelection()
{
    if (!refuseIfReadOnly())
        model_.DeleteSelection();
}

void TAFEdit::Undo()
{
    // On a read-only editor Undo does nothing and, unlike cut or delete, emits no editRefused.
    if (!model_.ReadOnly())
        model_.Undo();
}

} // namespace zadariv

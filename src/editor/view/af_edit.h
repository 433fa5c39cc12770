#pragma once
// The editor widget: paints the editor model on its fixed cell grid and turns keys,
// input-method text, the mouse, the wheel and the scroll bars into model operations.
// Decisions that need no window live in row_layout, edit_geometry, scroll_step,
// input_method_line and the model.

#include "editor/model/desktop_text_clipboard.h"
#include "editor/model/editor_model.h"
#include "editor/view/edit_geometry.h"
#include "editor/view/edit_renderer.h"
#include "editor/view/input_method_line.h"
#include "editor/view/preedit_layout.h"
#include "editor/view/row_layout.h"
#include "editor/view/view_options.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace zadariv {

class DesktopServices;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Windows font names of the settings, mapped to installed Japanese fonts. Idempotent.
void installJapaneseFontSubstitutes();

class TAFEdit : public QAbstractScrollArea, private EditorObserver {
    Q_OBJECT

public:
    // desktop carries the clipboard.
    explicit TAFEdit(DesktopServices* desktop = nullptr, QWidget* parent = nullptr);
    ~TAFEdit() override;

    EditorModel& model() { return model_; }
    const EditorModel& model() const { return model_; }

    // ---- Published properties
    int AccelRate() const { return accelRate_; }
    void setAccelRate(int rate) { accelRate_ = rate; }
    std::string BanEnd() const { return model_.breaker().banEnd(); }
    void setBanEnd(std::string characters) { model_.breaker().setBanEnd(std::move(characters)); }
    std::string BanHead() const { return model_.breaker().banHead(); }
    void setBanHead(std::string characters) { model_.breaker().setBanHead(std::move(characters)); }
    int CharPich() const { return charPich_; }
    void setCharPich(int pixels);
    Color ColColumnNo() const { return colColumnNo_; }
    void setColColumnNo(Color colour) { colColumnNo_ = colour; }
    Color ColColumnIndi() const { return colColumnIndi_; }
    void setColColumnIndi(Color colour) { colColumnIndi_ = colour; }
    Color ColCr() const { return colCr_; }
    void setColCr(Color colour) { colCr_ = colour; }
    Color ColDependence() const { return colDependence_; }
    void setColDependence(Color colour);
    Color ColKeyWord() const { return colKeyWord_; }
    void setColKeyWord(Color colour);
    Color ColLeftMgn() const { return colLeftMgn_; }
    void setColLeftMgn(Color colour);
    Color ColRowNo() const { return colRowNo_; }
    void setColRowNo(Color colour);
    Color ColSelBrush() const { return colSelBrush_; }
    void setColSelBrush(Color colour) { colSelBrush_ = colour; }
    Color ColSelText() const { return colSelText_; }
    void setColSelText(Color colour);
    Color GetColor() const { return model_.backgroundColor(); }
    void setColor(Color colour);
    int DefWrapPos() const { return model_.DefWrapPos(); }
    void setDefWrapPos(int wrapPos) { model_.setDefWrapPos(wrapPos); }
    std::string DependenceChar() const { return dependence_.text(); }
    void setDependenceChar(std::string_view characters) { dependence_.assign(characters); }
    bool Edited() const { return model_.Edited(); }
    void setEdited(bool edited) { model_.setEdited(edited); }
    const std::vector<std::string>& Keywords() const { return keywords_.words(); }
    void setKeywords(std::vector<std::string> words);
    std::uint8_t KeywordStyle() const { return keywordStyle_; }
    void setKeywordStyle(std::uint8_t style);
    int LeftMgn() const { return leftMgn_; }
    void setLeftMgn(int pixels);
    TAFEditOptions Options() const { return model_.Options(); }
    void setOptions(TAFEditOptions options) { model_.setOptions(options); }
    bool ReadOnly() const { return model_.ReadOnly(); }
    // Read-only: reports the refused edit and answers true.
    bool refuseIfReadOnly();
    // A read-only editor takes no input-method text, so the input method stays off.
    void setReadOnly(bool readOnly);
    const std::string& RowDspFmt() const { return rowDspFmt_; }
    void setRowDspFmt(std::string format) { rowDspFmt_ = std::move(format); }
    int RowPich() const { return rowPich_; }
    void setRowPich(int pixels) { rowPich_ = pixels; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void setScrollBars(TScrollStyle style);
    int TabSize() const { return model_.TabSize(); }
    void setTabSize(int size) { model_.setTabSize(size); }
    std::string Text() const { return model_.Text(); }
    void setText(std::string_view text) { model_.setText(text); }
    int TopMgn() const { return topMgn_; }
    void setTopMgn(int pixels);
    int UndoMax() const { return model_.UndoMax(); }
    void setUndoMax(int value) { model_.setUndoMax(value); }
    TViewOptions ViewOpt() const { return viewOpt_; }
    void setViewOpt(TViewOptions options);
    int WrapLeadBytes() const { return model_.breaker().wrapLeadBytes; }
    void setWrapLeadBytes(int bytes) { model_.breaker().wrapLeadBytes = bytes; }
    int WrapTrailBytes() const { return model_.breaker().wrapTrailBytes; }
    void setWrapTrailBytes(int bytes) { model_.breaker().wrapTrailBytes = bytes; }
    // Shown instead of the carriage-return bitmap when not empty.
    void setCrMarkText(std::string text) { crMarkText_ = std::move(text); }
    // Decides line breaks alone when set.
    void setOnWordBreak(std::function<std::optional<int>(std::string_view, int)> handler)
    {
        model_.breaker().wordBreak = std::move(handler);
    }

    // The property values of the editor below the box grid.
    void applyMainWindowSettings();

    // ---- Events (assigned by the owner; tested before each call)
    std::function<void(int index, std::string& newLine, bool& canModify)> OnBeforeChange;
    std::function<void()> OnChange;
    std::function<void()> OnDisSelect;
    // After a double click in the text has made its selection.
    std::function<void()> OnDblClick;
    std::function<void(QPainter& painter, const QRect& band)> OnDrawColIndi;
    std::function<void(QPainter& painter, int index, const QRect& rect, std::string& text, bool& defaultDraw)> OnDrawLeftMgn;
    std::function<void(QPainter& painter, int index, const QRect& rect, const std::string& display, bool& defaultDraw)>
        OnDrawLine;
    std::function<void(int index)> OnLineDelete;
    std::function<void(int index, std::string& newLine)> OnLineInsert;
    std::function<void()> OnSelect;
    std::function<void()> OnStatusChange;
    std::function<void(bool canUndo, bool canRedo)> OnUndoChange;

    // ---- Operations
    int LineCount() const { return model_.LineCount(); }
    std::string_view GetLine(int row) const { return model_.GetLine(row); }
    LineAttrRecord& LineAttr(int row) { return model_.LineAttr(row); }
    TColAttrList& LineColAttrs(int row) { return model_.LineColAttrs(row); }
    void FreeLineColAttrs(int row) { model_.FreeLineColAttrs(row); }
    void Clear() { model_.Clear(); }
    void LoadFromFile(const std::filesystem::path& file, int mode) { model_.LoadFromFile(file, mode); }
    // The text counts as saved only after a successful write.
    void SaveToFile(const std::filesystem::path& file, int mode) { model_.SaveToFile(file, mode); }
    void InsertText(std::string_view text) { model_.InsertText(text); }
    bool ReplaceLine(int index, std::string text) { return model_.ReplaceLine(index, std::move(text)); }
    bool insertMode() const { return model_.insertMode(); }

    // ---- The view, for the owner and for tests
    const CellMetrics& metrics() const { return metrics_; }
    int topRow() const { return model_.topRow(); }
    int leftColumn() const { return model_.leftColumn(); }
    Position caret() const { return model_.caret(); }
    // The caret's rectangle in viewport pixels, shaped by insert or overwrite mode.
    QRect caretRect() const;
    const QString& preeditText() const { return preedit_; }
    // Where the composition is laid out while there is one.
    const std::optional<PreeditLayout>& preeditLayout() const { return preeditLayout_; }
    // How a row is drawn, decided without painting.
    RowDraw rowDraw(int row) const;
    // Paints the whole visible control (ruler, gutter, rows) to any painter.
    void paintView(QPainter& painter, const QRegion& region);
    // Scrolls the view so that row is the top row (the wheel and the owner use this).
    void scrollToRow(int row);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // The mark colour in use (a shade of the window colour).
    Color markColor() const { return markColor_; }

public slots:
    void DeleteSelection();
    void CopyToClipboard(bool asDisplayed = false) { model_.CopyToClipboard(asDisplayed); }
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll()
    {
        model_.SelectAll();
        publishPrimarySelection();
    }
    void Undo();
    void Redo() { model_.Redo(); }

signals:
    // A short message for the status bar (for instance characters code page 932 cannot
    // hold were replaced).
    void statusText(const QString& text);
    // Typing, pasting, cutting or deleting was refused because the editor is read-only;
    // the owner can say why.
    void editRefused();
    // The input method was told that these of its queries have new answers.
    void inputMethodUpdated(Qt::InputMethodQueries queries);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // EditorObserver
    void refreshNeeded(bool full) override;
    void caretMoved() override;
    void extentChanged() override { UpdateScrollBars(); }
    void lineInsert(int index, std::string& text) override;
    void lineDelete(int index) override;
    void beforeChange(int index, std::string& text, bool& canModify) override;
    void change() override;
    void undoChange(bool canUndo, bool canRedo) override;
    void select() override;
    void disSelect() override;

    enum class MouseMode { None, LineSelect, WrapDrag, IndentDrag, TextDrag };

    void reapplyFont();
    void RecalcMetrics(bool repaint);
    void UpdateScrollBars();
    void UpdateCaret();
    // After a caret move by key: into view, selection follows or collapses, repaint.
    void caretMovedStep();
    void scrollCaretIntoView();
    void setTopRowInternal(int row);
    void setLeftColumnInternal(int column);
    void repaintRows(int from, int to);
    void repaintSelectionRows();
    void refreshDirtyRows();
    void insertTyped(const QString& text);
    // An input method's commit that replaces text around the caret (a reconversion, or
    // text it deletes): one undo step.
    void replaceAroundCaret(int start, int length, const QString& text);
    std::optional<InputMethodLine> caretLineForInputMethod() const;
    // A position as a UTF-16 index into the caret's line, or that line's edge.
    int inputMethodIndex(const InputMethodLine& line, Position position) const;
    void report(const QString& message);
    // The composition as the input method sent it: its characters, their styles, its layout.
    void setPreedit(const QString& text, const QList<QInputMethodEvent::Attribute>& attributes);
    void layOutPreedit();
    void scrollPreeditIntoView();
    // The composition's cursor cell, or the focused segment's first cell.
    Cell preeditFocusCell() const;
    void paintPreedit(QPainter& painter);
    // Before a click or a focus change: the input method commits the composition or it
    // is dropped; it never stays behind where the caret was.
    void finishComposition();
    // Tells the input method about caret and selection changes it has not heard of.
    void syncInputMethod(bool always);
    void emitInputMethodUpdate(Qt::InputMethodQueries queries);
    PaintSettings paintSettings() const;
    RowSelection rowSelection(int row) const;
    bool handleKey(QKeyEvent* event);
    bool handleCharacter(QKeyEvent* event);
    Qt::CursorShape cursorFor(QPoint point) const;
    bool onSizingHandle(QPoint point) const;
    void autoScrollStep();
    void verticalBarAction(int action);
    void finishRulerDrag(bool wrap);
    // The selection goes to the desktop's primary selection; a middle click pastes it.
    void publishPrimarySelection();
    void pastePrimarySelection(QPoint point);
    int lastLine() const { return model_.LineCount() - 1; }

    EditorModel model_;
    EditRenderer renderer_;
    KeywordSet keywords_;
    CharacterSet dependence_;
    DesktopServices* desktop_;
    std::unique_ptr<DesktopTextClipboard> clipboard_;

    int accelRate_ = 2;
    int charPich_ = 0;
    int rowPich_ = 2;
    int leftMgn_ = 0;
    int topMgn_ = 0;
    Color colColumnNo_ = clWindowText;
    Color colColumnIndi_ = clBtnFace;
    Color colCr_ = 0x000080;
    Color colDependence_ = 0xFF00FF;
    Color colKeyWord_ = clWindowText;
    Color colLeftMgn_ = clWindow;
    Color colRowNo_ = clWindowText;
    Color colSelBrush_ = clHighlight;
    Color colSelText_ = clHighlightText;
    Color markColor_ = 0x808080;
    std::uint8_t keywordStyle_ = 0;
    std::string rowDspFmt_ = "%5d:";
    std::string crMarkText_;
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
    TViewOptions viewOpt_ = kDefaultViewOptions;

    CellMetrics metrics_;
    bool shiftHeld_ = false;
    QString preedit_;
    struct ComposedCharacter {
        QString text;       // one code point
        int firstUnit = 0;  // its UTF-16 index in the composition
        QColor background;  // invalid: none of its own
        QColor foreground;
        bool thick = false; // a heavy underline marks it
    };
    std::vector<ComposedCharacter> composed_;
    int preeditCursor_ = 0; // in characters
    bool preeditCursorVisible_ = true;
    std::optional<PreeditLayout> preeditLayout_;
    // What the input method committed while a click ended the composition. Some input
    // methods commit the same text once more, late, after their reset; that echo is not
    // typed a second time.
    bool finishing_ = false;
    QString finishedCommit_;
    QString echo_;
    QElapsedTimer echoAge_;
    struct InputMethodState {
        Position caret;
        Position anchorA;
        Position anchorB;
        bool stream = false;
        bool lines = false;
        bool operator==(const InputMethodState&) const = default;
    };
    std::optional<InputMethodState> told_;
    MouseMode mouseMode_ = MouseMode::None;
    int lastDragRow_ = -1;
    int dragColumn_ = 0;
    QPoint lastMouse_;
    QTimer autoScroll_;
    int wheelRemainder_ = 0;
    bool settingBars_ = false;
    bool buttonDown_ = false;
    bool barAction_ = false;
    QTimer caretBlink_;
    bool caretOn_ = true;
    QRect lastCaretRect_;
    // Remembered at the last caret update, to redraw the ruler and bars only on change.
    Position lastCaret_{-1, -1};
    int lastLeft_ = -1;
    int lastTop_ = -1;
};

} // namespace zadariv

#pragma once
// The editor without its window: display lines with their records, the edit primitives
// every change goes through, layout, undo, load and save, clipboard and the caret logic
// of the keys. The widget draws it and feeds it events; tests drive it directly.

#include "editor/model/display_form.h"
#include "editor/model/editor_observer.h"
#include "editor/model/editor_options.h"
#include "editor/model/line_breaker.h"
#include "editor/model/line_store.h"
#include "editor/model/position.h"
#include "editor/model/sel_area.h"
#include "editor/model/text_clipboard.h"
#include "editor/model/undo_buffer.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

class EditorModel {
public:
    EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    // Null detaches. The model never owns it.
    void setObserver(EditorObserver* observer) { observer_ = observer; }

    // ---- Properties
    TAFEditOptions Options() const { return options_; }
    void setOptions(TAFEditOptions options);
    bool hasOption(AFEditOption option) const { return (options_ & option) != 0; }
    int DefWrapPos() const { return defWrapPos_; }
    // Lines that had the old default take the new one; none is re-cut until edited.
    void setDefWrapPos(int wrapPos);
    int TabSize() const { return tabSize_; }
    void setTabSize(int size) { tabSize_ = size < 1 ? 1 : size; }
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    Color fontColor() const { return fontColor_; }
    void setFontColor(Color color) { fontColor_ = color; }
    Color backgroundColor() const { return color_; }
    // Lines with the old background take the new one.
    void setBackgroundColor(Color color);
    // BanHead, BanEnd, WrapTrailBytes, WrapLeadBytes, the keyword set and OnWordBreak.
    LineBreaker& breaker() { return breaker_; }
    const LineBreaker& breaker() const { return breaker_; }
    int UndoMax() const { return undo_.undoMax(); }
    void setUndoMax(int value) { undo_.setUndoMax(value); }
    bool Edited() const { return undo_.edited(); }
    void setEdited(bool edited) { undo_.setEdited(edited); }
    bool insertMode() const { return insertMode_; }
    void setInsertMode(bool insert) { insertMode_ = insert; }

    // ---- Lines
    int LineCount() const { return lines_.count(); }
    // Valid until that line is next changed.
    std::string_view GetLine(int row) const { return lines_.text(row); }
    bool isHardLine(int row) const { return lines_.isHard(row); }
    LineAttrRecord& LineAttr(int row) { return lines_.attr(row); }
    const LineAttrRecord& LineAttr(int row) const { return lines_.attr(row); }
    TColAttrList& LineColAttrs(int row) { return lines_.ensureColours(row); }
    const TColAttrList* existingColAttrs(int row) const { return lines_.colours(row); }
    void FreeLineColAttrs(int row) { lines_.freeColours(row); }
    int indent(int row) const { return indentOf(lines_.attr(row)); }
    // The fill variant with the indent: what display columns of that row index into.
    std::string displayFormOf(int row) const;
    // Bytes held for line text (loaded blocks and edited lines' own).
    std::size_t heldTextBytes() const { return lines_.heldTextBytes(); }
    LineAttrRecord InitLineAttr(bool repaint, int indent, int wrapPos) const;
    const TBlkAttrList& blockAttrs() const { return blockAttrs_; }

    // ---- The line primitives: each records undo and reports OnUndoChange.
    void AppendLine(std::string_view text, const LineAttrRecord& record);
    void InsertLine(int index, std::string_view text, const LineAttrRecord& record);
    void DeleteLine(int index);
    // The public form: always a new undo group. False when OnBeforeChange cancelled it.
    bool ReplaceLine(int index, std::string_view text);
    void AppendEndLine(std::string_view text);

    // ---- Text operations
    void InsertText(std::string_view text);
    void DeleteSelection();
    void SelectAll();
    void Clear();

    // ---- Layout
    int WrapPosition(std::string_view form, int candidate, int minimum) { return breaker_.WrapPosition(form, candidate, minimum); }
    void ReflowLine(int row);
    // Paragraphs many times the wrap width are cut in one pass; off, they are cut line by
    // line, which gives the same lines slower (the comparison tests and benchmarks use it).
    void setOnePassCut(bool on) { onePassCut_ = on; }
    // Characters 13 and 9 as typed.
    void Enter();
    void Tab();

    // ---- Undo
    void Undo();
    void Redo();
    bool canUndo() const { return undo_.hasUndo(); }
    bool canRedo() const { return undo_.hasRedo(); }
    const TUndoBuff& undoBuffer() const { return undo_; }
    // Starts a new undo step; everything recorded until the next one undoes together.
    void newUndoGroup() { ++undoGroup_; }
    int undoGroup() const { return undoGroup_; }

    // ---- Load and save (modes: editor_options.h). Stream and file errors propagate;
    // a load that fails leaves the text as it was.
    void LoadFromStream(std::istream& in, int mode);
    void LoadFromFile(const std::filesystem::path& file, int mode);
    void SaveToStream(std::ostream& out, int mode) const;
    std::string saveToString(int mode) const;
    // Crash-safe: the old file stays whole when the write fails. Marks the text saved
    // only after a successful write.
    void SaveToFile(const std::filesystem::path& file, int mode);
    // Hard lines followed by LF, soft lines joined.
    std::string Text() const;
    void setText(std::string_view text);

    // ---- Clipboard (through setClipboard; without one these do nothing)
    void setClipboard(TextClipboard* clipboard) { clipboard_ = clipboard; }
    void CopyToClipboard(bool asDisplayed);
    // Unless read-only: copy raw, delete the selection, report it gone.
    void CutToClipboard();
    void PasteFromClipboard();
    // The text between two stored positions, raw (paragraphs joined, CR LF between them,
    // trailing blanks dropped) or as displayed (one line per display line, columns kept).
    std::string RangeText(TextPoint from, TextPoint to, bool asDisplayed) const;
    // The selection as a raw copy takes it; empty when nothing is selected.
    std::string SelectedText() const;
    // The selection's stored bytes, exactly what deleting it takes away (hard line ends
    // as CR, wrapped rows joined, tabs and trailing blanks kept); what a command that
    // rewrites the selection in place works on. Empty when nothing is selected.
    std::string SelectedBytes() const;
    // The lines the last raw copy of a line selection kept, with their records.
    const std::vector<std::string>& lineClipTexts() const { return clipTexts_; }

    // ---- Caret, selection and view
    Position caret() const { return caret_; }
    void setCaret(Position position) { caret_ = position; }
    // Moves the caret into the text at position and tells the observer, as a load does
    // for the start of the text (a box loaded again keeps the caret's line).
    void placeCaret(Position position);
    TSelArea& selection() { return selection_; }
    const TSelArea& selection() const { return selection_; }
    // Recomputes the largest indent and smallest wrap position of the selected lines.
    void updateLineSelectionExtents();
    // Fires select / disSelect when a selection appeared or vanished.
    void notifySelectionChange();
    int topRow() const { return topRow_; }
    void setTopRow(int row) { topRow_ = row < 0 ? 0 : row; }
    int leftColumn() const { return leftColumn_; }
    void setLeftColumn(int column) { leftColumn_ = column < 0 ? 0 : column; }
    int visibleRows() const { return visibleRows_; }
    void setVisibleRows(int rows) { visibleRows_ = rows < 1 ? 1 : rows; }
    // Stored bytes of the longest line plus two; follows the text as lines grow and shrink.
    int widestLineWidth() const;
    void setWidestLineWidth(int width) { widest_ = width; widestStale_ = false; }
    bool updateLocked() const { return updateLock_; }
    void setUpdateLock(bool locked) { updateLock_ = locked; }
    // Rows from here on changed position or content (INT_MAX when none).
    int repaintFromRow() const { return repaintFrom_; }
    void clearRepaintFromRow();

    // Stored byte offset of a display position (negative inside the indent).
    int offsetOf(Position position) const;
    int caretOffset() const { return offsetOf(caret_); }
    // One character or tab span to the right or left, across line ends.
    Position stepRight(Position from) const;
    Position stepLeft(Position from) const;
    // Moves a position off a trail byte, alternating direction between calls.
    Position SnapToCharacter(Position position, bool reset);
    // A position limited to existing lines and to its line's display form.
    Position clampToText(Position position) const;

    // ---- Keys that need no window: the widget maps its key events to these and then
    // runs its own caret-moved step (scrolling, caret shape, selection events).
    void caretLeft() { caret_ = stepLeft(caret_); }
    void caretRight() { caret_ = stepRight(caret_); }
    void wordLeft();
    void wordRight();
    void caretUp();
    void caretDown();
    void pageUp();
    void pageDown();
    void home(bool ctrl);
    void end(bool ctrl);
    // Delete key; with shift a selection is copied raw first.
    void deleteKey(bool shift);
    // Backspace: with ctrl only the outdent at the start of an indented line's text,
    // otherwise the deletion of the selection or of the character left of the caret.
    void backspaceKey(bool ctrl);
    void outdent();
    // Escape: no selection any more.
    void escapeKey();
    void toggleInsertMode() { insertMode_ = !insertMode_; }
    // Shift and a navigation key start a selection at the caret.
    void beginKeySelection();
    // After a key moved the caret: with extend the stream selection follows it, otherwise
    // a stream selection collapses onto it.
    void caretMovedByKey(bool extend);

private:
    friend class UpdateLockGuard;

    bool replaceLine(int index, std::string_view text, bool newGroup);
    // asInsert: also widens the scroll range and reports the new extent (AppendLine does not).
    void InsertLine(int index, std::string_view text, const LineAttrRecord& record, bool asInsert);
    // The text a handler sees; while it lives, primitives the handler calls use other ones.
    class HandlerText {
    public:
        HandlerText(EditorModel& model, std::string_view original);
        ~HandlerText() { --depth_; }
        HandlerText(const HandlerText&) = delete;
        HandlerText& operator=(const HandlerText&) = delete;
        // What to store once the handler has run.
        std::string_view settle(std::string_view original, const LineStore& lines) const;
        // Whether the handler changed what was offered (settled is what settle answered).
        bool rewritten() const { return *text != *offered_; }
        std::string* text = nullptr;

    private:
        std::size_t& depth_;
        const std::string* offered_ = nullptr;
    };
    // Marks a line handler running: edits it makes are not the caller's own.
    class InLineHandler {
    public:
        explicit InLineHandler(EditorModel& model) : depth_(model.lineHandlers_) { ++depth_; }
        ~InLineHandler() { --depth_; }
        InLineHandler(const InLineHandler&) = delete;
        InLineHandler& operator=(const InLineHandler&) = delete;

    private:
        int& depth_;
    };
    void record(UndoKind kind, int row, const LineAttrRecord& newAttr, const LineAttrRecord& oldAttr,
                std::string_view newText, std::string_view oldText);
    void fireUndoChange(bool canUndo, bool canRedo);
    void markRepaint(int row);
    void markRepaintFrom(int row);
    void updateWidest(int row);
    // Before row's text becomes newLength bytes long (0 when it goes).
    void noteShrink(int row, std::size_t newLength);
    void requestRefresh(bool full);
    void resetForLoad();
    void finishLoad(int mode);
    void insertLineDirect(int index, std::string_view text, const LineAttrRecord& record);
    void deleteLineDirect(int index);
    void keepCaretInText();
    enum class Replay { Backwards, Forwards };
    void replayEntry(const TUndoBuffItem& item, Replay direction);
    int cutWidth(int row) const;
    // Colour entries follow their bytes.
    void spliceColours(int row, int offset, int removeCount, const TColAttrList* inserted, int insertCount);
    std::unique_ptr<TColAttrList> colourSlice(int row, int offset, int count) const;
    void fitColours(int row);
    void insertText(std::string_view text, bool newGroup);
    void insertClipLine(int index, std::string_view text, const LineAttrRecord& record);
    bool isWordByteAt(Position position) const;
    bool isDoubleByteAt(Position position) const;
    bool isCrAt(Position position) const;
    bool selectedRange(TextPoint& from, TextPoint& to) const;
    // ReflowLine's work; answers the first row the pass left untouched.
    int reflowFrom(int row);
    // One step of a pass: the row to go on with, and whether the pass ends here.
    struct ReflowStep {
        int next;
        bool last;
    };
    ReflowStep reflowStep(int row);
    // ReflowLine on every line in turn, as loading does it.
    void reflowEveryLine();
    bool cutPassIsSettled(int first, int last, const LineAttrRecord& record) const;
    enum class LongCut { NotLong, Cut, Refused };
    LongCut cutLongLine(int row, std::string_view form, int width, int ind, int& nextRow);
    bool reflowCrLine(int row, std::string_view form, int width, int ind);
    bool reflowSoftLine(int row, std::string_view form, int width, int ind, int& nextRow);
    // The display form without building it when the line has no indent and no tab (then it
    // is the line itself, valid until the line changes); otherwise built in buffer.
    std::string_view displayFormOf(int row, std::string& buffer) const;
    // The line's text, copied into copy unless it lies in loaded text, so it stays
    // readable while lines are replaced.
    std::string_view textThatOutlivesEdits(int row, std::string& copy) const;
    void prependColours(int row, std::unique_ptr<TColAttrList> moved, int oldLength);
    void appendColours(int row, std::unique_ptr<TColAttrList> moved, int oldLength);

    LineStore lines_;
    TBlkAttrList blockAttrs_;
    TSelArea selection_;
    TUndoBuff undo_;
    LineBreaker breaker_;
    EditorObserver* observer_ = nullptr;
    TextClipboard* clipboard_ = nullptr;

    TAFEditOptions options_ = aoAutoFormat;
    int defWrapPos_ = 60;
    int tabSize_ = 4;
    bool readOnly_ = false;
    Color fontColor_ = clWindowText;
    Color color_ = clWindow;
    bool insertMode_ = true;

    Position caret_;
    int topRow_ = 0;
    int leftColumn_ = 0;
    int visibleRows_ = 20;
    mutable int widest_ = 0;
    mutable bool widestStale_ = false;
    int undoGroup_ = 0;
    bool updateLock_ = false;
    bool recordUndo_ = true;
    bool onePassCut_ = true;
    // Lines recorded or refused so far: tells whether a handler or a layout step edited.
    std::uint64_t lineEdits_ = 0;
    // Change handlers running now.
    int changeHandlers_ = 0;
    // Line handlers running now, and the edits they made or refused.
    int lineHandlers_ = 0;
    std::uint64_t handlerEdits_ = 0;
    // The present pass of reflowEveryLine has only cut hard or last lines so far.
    bool onlyCutsInPass_ = false;
    bool snapLeft_ = false;
    int repaintFrom_ = 0x7FFFFFFF;

    // The internal line clip: lines copied as a line selection, with their records.
    std::vector<std::string> clipTexts_;
    std::vector<LineAttrRecord> clipAttrs_;

    // Pairs of the text handed to a handler and a copy of it as offered, kept for reuse.
    std::vector<std::unique_ptr<std::string[]>> handlerTexts_;
    std::size_t handlerTextDepth_ = 0;
};

// Sets the update lock for its lifetime and restores the earlier state afterwards.
class UpdateLockGuard {
public:
    explicit UpdateLockGuard(EditorModel& model) : model_(model), was_(model.updateLock_) { model.updateLock_ = true; }
    ~UpdateLockGuard() { model_.updateLock_ = was_; }
    UpdateLockGuard(const UpdateLockGuard&) = delete;
    UpdateLockGuard& operator=(const UpdateLockGuard&) = delete;

private:
    EditorModel& model_;
    bool was_;
};

} // namespace zadariv

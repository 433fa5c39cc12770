#pragma once
// The box grid widget: paints a CellModel, keeps the current cell and the selected
// range, moves them by keyboard and mouse (asking selectCell first), scrolls by whole
// cells with the header row and column fixed, and lets the user size columns and rows
// by dragging their edges in the header row and column.

#include "grid/cell_model.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>

#include <optional>
#include <vector>

namespace zadariv {

struct GridCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// Inclusive on all sides.
struct GridRange {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool contains(int column, int row) const
    {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
};

class TStrColGrid : public QAbstractScrollArea, private CellModelObserver {
    Q_OBJECT
public:
    explicit TStrColGrid(int columnCount = 5, int rowCount = 5, QWidget* parent = nullptr);

    CellModel& model() { return model_; }
    const CellModel& model() const { return model_; }

    // Fonts a cell record can name by index; the grid's own font is QWidget::font().
    int addFont(const QFont& font);
    const QList<QFont>& fonts() const { return fonts_; }
    // Pixel height of the grid's font, the unit of the grid's sizing rules.
    int fontPixelHeight() const;

    GridCell currentCell() const { return current_; }
    int col() const { return current_.column; }
    int row() const { return current_.row; }
    GridRange selection() const;
    // Move the current cell (and collapse the selection onto it). A move to another
    // cell asks selectCell first and does nothing when refused; returns whether the
    // grid is now on the cell. Positions outside the grid raise GridRangeError.
    bool setCurrentCell(int column, int row);
    bool setCol(int column) { return setCurrentCell(column, current_.row); }
    bool setRow(int row) { return setCurrentCell(current_.column, row); }

    // The cell under a viewport position, if any.
    std::optional<GridCell> cellAt(const QPoint& position) const;
    // Where the cell is in the viewport; empty when it is scrolled out of view.
    QRect cellRect(int column, int row) const;
    int leftCol() const { return leftCol_; }
    int topRow() const { return topRow_; }

signals:
    // Asked before the current cell moves to (column, row), by a key, a click (also on
    // the current cell itself) or setCurrentCell. Clear canSelect to keep the grid
    // where it is. Connect directly: the answer is read when the signal returns.
    void selectCell(int column, int row, bool& canSelect);
    // A mouse press on a cell, after any selection it made; not sent for a press that
    // starts sizing a column or a row.
    void cellPressed(int column, int row, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Span {
        int index;
        int start;
        int size;
    };
    enum class Sizing { None, Column, Row };

    void cellChanged(int column, int row) override;
    void layoutChanged() override;

    // The header spans and the scrolled ones that reach into the viewport; cached, as
    // every cell change asks where its cell is.
    const std::vector<Span>& visibleColumns() const;
    const std::vector<Span>& visibleRows() const;
    void setFirstScrolled(int column, int row);
    void updateScrollBars();
    bool moveCurrent(GridCell target, bool moveAnchor, bool askAlways);
    void scrollIntoView(GridCell cell);
    int pageRows() const;
    std::optional<Span> sizingEdge(const QPoint& position, Sizing& kind) const;
    void paintCell(QPainter& painter, int column, int row, const QRect& rect);
    GridCell clampToBoxes(GridCell cell) const;

    CellModel model_;
    QList<QFont> fonts_;
    GridCell current_;
    GridCell anchor_;
    int leftCol_ = 1;
    int topRow_ = 1;
    mutable std::optional<std::vector<Span>> columnSpans_;
    mutable std::optional<std::vector<Span>> rowSpans_;

    Sizing sizing_ = Sizing::None;
    int sizingIndex_ = 0;
    int sizingStart_ = 0; // pointer position less the size at the press
    bool selecting_ = false;
    bool sizingCursor_ = false;
    bool syncingScrollBars_ = false;
};

} // namespace zadariv

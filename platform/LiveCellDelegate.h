#pragma once
// Cells of a string grid as the windows use them: the cell editor writes its
// cell on every keystroke and then runs the grid's edit action, and fixed
// cells are painted as plain text on a plain background.

#include <QStyledItemDelegate>
#include <functional>

class QModelIndex;
class QTableView;
class QTableWidget;

// Scrolls every scroll box that Grid lies in, from the innermost out, so that
// Grid's cell Index shows (the grid's own rows are left as they are).
void ShowCellInBoxes(const QTableView* Grid, const QModelIndex& Index);

// Paints Text at the top left of Rect on Back in Fore, with the grid's font.
void PaintPlainCell(QPainter* P, const QRect& Rect, const QString& Text, const QFont& Font,
                    const QColor& Back, const QColor& Fore);

class LiveCellDelegate : public QStyledItemDelegate {
public:
    using EditAction = std::function<void(int Row, int Col)>;
    LiveCellDelegate(QTableWidget* Grid, EditAction OnEdit);

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    // The cell already holds the editor's text.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    // Keeps the grid's current cell off its fixed cells (the first FixedRows
    // rows and FixedCols columns), which are drawn plain and take no typing:
    // as the current cell one would hold the keyboard unseen.  A move onto one
    // is refused, a grid that gets the focus with no cell of its own starts in
    // cell (StartRow, StartCol), which must not be fixed, and Tab and Shift+Tab
    // pass over the fixed cells and leave the grid at its first and last
    // editable cells.
    void KeepCurrentCellOffFixedCells(int FixedRows, int FixedCols, int StartRow, int StartCol);

protected:
    // The grid gives every editor it opens this filter, in front of any of
    // the editor's own: Tab and Shift+Tab past the fixed cells are taken here.
    bool eventFilter(QObject* Object, QEvent* Event) override;

    QTableWidget* Grid_;

private:
    EditAction OnEdit_;
    // Takes Tab (true) or Shift+Tab (false) from the current cell where it
    // would meet a fixed cell, saying whether it did; empty for a grid
    // without fixed cells.
    std::function<bool(bool Forward)> TabStep_;
};

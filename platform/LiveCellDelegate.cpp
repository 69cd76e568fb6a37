#include "platform/LiveCellDelegate.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>

void PaintPlainCell(QPainter* P, const QRect& Rect, const QString& Text, const QFont& Font,
                    const QColor& Back, const QColor& Fore) {
    P->save();
    P->fillRect(Rect, Back);
    P->setPen(Fore);
    P->setFont(Font);
    P->drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, Text);
    P->restore();
}

namespace {

// A click on the current cell while its editor is closed (after Escape or
// Enter) opens the editor at once.  The grid's own trigger for it waits a
// double-click interval, and a key typed meanwhile opened no editor: the
// character was lost and the grid's search by first letters moved the
// keyboard to another cell whose text begins with it.
class ClickOnCurrentCell : public QObject {
public:
    explicit ClickOnCurrentCell(QTableWidget* Grid) : QObject(Grid), Grid_(Grid) {
        Grid->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton || !(Grid_->editTriggers() & QAbstractItemView::SelectedClicked))
            return false;
        const QModelIndex at = Grid_->indexAt(mouse->position().toPoint());
        if (at.isValid() && at == Grid_->currentIndex() && (at.flags() & Qt::ItemIsEditable) &&
            !Grid_->indexWidget(at))
            Grid_->edit(at);
        return false;
    }

private:
    QTableWidget* Grid_;
};

}  // namespace

LiveCellDelegate::LiveCellDelegate(QTableWidget* Grid, EditAction OnEdit)
    : QStyledItemDelegate(Grid), Grid_(Grid), OnEdit_(std::move(OnEdit)) {
    new ClickOnCurrentCell(Grid);
}

QWidget* LiveCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                                        const QModelIndex& Index) const {
    auto* e = new QLineEdit(Parent);
    e->setFrame(false);
    e->setFont(Grid_->font());
    const int row = Index.row(), col = Index.column();
    QTableWidget* grid = Grid_;
    EditAction onEdit = OnEdit_;
    connect(e, &QLineEdit::textChanged, e, [grid, onEdit, row, col](const QString& Text) {
        QTableWidgetItem* item = grid->item(row, col);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, col, item);
        }
        item->setText(Text);
        if (onEdit)
            onEdit(row, col);
    });
    return e;
}

void LiveCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    auto* e = static_cast<QLineEdit*>(Editor);
    const QString t = Index.data(Qt::EditRole).toString();
    if (e->text() != t) {
        // Loading the cell's text is no edit: unblocked, textChanged would write the item again
        // and run the action.
        const QSignalBlocker block(e);
        e->setText(t);
    }
}

bool LiveCellDelegate::eventFilter(QObject* Object, QEvent* Event) {
    // Tab and Shift+Tab would otherwise close the editor and move to the
    // neighbouring cell even where that is a fixed one.  On leaving the grid
    // the editor's text is kept as on any focus change.
    if (Event->type() == QEvent::KeyPress && TabStep_) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && TabStep_(key == Qt::Key_Tab))
            return true;
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
}

namespace {

// Calls Show for every scroll box that W lies in, from the innermost out.
template <class ShowIn>
void ForEachBoxAround(const QWidget* W, ShowIn Show) {
    for (QWidget* p = W->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(W))
            Show(area);
}

}  // namespace

void ShowCellInBoxes(const QTableView* Grid, const QModelIndex& Index) {
    const QRect cell = Grid->visualRect(Index);
    ForEachBoxAround(Grid, [&](QScrollArea* Box) {
        const QPoint centre = Grid->viewport()->mapTo(Box->widget(), cell.center());
        Box->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 1, cell.height() / 2 + 1);
    });
}

namespace {

// KeepCurrentCellOffFixedCells on the grid itself; the keys of its cell
// editors come from the delegate's filter.
//
// A move of the current cell onto a fixed cell is refused.
//
// A grid that gets the keyboard (by Tab or from the program, not by a click,
// which picks its own cell) with no current cell starts in its start cell.
// The grid itself does so only until a current cell is first set: one cleared
// later (a smaller mould section count clears it) would hold the keyboard on
// no cell, taking nothing typed.
//
// Tab and Shift+Tab go from cell to cell past the fixed ones, and out of the
// grid to the field after it from its last editable cell and to the field
// before it from its first: the grid would move onto a fixed cell, which is
// refused, and the keyboard could neither reach the next row nor ever leave.
// In a window whose only field is the grid they go round it.
class FixedCellKeyboard : public QObject {
public:
    FixedCellKeyboard(QTableWidget* Grid, int FixedRows, int FixedCols, int StartRow, int StartCol)
        : QObject(Grid), Grid_(Grid), FixedRows_(FixedRows), FixedCols_(FixedCols), StartRow_(StartRow),
          StartCol_(StartCol) {
        Grid->installEventFilter(this);
        // A move onto a fixed cell goes back where it came from, or to the
        // start cell when it came from none; that move shows its cell.  Any
        // other new current cell is shown: the grid scrolls its own rows to
        // it (it connected first), but a box the grid lies in must show it
        // too, or what is typed goes unseen into a cell below the box's edge.
        connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& Current, const QModelIndex& Previous) {
                    if (!Current.isValid() || !Fixed(Current.row(), Current.column()))
                        ShowCurrentCell();
                    else if (Previous.isValid() && !Fixed(Previous.row(), Previous.column()))
                        Grid_->setCurrentIndex(Previous);
                    else
                        GoToStart();
                });
    }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(Event)->reason() != Qt::MouseFocusReason) {
            if (!Grid_->currentIndex().isValid())
                GoToStart();
            // Tab into the grid: the box round it scrolls to the grid itself
            // once the focus has moved; the current cell is shown after that.
            QMetaObject::invokeMethod(this, [this] { ShowCurrentCell(); }, Qt::QueuedConnection);
        }
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            return (key == Qt::Key_Tab || key == Qt::Key_Backtab) && TabStep(key == Qt::Key_Tab);
        }
        return false;
    }
    // Moves the keyboard as Tab (Forward) or Shift+Tab does from the current
    // cell where the grid's own move would land on a fixed cell or wrap round:
    // to the nearest cell that is not fixed in that direction, in reading
    // order, or past the last (first) one to the field after (before) the
    // grid; in a window with no other field, round to the first (last) one.
    // Says whether it moved the keyboard; if not, the grid moves it.
    bool TabStep(bool Forward) const {
        const QModelIndex current = Grid_->currentIndex();
        if (!current.isValid())
            return false;
        const int cols = Grid_->columnCount(), cells = Grid_->rowCount() * cols, step = Forward ? 1 : -1;
        const auto fixed = [&](int Cell) { return Fixed(Cell / cols, Cell % cols); };
        int cell = current.row() * cols + current.column() + step;
        if (cell >= 0 && cell < cells && !fixed(cell))
            return false;
        for (bool wrapped = false;; cell += step) {
            if (cell < 0 || cell >= cells) {
                if (QWidget* field = FieldBeside(Forward)) {
                    field->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    // Scrolled into view, as a scroll area's own Tab does.
                    ForEachBoxAround(field, [field](QScrollArea* Box) { Box->ensureWidgetVisible(field); });
                    return true;
                }
                if (wrapped)
                    return false;
                wrapped = true;
                cell = Forward ? 0 : cells - 1;
            }
            if (!fixed(cell)) {
                Grid_->setCurrentCell(cell / cols, cell % cols);
                return true;
            }
        }
    }

private:
    bool Fixed(int Row, int Col) const { return Row < FixedRows_ || Col < FixedCols_; }
    // Scrolls the boxes round the grid to its current cell while the grid
    // or its cell editor has the keyboard.
    void ShowCurrentCell() const {
        const QWidget* focus = Grid_->window()->focusWidget();
        const QModelIndex current = Grid_->currentIndex();
        if (current.isValid() && (focus == Grid_ || Grid_->isAncestorOf(focus)))
            ShowCellInBoxes(Grid_, current);
    }
    void GoToStart() const {
        if (Grid_->rowCount() > StartRow_ && Grid_->columnCount() > StartCol_)
            Grid_->setCurrentCell(StartRow_, StartCol_);
    }

    // The widget after (Forward) or before the grid in the window's Tab order.
    QWidget* FieldBeside(bool Forward) const {
        for (QWidget* w = Forward ? Grid_->nextInFocusChain() : Grid_->previousInFocusChain(); w != Grid_;
             w = Forward ? w->nextInFocusChain() : w->previousInFocusChain())
            if (!Grid_->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                return w;
        return nullptr;
    }

    QTableWidget* Grid_;
    int FixedRows_, FixedCols_, StartRow_, StartCol_;
};

}  // namespace

void LiveCellDelegate::KeepCurrentCellOffFixedCells(int FixedRows, int FixedCols, int StartRow, int StartCol) {
    QPointer<FixedCellKeyboard> keyboard = new FixedCellKeyboard(Grid_, FixedRows, FixedCols, StartRow, StartCol);
    TabStep_ = [keyboard](bool Forward) { return keyboard && keyboard->TabStep(Forward); };
}

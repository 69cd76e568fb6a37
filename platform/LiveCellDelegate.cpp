#include "platform/LiveCellDelegate.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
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

LiveCellDelegate::LiveCellDelegate(QTableWidget* Grid, EditAction OnEdit)
    : QStyledItemDelegate(Grid), Grid_(Grid), OnEdit_(std::move(OnEdit)) {}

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
        const QSignalBlocker block(e);
        e->setText(t);
    }
}

bool LiveCellDelegate::eventFilter(QObject* Object, QEvent* Event) {
    // Shift+Tab would otherwise close the editor and move onto the fixed
    // cell, which is refused, and the keyboard could never go back out of
    // the grid.  The editor's text is kept as on any focus change.
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Backtab &&
        BacktabLeaves_ && BacktabLeaves_())
        return true;
    return QStyledItemDelegate::eventFilter(Object, Event);
}

namespace {

// The keyboard side of KeepCurrentCellOffFixedCells on the grid itself; its
// cell editors' keys go to the delegate's filter.
//
// A grid that gets the keyboard (by Tab or from the program, not by a click,
// which picks its own cell) with no current cell starts in its start cell.
// The grid itself does so only until a current cell is first set: one cleared
// later (a smaller mould section count clears it) would hold the keyboard on
// no cell, taking nothing typed.
//
// Shift+Tab from a cell whose previous cell is fixed leaves the grid for the
// field before it: the grid would move onto the fixed cell, which is refused,
// and the keyboard could never go back out of the grid that way.
class FixedCellKeyboard : public QObject {
public:
    FixedCellKeyboard(QTableWidget* Grid, int FixedRows, int FixedCols, int StartRow, int StartCol)
        : QObject(Grid), Grid_(Grid), FixedRows_(FixedRows), FixedCols_(FixedCols), StartRow_(StartRow),
          StartCol_(StartCol) {
        Grid->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(Event)->reason() != Qt::MouseFocusReason &&
            !Grid_->currentIndex().isValid() && Grid_->rowCount() > StartRow_ && Grid_->columnCount() > StartCol_)
            Grid_->setCurrentCell(StartRow_, StartCol_);
        return Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Backtab &&
               BacktabLeaves();
    }
    // Gives the keyboard to the field before the grid if the current cell's
    // previous cell is fixed; says whether it did.
    bool BacktabLeaves() const {
        if (!PreviousCellIsFixed())
            return false;
        QWidget* before = FieldBefore();
        if (before)
            before->setFocus(Qt::BacktabFocusReason);
        return before;
    }

private:
    bool PreviousCellIsFixed() const {
        const QModelIndex current = Grid_->currentIndex();
        if (!current.isValid())
            return false;
        int row = current.row(), col = current.column() - 1;
        if (col < 0) {
            --row;
            col = Grid_->columnCount() - 1;
        }
        return row < FixedRows_ || col < FixedCols_;
    }
    // The widget before the grid in the window's Tab order.
    QWidget* FieldBefore() const {
        for (QWidget* w = Grid_->previousInFocusChain(); w != Grid_; w = w->previousInFocusChain())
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
    QTableWidget* grid = Grid_;
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
            [=](const QModelIndex& Current, const QModelIndex& Previous) {
                auto fixed = [&](const QModelIndex& I) { return I.row() < FixedRows || I.column() < FixedCols; };
                if (!Current.isValid() || !fixed(Current))
                    return;
                if (Previous.isValid() && !fixed(Previous))
                    grid->setCurrentIndex(Previous);
                else if (grid->rowCount() > StartRow && grid->columnCount() > StartCol)
                    grid->setCurrentCell(StartRow, StartCol);
            });
    QPointer<FixedCellKeyboard> keyboard = new FixedCellKeyboard(grid, FixedRows, FixedCols, StartRow, StartCol);
    BacktabLeaves_ = [keyboard] { return keyboard && keyboard->BacktabLeaves(); };
}

#include "platform/LiveCellDelegate.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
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

namespace {

// Gives a grid that gets the keyboard (by Tab or from the program, not by a
// click, which picks its own cell) with no current cell its start cell.  The
// grid itself does so only until a current cell is first set: one cleared
// later (a smaller mould section count clears it) would hold the keyboard on
// no cell, taking nothing typed.
class StartCellOnFocus : public QObject {
public:
    StartCellOnFocus(QTableWidget* Grid, int Row, int Col) : QObject(Grid), Grid_(Grid), Row_(Row), Col_(Col) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == Grid_ && Event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(Event)->reason() != Qt::MouseFocusReason &&
            !Grid_->currentIndex().isValid() && Grid_->rowCount() > Row_ && Grid_->columnCount() > Col_)
            Grid_->setCurrentCell(Row_, Col_);
        return false;
    }

private:
    QTableWidget* Grid_;
    int Row_, Col_;
};

}  // namespace

void KeepCurrentCellOffFixedCells(QTableWidget* Grid, int FixedRows, int FixedCols, int StartRow,
                                  int StartCol) {
    QObject::connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, Grid,
                     [=](const QModelIndex& Current, const QModelIndex& Previous) {
                         auto fixed = [&](const QModelIndex& I) {
                             return I.row() < FixedRows || I.column() < FixedCols;
                         };
                         if (!Current.isValid() || !fixed(Current))
                             return;
                         if (Previous.isValid() && !fixed(Previous))
                             Grid->setCurrentIndex(Previous);
                         else if (Grid->rowCount() > StartRow && Grid->columnCount() > StartCol)
                             Grid->setCurrentCell(StartRow, StartCol);
                     });
    Grid->installEventFilter(new StartCellOnFocus(Grid, StartRow, StartCol));
}

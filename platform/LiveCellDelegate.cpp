#include "platform/LiveCellDelegate.h"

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
}

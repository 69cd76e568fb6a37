#include "diagrams/uprDiagChooser.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "data/uprConv.h"
#include "platform/uprLook.h"

QComboBox* MakeFieldChooser(QWidget* Parent, int X, int Y, int W, int H) {
    auto* combo = new QComboBox(Parent);
    combo->setGeometry(X, Y, W, H);
    combo->setEditable(false);
    combo->setFont(Look::Font(QStringLiteral("Tahoma"), 10, true));
    // A flat blue box: with a border of its own the style sheet draws the
    // whole box instead of the style's shaded button.
    combo->setStyleSheet(QStringLiteral(
        "QComboBox { background-color: rgb(0,0,255); color: white; border: 1px solid rgb(128,128,128);"
        " padding: 1px 4px; }"
        "QComboBox QAbstractItemView { background-color: rgb(0,0,255); color: white;"
        " selection-background-color: rgb(0,0,128); selection-color: white; }"));
    // The list draws its items as views do, with the style sheet's colours:
    // the combo's own menu-like items ignore them, and the item under the
    // pointer would show no more than a thin frame on the blue.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    return combo;
}

void ClearChooser(QComboBox* Combo) {
    if (!Combo)
        return;
    const QSignalBlocker block(Combo);
    Combo->clear();
}

void AddToChooser(QComboBox* Combo, const QString& Name) {
    if (!Combo)
        return;
    const QSignalBlocker block(Combo);
    Combo->addItem(Name);
}

void SelectFirstField(QComboBox* Combo) {
    if (!Combo)
        return;
    const QSignalBlocker block(Combo);
    Combo->setCurrentIndex(0);
}

uint8_t ChosenKind(const QComboBox* Combo, const std::array<QString, 4>& Names) {
    if (!Combo)
        return 0;
    const QString text = Combo->currentText();
    for (int k = 1; k <= 3; ++k)
        if (text == Names[k])
            return static_cast<uint8_t>(k);
    return 0;
}

void CentreControlOn(QWidget* Control, QPoint P) {
    if (!Control)
        return;
    Control->move(P.x() - Round32(0.5 * Control->width()), P.y() - Round32(0.5 * Control->height()));
}

#include "diagrams/uprDiagChooser.h"

#include <QComboBox>
#include <QSignalBlocker>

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

/*
 * Shows a fixed dialog with a column of clickable labels, one for each kind of graph, and records
 * which one the user picks. The constructor builds the labels from a table and registers them in
 * FChoices, whose order sets the number stored in FSelected. A click selects a label and leaves
 * the dialog open until one of the two lower buttons accepts or rejects it. A left double-click,
 * caught by the event filter, selects and accepts in one step.
 */
#include "graphs/ufmGrChoose.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>

#include "platform/ClickLabel.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"

// A QPointer turns null by itself when the dialog is destroyed.
QPointer<TfmGrChoose> fmGrChoose;

TfmGrChoose::TfmGrChoose(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    // Outer size 406 x 568 at (346, 92) with the window frame.
    setGeometry(346 + 4, 92 + 23, 406 - 8, 568 - 27);
    // setGeometry excludes the frame, so the inside is 398 by 541 at (350, 115). The children sit
    // at fixed coordinates with no layout, hence the fixed size.
    setFixedSize(size());
    SetBackColour(this, Look::WindowBack);
    setWindowTitle(QStringLiteral("Выберите график"));

    auto* title = new QLabel(QStringLiteral("Выберите график"), this);
    title->setGeometry(83, 0, 213, 29);
    title->setFont(PixelFont(QStringLiteral("Arial"), 24, true));
    title->setAlignment(Qt::AlignCenter);
    SetTextColour(title, Look::Blue);
    lbTitle = title;

    // The labels fit the box, so it has nothing to scroll and takes no
    // focus: Tab would otherwise leave the keyboard in it, unmarked.
    sbGraphs = new QScrollArea(this);
    sbGraphs->setFocusPolicy(Qt::NoFocus);
    sbGraphs->setGeometry(8, 32, 385, 441);
    auto* box = new QWidget;
    SetBackColour(box, Look::DiagramBack);
    SetBackColour(sbGraphs->viewport(), Look::DiagramBack);
    // The labels fit the box: no scroll bars.
    box->resize(385 - 4, 441 - 4);

    FActiveColor = Look::Blue;
    FInactiveColor = Look::Navy;

    struct TKindLabel {
        // Address of the member pointer, so that the loop below can store each new label in its
        // member.
        ClickLabel** Label;
        const char* Caption;
        int Left, Top, Width, Height;
    };
    const TKindLabel kinds[] = {
        {&lbTVertGraf, "Вертикальное распределение температуры", 10, 10, 351, 55},
        {&lbQVertGraph, "Плотность теплового потока", 11, 69, 350, 37},
        {&lbKinVertGraf, "Динамика затвердевания ", 11, 110, 350, 37},
        {&lbLambHorGraf, "Теплопроводность", 11, 162, 350, 37},
        {&lbCeffHorGraf, "Теплоемкость", 11, 202, 350, 37},
        {&lbRoeffHorGraf, "Плотность", 11, 242, 350, 37},
        {&lbTAxisHor, "Поперечное распределение температуры", 11, 282, 350, 37},
        {&lbDrawRate, "Скорость вытягивания заготовки", 11, 330, 350, 37},
        {&lbQGrads, "Распределение теплового потока", 11, 386, 350, 37},
    };
    for (const TKindLabel& k : kinds) {
        ClickLabel* label = MakeButtonLabel(box, QString::fromUtf8(k.Caption), k.Left, k.Top,
                                            k.Width, k.Height);
        *k.Label = label;
        label->installEventFilter(this);
        connect(label, &ClickLabel::clicked, this, [this, label] { SelectChoice(label); });
        // Row order in the table is the choice number: lbTVertGraf becomes 1 and lbQGrads 9.
        // Moving a row renumbers the choices.
        AddChoice(label);
    }
    // The scroll area takes ownership of box, which was created without a parent.
    sbGraphs->setWidget(box);

    lbShowGraph = MakeButtonLabel(this, QStringLiteral("Показать"), 23, 482, 161, 37);
    lbCancel = MakeButtonLabel(this, QStringLiteral("Отмена"), 223, 482, 161, 37);
    connect(lbShowGraph, &ClickLabel::clicked, this, &QDialog::accept);
    connect(lbCancel, &ClickLabel::clicked, this, &QDialog::reject);
}

void TfmGrChoose::AddChoice(ClickLabel* Label) { FChoices.push_back(Label); }

// Recolours the whole list, so the earlier choice loses its highlight without being remembered.
// The stored number is the index plus one: lbLambHorGraf at index 3 gives 4. A label not in the
// list leaves FSelected unchanged.
void TfmGrChoose::SelectChoice(ClickLabel* Label) {
    for (size_t p = 0; p < FChoices.size(); ++p) {
        if (FChoices[p] == Label) {
            FChoices[p]->SetButtonLook(FActiveColor, Look::White);
            FSelected = int(p) + 1;
        } else {
            FChoices[p]->SetButtonLook(FInactiveColor, Look::White);
        }
    }
}

void TfmGrChoose::ChooseAndClose(ClickLabel* Label) {
    // Must come before accept, which ends the dialog, so that FSelected already holds the new
    // choice.
    SelectChoice(Label);
    accept();
}

bool TfmGrChoose::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        for (ClickLabel* label : FChoices)
            if (label == Watched) {
                ChooseAndClose(label);
                // True stops the event here, so the label does not receive the double-click as
                // well.
                return true;
            }
    }
    return QDialog::eventFilter(Watched, Event);
}

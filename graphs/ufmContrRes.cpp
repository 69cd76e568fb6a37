/*
 * Shows one of three blocks of read-outs at a time in a fixed-size window. The constructor builds
 * the selectors and panels, registers each pair as a block and wires both the radio button and its
 * label to GoToDataBlock, the one place that switches panels, colours and header. Showing the
 * window returns it to the first block. PanRunViewRefresh copies the running task's time and
 * distance into the first block, whichever block is visible.
 */
#include "graphs/ufmContrRes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <cstdint>

#include "data/uprConv.h"
#include "model/uprResearchTools.h"
#include "platform/ClickLabel.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"

// A QPointer, so it turns null by itself when the window is destroyed.
QPointer<TfmContrRes> fmContrRes;

std::string ElapsedTimeText(double Seconds) {
    // Rounding comes before the split, so 59.7 s reads as 1 minute 0 seconds and not as 60
    // seconds. Negative times show as zero.
    const int64_t s = std::max<int64_t>(RoundHalfEven(Seconds), 0);
    const auto h = uint16_t(s / 3600), m = uint16_t(s % 3600 / 60), sec = uint16_t(s % 60);
    return std::to_string(h) + " ч  " + std::to_string(m) + " мин  " + std::to_string(sec) + " сек ";
}

// Five significant digits, not decimals: 123.456 is shown as 123,46.
std::string DistanceText(double Z) { return FormatGeneral(Z, 5) + "м "; }

namespace {

void Colour(QWidget* W, const QColor& C) { SetBackColour(W, C); }

// A selector's radio button in its colour.
void RadioColour(QRadioButton* R, const QColor& C) {
    SetBackColour(R, C);
    // Replaces the button's whole style sheet at every switch. Once the indicator is styled, Qt no
    // longer draws its native mark, so the checked state needs its own dot, painted here by the
    // gradient.
    R->setStyleSheet(QStringLiteral(
        "QRadioButton { background-color: %1; }"
        "QRadioButton::indicator { width: 10px; height: 10px; border-radius: 6px;"
        " border: 1px solid rgb(128,128,128); background: white; }"
        "QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5,"
        " radius:0.5, fx:0.5, fy:0.5, stop:0 black, stop:0.45 black, stop:0.5 white); }")
                         .arg(C.name()));
}

QLineEdit* ReadOut(QWidget* Parent, int Left, int Top, int Width) {
    auto* e = new QLineEdit(Parent);
    e->setReadOnly(true);
    // Focus by click only: the text can be selected and copied, while Tab passes the field by.
    e->setFocusPolicy(Qt::ClickFocus);
    e->setFont(PixelFont(QStringLiteral("Tahoma"), 17, true));
    e->setStyleSheet(QStringLiteral(
        "QLineEdit { background-color: rgb(0,0,255); color: white; border: 1px solid rgb(0,0,128); }"));
    e->setGeometry(Left, Top, Width, 28);
    return e;
}

}  // namespace

TfmContrRes::TfmContrRes(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    // Outer size 1003 x 661 at (12, 38) with the window frame; a fixed layout.
    setGeometry(12 + 4, 38 + 23, 1003 - 8, 661 - 27);
    // Freezes the size that setGeometry has just given, so it has to come after it.
    setFixedSize(size());
    Colour(this, Look::WindowBack);
    setWindowTitle(QStringLiteral("Контрольные параметры"));

    lbTitle = new QLabel(QStringLiteral("КОНТРОЛЬНЫЕ ПАРАМЕТРЫ"), this);
    lbTitle->setFont(PixelFont(QStringLiteral("Tahoma"), 27, true));
    lbTitle->setAlignment(Qt::AlignCenter);
    SetTextColour(lbTitle, Look::Blue);
    lbTitle->setGeometry(8, 4, 977, 36);

    // The selector row: a radio button with its label for each block, blue
    // bars between them and below.
    auto selector = [&](int Left, QRadioButton*& Radio, ClickLabel*& Label, const QString& Text) {
        // Radio and Label are references to the window's members, so the lambda fills those in. A
        // selector takes 20 + 140 px: from 8 it ends at 168, where the 5 px bar starts, and the
        // next begins at 173.
        Radio = new QRadioButton(this);
        Radio->setGeometry(Left, 48, 20, 46);
        Radio->setFocusPolicy(Qt::NoFocus);
        RadioColour(Radio, Look::Navy);
        Label = MakeButtonLabel(this, Text, Left + 20, 48, 140, 46, 11);
    };
    selector(8, rbCurrSection, lbCurrSection, QStringLiteral("Текущее сечение"));
    MakeBar(this, 168, 46, 5, 50);
    selector(173, rbContrSections, lbContrSections, QStringLiteral("Контрольные сечения"));
    MakeBar(this, 333, 46, 5, 50);
    selector(338, rbInfo, lbInfo, QStringLiteral("Общая информация"));
    MakeBar(this, 8, 100, 977, 5);

    lbCurrHeader = new QLabel(QStringLiteral("Текущее сечение"), this);
    QFont header = PixelFont(QStringLiteral("Tahoma"), 19, true);
    header.setUnderline(true);
    lbCurrHeader->setFont(header);
    lbCurrHeader->setAlignment(Qt::AlignCenter);
    lbCurrHeader->setWordWrap(true);
    SetTextColour(lbCurrHeader, Look::Navy);
    Colour(lbCurrHeader, Look::DiagramBack);
    // Centred over the 977 px content width: 8 + (977 - 713) / 2 = 140.
    lbCurrHeader->setGeometry(8 + (977 - 713) / 2, 113, 713, 40);

    // Every block fits the box: it has nothing to scroll and takes no
    // focus, which it would hold unmarked.
    sbContrRes = new QScrollArea(this);
    sbContrRes->setFocusPolicy(Qt::NoFocus);
    sbContrRes->setGeometry(8, 160, 977, 393);
    // GoToDataBlock sizes the box to the shown panel itself; a resizable widget would have its
    // size overruled by the scroll area.
    sbContrRes->setWidgetResizable(false);
    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* box = new QWidget;
    Colour(box, Look::DiagramBack);
    Colour(sbContrRes->viewport(), Look::DiagramBack);

    // The read-outs: a label on the left, its control on the right.
    auto row = [](QWidget* Panel, const QString& Text, int Top) {
        MakeHeading(Panel, Text, 16, Top + 4);
    };
    pnCurrSection = new QWidget(box);
    pnCurrSection->resize(940, 356);
    row(pnCurrSection, QStringLiteral("От момента заливки прошло"), 16);
    edCurrTime = ReadOut(pnCurrSection, 520, 16, 300);
    row(pnCurrSection, QStringLiteral("Заготовка прошла"), 56);
    edCurrZ = ReadOut(pnCurrSection, 520, 56, 300);
    row(pnCurrSection, QStringLiteral("Условия охлаждения на текущий момент"), 96);
    mmCurrCoolZone = new QPlainTextEdit(pnCurrSection);
    mmCurrCoolZone->setFont(PixelFont(QStringLiteral("Tahoma"), 17, true));
    mmCurrCoolZone->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background-color: rgb(0,0,255); color: white; }"));
    mmCurrCoolZone->setGeometry(520, 96, 400, 96);
    // A read-out like the others: nothing can be typed into it, and Tab
    // moves on instead of being typed.
    mmCurrCoolZone->setReadOnly(true);
    mmCurrCoolZone->setTabChangesFocus(true);
    mmCurrCoolZone->setFocusPolicy(Qt::ClickFocus);
    row(pnCurrSection, QStringLiteral("Температура поверхности в текущий момент"), 208);
    edCurrTSurf = ReadOut(pnCurrSection, 520, 208, 300);
    row(pnCurrSection, QStringLiteral("Толщина твердой корочки в текущий момент"), 248);
    edCurrLSol = ReadOut(pnCurrSection, 520, 248, 300);
    row(pnCurrSection, QStringLiteral("Коэффициент затвердевания"), 288);
    edKSol = ReadOut(pnCurrSection, 520, 288, 300);

    pnContrSections = new QWidget(box);
    pnContrSections->resize(825, 207);
    row(pnContrSections, QStringLiteral("Тепло отводимое в кристаллизаторе"), 16);
    edQFMould = ReadOut(pnContrSections, 520, 16, 300);
    row(pnContrSections, QStringLiteral("Расчетная разность температур первичной воды"), 56);
    edQGWater = ReadOut(pnContrSections, 520, 56, 300);

    pnInfo = new QWidget(box);
    // Narrower than its read-out, which ends at 520 + 300 = 820. AddDataBlock widens the panel to
    // the viewport, and without that the field would be cut off.
    pnInfo->resize(529, 209);
    row(pnInfo, QStringLiteral("Глубина жидкой лунки"), 16);
    edLiqDepth = ReadOut(pnInfo, 520, 16, 300);
    // Has to precede the AddDataBlock calls, which reach the box through sbContrRes->widget().
    sbContrRes->setWidget(box);

    MakeBar(this, 8, 560, 977, 5);
    Label4 = MakeButtonLabel(this, QStringLiteral("Закрыть"), 8 + (977 - 161) / 2, 574, 161, 46);
    connect(Label4, &ClickLabel::clicked, this, &QWidget::close);

    // GoToDataBlock paints the selectors with these two colours, so they are set before the window
    // can be shown.
    FActiveColor = Look::Blue;
    FInactiveColor = Look::Navy;
    AddDataBlock(1, QStringLiteral("Текущее сечение"), pnCurrSection, rbCurrSection, lbCurrSection);
    AddDataBlock(2, QStringLiteral("Контрольные сечения"), pnContrSections, rbContrSections,
                 lbContrSections);
    AddDataBlock(3, QStringLiteral("Общая информация"), pnInfo, rbInfo, lbInfo);

    for (const auto& b : FBlocks) {
        // The id is copied into the lambdas, as the loop variable is gone by the time they run.
        const int id = b->Id;
        // The radio buttons share a parent and so exclude each other. Switching also makes the old
        // one emit toggled(false), which is ignored.
        connect(b->RadioButton, &QRadioButton::toggled, this, [this, id](bool on) {
            if (on)
                GoToDataBlock(id);
        });
        // A click on label 2 checks radio button 2, whose toggled signal enters GoToDataBlock(2)
        // once more. There the button is already checked, no further signal comes, and the
        // recursion ends.
        connect(b->SelectorLabel, &ClickLabel::clicked, this, [this, id] { GoToDataBlock(id); });
    }
}

void TfmContrRes::AddDataBlock(int Id, const QString& Title, QWidget* DataPanel,
                               QRadioButton* RadioButton, ClickLabel* SelectorLabel) {
    // The block only refers to its widgets; they belong to their Qt parents.
    FBlocks.push_back(std::make_unique<TDataBlock>(
        TDataBlock{Id, Title, DataPanel, RadioButton, SelectorLabel}));
    // A panel fills the visible part of the scroll box at least; it is never
    // made smaller.
    const QSize view = sbContrRes->maximumViewportSize();
    DataPanel->resize(std::max(DataPanel->width(), view.width()),
                      std::max(DataPanel->height(), view.height()));
    DataPanel->move(0, 0);
    QWidget* box = sbContrRes->widget();
    // Grows the box to the largest width and height of the panels so far, until GoToDataBlock fits
    // it to a single one.
    box->resize(box->size().expandedTo(DataPanel->size()));
}

// Visits every block, showing the one with this Id and hiding the others. An unknown Id would hide
// them all and leave the header text as it was.
void TfmContrRes::GoToDataBlock(int Id) {
    for (const auto& b : FBlocks) {
        if (b->Id == Id) {
            b->DataPanel->show();
            sbContrRes->verticalScrollBar()->setValue(0);
            sbContrRes->horizontalScrollBar()->setValue(0);
            b->DataPanel->move(0, 0);
            // The scroll range follows the box, so it must match the visible panel and not the
            // largest one.
            sbContrRes->widget()->resize(b->DataPanel->size());
            // Needed when the switch came from the label or from FormShow, where the button has
            // not been checked by the user.
            b->RadioButton->setChecked(true);
            RadioColour(b->RadioButton, FActiveColor);
            b->SelectorLabel->SetButtonLook(FActiveColor, Look::White);
            lbCurrHeader->setText(b->Title);
        } else {
            // A read-out clicked into holds the keyboard; when its block
            // goes, the keyboard goes to the window rather than staying,
            // unseen, in the hidden read-out.
            if (QWidget* focus = focusWidget(); focus && b->DataPanel->isAncestorOf(focus))
                setFocus(Qt::OtherFocusReason);
            b->DataPanel->hide();
            RadioColour(b->RadioButton, FInactiveColor);
            b->SelectorLabel->SetButtonLook(FInactiveColor, Look::White);
        }
    }
}

void TfmContrRes::FormShow() { GoToDataBlock(1); }

void TfmContrRes::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; the chosen block is kept then.
    if (!Event->spontaneous())
        FormShow();
}

void TfmContrRes::PanRunViewRefresh() {
    // Without a task the read-outs keep their last text.
    if (!Task)
        return;
    edCurrTime->setText(QString::fromStdString(ElapsedTimeText(Task->State.Pos.Time)));
    edCurrZ->setText(QString::fromStdString(DistanceText(Task->State.Pos.Z)));
}

/*
 * Builds the cross-section window at fixed coordinates, draws the two fields, reads out a picked
 * point and saves pictures. Drawing and pixel-to-distance conversion are left to the shared
 * CrossDiagram; the window itself keeps the picked point, the drawn position and a mark that the
 * task was replaced. Showing the window draws everything through ShowFields, while RefreshView
 * redraws just the cells as long as task and grid are the same. A click goes through PickPoint to
 * ShowPointData, which stores the point and places the memo, and UpdatePointMemo writes the text,
 * so a later refresh can renew the temperature at the same node.
 */
#include "diagrams/ufmDiagCross.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "data/uprConv.h"
#include "diagrams/uprDiagCross.h"
#include "diagrams/uprDiagFiles.h"
#include "graphs/ufmContrRes.h"
#include "model/uprResearchTools.h"
#include "platform/ClickLabel.h"
#include "platform/ImageView.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"

// A QPointer turns null by itself when the window is destroyed, so a test of it before use also
// covers a deleted window.
QPointer<TfmDiagCross> fmDiagCross;

namespace {

// A heading at its place; it takes the width its text needs in the face the
// program draws it with.
QLabel* Heading(QWidget* Parent, const QString& Text, int X, int Y, int W, int H) {
    auto* l = new QLabel(Text, Parent);
    l->setFont(PixelFont(QStringLiteral("Tahoma"), 24, true));
    SetTextColour(l, Look::Blue);
    // The font must be set before this line, because sizeHint measures the text in the label's
    // current font.
    l->setGeometry(X, Y, std::max(W, l->sizeHint().width()), H);
    return l;
}

QScrollArea* ScrollBox(QWidget* Parent, QWidget*& Contents, int X, int Y, int W, int H) {
    auto* sb = new QScrollArea(Parent);
    sb->setGeometry(X, Y, W, H);
    // The contents fill the box and grow with the picture: the point memo
    // can stand beside a narrow picture.
    sb->setWidgetResizable(true);
    // Contents has no parent yet; the caller fills it and then hands it over with setWidget, which
    // makes the scroll area its owner.
    Contents = new QWidget;
    SetBackColour(Contents, Look::DiagramBack);
    SetBackColour(sb->viewport(), Look::DiagramBack);
    return sb;
}

// Scrolls Box as little as it takes to show the whole of Control, a child of
// its contents (the far corner first, so that a control larger than the box
// shows its near corner).  ensureWidgetVisible would show only a memo's text
// cursor.
void ScrollIntoSight(QScrollArea* Box, const QWidget* Control) {
    const QRect r = Control->geometry();
    // QRect::right() is x + width - 1, so 1 is added to reach the far edge: a control at x 100, 41
    // px wide, has right() 140 and ends at 141.
    Box->ensureVisible(r.right() + 1, r.bottom() + 1, 0, 0);
    Box->ensureVisible(r.left(), r.top(), 0, 0);
}

ImageView* FieldPicture(QWidget* Parent, int X, int Y, int W, int H) {
    auto* im = new ImageView(Parent);
    im->move(X, Y);
    im->Picture.BrushColor = Look::DiagramBack;
    im->SetPictureSize(W, H);
    im->Picture.FillRect(im->Picture.ClientRect());
    return im;
}

ImageView* LegendPicture(QWidget* Parent, int X, int Y) {
    auto* im = new ImageView(Parent);
    im->move(X, Y);
    im->Picture.BrushColor = Look::Silver;
    im->SetPictureSize(85, 365);
    im->Picture.FillRect(im->Picture.ClientRect());
    im->SetTransparent(true);
    return im;
}

}  // namespace

TfmDiagCross::TfmDiagCross(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    // Outer size 1001 x 624 with the window frame; the layout is fixed.
    setFixedSize(1001 - 8, 624 - 27);
    SetBackColour(this, Look::WindowBack);
    setWindowTitle(QStringLiteral("Поперечное сечение"));

    lbName = Heading(this, QStringLiteral("ПОПЕРЕЧНОЕ    СЕЧЕНИЕ "), 337, 4, 318, 29);
    // 337 + 159 = 496 is the middle of the 318 px box. Heading widens a label to the right when
    // its text needs more room, and this moves it back by half of the excess.
    lbName->move(337 + 159 - lbName->width() / 2, 4);  // centred where it stands
    lbZ_1 = Heading(this, QStringLiteral("Расстояние от мениска = "), 198, 36, 326, 29);
    lbZ_2 = new QLabel(QStringLiteral("0"), this);
    lbZ_2->setFont(PixelFont(QStringLiteral("Tahoma"), 24, true));
    SetTextColour(lbZ_2, Look::White);
    SetBackColour(lbZ_2, Look::Blue);
    // At its nominal width lbZ_1 ends at 198 + 326 = 524, which leaves a 10 px gap before 534.
    // Once the heading is wider than 336 px, the value moves right with it instead of being
    // covered.
    lbZ_2->move(std::max(534, lbZ_1->x() + lbZ_1->width()), 36);
    lbZ_2->adjustSize();
    lbTemper = Heading(this, QStringLiteral("Температура"), 118, 68, 162, 29);
    lbKSI = Heading(this, QStringLiteral("Кинетика затвердевания"), 582, 68, 317, 29);

    sbTemper = ScrollBox(this, sbTemperContents, 8, 104, 393, 369);
    imTemper = FieldPicture(sbTemperContents, 0, 0, 353, 345);
    imTemper->installEventFilter(this);
    imPointAimer = new ImageView(sbTemperContents);
    imPointAimer->SetPictureSize(41, 41);
    imPointAimer->SetTransparent(true);
    imPointAimer->hide();
    mmPointAimer = new QPlainTextEdit(sbTemperContents);
    mmPointAimer->setReadOnly(true);
    mmPointAimer->resize(185, 117);
    mmPointAimer->setFont(PixelFont(QStringLiteral("Arial"), 15, true));
    mmPointAimer->setStyleSheet(QStringLiteral("QPlainTextEdit { color: rgb(0,0,128); }"));
    mmPointAimer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmPointAimer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmPointAimer->hide();
    sbTemper->setWidget(sbTemperContents);
    // The picture got its first size before the filter was installed, so the first fit is made by
    // hand; later moves and resizes come through eventFilter.
    FitContents(sbTemperContents, imTemper);
    connect(imTemper, &ImageView::clicked, this, [this](QPoint p) { PickPoint(p); });
    // The aimer stands over the picture: a click on it picks the point of
    // the picture beneath.
    connect(imPointAimer, &ImageView::clicked, this,
            [this](QPoint p) { PickPoint(p + imPointAimer->pos() - imTemper->pos()); });

    imIndT = LegendPicture(this, 404, 104);

    sbKSI = ScrollBox(this, sbKSIContents, 496, 104, 393, 369);
    imKSI = FieldPicture(sbKSIContents, -4, 4, 365, 357);
    imKSI->installEventFilter(this);
    sbKSI->setWidget(sbKSIContents);
    FitContents(sbKSIContents, imKSI);

    imIndKSI = LegendPicture(this, 900, 104);

    lbPointHelp = new QLabel(QStringLiteral("Получение данных для точки диаграммы: установить курсор "
                                            "мыши на точке и щелкнуть левой клавишей"),
                             this);
    lbPointHelp->setGeometry(256, 478, 537, 51);
    lbPointHelp->setWordWrap(true);
    lbPointHelp->setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    SetTextColour(lbPointHelp, Look::Blue);
    lbPointHelp->hide();

    Shape1 = MakeBar(this, 8, 528, 977, 5);

    lbPointView = MakeButtonLabel(this, QStringLiteral("Просмотр данных для каждой точки"), 194, 539, 193, 46);
    lbCrossInfo = MakeButtonLabel(this, QStringLiteral("Текущая информация "), 397, 539, 153, 46);
    lbSave = MakeButtonLabel(this, QStringLiteral("Сохранить рисунки"), 557, 539, 153, 46);
    lbClose = MakeButtonLabel(this, QStringLiteral("Закрыть"), 716, 539, 161, 46);
    connect(lbPointView, &ClickLabel::clicked, this, &TfmDiagCross::lbPointViewClick);
    connect(lbCrossInfo, &ClickLabel::clicked, this, &TfmDiagCross::lbCrossInfoClick);
    connect(lbSave, &ClickLabel::clicked, this, &TfmDiagCross::lbSaveClick);
    connect(lbClose, &ClickLabel::clicked, this, &TfmDiagCross::lbCloseClick);

    pnSave = new TPanel(this);
    pnSave->SetColour(Look::WindowBack);
    pnSave->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnSave->setLineWidth(2);
    pnSave->setGeometry(528, 448, 229, 93);
    auto* col = new QVBoxLayout(pnSave);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(3);
    // Takes both pointers by reference, so that one call creates the icon button and the label and
    // stores them in the window's members. Below, both are connected to the same handler, so
    // either one saves.
    auto row = [&](QToolButton*& bb, ClickLabel*& lb, const QString& text) {
        auto* h = new QHBoxLayout;
        h->setSpacing(3);
        bb = new QToolButton(pnSave);
        bb->setFocusPolicy(Qt::NoFocus);
        bb->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
        bb->setFixedSize(25, 25);
        lb = new ClickLabel(text, pnSave);
        lb->SetButtonLook(Look::Navy, Look::White);
        lb->setFont(PixelFont(QStringLiteral("Arial"), 11, true));
        lb->setAlignment(Qt::AlignCenter);
        lb->setWordWrap(true);
        lb->setFixedSize(185, 38);
        h->addWidget(bb);
        h->addWidget(lb);
        col->addLayout(h);
    };
    row(bbSaveTempr, lbSaveTempr, QStringLiteral("      Сохранить поле температур"));
    // The layout sets the bar's place and width, so its geometry here is all zeros and just the
    // height is fixed.
    auto* sep = MakeBar(pnSave, 0, 0, 0, 0);
    sep->setFixedHeight(3);
    col->addWidget(sep);
    row(bbSaveKSI, lbSaveKSI, QStringLiteral("         Сохранить поле            твердой фазы"));
    pnSave->hide();
    connect(lbSaveTempr, &ClickLabel::clicked, this, &TfmDiagCross::lbSaveTemprClick);
    connect(bbSaveTempr, &QToolButton::clicked, this, &TfmDiagCross::lbSaveTemprClick);
    connect(lbSaveKSI, &ClickLabel::clicked, this, &TfmDiagCross::lbSaveKSIClick);
    connect(bbSaveKSI, &QToolButton::clicked, this, &TfmDiagCross::lbSaveKSIClick);

    // A hidden canvas on which SaveDiagram composes caption, diagram and legend, so that the
    // pictures on screen are left alone.
    imSave = new ImageView(this);
    imSave->hide();

    // An existing diagram is reused with the state it holds. The aimer is drawn once here; the
    // point view later shows, hides and places the finished picture.
    if (!CrossDiagram)
        CrossDiagram = std::make_unique<TCrossDiagram>();
    CrossDiagram->DrawAimer(imPointAimer->Picture);
    imPointAimer->Refresh();
}

void TfmDiagCross::FitContents(QWidget* Contents, const ImageView* Image) {
    // The minimum size reaches the picture's far edges, offset included: a picture at (-4, 4) of
    // 365 x 357 needs 361 x 361. With a resizable scroll area this minimum is what makes the
    // scroll bars appear when the picture outgrows the box.
    const QRect r = Image->geometry();
    Contents->setMinimumSize(std::max(r.right() + 1, 1), std::max(r.bottom() + 1, 1));
}

bool TfmDiagCross::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Resize || Event->type() == QEvent::Move) {
        if (Watched == imTemper)
            FitContents(sbTemperContents, imTemper);
        else if (Watched == imKSI)
            FitContents(sbKSIContents, imKSI);
    }
    // The window just listens: the base call returns false, so the picture still receives its own
    // event.
    return QWidget::eventFilter(Watched, Event);
}

void TfmDiagCross::showEvent(QShowEvent* Event) {
    // Restoring a minimised window is no new showing.
    if (!Event->spontaneous())
        ShowFields();
    QWidget::showEvent(Event);
}

// The information window that lbCrossInfoClick brings up goes away together with this one.
void TfmDiagCross::closeEvent(QCloseEvent* Event) {
    hide();
    if (fmContrRes)
        fmContrRes->close();
    Event->accept();
}

void TfmDiagCross::ShowFields() {
    // Cleared here because the full drawing below is what the mark asks for; the next RefreshView
    // can then take the short way if the grid sizes still agree.
    FTaskReplaced = false;
    if (CrossDiagram) {
        CrossDiagram->ShowTemperature(*imTemper, *imIndT);
        CrossDiagram->ShowSolidFraction(*imKSI, *imIndKSI);
    }
    PointViewOff();
    ShowZ();
}

void TfmDiagCross::ShowZ() {
    const TTaskState* s = CrossDiagram ? CrossDiagram->CurrentState() : nullptr;
    // Kept for SaveDiagram, which passes it on with the picture: the task may have moved to
    // another section since the drawing, and the saved position must belong to the fields shown.
    // Without a state it falls back to a default TAxisPoint.
    FDrawnPos = s ? s->Pos : TAxisPoint{};
    const double z = FDrawnPos.Z;
    lbZ_2->setText(QString::fromStdString(FormatFixed(z, 8, 2)) + QStringLiteral(" м"));
    lbZ_2->adjustSize();
}

// Draws nothing itself; the next RefreshView or showing does. The mark is needed besides the size
// comparison in ShowsTaskGrid, since a new task can have a grid with the same node counts.
void TfmDiagCross::TaskReplaced() { FTaskReplaced = true; }

bool TfmDiagCross::ShowsTaskGrid() const {
    if (!CrossDiagram)
        return false;
    const TDataCross* g = CrossDiagram->Grid();
    // The diagram's counts are one less than the grid's: NX = 21 agrees with FGridNX = 20. A
    // missing grid counts as not shown and sends RefreshView to the full drawing.
    return g && CrossDiagram->FGridNX == g->NX - 1 && CrossDiagram->FGridNY == g->NY - 1;
}

void TfmDiagCross::RefreshView() {
    if (!CrossDiagram)
        return;
    // A window left open over a new task draws the new grid afresh; its
    // picked point belonged to the old one.
    if (FTaskReplaced || !ShowsTaskGrid()) {
        ShowFields();
        return;
    }
    CrossDiagram->RedrawTemperature(*imTemper);
    CrossDiagram->RedrawSolidFraction(*imKSI);
    ShowZ();
    // The picked node stays the same while the state changes, so its text is renewed and the
    // aimer, memo position and scrolling are left as they are.
    if (mmPointAimer->isVisible())
        UpdatePointMemo();
}

// ShowFields calls this whether or not a point is being viewed, so it must do no harm when
// repeated. With PointMode 0, PickPoint ignores clicks.
void TfmDiagCross::PointViewOff() {
    if (CrossDiagram)
        CrossDiagram->PointMode = 0;
    mmPointAimer->hide();
    imPointAimer->hide();
    lbPointView->setText(QStringLiteral("Просмотр данных для каждой точки"));
    lbPointHelp->hide();
}

void TfmDiagCross::PointViewOn() {
    if (!CrossDiagram)
        return;
    CrossDiagram->PointMode = 1;
    mmPointAimer->show();
    imPointAimer->show();
    // The order matters: the aimer is raised last and so lies on top where the two overlap.
    mmPointAimer->raise();
    imPointAimer->raise();
    // Before any click the view opens on the diagram's origin. This point is in picture
    // coordinates, as ShowPointData expects; the aimer is a sibling of the picture, so placing it
    // needs the picture's own offset added.
    const QPoint origin(CrossDiagram->FGridX0, CrossDiagram->FGridY0);
    CrossDiagram->CenterOn(imPointAimer, origin + imTemper->pos());
    ShowPointData(origin);
    lbPointView->setText(QStringLiteral("Отменить поточечный просмотр"));
    lbPointHelp->show();
    setFocus();
}

void TfmDiagCross::PickPoint(QPoint P) {
    if (!CrossDiagram || CrossDiagram->PointMode == 0)
        return;
    // A click that misses the diagram keeps the point picked before.
    if (!CrossDiagram->HitTest(P))
        return;
    // The aimer is placed first, because ShowPointData reads its geometry to put the memo beside
    // it.
    CrossDiagram->CenterOn(imPointAimer, P + imTemper->pos());
    ShowPointData(P);
}

void TfmDiagCross::ShowPointData(QPoint P) {
    if (!CrossDiagram)
        return;
    FPointX = CrossDiagram->PixelToX(P.x());
    FPointY = CrossDiagram->PixelToY(P.y());
    const TDataCross* g = CrossDiagram->Grid();
    FPointI = g && g->HX != 0 ? Round32(FPointX / g->HX) : 0;
    FPointJ = g && g->HY != 0 ? std::abs(Round32(FPointY / g->HY)) : 0;
    UpdatePointMemo();
    const QRect a = imPointAimer->geometry();
    // For an aimer 41 px wide and a memo 185 px wide: left of the axis, with the aimer at x 100,
    // the memo starts at 141; right of it, with the aimer at 300, it starts at 300 - 185 = 115.
    int left = FPointX <= 0 ? a.x() + a.width() : a.x() - mmPointAimer->width();
    int top = FPointY <= 0 ? a.y() + a.height() : a.y() - mmPointAimer->height();
    // Beside the aimer towards the section centre, but never cut off by the
    // edge of the scroll box's contents.
    const QSize room = sbTemperContents->size() - mmPointAimer->size();
    // The inner max keeps the upper bound from falling below 0 when the contents are smaller than
    // the memo; std::clamp requires its bounds in order.
    left = std::clamp(left, 0, std::max(room.width(), 0));
    top = std::clamp(top, 0, std::max(room.height(), 0));
    mmPointAimer->move(left, top);
    // The box is smaller than the picture of a large grid: scroll it as far as
    // it takes to keep the aimer and its read-out in sight.  Both fit in the
    // box together, so showing the memo second keeps the aimer beside it.
    ScrollIntoSight(sbTemper, imPointAimer);
    ScrollIntoSight(sbTemper, mmPointAimer);
}

void TfmDiagCross::UpdatePointMemo() {
    const TTaskState* s = CrossDiagram ? CrossDiagram->CurrentState() : nullptr;
    // The stored node is held to NodeLo..NodeHi before it indexes T. Without a state the
    // temperature stays blank while the distances are still written.
    const int i = std::clamp(FPointI, NodeLo, NodeHi), j = std::clamp(FPointJ, NodeLo, NodeHi);
    // Kelvin are made whole before 273 is taken off: 1773.4 becomes 1773 and reads 1500 °C.
    const QString t = s ? QString::number(Round32(s->T(i, j)) - 273) : QString();
    mmPointAimer->clear();
    // Metres are shown as whole millimetres without sign, so 0.0234 and -0.0234 both read 23.
    mmPointAimer->setPlainText(QStringLiteral("Расстояние от оси:\nx = %1мм\ny = %2мм\nТемпература = %3 °C")
                                   .arg(Round32(std::abs(FPointX) * 1000))
                                   .arg(Round32(std::abs(FPointY) * 1000))
                                   .arg(t));
}

void TfmDiagCross::SaveDiagram(const QString& Title, const QString& Caption, ImageView* Diagram,
                               ImageView* Indicator) {
    // Composing waits for the dialog's answer. If no file is chosen, nothing is composed or
    // written, and the panel closes in both cases.
    if (const auto choice = SavePictureDialog(this, Title)) {
        ComposeCrossPicture(imSave->Picture, Caption, Diagram->Picture, Indicator->Picture, FDrawnPos);
        WritePictureFile(imSave->Picture.Image(), *choice);
    }
    pnSave->hide();
}

void TfmDiagCross::lbPointViewClick() {
    // PointMode decides, not the label's text. Without a diagram this falls through to
    // PointViewOn, which then returns at once.
    if (CrossDiagram && CrossDiagram->PointMode != 0)
        PointViewOff();
    else
        PointViewOn();
}

void TfmDiagCross::lbCrossInfoClick() {
    if (fmContrRes) {
        // For a window that is already open show() changes nothing, so raise and activateWindow
        // bring it to the front.
        fmContrRes->show();
        fmContrRes->raise();
        fmContrRes->activateWindow();
    }
}

void TfmDiagCross::lbSaveClick() {
    // A second click puts the panel away again. It spans y 448 to 541, across the point help and
    // the bar, so it has to be raised above them when shown.
    pnSave->setVisible(!pnSave->isVisible());
    if (pnSave->isVisible())
        pnSave->raise();
}

void TfmDiagCross::lbSaveTemprClick() {
    SaveDiagram(QStringLiteral("Сохранить диаграмму поля температур"), QStringLiteral("ПОЛЕ ТЕМПЕРАТУР"),
                imTemper, imIndT);
}

void TfmDiagCross::lbSaveKSIClick() {
    SaveDiagram(QStringLiteral("Сохранить диаграмму поля твердой фазы"),
                QStringLiteral("ПОЛЕ ТВЕРДОЙ ФАЗЫ"), imKSI, imIndKSI);
}

// Uses close() rather than hide(), so that closeEvent runs and the information window is closed
// too.
void TfmDiagCross::lbCloseClick() { close(); }

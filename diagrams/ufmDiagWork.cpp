/*
 * Builds and runs the window that shows the longitudinal section in a scroll box, with a field
 * chooser, two colour legends and label buttons that open other windows or save the picture. The
 * constructor lays the controls out for a fixed design size, and resizeEvent shifts or stretches
 * them by the extra room. A click on one of the three images passes through PickFrom, PickSection
 * and the hit tests to SetSectionAt, which moves the aimer and loads the matching result block
 * into the task's state. The geometry and the picking mode are kept in the global XZDiagram, which
 * the constructor creates when there is none.
 */
#include "diagrams/ufmDiagWork.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ufmData.h"
#include "data/uprConf.h"
#include "data/uprConv.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/uprDiagChooser.h"
#include "diagrams/uprDiagFiles.h"
#include "graphs/ufmContrRes.h"
#include "graphs/uprGrafics.h"
#include "model/uprResearchTools.h"
#include "platform/ClickLabel.h"
#include "platform/ImageView.h"
#include "platform/uprLook.h"

// A QPointer turns null by itself when the window is destroyed, so a test for null is enough to
// learn whether the window still exists.
QPointer<TfmDiagWork> fmDiagWork;

namespace {

// The client area of the window's design (1001 x 662 with its frame).
const QSize DesignSize(1001 - 2 * 4, 662 - 27);

// A child widget does not paint its palette's Window colour unless autoFillBackground is on, so
// both settings are needed.
void SetBack(QWidget* W, const QColor& C) {
    QPalette p = W->palette();
    p.setColor(QPalette::Window, C);
    W->setPalette(p);
    W->setAutoFillBackground(true);
}

// Labels take their colour from WindowText and text views from Text; setting both roles lets one
// helper serve either kind.
void SetFore(QWidget* W, const QColor& C) {
    QPalette p = W->palette();
    Look::SetTextColour(p, QPalette::WindowText, C);
    Look::SetTextColour(p, QPalette::Text, C);
    W->setPalette(p);
}

// The size is given in pixels, not points, so that text keeps its proportion to the fixed pixel
// boxes whatever the screen's DPI.
QFont PixelFont(const QString& Family, int Pixels, bool Bold) {
    QFont f(Look::MapFamily(Family));
    f.setPixelSize(Pixels);
    f.setBold(Bold);
    return f;
}

// The box has a fixed size, so word wrap is what lets a long caption break into several lines
// instead of being cut off. The parent owns the label.
ClickLabel* LabelButton(QWidget* Parent, const QString& Text, int X, int Y, int W, int H, int Pixels = 16) {
    auto* l = new ClickLabel(Text, Parent);
    l->SetButtonLook(Look::Navy, Look::White);
    l->setFont(PixelFont(QStringLiteral("Arial"), Pixels, true));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setGeometry(X, Y, W, H);
    return l;
}

QFrame* Bar(QWidget* Parent, const QColor& C) {
    auto* f = new QFrame(Parent);
    f->setFrameShape(QFrame::NoFrame);
    SetBack(f, C);
    return f;
}

}  // namespace

TfmDiagWork::TfmDiagWork(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    setWindowTitle(QStringLiteral("Динамика формирования заготовки"));
    SetBack(this, Look::WindowBack);
    resize(DesignSize);
    // Never smaller than the design: a larger window gives its extra room to
    // the picture's scroll box.
    setMinimumSize(DesignSize);

    lbTitle = new QLabel(QStringLiteral("ДИНАМИКА ФОРМИРОВАНИЯ ЗАГОТОВКИ"), this);
    lbTitle->setGeometry(240, 4, 592, 33);
    lbTitle->setFont(Look::Font(QStringLiteral("Tahoma"), 14, true));
    lbTitle->setAlignment(Qt::AlignCenter);
    SetFore(lbTitle, Look::Blue);

    lbFields = new QLabel(QStringLiteral("Отображаемые поля"), this);
    lbFields->setGeometry(224, 48, 233, 25);
    lbFields->setFont(Look::Font(QStringLiteral("Tahoma"), 10, true));
    SetFore(lbFields, Look::Blue);

    CBFields = MakeFieldChooser(this, 464, 48, 457, 29);
    // The new index is dropped because the handler works from the chooser itself. Filling the list
    // through the chooser helpers blocks signals, so it does not arrive here.
    connect(CBFields, &QComboBox::currentIndexChanged, this, [this](int) { CBFieldsChange(); });

    sbWorkDiag = new QScrollArea(this);
    sbWorkDiag->setGeometry(8, 80, 817, 441);
    // The scroll area must leave the size of its contents alone: FitContents sets it, and scroll
    // bars appear once it exceeds the viewport.
    sbWorkDiag->setWidgetResizable(false);
    // Created without a parent; setWidget below hands its ownership to the scroll area.
    sbContents = new QWidget;
    SetBack(sbContents, Look::DiagramBack);
    SetBack(sbWorkDiag->viewport(), Look::DiagramBack);

    ImCutXZ = new ImageView(sbContents);
    ImCutXZ->setGeometry(15, 15, 0, 0);
    // The picture's size changes from outside this class, so the window watches its resize and
    // move events to refit the scrolled contents.
    ImCutXZ->installEventFilter(this);
    imRulCentr = new ImageView(sbContents);
    imRulCentr->SetTransparent(true);
    imRulCentr->hide();
    imSectAimer = new ImageView(sbContents);
    imSectAimer->SetTransparent(true);
    imSectAimer->SetPictureSize(55, 55);
    imSectAimer->hide();
    mmSectAimer = new QPlainTextEdit(sbContents);
    mmSectAimer->setReadOnly(true);
    mmSectAimer->resize(281, 57);
    mmSectAimer->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
    mmSectAimer->setStyleSheet(QStringLiteral("QPlainTextEdit { color: rgb(0,0,128); }"));
    mmSectAimer->hide();
    lbSectGetData = LabelButton(sbContents, QStringLiteral("Вывести данные"), 0, 0, 281, 26);
    lbSectGetData->hide();
    sbWorkDiag->setWidget(sbContents);
    FitContents();

    // The aimer and the ruler lie over the picture and take the clicks that land on them. All
    // three images therefore lead to the same pick, each naming itself so that its own coordinates
    // can be converted.
    connect(ImCutXZ, &ImageView::clicked, this, [this](QPoint p) { PickFrom(ImCutXZ, p); });
    connect(imSectAimer, &ImageView::clicked, this, [this](QPoint p) { PickFrom(imSectAimer, p); });
    connect(imRulCentr, &ImageView::clicked, this, [this](QPoint p) { PickFrom(imRulCentr, p); });
    connect(lbSectGetData, &ClickLabel::clicked, this, &TfmDiagWork::lbSectGetDataClick);

    PnDgInd = new QFrame(this);
    PnDgInd->setGeometry(832, 88, 145, 433);
    PnDgInd->setFrameShape(QFrame::StyledPanel);
    Label3 = new QLabel(QStringLiteral("Цветовая индикация"), PnDgInd);
    Label3->setGeometry(4, 8, 137, 40);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFont(Look::Font(QStringLiteral("Tahoma"), 10, true));
    SetFore(Label3, Look::Blue);
    ImTInd = new ImageView(PnDgInd);
    ImTInd->move(8, 56);
    ImTInd->SetPictureSize(65, 353);
    ImTInd->Picture.BrushColor = Look::Silver;
    ImTInd->Picture.FillRect(ImTInd->Picture.ClientRect());
    ImTInd->SetTransparent(true);
    ImKsiInd = new ImageView(PnDgInd);
    ImKsiInd->move(72, 56);
    ImKsiInd->SetPictureSize(65, 353);
    ImKsiInd->Picture.BrushColor = Look::Silver;
    ImKsiInd->Picture.FillRect(ImKsiInd->Picture.ClientRect());
    ImKsiInd->SetTransparent(true);

    Shape1 = Bar(this, Look::Blue);
    Shape1->setGeometry(8, 560, 977, 5);

    lbSectHelp = new QLabel(QStringLiteral("Получение данных для поперечного сечения: установить курсор "
                                           "мыши на точке и щелкнуть левой клавишей"),
                            this);
    lbSectHelp->setGeometry(48, 518, 889, 51);
    lbSectHelp->setWordWrap(true);
    lbSectHelp->setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    SetFore(lbSectHelp, Look::Blue);
    lbSectHelp->hide();

    lbSectView = LabelButton(this, QStringLiteral("Просмотр данных для поперечных сечений"), 48, 571, 201, 46);
    lbInfo = LabelButton(this, QStringLiteral("Текстовая информация "), 264, 571, 153, 46);
    lbGraphs = LabelButton(this, QStringLiteral("Графики"), 432, 571, 153, 46);
    lbSave = LabelButton(this, QStringLiteral("Сохранить рисунок"), 600, 571, 153, 46);
    lbClose = LabelButton(this, QStringLiteral("Закрыть"), 768, 571, 161, 46);
    connect(lbSectView, &ClickLabel::clicked, this, &TfmDiagWork::lbSectViewClick);
    connect(lbInfo, &ClickLabel::clicked, this, &TfmDiagWork::lbInfoClick);
    connect(lbGraphs, &ClickLabel::clicked, this, &TfmDiagWork::lbGraphsClick);
    connect(lbSave, &ClickLabel::clicked, this, &TfmDiagWork::lbSaveClick);
    connect(lbClose, &ClickLabel::clicked, this, &TfmDiagWork::lbCloseClick);

    pnTextInfo = new QFrame(this);
    pnTextInfo->setFrameShape(QFrame::Panel);
    pnTextInfo->setFrameShadow(QFrame::Raised);
    pnTextInfo->setLineWidth(2);
    SetBack(pnTextInfo, Look::WindowBack);
    auto* col = new QVBoxLayout(pnTextInfo);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(3);
    // Builds one icon-and-label line of the panel and stores both widgets in the members passed by
    // reference. The lambda captures locals by reference, so it must not outlive the constructor.
    auto row = [&](QToolButton*& bb, ClickLabel*& lb, const QString& text) {
        auto* h = new QHBoxLayout;
        h->setSpacing(3);
        bb = new QToolButton(pnTextInfo);
        bb->setFocusPolicy(Qt::NoFocus);
        bb->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        bb->setFixedSize(25, 25);
        lb = new ClickLabel(text, pnTextInfo);
        lb->SetButtonLook(Look::Navy, Look::White);
        lb->setFont(PixelFont(QStringLiteral("Arial"), 11, true));
        lb->setAlignment(Qt::AlignCenter);
        lb->setFixedSize(160, 25);
        h->addWidget(bb);
        h->addWidget(lb);
        col->addLayout(h);
    };
    row(bbInitData, lbInitData, QStringLiteral(" Исходные  данные "));
    auto* sep = Bar(pnTextInfo, Look::Blue);
    sep->setFixedHeight(3);
    col->addWidget(sep);
    row(bbContrRes, lbContrRes, QStringLiteral("Контрольные параметры"));
    // No layout of the window manages this panel, so it has to take its size from its own rows,
    // once they are all in place.
    pnTextInfo->adjustSize();
    pnTextInfo->move(224, 480);
    pnTextInfo->hide();
    connect(lbInitData, &ClickLabel::clicked, this, &TfmDiagWork::lbInitDataClick);
    connect(bbInitData, &QToolButton::clicked, this, &TfmDiagWork::lbInitDataClick);
    connect(lbContrRes, &ClickLabel::clicked, this, &TfmDiagWork::lbContrResClick);
    connect(bbContrRes, &QToolButton::clicked, this, &TfmDiagWork::lbContrResClick);

    // Never shown: its picture is the buffer in which SaveDiagram composes the image to be
    // written.
    imSave = new ImageView(this);
    imSave->hide();

    // An existing diagram is kept, so the state it holds is not lost when the window is built
    // after it.
    if (!XZDiagram)
        XZDiagram = std::make_unique<TXZDiagram>();
    // The aimer's shape is drawn once here; afterwards the image is only moved, shown and hidden.
    XZDiagram->DrawAimer(*imSectAimer);
}

// Leaves the same 15 px margin right and below as the picture has left and above. QRect::right()
// is x + width - 1, hence the + 1: a picture 800 px wide at x = 15 has right() = 814 and gives
// contents 830 px wide. The empty picture at the start gives 30 x 30.
void TfmDiagWork::FitContents() {
    const QRect r = ImCutXZ->geometry();
    sbContents->resize(std::max(r.right() + 1 + 15, 1), std::max(r.bottom() + 1 + 15, 1));
}

// Only observes: the event goes on to the base class and still reaches the picture. Moves count
// too, because the position enters into the size of the contents.
bool TfmDiagWork::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ImCutXZ && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move))
        FitContents();
    return QWidget::eventFilter(Watched, Event);
}

// Places everything from the design coordinates plus the surplus, not from the current positions,
// so repeated resizing adds up no error. With a client width of 1193 against the design's 993, dw
// is 200: the scroll box grows to 1017, the legend panel moves to x = 1032 and the buttons shift
// by 100 to stay centred. The coordinates must match the constructor's. Qt holds back the resize
// event of a hidden window until it is shown, so the constructor's resize() does not get here
// before the controls exist.
void TfmDiagWork::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    const int dw = std::max(0, width() - DesignSize.width());
    const int dh = std::max(0, height() - DesignSize.height());
    lbTitle->move(240 + dw / 2, 4);
    lbFields->move(224 + dw / 2, 48);
    CBFields->move(464 + dw / 2, 48);
    sbWorkDiag->setGeometry(8, 80, 817 + dw, 441 + dh);
    PnDgInd->move(832 + dw, 88);
    Shape1->setGeometry(8, 560 + dh, 977 + dw, 5);
    lbSectHelp->move(48 + dw / 2, 518 + dh);
    const int buttons[] = {48, 264, 432, 600, 768};
    ClickLabel* labels[] = {lbSectView, lbInfo, lbGraphs, lbSave, lbClose};
    for (int k = 0; k < 5; ++k)
        labels[k]->move(buttons[k] + dw / 2, 571 + dh);
    pnTextInfo->move(224 + dw / 2, 480 + dh);
}

// Picking is switched off before the window appears, so it does not open with the aimer left from
// an earlier use.
void TfmDiagWork::showEvent(QShowEvent* Event) {
    SectionViewOff();
    QWidget::showEvent(Event);
}

// The cross-section window goes with this one; it is a separate window and would otherwise stay on
// the screen.
void TfmDiagWork::closeEvent(QCloseEvent* Event) {
    hide();
    if (fmDiagCross)
        fmDiagCross->close();
    Event->accept();
}

// The diagram may be bound to another chooser at the moment; a change in this one must then not
// reach it.
void TfmDiagWork::CBFieldsChange() {
    if (XZDiagram && XZDiagram->FCombo == CBFields)
        XZDiagram->SelectField();
}

// Clearing SectionMode is what stops PickSection; the rest puts the controls back. It does no harm
// when picking is already off, which showEvent relies on.
void TfmDiagWork::SectionViewOff() {
    if (XZDiagram)
        XZDiagram->SectionMode = 0;
    imSectAimer->hide();
    mmSectAimer->hide();
    imRulCentr->hide();
    lbSectGetData->hide();
    lbSectView->setText(QStringLiteral("Просмотр данных для поперечных сечений"));
    lbSectHelp->hide();
}

// Picking works only in viewing mode with a diagram present. In other modes the same button simply
// brings up the cross-section window, and SectionMode stays 0.
void TfmDiagWork::SectionViewOn() {
    if (AppMode == amViewing && XZDiagram) {
        imRulCentr->show();
        XZDiagram->SectionMode = 1;
        // The three are raised above the picture and the ruler, which share their parent;
        // otherwise the ruler just shown could cover them. The casts give the braced list one
        // element type.
        for (QWidget* w : {static_cast<QWidget*>(imSectAimer), static_cast<QWidget*>(mmSectAimer),
                           static_cast<QWidget*>(lbSectGetData)}) {
            w->show();
            w->raise();
        }
        // Starts at path length 0, so the aimer and its text hold a definite section before the
        // first click.
        SetSectionAt(0);
        lbSectView->setText(QStringLiteral("Отменить просмотр поперечных сечений"));
        lbSectHelp->show();
    } else {
        if (XZDiagram)
            XZDiagram->SectionMode = 0;
        if (fmDiagCross) {
            fmDiagCross->show();
            fmDiagCross->raise();
        }
    }
}

// SectionMode decides the direction. Outside viewing mode it never becomes 1 here, so each click
// goes to SectionViewOn and shows the cross-section window.
void TfmDiagWork::lbSectViewClick() {
    if (XZDiagram && XZDiagram->SectionMode == 1)
        SectionViewOff();
    else
        SectionViewOn();
}

void TfmDiagWork::lbSectGetDataClick() {
    if (fmDiagCross) {
        // An open window draws anew only at a run's refresh: the section
        // just picked is drawn into it here.
        if (fmDiagCross->isVisible())
            fmDiagCross->RefreshView();
        fmDiagCross->show();
        fmDiagCross->raise();
    }
}

void TfmDiagWork::lbInfoClick() { pnTextInfo->setVisible(!pnTextInfo->isVisible()); }

void TfmDiagWork::lbInitDataClick() {
    if (!fmData)
        TfmData::Renew(parentWidget());
    // Set before show(), so that whatever the window does on being shown already finds the mode in
    // place.
    fmData->FInfoMode = true;
    fmData->show();
    fmData->raise();
    fmData->activateWindow();
    pnTextInfo->hide();
}

void TfmDiagWork::lbContrResClick() {
    if (fmContrRes) {
        fmContrRes->show();
        fmContrRes->raise();
        fmContrRes->activateWindow();
    }
    pnTextInfo->hide();
}

void TfmDiagWork::lbGraphsClick() { ChooseGraph(); }

void TfmDiagWork::lbSaveClick() {
    SaveDiagram(QStringLiteral("Сохранить диаграмму"), ImCutXZ, XZDiagram ? XZDiagram->FieldsKind : 0);
}

// The dialog comes first, so cancelling leaves everything untouched. The result is composed from
// the pictures as they are drawn now, without a new drawing of the diagram; with no diagram a
// default axis point goes into the caption.
void TfmDiagWork::SaveDiagram(const QString& Title, ImageView* Image, uint8_t Kind) {
    const auto choice = SavePictureDialog(this, Title);
    if (!choice)
        return;
    ComposeLongitudinalPicture(imSave->Picture, Image->Picture, ImTInd->Picture, ImKsiInd->Picture, Kind,
                               XZDiagram ? XZDiagram->FDrawnPos : TAxisPoint{});
    WritePictureFile(imSave->Picture.Image(), *choice);
}

void TfmDiagWork::lbCloseClick() { close(); }

// All three images are children of sbContents, so their pos() values share one origin. A click at
// (27, 27) on an aimer standing at (300, 200), with the picture at (15, 15), becomes (312, 212) in
// the picture.
void TfmDiagWork::PickFrom(ImageView* Source, QPoint Pos) {
    PickSection(Pos + Source->pos() - ImCutXZ->pos());
}

// Each hit test writes s only when it succeeds, and && reads it only then. The comparison with the
// drawn length keeps the aimer off parts of the strand not drawn yet. The tests do not exclude one
// another: where two parts both accept a point, the later one decides.
void TfmDiagWork::PickSection(QPoint P) {
    if (!XZDiagram || XZDiagram->SectionMode != 1)
        return;
    const int drawn = XZDiagram->FSDrawn;
    int s = 0;
    if (InVerticalPart(P, s) && s <= drawn)
        SetSectionAt(s);
    if (InArcPart(P, s) && s <= drawn)
        SetSectionAt(s);
    if (InHorizontalPart(P, s) && s <= drawn)
        SetSectionAt(s);
}

// The band reaches w to each side of the axis: 20 nodes with a step of 3 px give 63 px. One pixel
// down is one unit of path, so a point 120 px below FY0 gives S = 120.
bool TfmDiagWork::InVerticalPart(QPoint P, int& S) const {
    if (!XZDiagram)
        return false;
    const TXZDiagram& d = *XZDiagram;
    const int w = (d.FNodes + 1) * d.FNodeStep;
    // With FKind 1 the straight part ends at FL1, where the arc begins; otherwise, or while less
    // than that is drawn, it runs over the whole drawn length.
    const int v = d.FKind == 1 && d.FL1 < d.FSDrawn ? d.FL1 : d.FSDrawn;
    if (P.x() < d.FX0 - w || P.x() > d.FX0 + w || P.y() < d.FY0 || P.y() > d.FY0 + v)
        return false;
    S = P.y() - d.FY0;
    return true;
}

// Accepts the square to the left of and below the arc's centre, widened by the band's half-width.
// The strict comparisons also keep P.x() away from FCX, which would make the divisor below zero.
bool TfmDiagWork::InArcPart(QPoint P, int& S) const {
    if (!XZDiagram)
        return false;
    const TXZDiagram& d = *XZDiagram;
    if (d.FKind != 1 || d.FSDrawn < d.FL1)
        return false;
    const int w = (d.FNodes + 1) * d.FNodeStep;
    if (!(d.FCX - d.FR - w < P.x() && P.x() < d.FCX && d.FCY < P.y() && P.y() < d.FCY + d.FR + w))
        return false;
    // The angle is measured from the horizontal at the centre and turned into arc length. With FL1
    // = 300 and FR = 200, a point 100 px left of and 100 px below the centre has an angle of
    // 0.7854, an arc of 157 px and so S = 457. The distance from the centre does not matter.
    S = d.FL1 + Round32(d.FR * std::atan(std::abs(static_cast<double>(d.FCY - P.y())) /
                                         std::abs(static_cast<double>(d.FCX - P.x()))));
    return true;
}

// The axis here lies one radius below the arc's centre and runs from FCX to the current end of the
// strand. With FL2 = 614 and FCX = 250, a point at x = 300 gives S = 664.
bool TfmDiagWork::InHorizontalPart(QPoint P, int& S) const {
    if (!XZDiagram)
        return false;
    const TXZDiagram& d = *XZDiagram;
    if (d.FKind != 1 || d.FSDrawn < d.FL2)
        return false;
    const int w = (d.FNodes + 1) * d.FNodeStep;
    const int y = d.FCY + d.FR;
    if (P.x() < d.FCX || P.x() > d.FAxisCur.x() || P.y() < y - w || P.y() > y + w)
        return false;
    S = d.FL2 + P.x() - d.FCX;
    return true;
}

// Adding the picture's position turns PointAt's coordinates into those of sbContents, where the
// aimer lives. The aimer stands exactly at S, while the data come from the nearest stored section:
// S = 47 with a step of 10 gives index 5. A step of 0 falls back to index 0 instead of dividing.
void TfmDiagWork::SetSectionAt(int S) {
    if (!XZDiagram)
        return;
    const QPoint p = XZDiagram->PointAt(S);
    XZDiagram->CenterOn(imSectAimer, ImCutXZ->pos() + p);
    const int ds = XZDiagram->FStepS;
    ShowSectionData(ds != 0 ? Round32(static_cast<double>(S) / ds) : 0);
}

// The block has to be loaded first, since the distance shown is read from the task's state. If
// there is no block for Index, the state, and so the text, stays at the section loaded before.
void TfmDiagWork::ShowSectionData(int Index) {
    LoadResultBlock(Index);
    const double z = Task ? Task->State.Pos.Z : 0.0;
    mmSectAimer->clear();
    mmSectAimer->setPlainText(QStringLiteral("Расстояние от мениска = ") +
                              QString::fromStdString(FormatFixed(z, 8, 2)) + QStringLiteral("м"));
    // The text hangs from the aimer's lower right corner and the button from the text, so the
    // aimer must already have been moved, as SetSectionAt does.
    const QRect a = imSectAimer->geometry();
    mmSectAimer->move(a.x() + a.width(), a.y() + a.height());
    lbSectGetData->move(mmSectAimer->x(), mmSectAimer->y() + mmSectAimer->height());
}

// Overwrites the task's current state with the stored block, so other code reading that state sees
// the picked section too. An index out of range or an empty slot changes nothing; the sign is
// tested before the cast to an unsigned type.
void TfmDiagWork::LoadResultBlock(int Index) {
    if (!Task || Index < 0 || static_cast<size_t>(Index) >= ResultBlocks.size() || !ResultBlocks[Index])
        return;
    Task->State = *ResultBlocks[Index];
}

/*
 * Builds the fixed-size window for the section parallel to the broad face: a field chooser, a
 * scroll box with the picture, two legends and a close button. The constructor places the controls
 * by pixel and creates the global YZDiagram when there is none. A change in the chooser is passed
 * on to that diagram, while changes in the picture's size or position arrive through eventFilter,
 * which refits the scrolled contents.
 */
#include "diagrams/ufmDiagYZ.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "diagrams/uprDiagChooser.h"
#include "diagrams/uprDiagYZ.h"
#include "platform/ClickLabel.h"
#include "platform/ImageView.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"

QPointer<TfmDiagYZ> fmDiagYZ;

namespace {

QLabel* BlueLabel(QWidget* Parent, const QString& Text, int X, int Y, int W, int H, int Pixels) {
    auto* l = new QLabel(Text, Parent);
    l->setFont(PixelFont(QStringLiteral("Tahoma"), Pixels, true));
    SetTextColour(l, Look::Blue);
    l->setGeometry(X, Y, W, H);
    return l;
}

// The picture gets its size before the fill, because the rectangle filled is the picture's own
// client area.
ImageView* Legend(QWidget* Parent, int X, int Y) {
    auto* im = new ImageView(Parent);
    im->move(X, Y);
    im->Picture.BrushColor = Look::Silver;
    im->SetPictureSize(65, 353);
    im->Picture.FillRect(im->Picture.ClientRect());
    im->SetTransparent(true);
    return im;
}

}  // namespace

TfmDiagYZ::TfmDiagYZ(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    // Outer size 994 x 636 with the window frame; the system's window colour.
    // The layout is fixed, so is the size.
    setFixedSize(994 - 8, 636 - 27);
    setWindowTitle(QStringLiteral("Сечение, параллельное широкой грани"));

    lbTitle = BlueLabel(this, QStringLiteral("ДИНАМИКА ФОРМИРОВАНИЯ ЗАГОТОВКИ"), 240, -4, 521, 29, 24);
    lbTitle->setAlignment(Qt::AlignCenter);
    // As wide as its text in the face the program draws it with, centred
    // where it stands.
    const int titleW = std::max(521, lbTitle->sizeHint().width());
    // The centre stays at 240 + 260 = 500 whatever the width: a title 600 px wide starts at x =
    // 200.
    lbTitle->setGeometry(240 + 521 / 2 - titleW / 2, -4, titleW, 29);
    lbFields = BlueLabel(this, QStringLiteral("Сечение, параллельное широкой грани"), 304, 24, 545, 25, 13);
    Label1 = BlueLabel(this, QStringLiteral("Отображаемые поля"), 232, 72, 233, 25, 13);

    CBFields = MakeFieldChooser(this, 464, 64, 457, 29);
    connect(CBFields, &QComboBox::currentIndexChanged, this, [this](int) { CBFieldsChange(); });

    sbWorkDiag = new QScrollArea(this);
    sbWorkDiag->setGeometry(8, 104, 817, 441);
    sbWorkDiag->setWidgetResizable(false);
    sbContents = new QWidget;
    SetBackColour(sbContents, Look::DiagramBack);
    SetBackColour(sbWorkDiag->viewport(), Look::DiagramBack);
    ImCutYZ = new ImageView(sbContents);
    ImCutYZ->setGeometry(15, 15, 0, 0);
    // The picture is resized from outside this class, and the scroll area does not resize its
    // contents by itself.
    ImCutYZ->installEventFilter(this);
    sbWorkDiag->setWidget(sbContents);
    FitContents();

    PnDgInd = new QFrame(this);
    PnDgInd->setGeometry(832, 112, 145, 433);
    PnDgInd->setFrameShape(QFrame::StyledPanel);
    Label3 = BlueLabel(PnDgInd, QStringLiteral("Цветовая индикация"), 4, 8, 137, 40, 13);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignCenter);
    ImTInd = Legend(PnDgInd, 8, 56);
    ImKsiInd = Legend(PnDgInd, 72, 56);

    lbClose = MakeButtonLabel(this, QStringLiteral("Закрыть"), 776, 560, 161, 46);
    connect(lbClose, &ClickLabel::clicked, this, &TfmDiagYZ::lbCloseClick);

    if (!YZDiagram)
        YZDiagram = std::make_unique<TYZDiagram>();
}

// QRect::right() and bottom() are one less than the outer edge, hence the + 1; the 15 repeats the
// margin at the left and top. The empty picture gives 30 x 30.
void TfmDiagYZ::FitContents() {
    const QRect r = ImCutYZ->geometry();
    sbContents->resize(std::max(r.right() + 1 + 15, 1), std::max(r.bottom() + 1 + 15, 1));
}

// Watches without consuming: the event still reaches the picture.
bool TfmDiagYZ::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ImCutYZ && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move))
        FitContents();
    return QWidget::eventFilter(Watched, Event);
}

// Ignored while the diagram is bound to another chooser, so this window cannot switch a field
// shown elsewhere.
void TfmDiagYZ::CBFieldsChange() {
    if (YZDiagram && YZDiagram->FCombo == CBFields)
        YZDiagram->SelectField();
}

void TfmDiagYZ::lbCloseClick() { close(); }

// Only the scroll bars are reset; nothing is redrawn here.
void TfmDiagYZ::TaskReplaced() {
    sbWorkDiag->verticalScrollBar()->setValue(0);
    sbWorkDiag->horizontalScrollBar()->setValue(0);
}

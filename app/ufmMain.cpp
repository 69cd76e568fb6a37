#include "app/ufmMain.h"
#include "app/uprViewWindows.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include "app/ufmAbout.h"
#include "app/ufmData.h"
#include "app/uprRunViews.h"
#include "data/uprConf.h"
#include "data/uprConv.h"
#include "data/uprDataAxis.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/ufmDiagYZ.h"
#include "diagrams/uprDiagSheme.h"
#include "graphs/ufmContrRes.h"
#include "graphs/ufmGrChoose.h"
#include "graphs/uprGrafics.h"
#include "model/uprManageTools.h"
#include "model/uprResearchTools.h"
#include "platform/AppShortcuts.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/HelpTopics.h"
#include "platform/SpinEdit.h"
#include "platform/WindowOwner.h"
#include "platform/ZarnApplication.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"
#include "platform/uprPictures.h"

// A QPointer goes null by itself when the window is destroyed, so a test for null stays valid.
QPointer<TfmMain> fmMain;

namespace {

const QString ProgramTitle = QStringLiteral("ZARN");

// The glyphs of the buttons, drawn here.
enum class TGlyph { NewTask, ViewData, Exit, Help, MainHelp, About, Diagram };

// Coordinates are fractions of Size, so one drawing serves both button sizes: the plain pen is 30
// / 12 = 2.5 pixels wide in a 30 pixel glyph and about 1.6 in a 19 pixel one.
QIcon MakeGlyph(TGlyph Kind, int Size) {
    QPixmap pm(Size, Size);
    // A new pixmap has undefined contents; without the fill, stray pixels could show around the
    // glyph.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = Size;
    QPen pen(Look::Navy, s / 12.0);
    p.setPen(pen);
    switch (Kind) {
    case TGlyph::NewTask: {
        p.setBrush(Look::White);
        p.drawRect(QRectF(s * 0.22, s * 0.12, s * 0.5, s * 0.72));
        p.setBrush(QColor(0, 160, 0));
        p.setPen(Qt::NoPen);
        const QPointF tri[3] = {{s * 0.48, s * 0.42}, {s * 0.9, s * 0.64}, {s * 0.48, s * 0.86}};
        p.drawPolygon(tri, 3);
        break;
    }
    case TGlyph::ViewData:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.45));
        // The handle takes a thicker pen and starts at 0.55, just outside the ring: its centre is
        // 0.375 and its radius 0.225, so the diagonal meets it near 0.534.
        p.setPen(QPen(Look::Navy, s / 7.0));
        p.drawLine(QPointF(s * 0.55, s * 0.55), QPointF(s * 0.85, s * 0.85));
        break;
    case TGlyph::Exit:
        p.setBrush(QColor(200, 170, 120));
        p.drawRect(QRectF(s * 0.2, s * 0.12, s * 0.45, s * 0.76));
        p.setPen(QPen(QColor(200, 0, 0), s / 8.0));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.9, s * 0.5));
        p.drawLine(QPointF(s * 0.78, s * 0.38), QPointF(s * 0.9, s * 0.5));
        p.drawLine(QPointF(s * 0.78, s * 0.62), QPointF(s * 0.9, s * 0.5));
        break;
    case TGlyph::Help:
    case TGlyph::MainHelp:
    case TGlyph::About: {
        // Three kinds share this disc; About alone gets the green fill and, further down, the
        // letter i in place of the question mark.
        p.setBrush(Kind == TGlyph::About ? QColor(0, 128, 0) : Look::Blue);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        QFont f = PixelFont(QStringLiteral("Arial"), int(s * 0.6), true);
        p.setFont(f);
        p.setPen(Look::White);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter,
                   Kind == TGlyph::About ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    case TGlyph::Diagram:
        p.setBrush(QColor(255, 200, 0));
        p.setPen(Qt::NoPen);
        // The three bars stand on one base line at 0.85: 0.5 + 0.35, 0.3 + 0.55 and 0.15 + 0.7.
        p.drawRect(QRectF(s * 0.15, s * 0.5, s * 0.18, s * 0.35));
        p.setBrush(QColor(255, 80, 0));
        p.drawRect(QRectF(s * 0.41, s * 0.3, s * 0.18, s * 0.55));
        p.setBrush(QColor(200, 0, 0));
        p.drawRect(QRectF(s * 0.67, s * 0.15, s * 0.18, s * 0.7));
        break;
    }
    return QIcon(pm);
}

// The glyph is 6 pixels smaller than the shorter side, which leaves a margin around it: a 37 x 36
// button gets a 30 pixel glyph, a 25 x 25 one 19 pixels. Icon and icon size use the same figure,
// so the picture needs no scaling.
QToolButton* MakeGlyphButton(QWidget* Parent, TGlyph Kind, int Left, int Top, int Width,
                             int Height) {
    auto* b = new QToolButton(Parent);
    b->setGeometry(Left, Top, Width, Height);
    b->setIcon(MakeGlyph(Kind, qMin(Width, Height) - 6));
    b->setIconSize(QSize(qMin(Width, Height) - 6, qMin(Width, Height) - 6));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

// An entry of the home panel: a prompt, a glyph button and a white entry label.
struct THomeEntry {
    QLabel* Prompt;
    // The part that acts: BuildHomePanel forwards clicks on Label to it.
    QToolButton* Button;
    ClickLabel* Label;
};

// Stacks one entry downwards from Top. With Top 100 and PromptHeight 32 the button row starts at
// 136 and ends at 172, clear of the bar at 178. The widgets belong to Parent and the returned
// struct only points to them; the caller stores the pointers and makes the connections.
THomeEntry MakeHomeEntry(QWidget* Parent, int Top, int PromptHeight, const QString& Prompt,
                         const QString& Caption, TGlyph Kind) {
    THomeEntry e;
    e.Prompt = new QLabel(Prompt, Parent);
    e.Prompt->setFont(PixelFont(QStringLiteral("Arial"), 12, true));
    SetTextColour(e.Prompt, Look::Blue);
    e.Prompt->setWordWrap(true);
    e.Prompt->setGeometry(12, Top, 206, PromptHeight);
    const int row = Top + PromptHeight + 4;
    e.Button = MakeGlyphButton(Parent, Kind, 20, row, 37, 36);
    e.Label = new ClickLabel(Caption, Parent);
    e.Label->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    e.Label->SetButtonLook(Look::White, Look::Navy);
    e.Label->setAlignment(Qt::AlignCenter);
    e.Label->setWordWrap(true);
    e.Label->setGeometry(62, row, 97, 36);
    return e;
}

// A popup item: a navy label with a glyph button over its left end.
ClickLabel* MakePopupItem(QWidget* Parent, int Top, const QString& Caption, QToolButton** Button,
                          TGlyph Kind) {
    // The label is created before the button. Both have the same parent, and a later sibling lies
    // on top, so the button stays visible and clickable over the label's left end.
    auto* label = new ClickLabel(Caption, Parent);
    label->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    label->SetButtonLook(Look::Navy, Look::White);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    // The text starts right of the glyph; the leading blanks of a caption
    // count towards that room.
    qsizetype blanks = 0;
    while (blanks < Caption.size() && Caption[blanks] == QLatin1Char(' '))
        ++blanks;
    const QFontMetrics metrics(label->font());
    const int room = metrics.horizontalAdvance(Caption.left(blanks));
    // In label coordinates the button covers 4 to 29, so text at 34 is clear of it. Blanks 20
    // pixels wide reduce the indent to 14; blanks of 40 pixels would make it negative, and the
    // minimum of 4 applies.
    int indent = qMax(4, 34 - room);
    // A caption that wraps keeps its further lines clear of the glyph too.
    if (indent + metrics.horizontalAdvance(Caption) > 221 - 4)
        indent = 34;
    // The limit is the label's width less 4, so 217. With 20 pixels of blanks and a caption 210
    // wide, 14 + 210 goes beyond it and the indent returns to the full 34.
    label->setIndent(indent);
    label->setGeometry(4, Top, 221, 37);
    *Button = MakeGlyphButton(Parent, Kind, 8, Top + 6, 25, 25);
    // Uses the button made just above. QToolButton::click does nothing on a disabled button, so
    // the label obeys the button's state as well.
    QObject::connect(label, &ClickLabel::clicked, *Button, &QToolButton::click);
    return label;
}

}  // namespace

TfmMain::TfmMain(QWidget* Owner) : QMainWindow(Owner) {
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);

    imScheme = new PictureBox(client);
    imScheme->setGeometry(0, 0, 1010, 623);
    imScheme->installEventFilter(this);

    Panel1 = new TPanel(client);
    Panel1->setGeometry(192, 0, 817, 97);
    lbHead = new QLabel(QStringLiteral("Расчет   формирования   непрерывнолитой заготовки"), Panel1);
    lbHead->setFont(PixelFont(QStringLiteral("Tahoma"), 32, true));
    SetTextColour(lbHead, Look::Blue);
    lbHead->setAlignment(Qt::AlignCenter);
    lbHead->setWordWrap(true);
    lbHead->setGeometry(0, 0, 692, 89);

    // Neither scroll box takes the focus, by Tab or by a click on a label
    // button inside it: it would show no mark there, and Enter would then
    // start a new task from a focus the user cannot see.  A button reached
    // by Tab is still scrolled into view.
    sbMain = new QScrollArea(client);
    sbMain->setFocusPolicy(Qt::NoFocus);
    sbMain->setGeometry(185, 102, 825, 521);
    sbMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sbMain->setLineWidth(2);
    auto* sbMainClient = new TPanel();
    sbMainClient->resize(821, 513);
    sbMain->setWidget(sbMainClient);
    sbMain->setWidgetResizable(false);

    BuildHomePanel();
    BuildRunPanel();
    BuildViewPanel();
    BuildPopups();
    BuildActions();

    statusBar()->setFixedHeight(19);
    // The bar keeps the system's face colour, apart from the window's own.
    SetBackColour(statusBar(), QApplication::palette().color(QPalette::Window));
    statusBar()->setSizeGripEnabled(true);

    OpenDialog1 = new QFileDialog(this);
    ShowTypesByName(*OpenDialog1);

    // Open in the maximised size at once, so that the show handler finds
    // nearly the client area of the maximised window even where no window
    // manager maximises it; a window manager then gives the window its frame
    // and the scheme follows the client area it really gets.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    SetMainWindow(this);

    FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::BuildHomePanel() {
    auto* content = sbMain->widget();
    pnHome = new TPanel(content);
    pnHome->setGeometry(0, 0, 821, 513);

    Label12 = MakeHeading(pnHome, QStringLiteral("Уважаемый пользователь!"), 0, 2,
                          QStringLiteral("Tahoma"), 24);
    Label12->move((821 - Label12->width()) / 2, 2);
    Label1 = MakeHeading(pnHome, QStringLiteral("Вы запустили программный комплекс"), 0, 34,
                         QStringLiteral("Tahoma"), 19);
    Label2 = MakeHeading(pnHome, ProgramTitle, 0, 34, QStringLiteral("Tahoma"), 19);
    const int lineWidth = Label1->width() + 8 + Label2->width();
    Label1->move((821 - lineWidth) / 2, 34);
    Label2->move(Label1->x() + Label1->width() + 8, 34);
    Label13 = new QLabel(
        QStringLiteral("С помощью этой программы Вы можете прогнозировать развитие тепловых "
                       "процессов и кинетику затвердевания непрерывнолитой заготовки"),
        pnHome);
    Label13->setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    SetTextColour(Label13, Look::Blue);
    Label13->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label13->setWordWrap(true);
    Label13->setGeometry(38, 58, 745, 69);

    const auto newTask = MakeHomeEntry(
        pnHome, 100, 32, QStringLiteral("Хотите начать расчет по новым данным? Нажмите кнопку "),
        QStringLiteral("Новая задача"), TGlyph::NewTask);
    Label9 = newTask.Prompt;
    bbNewTask = newTask.Button;
    lbNewTask = newTask.Label;
    MakeBar(pnHome, 12, 178, 206, 5);
    const auto view = MakeHomeEntry(
        pnHome, 188, 46,
        QStringLiteral(
            "Хотите просмотреть результаты расчета, сохраненные в файле? Нажмите кнопку "),
        QStringLiteral("Просмотр результатов"), TGlyph::ViewData);
    Label4 = view.Prompt;
    bbViewData = view.Button;
    lbViewData = view.Label;
    lbViewData->setEnabled(false);
    MakeBar(pnHome, 12, 280, 206, 5);
    const auto exit = MakeHomeEntry(
        pnHome, 290, 32, QStringLiteral("Хотите выйти из программы?           Нажмите кнопку "),
        QStringLiteral("Выход"), TGlyph::Exit);
    Label5 = exit.Prompt;
    bbExit = exit.Button;
    lbExit = exit.Label;
    MakeBar(pnHome, 12, 368, 206, 5);
    const auto help = MakeHomeEntry(
        pnHome, 378, 32, QStringLiteral("Нужна  дополнительная информация?  Нажмите кнопку "),
        QStringLiteral("Справка"), TGlyph::Help);
    Label6 = help.Prompt;
    bbHelp = help.Button;
    lbHelp = help.Label;

    connect(lbNewTask, &ClickLabel::clicked, bbNewTask, &QToolButton::click);
    connect(lbViewData, &ClickLabel::clicked, bbViewData, &QToolButton::click);
    connect(lbExit, &ClickLabel::clicked, bbExit, &QToolButton::click);
    connect(lbHelp, &ClickLabel::clicked, bbHelp, &QToolButton::click);
    connect(bbExit, &QToolButton::clicked, this, [this] { RunGuarded([&] { acExitProjExecute(); }); });
    connect(bbHelp, &QToolButton::clicked, this, [this] { bbHelpClick(); });

    ScrollBox1 = new QScrollArea(pnHome);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setGeometry(224, 96, 569, 409);
    ScrollBox1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ScrollBox1->setLineWidth(2);
    auto* box = new TPanel();
    box->resize(565, 405);
    ScrollBox1->setWidget(box);
    imHome = new PictureBox(box);
    imHome->Stretch = true;
    imHome->setGeometry(0, 0, 565, 405);
}

// The panel lies over the home picture in the same box and has the same 565 x 405 size, so showing
// it covers the picture and hiding it uncovers the picture again. It starts hidden until
// ShowRunPanel fills and shows it.
void TfmMain::BuildRunPanel() {
    pnRunTask = new TPanel(ScrollBox1->widget());
    pnRunTask->setGeometry(0, 0, 565, 405);
    pnRunTask->hide();

    lbRunTitle = new QLabel(QStringLiteral("Внимание! Идет счет..."), pnRunTask);
    lbRunTitle->setFont(PixelFont(QStringLiteral("Tahoma"), 24, true));
    SetTextColour(lbRunTitle, Look::Blue);
    lbRunTitle->setAlignment(Qt::AlignCenter);
    lbRunTitle->setGeometry(0, 6, 565, 32);

    // One label serves both stopping and resuming; lbPauseClick chooses by AppMode.
    lbPause = MakeButtonLabel(pnRunTask, QStringLiteral("    Остановить  счет"), 206, 44);
    connect(lbPause, &ClickLabel::clicked, this, [this] { RunGuarded([&] { lbPauseClick(); }); });

    lbCurrLeng1 = MakeHeading(pnRunTask, QStringLiteral("Заготовка прошла"), 24, 104);
    // The texts of the value labels are placeholders: ShowRunProgress writes the length,
    // ShowRunPanel the file name and the two sides.
    lbCurrLeng2 = MakeValueLabel(pnRunTask, QStringLiteral("0 м"), 250, 101, 130);
    lbRunSvFile1 = MakeHeading(pnRunTask, QStringLiteral("Данные сохраняются в файле:"), 24, 134);
    lbRunSvFile2 = MakeValueLabel(pnRunTask, QStringLiteral("имя файла"), 300, 131, 241);

    MakeBar(pnRunTask, 10, 164, 545, 5);
    Label14 = MakeHeading(pnRunTask, QStringLiteral("Объект"), 24, 176, QStringLiteral("Tahoma"),
                          17, true);
    Label7 = MakeHeading(pnRunTask, QStringLiteral("Заготовка"), 24, 214);
    lbLX = MakeValueLabel(pnRunTask, QStringLiteral("000"), 132, 211, 56);
    lbLX->setAlignment(Qt::AlignCenter);
    Label17 = MakeHeading(pnRunTask, QStringLiteral("Х"), 196, 214);
    lbLY = MakeValueLabel(pnRunTask, QStringLiteral("000"), 218, 211, 56);
    lbLY->setAlignment(Qt::AlignCenter);
    Label18 = MakeHeading(pnRunTask, QStringLiteral("мм"), 282, 214);
    lbInitData = MakeButtonLabel(pnRunTask, QStringLiteral(" Исходные  данные "), 388, 196);
    connect(lbInitData, &ClickLabel::clicked, this,
            [this] { RunGuarded([&] { lbInitDataClick(); }); });

    MakeBar(pnRunTask, 10, 256, 545, 5);
    Label3 = MakeHeading(pnRunTask, QStringLiteral("Просмотр результатов"), 24, 300,
                         QStringLiteral("Tahoma"), 17, true);
    lbDiags = MakeButtonLabel(pnRunTask, QStringLiteral("Диаграммы"), 24, 354);
    lbGraphs = MakeButtonLabel(pnRunTask, QStringLiteral("Графики"), 206, 354);
    lbContrRes = MakeButtonLabel(pnRunTask, QStringLiteral("Контрольные параметры"), 388, 354);
    connect(lbDiags, &ClickLabel::clicked, this, [this] { lbDiagsClick(); });
    connect(lbGraphs, &ClickLabel::clicked, this, [this] { RunGuarded([&] { lbGraphsClick(); }); });
    connect(lbContrRes, &ClickLabel::clicked, this,
            [this] { RunGuarded([&] { lbContrResClick(); }); });

    pnDiags = new TPanel(pnRunTask);
    pnDiags->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnDiags->setLineWidth(2);
    // The popup ends at 216 + 137 = 353, one pixel above the button at 354 that opens it. As a
    // child of pnRunTask it disappears together with that panel.
    pnDiags->setGeometry(0, 216, 229, 137);
    lbDiagWork = MakePopupItem(pnDiags, 4, QStringLiteral("Продольное сечение"),
                               &bbDiagWork, TGlyph::Diagram);
    // Items repeat every 46 pixels: the first ends at 4 + 37 = 41, the bar takes 43 to 48, and the
    // next starts at 50. The third ends at 133, which leaves 4 pixels at the bottom. A further
    // item needs a taller panel.
    MakeBar(pnDiags, 4, 43, 221, 5);
    lbDiagCross = MakePopupItem(pnDiags, 50, QStringLiteral("Поперечное сечение"),
                                &bbDiagCross, TGlyph::Diagram);
    MakeBar(pnDiags, 4, 89, 221, 5);
    lbDiagYZ = MakePopupItem(pnDiags, 96,
                             QStringLiteral("       Сечение, параллельное широкой грани"),
                             &bbDiagYZ, TGlyph::Diagram);
    // Only the buttons are connected here; MakePopupItem has already tied each label to its
    // button.
    connect(bbDiagWork, &QToolButton::clicked, this,
            [this] { RunGuarded([&] { bbDiagWorkClick(); }); });
    connect(bbDiagCross, &QToolButton::clicked, this,
            [this] { RunGuarded([&] { bbDiagCrossClick(); }); });
    connect(bbDiagYZ, &QToolButton::clicked, this,
            [this] { RunGuarded([&] { bbDiagYZClick(); }); });
    pnDiags->hide();
}

// This panel is a sibling of pnHome, not a child, so the two must be shown in turn. The 689 x 461
// given here is its least size, and ShowViewPanel enlarges it to fill the viewport.
void TfmMain::BuildViewPanel() {
    pnViewData = new TPanel(sbMain->widget());
    pnViewData->setGeometry(0, 0, 689, 461);
    pnViewData->hide();

    lbWelc1 = MakeHeading(pnViewData, QStringLiteral("Добро пожаловать в"), 250, 6);
    lbWelc2 = MakeHeading(pnViewData, QStringLiteral("РЕЖИМ ПРОСМОТРА ДАННЫХ !"), 0, 30,
                          QStringLiteral("Tahoma"), 24);
    lbWelc2->move((689 - lbWelc2->width()) / 2, 30);
    lbViewFile1 = MakeHeading(pnViewData, QStringLiteral("Вами загружен файл :"), 24, 74);
    lbViewFile2 = MakeValueLabel(pnViewData, QStringLiteral("имя файла"), 230, 71, 430);
    MakeBar(pnViewData, 10, 106, 669, 5);
    Label15 = MakeHeading(pnViewData, QStringLiteral("Объект"), 24, 118, QStringLiteral("Tahoma"),
                          17, true);
    Label16 = MakeHeading(pnViewData, QStringLiteral("Сортовая заготовка"), 24, 154);
    lbVLX = MakeValueLabel(pnViewData, QStringLiteral("000"), 210, 151, 56);
    lbVLX->setAlignment(Qt::AlignCenter);
    Label20 = MakeHeading(pnViewData, QStringLiteral("Х"), 274, 154);
    lbVLY = MakeValueLabel(pnViewData, QStringLiteral("000"), 296, 151, 56);
    lbVLY->setAlignment(Qt::AlignCenter);
    Label22 = MakeHeading(pnViewData, QStringLiteral("мм"), 360, 154);
    lbVInitData = MakeButtonLabel(pnViewData, QStringLiteral(" Исходные  данные "), 500, 136);
    connect(lbVInitData, &ClickLabel::clicked, this, [this] { lbVInitDataClick(); });
    MakeBar(pnViewData, 10, 192, 669, 5);
    Label26 = MakeHeading(pnViewData, QStringLiteral("Просмотр результатов"), 24, 204,
                          QStringLiteral("Tahoma"), 17, true);
    lbVDiag = MakeButtonLabel(pnViewData, QStringLiteral("Диаграмма"), 24, 236);
    lbVGraphs = MakeButtonLabel(pnViewData, QStringLiteral("Графики"), 206, 236);
    connect(lbVDiag, &ClickLabel::clicked, this, [this] { RunGuarded([&] { lbVDiagClick(); }); });
    connect(lbVGraphs, &ClickLabel::clicked, this,
            [this] { RunGuarded([&] { lbVGraphsClick(); }); });
    MakeBar(pnViewData, 10, 294, 669, 5);
    Label19 = MakeHeading(pnViewData, QStringLiteral("Конфигурация диаграммы"), 24, 308,
                          QStringLiteral("Arial"), 13);
    Label21 = new QLabel(
        QStringLiteral("Величина шага dz в направлении технологической оси (в пикселях)"),
        pnViewData);
    Label23 = new QLabel(QStringLiteral("Величина шага dx в поперечном направлении (в пикселях)"),
                         pnViewData);
    for (QLabel* l : {Label21, Label23}) {
        l->setFont(PixelFont(QStringLiteral("Arial"), 12, true));
        SetTextColour(l, Look::Blue);
        l->setWordWrap(true);
    }
    Label21->setGeometry(24, 336, 480, 32);
    Label23->setGeometry(24, 384, 480, 32);
    seDiagdz = new SpinEdit(pnViewData);
    seDiagdx = new SpinEdit(pnViewData);
    seDiagdz->setGeometry(520, 338, 60, 24);
    seDiagdx->setGeometry(520, 386, 60, 24);
    // Range and value are set before the change signals are connected below, so building the panel
    // runs neither handler. Diagdz and Diagdx are written from here only when a value changes
    // later.
    for (SpinEdit* s : {seDiagdz, seDiagdx}) {
        s->SetRange(1, 5);
        s->SetValue(2);
    }
    connect(seDiagdz, &SpinEdit::changed, this, [this] { seDiagdzChange(); });
    connect(seDiagdx, &SpinEdit::changed, this, [this] { seDiagdxChange(); });
}

void TfmMain::BuildPopups() {
    // The popup's parent is the central widget, not a panel, so it can lie over the scroll area.
    // It is a sibling of sbMain and imScheme, which is why bbHelpClick raises it after showing it.
    pnHelp = new TPanel(centralWidget());
    pnHelp->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnHelp->setLineWidth(2);
    pnHelp->setGeometry(340, 559, 229, 91);
    lbMainHelp = MakePopupItem(pnHelp, 4, QStringLiteral("         Как работать с программой"),
                               &bbMainHelp, TGlyph::MainHelp);
    MakeBar(pnHelp, 4, 43, 221, 5);
    lbAbout = MakePopupItem(pnHelp, 50, QStringLiteral("     О программе"), &bbAbout,
                            TGlyph::About);
    pnHelp->hide();
}

void TfmMain::BuildActions() {
    acNewTask = new QAction(QStringLiteral("Новая задача"), this);
    acNewTask->setShortcut(QKeySequence(Qt::Key_F2));
    acExitProj = new QAction(QStringLiteral("Выход"), this);
    acExitProj->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    acHelp = new QAction(QStringLiteral("Справка"), this);
    acHelp->setShortcut(QKeySequence(Qt::Key_F1));
    acAbout = new QAction(QStringLiteral("О программе"), this);
    acViewData = new QAction(QStringLiteral("Просмотр результатов"), this);
    acViewData->setEnabled(false);
    for (QAction* a : {acNewTask, acExitProj, acHelp, acAbout, acViewData}) {
        a->setShortcutContext(Qt::ApplicationShortcut);
        addAction(a);
    }
    for (QAction* a : {acNewTask, acExitProj, acHelp})
        KeepApplicationShortcut(a->shortcut());

    acNewTask->setIcon(bbNewTask->icon());
    // The label of the new-task command looks as unavailable as its button
    // while the command is (during a run).
    connect(acNewTask, &QAction::enabledChanged, lbNewTask, &QWidget::setEnabled);
    // The new-task button is disabled when a run starts, often while it has
    // the focus; the focus would then move on to "Выход" (as it would when
    // the window is next activated with no focus of its own), and the next
    // Enter would end the program in the middle of the run.  The window
    // itself keeps it instead, where Enter does what it does with no button
    // focused (nothing while computing), and it goes back to the new-task
    // button when the command returns, unless the user moved it.
    bbNewTask->installEventFilter(this);
    // A popup hidden with the keyboard on one of its glyph buttons would pass
    // it on to the next button, "Выход", for the same harm.
    pnHelp->installEventFilter(this);
    pnDiags->installEventFilter(this);
    acViewData->setIcon(bbViewData->icon());
    acHelp->setIcon(bbMainHelp->icon());
    acAbout->setIcon(bbAbout->icon());
    bbNewTask->setDefaultAction(acNewTask);
    bbViewData->setDefaultAction(acViewData);
    bbMainHelp->setDefaultAction(acHelp);
    bbAbout->setDefaultAction(acAbout);

    connect(acNewTask, &QAction::triggered, this, [this] { RunGuarded([&] { acNewTaskExecute(); }); });
    connect(acExitProj, &QAction::triggered, this,
            [this] { RunGuarded([&] { acExitProjExecute(); }); });
    connect(acHelp, &QAction::triggered, this, [this] { RunGuarded([&] { acHelpExecute(); }); });
    connect(acAbout, &QAction::triggered, this, [this] { RunGuarded([&] { acAboutExecute(); }); });
    connect(acViewData, &QAction::triggered, this,
            [this] { RunGuarded([&] { acViewDataExecute(); }); });
}

void TfmMain::FormCreate() {
    SetBackColour(this, Look::DiagramBack);
    SetBackColour(centralWidget(), Look::DiagramBack);
    setWindowTitle(ProgramTitle);

    QImage home;
    // If the picture can't be loaded, imHome simply stays without one and the window works on.
    if (LoadPicture(DataFolderFile(QDir::currentPath(), QStringLiteral("STEEL.JPG")), home))
        imHome->SetPicture(home);

    acNewTask->setEnabled(true);
    acExitProj->setEnabled(true);
    // The directory is recorded once here, while acHelpExecute looks in whatever directory is
    // current when it runs.
    StartDir = QDir::currentPath().toStdString();
    ManageTools = std::make_unique<TManageTools>(MainRunViews());
}

void TfmMain::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (!Event->spontaneous() && !Shown_) {
        // Set before FormShow because the animation processes events: a second show event arriving
        // then would otherwise start FormShow again. It also lets eventFilter redraw on later
        // resizes.
        Shown_ = true;
        RunGuarded([&] { FormShow(); });
        // The program's first window takes the keyboard (F2, Enter, Esc): a
        // window manager gives it to a new window, without one nobody does.
        ZarnApplication::Reactivate(this);
    }
}

void TfmMain::FormShow() {
    // The animation runs inside this call, so the panels are put in their starting state after it.
    DrawScheme(true);
    ShowHomePanel();
}

void TfmMain::DrawScheme(bool Animated) {
    if (layout())
        layout()->activate();
    // The scheme keeps the size of the client area above the status bar.
    QSize client = centralWidget()->size();
    imScheme->setGeometry(0, 0, client.width(), client.height());
    QImage scheme(client, QImage::Format_ARGB32_Premultiplied);
    scheme.fill(Qt::transparent);
    imScheme->Picture = scheme;
    imScheme->SilverKey = true;
    imScheme->lower();
    if (Animated) {
        // The window manager may still frame and place the window while the
        // scheme is drawn: the drawing then starts again for the new size.
        Animating_ = true;
        QPointer<TfmMain> self = this;
        bool stale = false;
        AnimateScheme(
            imScheme->Picture,
            [self] {
                if (self)
                    self->imScheme->repaint();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [self, client, &stale] {
                stale = !self || self->centralWidget()->size() != client;
                return stale;
            });
        if (!self)
            return;
        Animating_ = false;
        if (stale) {
            DrawScheme(true);
            return;
        }
    } else {
        AnimateScheme(imScheme->Picture, [] {});
    }
    imScheme->update();

    // The box reaches the client area's right edge and no further: on a
    // narrower window (a small or scaled screen) the home and run panels
    // scroll inside it, where past the edge their right part and the box's
    // scroll bar were out of reach.
    sbMain->resize(std::clamp(imScheme->width() - sbMain->x(), 0, 825),
                   std::max(0, imScheme->height() - Panel1->height() - 80));
    FitHomePanel();
}

void TfmMain::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    if (Event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(Event);
    // Acts only when the maximised flag is lost. A window minimised with that flag still set is
    // not being restored.
    if ((change->oldState() & Qt::WindowMaximized) && !(windowState() & Qt::WindowMaximized)) {
        // A window manager gives the restored geometry after the new state:
        // it is looked at when the frame first leaves the maximised one, and
        // (where the geometry is already there) once the state's events are done.
        RestorePending_ = true;
        // Kept so that later events can be told apart: one that still reports this frame does not
        // carry the restored geometry yet.
        MaximisedFrame_ = frameGeometry();
        QPointer<TfmMain> self = this;
        // A zero timer fires once control is back in the event loop. If a move or resize has
        // already done the work, KeepRestoredOnScreen finds the frame inside the area and changes
        // nothing.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->KeepRestoredOnScreen();
        });
    }
}

void TfmMain::moveEvent(QMoveEvent* Event) {
    QMainWindow::moveEvent(Event);
    RestoredGeometryArrived();
}

void TfmMain::resizeEvent(QResizeEvent* Event) {
    QMainWindow::resizeEvent(Event);
    RestoredGeometryArrived();
}

// Called for moves and resizes alike, since the new geometry may arrive as either. The flag is
// cleared before the correction because setGeometry there causes further move and resize events
// that come back here.
void TfmMain::RestoredGeometryArrived() {
    if (RestorePending_ && frameGeometry() != MaximisedFrame_) {
        RestorePending_ = false;
        KeepRestoredOnScreen();
    }
}

// Corrects a normal window whose frame reaches outside the available area, giving it at most the
// design size and centring it. A frame that already fits keeps the place and size it has.
void TfmMain::KeepRestoredOnScreen() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame))
        return;
    // The frame around the client area, as the window manager draws it.
    const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                           frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    // The client area gets the design width or what the area leaves beside the frame, whichever is
    // less: 1000 wide with borders of 8 leaves 984. The lower bound of 1 keeps the size positive
    // on a tiny area.
    const int w = std::max(1, std::min(DesignClientWidth,
                                       area.width() - margins.left() - margins.right()));
    const int h = std::max(1, std::min(DesignClientHeight,
                                       area.height() - margins.top() - margins.bottom()));
    const int outerW = w + margins.left() + margins.right();
    const int outerH = h + margins.top() + margins.bottom();
    // setGeometry places the client area, not the frame, so the margins are added after centring
    // the outer size. In an area 1920 wide starting at 0, an outer width of 1026 and a left border
    // of 8 give 447 + 8 = 455.
    setGeometry(area.x() + (area.width() - outerW) / 2 + margins.left(),
                area.y() + (area.height() - outerH) / 2 + margins.top(), w, h);
}

void TfmMain::FitHomePanel() {
    QWidget* content = sbMain->widget();
    const QSize view = sbMain->viewport()->size();
    // Never narrower than the panel's design (the box is narrower on a
    // narrow window, and scrolls).
    if (view.height() < 513) {
        content->resize(821, 513);
        pnHome->setGeometry(0, 0, 821, 513);
    } else {
        const int w = std::max(821, view.width());
        content->resize(w, view.height());
        pnHome->setGeometry(0, 0, w, view.height());
    }
}

void TfmMain::ShowHomePanel() {
    pnHome->move(0, 0);
    pnHome->show();
    // Hiding the run panel uncovers the home picture in the same box.
    pnRunTask->hide();
    pnViewData->hide();
}

void TfmMain::ShowRunPanel() {
    pnRunTask->move(0, 0);
    pnRunTask->show();
    pnRunTask->raise();
    // Without ManageTools the name is empty, which hides both file labels below.
    const QString file = ManageTools ? QString::fromStdString(ManageTools->FileName) : QString();
    lbRunSvFile2->setText(file);
    // No file is named while the results are not saved anywhere.
    lbRunSvFile1->setVisible(!file.isEmpty());
    lbRunSvFile2->setVisible(!file.isEmpty());
    if (Task) {
        // LXHalf is half of a side in metres, so doubling it and multiplying by 1000 gives
        // millimetres: 0.0625 is shown as 125.
        lbLX->setText(QString::number(RoundHalfEven(Task->Cross.LXHalf * 2 * 1000)));
        lbLY->setText(QString::number(RoundHalfEven(Task->Cross.LYHalf * 2 * 1000)));
    }
    // The run panel sits inside pnHome and can't be seen unless that is visible too.
    pnHome->show();
    pnViewData->hide();
}

void TfmMain::ShowViewPanel(const QString& FileName) {
    QWidget* content = sbMain->widget();
    SetBackColour(pnViewData, content->palette().color(QPalette::Window));
    const QSize box = sbMain->viewport()->size();
    // The panel grows but never shrinks here: 689 x 461 becomes 821 x 513 in a viewport of that
    // size, and a smaller viewport later leaves it so.
    pnViewData->setGeometry(0, 0, std::max(pnViewData->width(), box.width()),
                            std::max(pnViewData->height(), box.height()));
    lbViewFile2->setText(FileName);
    // The label must have its final width before it is centred below, or a long name would end up
    // off centre.
    lbViewFile2->adjustSize();
    if (Task) {
        lbVLX->setText(QString::number(RoundHalfEven(Task->Cross.LXHalf * 2 * 1000)));
        lbVLY->setText(QString::number(RoundHalfEven(Task->Cross.LYHalf * 2 * 1000)));
    }
    // The headings were placed for a panel 689 wide, so they are centred again around the middle
    // of the present width.
    const int c = Round32(pnViewData->width() / 2.0);
    for (QLabel* label : {lbWelc1, lbWelc2, lbViewFile1, lbViewFile2})
        CenterLabel(*label, c);
    pnViewData->show();
    pnViewData->raise();
    pnHome->hide();
    pnRunTask->hide();
}

// Reads the shared AxisState, so it has to be called after the current point has moved. The text
// replaces the one set by BuildRunPanel.
void TfmMain::ShowRunProgress() {
    lbCurrLeng2->setText(
        QString::fromStdString(FormatFixed(AxisState.CurrentPoint.Z, 8, 2)) + QStringLiteral(" м"));
}

void TfmMain::closeEvent(QCloseEvent* Event) {
    // The calculation is stopped before the base class decides on the event. RunGuarded encloses
    // only this part, so the rest of the closing is outside it.
    RunGuarded([&] {
        if (ManageTools)
            ManageTools->Stop();
    });
    QMainWindow::closeEvent(Event);
    if (Event->isAccepted())
        QCoreApplication::quit();
}

int ShowAndRunMainWindow() {
    fmMain->show();
    // The first showing draws the scheme step by step, answering the window
    // system meanwhile, so a close from the window manager can come before the
    // loop runs; the quit of closeEvent is heard only by a running loop, and
    // the loop would then run on with no window.
    if (!fmMain || !fmMain->isVisible())
        return 0;
    return QApplication::exec();
}

void TfmMain::keyPressEvent(QKeyEvent* Event) {
    const int key = Event->key();
    if (Event->modifiers() == Qt::NoModifier || Event->modifiers() == Qt::KeypadModifier) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A button with the focus takes Enter itself; otherwise bbNewTask,
            // the window's default button, does.
            auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
            if (focused && focused->isEnabled() && focused->isVisible())
                focused->click();
            else if (pnHome->isVisible())
                bbNewTask->click();
            Event->accept();
            return;
        }
        if (key == Qt::Key_Escape) {
            // Esc closes an open popup, as a menu closes: only then is bbExit,
            // the window's cancel button, pressed by it.
            if (pnHelp->isVisible() || pnDiags->isVisible()) {
                pnHelp->hide();
                pnDiags->hide();
            } else if (pnHome->isVisible()) {
                bbExit->click();
            }
            Event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(Event);
}

bool TfmMain::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == bbNewTask) {
        // The action tells the button before the button disables itself and
        // passes the focus on.
        if (Event->type() == QEvent::ActionChanged && !acNewTask->isEnabled() &&
            bbNewTask->isEnabled() && focusWidget() == bbNewTask)
            NewTaskLostFocus_ = true;
        else if (Event->type() == QEvent::EnabledChange && NewTaskLostFocus_) {
            if (!bbNewTask->isEnabled()) {
                setFocus();
            } else {
                NewTaskLostFocus_ = false;
                if (!focusWidget() || focusWidget() == this)
                    bbNewTask->setFocus();
            }
        }
    }
    // The keyboard goes back where the popup came from: the help popup's
    // button, or, for the diagram popup opened by a label, the window itself.
    // Moved before the popup goes, it is not passed on.
    if ((Watched == pnHelp || Watched == pnDiags) && Event->type() == QEvent::Hide &&
        static_cast<QWidget*>(Watched)->isAncestorOf(focusWidget())) {
        if (Watched == pnHelp && bbHelp->isEnabled() && bbHelp->isVisible())
            bbHelp->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    if ((Watched == centralWidget() || Watched == imScheme) &&
        Event->type() == QEvent::MouseButtonPress)
        FormClick();
    // The finished scheme is drawn again for every new client area; while it
    // animates, the animation sees the change itself.
    if (Event->type() == QEvent::Resize && Shown_ && !Animating_ && Watched == centralWidget() &&
        centralWidget()->size() != imScheme->Picture.size())
        DrawScheme(false);
    return QMainWindow::eventFilter(Watched, Event);
}

void TfmMain::FormClick() {
    if (pnHelp->isVisible())
        pnHelp->hide();
}

void TfmMain::acNewTaskExecute() {
    // Takes back the mode that lbInitDataClick may have set, before NewTask runs.
    if (fmData)
        fmData->FInfoMode = false;
    if (ManageTools)
        ManageTools->NewTask();
}

void TfmMain::acExitProjExecute() {
    // close() leads to closeEvent, which calls Stop again, so Stop has to bear a second call.
    if (ManageTools)
        ManageTools->Stop();
    close();
}

void TfmMain::acHelpExecute() {
    pnHelp->hide();
    // The help file of the current directory at the moment of the command.
    const QString name = QStringLiteral("Tovel.HLP");
    // Only a file counts: a folder of that name is no help file.
    if (QFileInfo(name).isFile()) {
        ShowHelpTopics(name);
    } else {
        QMessageBox::information(this, ProgramTitle, QStringLiteral("Не найден файл справки"),
                                 QMessageBox::Ok);
        ZarnApplication::Reactivate(this);
    }
}

void TfmMain::acAboutExecute() {
    pnHelp->hide();
    // An earlier box is deleted later, from the event loop, while fmAbout is given the new one at
    // once.
    if (fmAbout)
        fmAbout->deleteLater();
    fmAbout = new TfmAbout(this);
    // exec runs an event loop of its own, in which the box may be deleted or fmAbout changed. This
    // local pointer stays with the box shown here and goes null if that is deleted.
    QPointer<TfmAbout> box = fmAbout;
    box->exec();
    if (box)
        box->deleteLater();
    ZarnApplication::Reactivate(this);
}

void TfmMain::acViewDataExecute() {
    // The viewer sets the viewing mode once a file has been read; a cancelled
    // dialog or a refused file leaves the program as it was.
    if (!MngView)
        MngView = std::make_shared<TMngView>(AppViewWindows());
    // The viewer is created at the first use and kept, so later files go through the same object,
    // which the diagram and graph handlers of the view panel use as well.
    MngView->OpenFile();
}

void TfmMain::bbHelpClick() {
    if (pnHelp->isVisible()) {
        pnHelp->hide();
    } else {
        pnHelp->show();
        pnHelp->raise();
    }
}

void TfmMain::lbPauseClick() {
    if (!ManageTools)
        return;
    // Computing is stopped and a stopped calculation resumed; in any other mode the click has no
    // effect.
    if (AppMode == amComputing)
        ManageTools->Stop();
    else if (AppMode == amStopped)
        ManageTools->Resume();
}

void TfmMain::lbInitDataClick() {
    if (!fmData)
        TfmData::Renew(this);
    fmData->FInfoMode = true;
    ShowInFront(fmData);
}

void TfmMain::lbDiagsClick() {
    if (pnDiags->isVisible()) {
        pnDiags->hide();
    } else {
        pnDiags->show();
        pnDiags->raise();
    }
}

void TfmMain::bbDiagWorkClick() {
    ShowInFront(fmDiagWork);
    pnDiags->hide();
}

void TfmMain::bbDiagCrossClick() {
    ShowInFront(fmDiagCross);
    pnDiags->hide();
}

void TfmMain::bbDiagYZClick() {
    ShowInFront(fmDiagYZ);
    pnDiags->hide();
}

void TfmMain::lbGraphsClick() {
    // The graph chooser; the chosen kind's window opens.
    ChooseGraph();
    ZarnApplication::Reactivate(this);
}

void TfmMain::lbContrResClick() { ShowInFront(fmContrRes); }

void TfmMain::lbVDiagClick() {
    // MngView is empty until acViewDataExecute has run once.
    if (MngView)
        MngView->ShowDiagram();
}

void TfmMain::lbVGraphsClick() {
    // The chooser once; the chosen kind opens and the series take the file.
    const int kind = AskGraphKind();
    ZarnApplication::Reactivate(this);
    // Kind 0 means that nothing is to be opened. The main window is reactivated before ShowGraph,
    // so that this does not happen over a newly opened graph.
    if (kind != 0 && MngView)
        MngView->ShowGraph(kind);
}

// The diagram steps are held to the spin's range while they are typed, as in
// the input window: a label button takes no focus, so the diagram may be laid
// out before the spin corrects its text, and a step outside 1..5 draws no
// strand (0) or pictures beyond any screen.
void TfmMain::seDiagdzChange() {
    Diagdz = seDiagdz->ValueInRange();
    if (MngView)
        MngView->FDiagramReady = false;
}

void TfmMain::seDiagdxChange() {
    Diagdx = seDiagdx->ValueInRange();
    if (MngView)
        MngView->FDiagramReady = false;
}

void TfmMain::lbVInitDataClick() {}

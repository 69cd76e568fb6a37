// The program on a desktop: the scheme and the restored main window follow
// what the window manager gives, the secondary windows belong to the main
// window, disabled controls look disabled, captions fit their boxes, the help
// window closes on Esc, the mould grid keeps its header row and no settings
// reach the disk.

#include <QDialog>
#include <QFileDialog>
#include <QListWidget>
#include <QProcess>
#include <QStyleOptionButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include "AppFixture.h"
#include "platform/WindowOwner.h"
#include "platform/uprLook.h"
#include "tests/ChildTest.h"

namespace {

class Desktop : public ProgramFixture {
protected:
    Desktop() { CreateAtSetUp = false; }
};

// The lowest row of Picture that holds a drawn (not silver) pixel, or -1.
int LowestDrawnRow(const QImage& Picture) {
    for (int y = Picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < Picture.width(); ++x)
            if (Picture.pixelColor(x, y) != Look::Silver && Picture.pixelColor(x, y).alpha() != 0)
                return y;
    return -1;
}

// Whether Image holds a pixel of Colour.
bool Holds(const QImage& Image, const QColor& Colour) {
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) == Colour)
                return true;
    return false;
}

// The frame the window system draws around a window's client area.
QMargins FrameMargins(const QWidget* W) {
    const QRect frame = W->frameGeometry(), client = W->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void ExpectSchemeFitsTheClientArea() {
    const QSize client = fmMain->centralWidget()->size();
    EXPECT_EQ(fmMain->imScheme->Picture.size(), client);
    EXPECT_EQ(fmMain->imScheme->size(), client);
    EXPECT_EQ(fmMain->sbMain->height(), client.height() - 97 - 80);
    // The billets' wheels at the bottom are drawn, inside the picture.
    const int lowest = LowestDrawnRow(fmMain->imScheme->Picture);
    EXPECT_GT(lowest, client.height() - 25);
}

TEST_F(Desktop, SchemeFollowsTheClientAreaTheWindowGets) {
    // A window manager frames the maximised window while the scheme is being
    // drawn: the client area shrinks under the animation, which starts again.
    bool framed = false;
    QTimer::singleShot(0, [&] {
        if (!fmMain)
            return;
        fmMain->setWindowState(Qt::WindowNoState);
        const QRect area = fmMain->screen()->availableGeometry();
        fmMain->setGeometry(area.marginsRemoved(FrameMargins(fmMain)).adjusted(0, 23, 0, 0));
        framed = true;
    });
    CreateWindows();
    ASSERT_TRUE(framed);
    const QMargins margins = FrameMargins(fmMain);
    EXPECT_EQ(fmMain->centralWidget()->height(), fmMain->screen()->availableGeometry().height() -
                                                     margins.top() - margins.bottom() - 23 - 19);
    ExpectSchemeFitsTheClientArea();

    // The finished scheme is drawn again for a later client area.
    fmMain->resize(900, 560);
    QCoreApplication::processEvents();
    ExpectSchemeFitsTheClientArea();
}

TEST_F(Desktop, RestoredMainWindowLiesInsideTheScreen) {
    CreateWindows();
    const QRect area = fmMain->screen()->availableGeometry();
    // The geometry to restore puts the title bar above the screen's top.
    fmMain->showNormal();
    fmMain->setGeometry(area.x() - 40, area.y() - 30, area.width() + 80, area.height());
    fmMain->showMaximized();
    fmMain->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fmMain->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(area.contains(fmMain->frameGeometry()));
    const QSize room = area.marginsRemoved(FrameMargins(fmMain)).size();
    EXPECT_EQ(fmMain->size(), QSize(std::min(TfmMain::DesignClientWidth, room.width()),
                                    std::min(TfmMain::DesignClientHeight, room.height())));
    ExpectSchemeFitsTheClientArea();

    // A restored geometry inside the screen is the user's: it stays.
    const QRect own(area.x() + 10, area.y() + 30, 600, 400);
    fmMain->setGeometry(own);
    fmMain->showMaximized();
    fmMain->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(fmMain->geometry(), own);
}

// On a window narrower than the design (a small or scaled screen: 1280 x 1024
// at 200 % is 640 x 512) the box of the home and run panels reached past the
// client area's right edge: the panels' right part ("Остановить счет",
// "Исходные данные" of the running task) and the box's vertical scroll bar lay
// out of reach.  The box ends at the edge and its panels scroll inside it.
TEST_F(Desktop, PanelsOfANarrowMainWindowScrollIntoReach) {
    CreateWindows();
    const QRect area = fmMain->screen()->availableGeometry();
    fmMain->showNormal();
    for (const QSize size : {QSize(640, 480), QSize(420, 400), QSize(300, 400)}) {
        fmMain->setGeometry(area.x() + 10, area.y() + 30, size.width(), size.height());
        QCoreApplication::processEvents();
        ASSERT_EQ(fmMain->size(), size);
        QWidget* client = fmMain->centralWidget();
        QScrollArea* box = fmMain->sbMain;
        EXPECT_LE(box->geometry().right(), client->width() - 1) << size.width();
        EXPECT_EQ(box->widget()->width(), 821) << size.width();
        EXPECT_EQ(fmMain->pnHome->width(), 821) << size.width();
        // Scrolled to its right end, the panel's right edge shows.
        fmMain->ShowRunPanel();
        box->horizontalScrollBar()->setValue(box->horizontalScrollBar()->maximum());
        const QPoint end = fmMain->pnHome->mapTo(client, QPoint(820, 0));
        EXPECT_LT(end.x(), client->width()) << size.width();
        EXPECT_GT(end.x(), box->x()) << size.width();
        QWidget* stop = fmMain->lbPause;
        fmMain->ScrollBox1->ensureWidgetVisible(stop, 0, 0);
        box->ensureWidgetVisible(stop, 0, 0);
        if (box->viewport()->width() >= stop->width() + 20) {
            const QRect at(stop->mapTo(client, QPoint(0, 0)), stop->size());
            EXPECT_TRUE(QRect(box->mapTo(client, QPoint(0, 0)), box->size()).contains(at))
                << size.width();
        }
        fmMain->ShowHomePanel();
    }
}

TEST_F(Desktop, SecondaryWindowsBelongToTheMainWindowWithoutBeingModal) {
    CreateWindows();
    QWindow* main = fmMain->windowHandle();
    ASSERT_TRUE(main);
    // Windows of start-up and a window made later, on demand.
    QWidget later(nullptr, Qt::Window);
    later.resize(300, 200);
    for (QWidget* w : {static_cast<QWidget*>(fmDiagWork), static_cast<QWidget*>(fmContrRes),
                       static_cast<QWidget*>(fmDiagCross), static_cast<QWidget*>(fmSteels), &later}) {
        w->show();
        ASSERT_TRUE(w->windowHandle());
        EXPECT_EQ(w->windowHandle()->transientParent(), main) << w->windowTitle().toStdString();
        EXPECT_EQ(w->windowHandle()->type(), Qt::Dialog);
        EXPECT_EQ(w->windowModality(), Qt::NonModal);
    }
    EXPECT_FALSE(QApplication::activeModalWidget());
    // Shown again it stays the main window's.
    fmDiagWork->hide();
    fmDiagWork->show();
    EXPECT_EQ(fmDiagWork->windowHandle()->transientParent(), main);
    // A window of another window keeps its owner; the splash and the main
    // window own themselves.
    QWidget child(&later, Qt::Window);
    child.show();
    EXPECT_EQ(child.windowHandle()->transientParent(), later.windowHandle());
    fmLogo = new TfmLogo();
    fmLogo->show();
    EXPECT_FALSE(fmLogo->windowHandle()->transientParent());
    EXPECT_FALSE(main->transientParent());

    // A modal window belongs to a shown window that stays on top by itself
    // (a graph window), so that it never opens behind it; shown again
    // without modality it belongs to the main window again.
    fmLogo->hide();  // the splash stays on top too; in the program it has gone by now
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.resize(200, 100);
    onTop.show();
    // The owner of Dialog's window while it runs modally.
    const auto ownerWhileModal = [](QDialog& Dialog) {
        QWindow* owner = nullptr;
        QTimer::singleShot(0, &Dialog, [&] {
            owner = Dialog.windowHandle() ? Dialog.windowHandle()->transientParent() : nullptr;
            Dialog.reject();
        });
        Dialog.exec();
        return owner;
    };
    QDialog dialog(fmMain);
    EXPECT_EQ(ownerWhileModal(dialog), onTop.windowHandle());
    dialog.show();
    EXPECT_EQ(dialog.windowHandle()->transientParent(), main);
    dialog.hide();
    // So does a modal window of another window of the program (the save
    // dialog of a diagram window), which then goes back to that window.
    fmDiagWork->show();
    QDialog saveDialog(fmDiagWork);
    EXPECT_EQ(ownerWhileModal(saveDialog), onTop.windowHandle());
    saveDialog.show();
    EXPECT_EQ(saveDialog.windowHandle()->transientParent(), fmDiagWork->windowHandle());
    saveDialog.hide();
    // The window a modal window is lent to, minimised under it, comes back at
    // once: minimised together, the two would block every window on the
    // screen.  A minimised window that stays on top counts as shown no more.
    bool back = false;
    QTimer::singleShot(0, &saveDialog, [&] {
        onTop.showMinimized();
        QTimer::singleShot(100, &saveDialog, [&] {
            back = !onTop.isMinimized();
            saveDialog.reject();
        });
    });
    saveDialog.exec();
    EXPECT_TRUE(back);
    onTop.showMinimized();
    EXPECT_EQ(ShownWindowOnTop(nullptr), nullptr);
    onTop.hide();

    // A window laid out for one size keeps it.
    later.resize(500, 400);
    EXPECT_EQ(later.size(), QSize(300, 200));
    // The longitudinal window gives its extra room to the picture and never
    // shrinks over its controls.
    const QSize design = fmDiagWork->size();
    fmDiagWork->resize(design + QSize(300, 200));
    EXPECT_EQ(fmDiagWork->sbWorkDiag->size(), QSize(817 + 300, 441 + 200));
    EXPECT_EQ(fmDiagWork->PnDgInd->x(), 832 + 300);
    EXPECT_EQ(fmDiagWork->lbClose->geometry().bottom(), 571 + 46 - 1 + 200);
    EXPECT_LE(fmDiagWork->lbClose->geometry().right(), fmDiagWork->width());
    fmDiagWork->resize(400, 300);
    EXPECT_EQ(fmDiagWork->size(), design);
    EXPECT_EQ(fmDiagWork->sbWorkDiag->size(), QSize(817, 441));
}

// A window that stays on top by itself (a graph window) belongs to no window:
// it is minimised with the main window and comes back with it, and shown
// again while minimised it comes back.  A window closed leaves the keyboard
// to the main window when nothing else has it.
TEST_F(Desktop, WindowsOnTopFollowTheMainWindowAndTheKeyboardComesBack) {
    CreateWindows();
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.resize(200, 100);
    onTop.show();
    QWidget minimisedAlone(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    minimisedAlone.resize(200, 100);
    minimisedAlone.show();
    minimisedAlone.showMinimized();
    fmMain->showMinimized();
    EXPECT_TRUE(onTop.isMinimized());
    fmMain->showNormal();
    EXPECT_FALSE(onTop.isMinimized());
    EXPECT_TRUE(minimisedAlone.isMinimized());  // minimised by itself, it stays so
    ShowInFront(&minimisedAlone);
    EXPECT_FALSE(minimisedAlone.isMinimized());
    EXPECT_TRUE(minimisedAlone.isVisible());
    // The restored main window takes the keyboard back after a delay; a
    // window activated before that would lose it again.
    Spin(400);

    WriteFile(QStringLiteral("Tovel.HLP"), "<html><body><h2>Раздел</h2><p>Текст</p></body></html>");
    fmMain->acHelp->trigger();
    ASSERT_TRUE(HelpTopicsWindow);
    HelpTopicsWindow->activateWindow();
    ASSERT_TRUE(SpinUntil([] { return QGuiApplication::focusWindow() == HelpTopicsWindow->windowHandle(); }));
    onTop.hide();
    minimisedAlone.hide();
    SendKey(HelpTopicsWindow->lbTopics, Qt::Key_Escape);
    Spin(400);  // past the hand-back's delay
    EXPECT_TRUE(SpinUntil([] { return QGuiApplication::focusWindow() == fmMain->windowHandle(); }));
    // A dialog of another window leaves the keyboard to that window.
    fmDiagWork->show();
    QDialog dialog(fmDiagWork);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(SpinUntil([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
    dialog.hide();
    Spin(400);
    EXPECT_TRUE(SpinUntil([] { return QGuiApplication::focusWindow() == fmDiagWork->windowHandle(); }));
}

TEST_F(Desktop, DisabledLabelButtonsShowGreyText) {
    CreateWindows();
    // "Просмотр результатов" is disabled: grey, not navy, on white.
    const QImage disabled = fmMain->lbViewData->grab().toImage();
    EXPECT_FALSE(Holds(disabled, Look::Navy));
    EXPECT_TRUE(Holds(disabled, Look::Gray));
    const QImage enabled = fmMain->lbNewTask->grab().toImage();
    EXPECT_TRUE(Holds(enabled, Look::Navy));
    // A navy label button, disabled, loses its white text.
    fmMain->lbPause->setEnabled(false);
    const QImage pause = fmMain->lbPause->grab().toImage();
    EXPECT_FALSE(Holds(pause, Look::White));
    EXPECT_TRUE(Holds(pause, Look::Gray));
}

TEST_F(Desktop, HelpWindowClosesOnEscAndAFolderIsNoHelpFile) {
    CreateWindows();
    QDir(Dir.path()).mkdir(QStringLiteral("Tovel.HLP"));
    QString text;
    {
        ModalWatcher box([&](QWidget* w) {
            if (auto* mb = qobject_cast<QMessageBox*>(w))
                text = mb->text();
            CloseModal(w, true);
        });
        fmMain->acHelp->trigger();
        EXPECT_EQ(box.Seen, 1);
    }
    EXPECT_EQ(text, QStringLiteral("Не найден файл справки"));
    EXPECT_FALSE(HelpTopicsWindow);

    QDir(Dir.path()).rmdir(QStringLiteral("Tovel.HLP"));
    WriteFile(QStringLiteral("Tovel.HLP"), "<html><body><h2>Раздел</h2><p>Текст</p></body></html>");
    fmMain->acHelp->trigger();
    ASSERT_TRUE(HelpTopicsWindow);
    ASSERT_TRUE(HelpTopicsWindow->isVisible());
    SendKey(HelpTopicsWindow->lbTopics, Qt::Key_Escape);
    EXPECT_FALSE(HelpTopicsWindow->isVisible());
}

TEST_F(Desktop, FileDialogsLeaveNoSettingsBehind) {
    App();
    {
        QFileDialog dialog;
        dialog.setDirectory(Dir.path());
    }
    const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_FALSE(QFileInfo::exists(settings.fileName())) << settings.fileName().toStdString();
}

class InputDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        W = std::make_unique<TfmData>(nullptr);
        fmData = W.get();
        W->show();
    }
    std::unique_ptr<TfmData> W;
};

TEST_F(InputDesktop, MouldGridKeepsItsHeaderRowWhileItsRowsScroll) {
    W->GoToDataBlock(3);
    W->Control<SpinEdit>("seMouldSecNumb")->SetText(QStringLiteral("7"));
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    ASSERT_EQ(grid->rowCount(), 8);
    QCoreApplication::processEvents();
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);
    const QRect header(grid->viewport()->pos(), QSize(grid->viewport()->width(), grid->rowHeight(0)));
    const QImage before = grid->grab(header).toImage();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->rowAt(0) > 0, true);  // the rows have scrolled
    EXPECT_EQ(grid->grab(header).toImage(), before);
}

// Each label's text, wrapped in its width, fits its height.
void ExpectLabelsFit(TfmData* W) {
    for (const char* name : {"lbGeom", "lbPhys", "lbCool", "lbNum", "lbOK", "lbDataTrans", "lbClose",
                             "lbDefData", "lbLoadData", "Label5", "lbSteels"}) {
        auto* l = W->Control<QLabel>(name);
        ASSERT_TRUE(l) << name;
        EXPECT_LE(l->heightForWidth(l->contentsRect().width()), l->height()) << name;
    }
}

TEST_F(InputDesktop, CaptionsFitTheirBoxes) {
    ExpectLabelsFit(W.get());
    // The header shows every block's title on its one line.
    auto* header = W->findChild<QLabel*>(QStringLiteral("lbCurrHeader"));
    for (int id = 1; id <= 4; ++id) {
        W->GoToDataBlock(id);
        EXPECT_LE(QFontMetrics(header->font()).horizontalAdvance(header->text()), header->width());
    }
    // The window fonts map to an installed face.
    EXPECT_EQ(QFontInfo(Look::Font(QStringLiteral("Tahoma"), 13, true)).family(),
              QStringLiteral("DejaVu Sans Condensed"));
    // The selector's radio indicator lies inside its button, clear of the left edge.
    auto* rb = W->Control<QRadioButton>("rbPhys");
    QStyleOptionButton option;
    option.initFrom(rb);
    const QRect indicator =
        rb->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, rb);
    EXPECT_GE(indicator.left(), 2);
    EXPECT_LE(indicator.right(), rb->width() - 2);
}

// Run only as the child of the next test, on a machine whose fonts are the
// Liberation faces alone.
TEST_F(InputDesktop, DISABLED_CaptionsWithLiberationAlone) {
    const QFontInfo window(Look::Font(QStringLiteral("Tahoma"), 13, true));
    EXPECT_FALSE(window.fixedPitch()) << window.family().toStdString();
    ExpectLabelsFit(W.get());
}

// Without DejaVu the window texts take Liberation Sans, not the monospaced
// face the font matcher answers for the missing family, in which the wider
// captions ran out of their boxes.
TEST_F(InputDesktop, WithoutDejaVuTheCaptionsStaySansAndFit) {
    QProcess match;
    match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"),
                                             QStringLiteral("Liberation Sans")});
    const bool answered = match.waitForFinished(10000) && match.exitCode() == 0;
    const QFileInfo sans(QString::fromLocal8Bit(match.readAllStandardOutput()));
    if (!answered || !sans.fileName().startsWith(QLatin1String("LiberationSans")))
        GTEST_SKIP() << "no Liberation Sans here";
    QTemporaryDir dir;
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>" +
               sans.absolutePath().toUtf8() + "</dir>\n<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
               "<cachedir>" + dir.path().toUtf8() + "</cachedir>\n</fontconfig>\n");
    conf.close();
    const TChildRun run = RunChildTest(QStringLiteral("InputDesktop.DISABLED_CaptionsWithLiberationAlone"),
                                       {{QStringLiteral("FONTCONFIG_FILE"), conf.fileName()}});
    EXPECT_TRUE(run.Passed) << run.Output;
}

}  // namespace

// The main window's keys, shortcuts, popups, help and About commands, the
// splash window and the start-up without a data folder.

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "AppFixture.h"
#include "platform/JpegIO.h"

namespace {

// Drives the program's windows with sent keys, clicks and triggered actions, then checks the
// globals they change, such as AppMode, fmMain and fmAbout. A command that opens a modal window
// returns after that window has closed, so a ModalWatcher or a zero timer is set up before the key
// or click and does its checks from inside the nested event loop. The tests of MainWindow find the
// windows already made. Those of StartUp switch that off and call CreateWindows or make the splash
// themselves, so that picture files can be put in place first.
class MainWindow : public ProgramFixture {};

// A non-modal window of the program with an edit field holding selected text.
struct TEditWindow {
    QWidget Window;
    QLineEdit* Edit;
    // The layout and the edit are children of Window and are destroyed with it. Events are
    // processed last so that the activation has taken effect before the caller checks the active
    // window and sends keys.
    TEditWindow() {
        auto* layout = new QVBoxLayout(&Window);
        Edit = new QLineEdit(QStringLiteral("12345"), &Window);
        layout->addWidget(Edit);
        Window.show();
        Window.activateWindow();
        Edit->setFocus();
        Edit->selectAll();
        QCoreApplication::processEvents();
    }
};

// The exit shortcut comes last because it hides the main window and leaves AppMode at amStopped.
// Each earlier part has to give the focus back to the edit, since the modal window it opened took
// the activation.
TEST_F(MainWindow, ShortcutsActFromANonModalWindowAlsoFromAnEdit) {
    TEditWindow other;
    ASSERT_EQ(QApplication::activeWindow(), &other.Window);

    // F1: the help command (no help file here).
    {
        QString text;
        ModalWatcher box([&](QWidget* w) {
            // If some other window opens, the text stays empty and the comparison below fails, but
            // the window is still closed, so the test does not hang.
            if (auto* mb = qobject_cast<QMessageBox*>(w))
                text = mb->text();
            CloseModal(w, true);
        });
        SendKey(other.Edit, Qt::Key_F1);
        EXPECT_EQ(box.Seen, 1);
        EXPECT_EQ(text, QStringLiteral("Не найден файл справки"));
    }
    // F2: the new-task command opens the input window.
    other.Window.activateWindow();
    other.Edit->setFocus();
    QCoreApplication::processEvents();
    {
        bool input = false;
        ModalWatcher box([&](QWidget* w) {
            // Closing with false cancels the input window, so no run starts and the program is
            // still idle for the next shortcut.
            input = qobject_cast<TfmData*>(w) != nullptr;
            CloseModal(w, false);
        });
        SendKey(other.Edit, Qt::Key_F2);
        EXPECT_EQ(box.Seen, 1);
        EXPECT_TRUE(input);
    }
    // Ctrl+X: the program ends instead of the text being cut.
    other.Window.activateWindow();
    other.Edit->setFocus();
    QCoreApplication::processEvents();
    // Without a selection a cut would leave the text as it is, and the check for 12345 would prove
    // nothing.
    other.Edit->selectAll();
    // The text argument is the control character a keyboard delivers for Ctrl+X: X is the 24th
    // letter and 0x18 is 24.
    SendKey(other.Edit, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    EXPECT_EQ(other.Edit->text(), QStringLiteral("12345"));
    EXPECT_FALSE(fmMain->isVisible());
    EXPECT_EQ(AppMode, amStopped);
}

TEST_F(MainWindow, ShortcutsAreBlockedWhileAModalWindowIsOpen) {
    QDialog modal;
    auto* edit = new QLineEdit(QStringLiteral("12345"), &modal);
    // Set as the last step before the dialog is rejected, so the test cannot pass if the dialog
    // closes without the checks having run.
    bool checked = false;
    // The zero timer fires once exec() runs its event loop, when the dialog is already the active
    // modal window. The captured locals stay alive because exec() does not return before that.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &modal);
        edit->setFocus();
        SendKey(edit, Qt::Key_F1);
        SendKey(edit, Qt::Key_F2);
        // No other modal window opened: the help message and the input window
        // would have replaced this one as the active modal widget.
        EXPECT_EQ(QApplication::activeModalWidget(), &modal);
        edit->selectAll();
        SendKey(edit, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
        // The edit cut its text as usual; the program goes on.
        EXPECT_EQ(edit->text(), QString());
        EXPECT_TRUE(fmMain->isVisible());
        checked = true;
        modal.reject();
    });
    modal.exec();
    EXPECT_TRUE(checked);
    // F2 and Ctrl+X would each have been able to change the mode; amStart shows that neither
    // command ran behind the dialog.
    EXPECT_EQ(AppMode, amStart);
}

TEST_F(MainWindow, EnterStartsANewTaskAndEscEndsTheProgram) {
    bool input = false;
    ModalWatcher box([&](QWidget* w) {
        input = qobject_cast<TfmData*>(w) != nullptr;
        CloseModal(w, false);
    });
    SendKey(fmMain, Qt::Key_Return);
    EXPECT_EQ(box.Seen, 1);
    EXPECT_TRUE(input);
    EXPECT_TRUE(fmMain->isVisible());

    // Enter does nothing while the new-task command is disabled, and the
    // command's label looks disabled too.
    fmMain->acNewTask->setEnabled(false);
    EXPECT_FALSE(fmMain->lbNewTask->isEnabled());
    ModalWatcher none([](QWidget* w) { CloseModal(w, false); }, 200);
    SendKey(fmMain, Qt::Key_Enter, Qt::KeypadModifier);
    Spin(250);
    EXPECT_EQ(none.Seen, 0);
    fmMain->acNewTask->setEnabled(true);
    EXPECT_TRUE(fmMain->lbNewTask->isEnabled());

    // Another button with the focus takes Enter itself.
    fmMain->bbHelp->setFocus();
    ModalWatcher noInput([](QWidget* w) { CloseModal(w, false); }, 200);
    SendKey(fmMain, Qt::Key_Return);
    Spin(250);
    EXPECT_EQ(noInput.Seen, 0);
    EXPECT_TRUE(fmMain->pnHelp->isVisible());
    fmMain->bbExit->setFocus();
    SendKey(fmMain, Qt::Key_Escape);  // closes the popup only
    EXPECT_TRUE(fmMain->isVisible());

    SendKey(fmMain, Qt::Key_Escape);
    EXPECT_FALSE(fmMain->isVisible());
    EXPECT_EQ(AppMode, amStopped);
}

// A run disables the new-task button, often while it has the focus: the focus
// must not move on to "Выход", where the next Enter would end the program in
// the middle of the run.  It comes back when the command does.
TEST_F(MainWindow, DisablingTheNewTaskButtonLeavesEnterHarmless) {
    fmMain->bbNewTask->setFocus();
    ASSERT_EQ(fmMain->focusWidget(), fmMain->bbNewTask);
    fmMain->acNewTask->setEnabled(false);
    // It stays with the window itself, not with a button (nor with no widget:
    // a window activated with no focus of its own gives it to the first
    // button that takes it, "Выход").
    EXPECT_EQ(fmMain->focusWidget(), fmMain);
    ModalWatcher none([](QWidget* w) { CloseModal(w, false); }, 200);
    SendKey(fmMain, Qt::Key_Return);
    Spin(250);
    EXPECT_EQ(none.Seen, 0);
    EXPECT_TRUE(fmMain->isVisible());
    EXPECT_EQ(AppMode, amStart);
    EXPECT_FALSE(fmMain->pnHelp->isVisible());
    fmMain->acNewTask->setEnabled(true);
    EXPECT_EQ(fmMain->focusWidget(), fmMain->bbNewTask);

    // A button the user moved to in the meantime keeps the focus.
    fmMain->acNewTask->setEnabled(false);
    fmMain->bbExit->setFocus();
    fmMain->acNewTask->setEnabled(true);
    EXPECT_EQ(fmMain->focusWidget(), fmMain->bbExit);
}

// A popup's glyph buttons take the keyboard (Tab reaches them, Space presses
// them).  Hidden with the focus in it, a popup would pass the focus on to the
// next button, "Выход", where the next Enter ends the program, in the middle
// of a run too: it goes back where the popup came from.
TEST_F(MainWindow, AClosingPopupLeavesTheKeyboardOffTheExitButton) {
    struct Case {
        const char* How;
        TPanel* Popup;
        QToolButton* Item;
        std::function<void()> Close;
        QWidget* FocusAfter;
    };
    fmMain->pnRunTask->show();
    fmMain->acNewTask->setEnabled(false);  // as during a run
    const Case cases[] = {
        {"Esc on the diagram popup", fmMain->pnDiags, fmMain->bbDiagCross,
         [&] { SendKey(fmMain->bbDiagCross, Qt::Key_Escape); }, fmMain},
        {"a diagram chosen by Space", fmMain->pnDiags, fmMain->bbDiagWork,
         [&] {
             SendKey(fmMain->bbDiagWork, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
             QApplication::sendEvent(fmMain->bbDiagWork, &release);
         },
         fmMain},
        {"the diagram label clicked again", fmMain->pnDiags, fmMain->bbDiagYZ,
         [&] { Click(fmMain->lbDiags); }, fmMain},
        {"Esc on the help popup", fmMain->pnHelp, fmMain->bbAbout,
         [&] { SendKey(fmMain->bbAbout, Qt::Key_Escape); }, fmMain->bbHelp},
        {"a click on the background", fmMain->pnHelp, fmMain->bbMainHelp,
         [&] { Click(fmMain->centralWidget()); }, fmMain->bbHelp},
    };
    for (const Case& c : cases) {
        fmMain->activateWindow();
        c.Popup->show();
        c.Popup->raise();
        c.Item->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fmMain->focusWidget(), c.Item) << c.How;
        c.Close();
        Spin(20);
        EXPECT_FALSE(c.Popup->isVisible()) << c.How;
        EXPECT_EQ(fmMain->focusWidget(), c.FocusAfter) << c.How;
        EXPECT_NE(fmMain->focusWidget(), fmMain->bbExit) << c.How;
    }
    // Enter then does what it does in the window: nothing while the new-task
    // command is disabled.
    fmMain->activateWindow();
    SendKey(fmMain->focusWidget(), Qt::Key_Return);
    Spin(50);
    EXPECT_TRUE(fmMain->isVisible());
    EXPECT_NE(AppMode, amStopped);
}

TEST_F(MainWindow, HelpFileIsLookedForInTheCurrentDirectoryAtTheCommand) {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    {
        ModalWatcher box([&](QWidget* w) {
            auto* mb = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(mb, nullptr);
            text = mb->text();
            icon = mb->icon();
            CloseModal(w, true);
        });
        fmMain->acHelp->trigger();
        EXPECT_EQ(box.Seen, 1);
    }
    EXPECT_EQ(text, QStringLiteral("Не найден файл справки"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_FALSE(HelpTopicsWindow);

    // Another current directory with a help file, after the window was made.
    QTemporaryDir other;
    QFile f(QDir(other.path()).filePath(QStringLiteral("Tovel.HLP")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h2>Первый</h2><p>Один</p><h2>Второй раздел</h2><p>Два</p></body></html>");
    f.close();
    QDir::setCurrent(other.path());
    fmMain->pnHelp->show();
    Click(fmMain->lbMainHelp);
    EXPECT_FALSE(fmMain->pnHelp->isVisible());
    ASSERT_TRUE(HelpTopicsWindow);
    EXPECT_TRUE(HelpTopicsWindow->isVisible());
    ASSERT_EQ(HelpTopicsWindow->lbTopics->count(), 2);
    EXPECT_EQ(HelpTopicsWindow->lbTopics->item(1)->text(), QStringLiteral("Второй раздел"));
    EXPECT_TRUE(HelpTopicsWindow->tbTopic->toPlainText().contains(QStringLiteral("Один")));
    HelpTopicsWindow->lbTopics->setCurrentRow(1);
    EXPECT_TRUE(HelpTopicsWindow->tbTopic->toPlainText().contains(QStringLiteral("Два")));
    EXPECT_FALSE(HelpTopicsWindow->tbTopic->toPlainText().contains(QStringLiteral("Один")));
    EXPECT_FALSE(HelpTopicsWindow->windowFlags() & Qt::WindowStaysOnTopHint);

    // Asked for while a window that stays on top is shown (a graph window),
    // help stands in front of it; asked for without one, it is an ordinary
    // window again.
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.resize(200, 100);
    onTop.show();
    fmMain->acHelp->trigger();
    EXPECT_TRUE(HelpTopicsWindow->isVisible());
    EXPECT_TRUE(HelpTopicsWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(HelpTopicsWindow->lbTopics->count(), 2);
    onTop.hide();
    HelpTopicsWindow->close();
    fmMain->acHelp->trigger();
    EXPECT_TRUE(HelpTopicsWindow->isVisible());
    EXPECT_FALSE(HelpTopicsWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    QDir::setCurrent(Dir.path());
}

TEST_F(MainWindow, EveryAboutCommandShowsANewBoxThatEscDoesNotClose) {
    QPointer<TfmAbout> startUp = fmAbout;
    QVector<QWidget*> shown;
    for (int k = 0; k < 2; ++k) {
        bool checked = false;
        ModalWatcher box([&](QWidget* w) {
            auto* about = qobject_cast<TfmAbout*>(w);
            ASSERT_NE(about, nullptr);
            shown.append(about);
            EXPECT_EQ(about->windowTitle(), QStringLiteral("О программе"));
            EXPECT_EQ(about->size(), QSize(455, 352));
            EXPECT_TRUE(about->Memo1->toPlainText().contains(
                QStringLiteral("- позволяет моделировать тепловые процессы")));
            SendKey(about, Qt::Key_Escape);
            SendKey(about->Memo1, Qt::Key_Escape);
            EXPECT_TRUE(about->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), about);
            // Closed by "OK", the second time by Enter from the text, which
            // types no line break there.
            const QString text = about->Memo1->toPlainText();
            if (k == 0) {
                Click(about->OKButton);
            } else {
                about->Memo1->setFocus();
                SendKey(about->Memo1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                EXPECT_EQ(about->Memo1->toPlainText(), text);
            }
            EXPECT_FALSE(about->isVisible());
            EXPECT_EQ(about->result(), QDialog::Accepted);
            checked = true;
        });
        fmMain->pnHelp->show();
        Click(fmMain->lbAbout);
        EXPECT_TRUE(checked);
        EXPECT_FALSE(fmMain->pnHelp->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(startUp.isNull());
    EXPECT_FALSE(fmAbout);  // released after it closed
}

TEST_F(MainWindow, PopupsOpenAndCloseAsTheirLabelsSay) {
    // Help popup: its label toggles it; a click on the background hides it.
    Click(fmMain->lbHelp);
    EXPECT_TRUE(fmMain->pnHelp->isVisible());
    Click(fmMain->lbHelp);
    EXPECT_FALSE(fmMain->pnHelp->isVisible());
    Click(fmMain->lbHelp);
    Click(fmMain->Panel1);  // a control: nothing
    EXPECT_TRUE(fmMain->pnHelp->isVisible());
    Click(fmMain->centralWidget());
    EXPECT_FALSE(fmMain->pnHelp->isVisible());
    // Esc closes it as a menu closes; the program goes on.
    Click(fmMain->lbHelp);
    SendKey(fmMain, Qt::Key_Escape);
    EXPECT_FALSE(fmMain->pnHelp->isVisible());
    EXPECT_TRUE(fmMain->isVisible());

    // Diagram popup of the run panel: its label toggles it; a choice opens
    // the window and hides it.  Esc closes it too.
    fmMain->pnRunTask->show();
    Click(fmMain->lbDiags);
    SendKey(fmMain, Qt::Key_Escape);
    EXPECT_FALSE(fmMain->pnDiags->isVisible());
    EXPECT_TRUE(fmMain->isVisible());
    Click(fmMain->lbDiags);
    EXPECT_TRUE(fmMain->pnDiags->isVisible());
    Click(fmMain->lbDiags);
    EXPECT_FALSE(fmMain->pnDiags->isVisible());
    const struct {
        ClickLabel* Label;
        QWidget* Window;
    } items[] = {{fmMain->lbDiagWork, fmDiagWork},
                 {fmMain->lbDiagCross, fmDiagCross},
                 {fmMain->lbDiagYZ, fmDiagYZ}};
    for (const auto& item : items) {
        Click(fmMain->lbDiags);
        Click(item.Label);
        EXPECT_TRUE(item.Window->isVisible());
        EXPECT_FALSE(fmMain->pnDiags->isVisible());
    }
    Click(fmMain->lbContrRes);
    EXPECT_TRUE(fmContrRes->isVisible());
}

TEST_F(MainWindow, ViewCommandStaysDisabled) {
    EXPECT_FALSE(fmMain->acViewData->isEnabled());
    EXPECT_FALSE(fmMain->bbViewData->isEnabled());
    EXPECT_FALSE(fmMain->lbViewData->isEnabled());
    // Clicks on the disabled label and button must have no effect: the mode stays at amStart and
    // the view panel hidden.
    Click(fmMain->lbViewData);
    Click(fmMain->bbViewData);
    EXPECT_EQ(AppMode, amStart);
    EXPECT_FALSE(fmMain->pnViewData->isVisible());
}

// With NoFocus neither a click nor Tab moves the keyboard focus to a label, so keys go on to the
// widget that had them.
TEST_F(MainWindow, LabelButtonsTakeNoFocus) {
    for (ClickLabel* l : {fmMain->lbNewTask, fmMain->lbExit, fmMain->lbHelp, fmMain->lbPause,
                          fmMain->lbInitData, fmMain->lbDiags, fmMain->lbMainHelp})
        EXPECT_EQ(l->focusPolicy(), Qt::NoFocus);
}

class StartUp : public ProgramFixture {
protected:
    // Set in the constructor because the test framework calls SetUp after it; a value set in the
    // test body would come too late.
    StartUp() { CreateAtSetUp = false; }
};

TEST_F(StartUp, WithoutADataFolderTheWindowsComeUpWithoutPictures) {
    // Stands before CreateWindows so that a message raised while the windows are being made is
    // counted too.
    ModalWatcher none([](QWidget* w) { CloseModal(w, true); }, 300);
    CreateWindows();
    fmLogo = new TfmLogo();
    fmLogo->show();
    // Shorter than the splash's timer interval of 1500, so fmLogo still exists when its picture is
    // checked.
    Spin(350);
    EXPECT_EQ(none.Seen, 0);  // no message
    EXPECT_TRUE(fmMain->imHome->Picture.isNull());
    EXPECT_TRUE(fmLogo->ImgLogo->Picture.isNull());
    EXPECT_EQ(QString::fromStdString(StartDir), QDir::currentPath());
    EXPECT_TRUE(ManageTools);
    EXPECT_EQ(fmMain->windowTitle(), QStringLiteral("ZARN"));
}

TEST_F(StartUp, PicturesComeFromTheDataFolderAndDamagedOnesAreSkipped) {
    QImage logo(120, 80, QImage::Format_RGB32);
    logo.fill(Qt::red);
    WriteFile(QStringLiteral("ZARNFiles/Logo_ZARN.jpg"), EncodeJpeg(logo));
    WriteFile(QStringLiteral("ZARNFiles/STEEL.JPG"), QByteArray("not a picture at all"));
    // The input window's pictures: one in place, one a named pipe (reading
    // it would wait for ever).
    QImage rad(30, 20, QImage::Format_RGB32);
    rad.fill(Qt::blue);
    ASSERT_TRUE(rad.save(QStringLiteral("ZARNFiles/Rad.bmp"), "BMP"));
    ASSERT_EQ(mkfifo("ZARNFiles/Vert.bmp", 0600), 0);
    ModalWatcher none([](QWidget* w) { CloseModal(w, true); }, 300);
    CreateWindows();
    EXPECT_EQ(fmData->findChild<ClickLabel*>("imRad")->pixmap().size(), QSize(30, 20));
    EXPECT_TRUE(fmData->findChild<ClickLabel*>("imVert")->pixmap().isNull());
    fmLogo = new TfmLogo();
    Spin(350);
    EXPECT_EQ(none.Seen, 0);
    EXPECT_TRUE(fmMain->imHome->Picture.isNull());
    EXPECT_EQ(fmLogo->ImgLogo->Picture.size(), QSize(120, 80));
    EXPECT_EQ(fmLogo->size(), QSize(120, 80));
}

// The machine types' captions stand under their pictures as loaded (the
// program's own are 200 x 210, larger than the empty areas), and a picture
// too tall for block 1 does not push the captions or the R and LV rows out
// of their group.
TEST_F(StartUp, MachineTypeCaptionsStandUnderTheirPictures) {
    const struct {
        const char* File;
        int Height;
    } pictures[] = {{"Vert.bmp", 210}, {"Rad.bmp", 210}, {"Curv.bmp", 600}};
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("ZARNFiles")));
    for (const auto& p : pictures) {
        QImage img(200, p.Height, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(QStringLiteral("ZARNFiles/") + p.File, "BMP"));
    }
    CreateWindows();
    auto* group = fmData->findChild<QWidget*>("gbConstr");
    for (const char* name : {"rbVert", "rbRad", "rbCurv", "edAxRadius", "edAxVert", "lbAxVert"})
        EXPECT_TRUE(group->rect().contains(fmData->findChild<QWidget*>(name)->geometry())) << name;
    for (auto [image, caption] : {std::pair{"imVert", "rbVert"}, std::pair{"imRad", "rbRad"}}) {
        const QRect im = fmData->findChild<QWidget*>(image)->geometry();
        EXPECT_EQ(im.height(), 210) << image;
        EXPECT_GT(fmData->findChild<QWidget*>(caption)->geometry().top(), im.bottom()) << caption;
    }
}

TEST_F(StartUp, SplashClosesAndReleasesItselfAfterItsTimer) {
    fmLogo = new TfmLogo();
    EXPECT_EQ(fmLogo->TmrLogo->interval(), 1500);
    EXPECT_FALSE(fmLogo->TmrLogo->isActive());  // until shown
    QElapsedTimer shown;
    fmLogo->show();
    // Started after show(), so the time measured is not longer than the splash has been up. Five
    // per cent off 1500 gives 1425, and the limit of 1400 leaves a little more room.
    shown.start();
    EXPECT_TRUE(fmLogo->TmrLogo->isActive());
    EXPECT_TRUE(fmLogo->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(fmLogo->windowFlags() & Qt::WindowStaysOnTopHint);
    // The splash stays on the screen until its timer fires (a coarse timer may
    // fire up to 5 % early), then hides and is released.
    bool hiddenEarly = false;
    // Ends when the splash is released; the bound of 20 seconds turns a splash that stays for ever
    // into a failed test instead of a hang.
    while (fmLogo && shown.elapsed() < 20000) {
        // The window hides during event processing, so before this reading. Hidden with a reading
        // under 1400 therefore means it went too early.
        const qint64 before = shown.elapsed();
        if (before < 1400 && !fmLogo->isVisible())
            hiddenEarly = true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // processEvents does not carry out deferred deletes here, outside a running event loop.
        // Without this call fmLogo would stay set until the time limit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(hiddenEarly);
    EXPECT_TRUE(fmLogo.isNull());
    EXPECT_GE(shown.elapsed(), 1400);
}

// The first showing draws the scheme step by step inside show(), answering
// the window system meanwhile: a close from the window manager's close box
// may come then, before the message loop runs.  The program ends all the same
// instead of running on with no window.
TEST_F(StartUp, AMainWindowClosedWhileItsSchemeIsDrawnEndsTheProgram) {
    fmMain = new TfmMain();
    bool closedInShow = false;
    QTimer::singleShot(0, fmMain, [&] {
        closedInShow = fmMain->isVisible();
        fmMain->close();
    });
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stuck = true;
        QCoreApplication::quit();
    });
    watchdog.start(5000);
    EXPECT_EQ(ShowAndRunMainWindow(), 0);
    EXPECT_TRUE(closedInShow);
    EXPECT_FALSE(stuck) << "the message loop ran on after the window had closed";
    EXPECT_FALSE(fmMain->isVisible());
}

TEST_F(StartUp, MainWindowIsShownWithItsHomePanel) {
    CreateWindows();
    EXPECT_TRUE(fmMain->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(fmMain->pnHome->isVisible());
    EXPECT_FALSE(fmMain->pnRunTask->isVisible());
    EXPECT_FALSE(fmMain->pnViewData->isVisible());
    EXPECT_FALSE(fmMain->pnHelp->isVisible());
    // The scheme keeps the size the client area had when the window was first
    // shown; the scroll box fits under the header.
    EXPECT_EQ(fmMain->imScheme->Picture.size(), fmMain->imScheme->size());
    // For a scheme 900 high the scroll box is 900 - 97 - 80 = 723.
    EXPECT_EQ(fmMain->sbMain->height(), fmMain->imScheme->height() - 97 - 80);
    EXPECT_EQ(fmMain->acNewTask->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(fmMain->acExitProj->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(fmMain->acHelp->shortcut(), QKeySequence(Qt::Key_F1));
    // The application context is what lets F2 act from another non-modal window; Qt's default
    // context would need the main window to be active.
    EXPECT_EQ(fmMain->acNewTask->shortcutContext(), Qt::ApplicationShortcut);
}


// The widgets of a window that Tab can reach as it stands.
std::vector<QWidget*> TabStops(QWidget* Window) {
    std::vector<QWidget*> stops;
    QWidget* w = Window;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            w->window() == Window)
            stops.push_back(w);
        w = w->nextInFocusChain();
    } while (w != Window);
    return stops;
}

// A scroll box that would take the keyboard shows no focus mark; in the main
// window Enter would then start a new task from a focus nobody can see.
TEST_F(MainWindow, ScrollBoxesWithNothingToScrollTakeNoFocus) {
    fmMain->pnRunTask->show();
    fmMain->pnHelp->show();
    fmMain->pnDiags->show();
    fmGrChoose->show();
    fmContrRes->show();
    for (QWidget* window : {static_cast<QWidget*>(fmMain), static_cast<QWidget*>(fmGrChoose),
                            static_cast<QWidget*>(fmContrRes)})
        for (QWidget* stop : TabStops(window))
            EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(stop), nullptr)
                << window->metaObject()->className() << " lets Tab stop on a scroll box";
}

}  // namespace

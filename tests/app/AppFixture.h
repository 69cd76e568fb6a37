#pragma once
// Shared pieces of the desktop program's window tests: the application object,
// a watcher that handles the next modal window, key and mouse input, and a
// fixture that builds the program's windows in a folder of its own.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QToolButton>
#include <QScrollArea>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/ufmAbout.h"
#include "app/ufmData.h"
#include "app/ufmLogo.h"
#include "app/ufmMain.h"
#include "app/ufmSteels.h"
#include "app/uprRunViews.h"
#include "data/uprConf.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/ufmDiagYZ.h"
#include "graphs/ufmContrRes.h"
#include "graphs/ufmGrChoose.h"
#include "graphs/ufmGrSeries.h"
#include "model/uprResearchTools.h"
#include "platform/HelpTopics.h"
#include "platform/KeyFilter.h"
#include "platform/ZarnApplication.h"
#include "platform/uprControls.h"
#include "platform/ClickLabel.h"
#include "platform/SpinEdit.h"

inline ZarnApplication& App() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    static ZarnApplication* app = [] {
        auto* a = new ZarnApplication(argc, argv);
        InstallKeyFilter();
        return a;
    }();
    return *app;
}

// Runs the event loop for Ms milliseconds (timers fire, deferred deletes run).
inline void Spin(int Ms) {
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds or LimitMs milliseconds have passed;
// for what a timer brings about, which a loaded machine may delay.
template <class Done>
bool SpinUntil(Done done, int LimitMs = 5000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > LimitMs)
            return false;
        Spin(5);
    }
    return true;
}

// Calls Handle with the next modal window as soon as one is open (within the
// time limit); Handle must close it.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> Handle, int LimitMs = 20000)
        : Handle_(std::move(Handle)) {
        connect(&Timer_, &QTimer::timeout, this, [this, LimitMs] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                Timer_.stop();
                ++Seen;
                Handle_(w);
            } else if (Elapsed_.elapsed() > LimitMs) {
                Timer_.stop();
            }
        });
        Elapsed_.start();
        Timer_.start(5);
    }
    int Seen = 0;

private:
    std::function<void(QWidget*)> Handle_;
    QTimer Timer_;
    QElapsedTimer Elapsed_;
};

inline void CloseModal(QWidget* W, bool Accept) {
    if (auto* box = qobject_cast<QMessageBox*>(W)) {
        box->done(QMessageBox::Ok);
        return;
    }
    if (auto* d = qobject_cast<QDialog*>(W))
        Accept ? d->accept() : d->reject();
}

inline void SendKey(QWidget* Target, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier,
                    const QString& Text = {}) {
    QKeyEvent press(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Mods, Text);
    QApplication::sendEvent(Target, &release);
}

// A left click at At in W.
inline void Click(QWidget* W, const QPointF& at) {
    const QPointF global = W->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(W, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(W, &release);
}

// A left click in the middle of W.
inline void Click(QWidget* W) { Click(W, QPointF(W->width() / 2.0, W->height() / 2.0)); }

// Builds the program's windows as the start-up does, in a temporary folder
// that is the current directory.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(Dir.isValid());
        OldDir = QDir::currentPath();
        QDir::setCurrent(Dir.path());
        AppMode = amStart;
        StopModeDef = smCustom;
        if (CreateAtSetUp)
            CreateWindows();
    }

    void CreateWindows() {
        fmMain = new TfmMain();
        fmDiagWork = new TfmDiagWork();
        fmGrSeries = new TfmGrSeries();
        fmContrRes = new TfmContrRes();
        fmData = new TfmData();
        fmDiagCross = new TfmDiagCross();
        fmGrChoose = new TfmGrChoose();
        fmSteels = new TfmSteels();
        fmDiagYZ = new TfmDiagYZ();
        fmAbout = new TfmAbout();
        fmMain->show();
        fmMain->activateWindow();
        QCoreApplication::processEvents();
    }

    void TearDown() override {
        ManageTools.reset();
        delete HelpTopicsWindow.data();
        for (QWidget* w : std::initializer_list<QWidget*>{fmAbout, fmDiagYZ, fmSteels, fmGrChoose,
                                                          fmDiagCross, fmData, fmContrRes,
                                                          fmGrSeries, fmDiagWork, fmLogo})
            delete w;
        delete fmMain.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(OldDir);
        StopModeDef = smCustom;
    }

    // Writes a file under the test folder.
    void WriteFile(const QString& Name, const QByteArray& Data) {
        const QString path = Dir.filePath(Name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
    }

    bool CreateAtSetUp = true;
    QTemporaryDir Dir;
    QString OldDir;
};

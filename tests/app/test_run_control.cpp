// The run control through the main window: the states of a run, stop and
// resume, faults inside the loop and a failed reading of the inputs.

#include <QLabel>

#include <cmath>
#include <functional>

#include "AppFixture.h"
#include "data/uprCaptions.h"
#include "data/uprDataAxis.h"
#include "data/uprErrors.h"
#include "data/uprInitData.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/uprDiagFiles.h"
#include "diagrams/uprDiagCross.h"
#include "platform/ClickLabel.h"

namespace {

// Runs computations through the main window and compares snapshots of what it shows with the
// states running, stopped and finished. The key that starts a run returns after its loop has
// ended, because the loop pumps events itself. Whatever has to happen during a run is therefore
// queued beforehand on a timer and executed inside one of those pumps. The tests share the globals
// Task, AppMode and ManageTools with the program. A Mode of -1 marks a snapshot not yet taken.
struct TShownState {
    QString Title;
    bool PauseVisible = false;
    QString Pause;
    bool NewTask = false;
    bool ViewData = false;
    int Mode = -1;
};

// isVisibleTo asks whether the label would show if the run panel did. It gives the right answer
// after the main window has been closed, when isVisible would be false for everything in it.
TShownState Shown() {
    TShownState s;
    s.Title = fmMain->lbRunTitle->text();
    s.PauseVisible = fmMain->lbPause->isVisibleTo(fmMain->pnRunTask);
    s.Pause = fmMain->lbPause->text();
    s.NewTask = fmMain->acNewTask->isEnabled();
    s.ViewData = fmMain->acViewData->isEnabled();
    s.Mode = AppMode;
    return s;
}

// The label texts are compared with their padding spaces. New-task is disabled here, so a second
// run cannot be started over the first.
void ExpectRunning(const TShownState& s) {
    EXPECT_EQ(s.Title, QStringLiteral("Внимание! Идет счет..."));
    EXPECT_TRUE(s.PauseVisible);
    EXPECT_EQ(s.Pause, QStringLiteral("    Остановить  счет"));
    EXPECT_FALSE(s.NewTask);
    EXPECT_FALSE(s.ViewData);
    EXPECT_EQ(s.Mode, amComputing);
}

// The pause label stays but now offers to resume, and the new-task command is open again. A run
// stopped by a fault does not match, as it hides the label.
void ExpectStopped(const TShownState& s) {
    EXPECT_EQ(s.Title, QStringLiteral("Счет остановлен"));
    EXPECT_TRUE(s.PauseVisible);
    EXPECT_EQ(s.Pause, QStringLiteral("  Возобновить счет  "));
    EXPECT_TRUE(s.NewTask);
    EXPECT_FALSE(s.ViewData);
    EXPECT_EQ(s.Mode, amStopped);
}

// Calls Action once, from the event loop, as soon as a run is computing and
// has made a few steps, however long the input window took to close.
void WhenRunning(std::function<void()> Action) {
    // On the heap because it must outlive this function, which returns before the run has begun.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // The captures of Action usually refer to locals of the test. They stay valid because the test
    // starts the run in the same scope and waits there for its end.
    QObject::connect(poll, &QTimer::timeout, [poll, Action = std::move(Action)] {
        // Task is tested before its state is read, as there may be no task yet. The position must
        // have reached node 5, so that the run is well under way.
        if (AppMode != amComputing || !Task || Task->State.Pos.NodeZ < 5)
            return;
        // Stopped before Action is called, so that events pumped by Action cannot fire the timer
        // again and call it twice. The timer is deleted later because this code is running inside
        // its own signal.
        poll->stop();
        poll->deleteLater();
        Action();
    });
    poll->start();
}

class RunControl : public ProgramFixture {
protected:
    // F2 in the main window; the input window that opens is accepted.
    void StartTaskByKey() {
        // Must exist before the key is sent: the input window and the whole run after it happen
        // inside SendKey.
        ModalWatcher accept([](QWidget* w) {
            // EXPECT and not ASSERT, because ASSERT would leave the callback before CloseModal and
            // the window would stay open.
            EXPECT_NE(qobject_cast<TfmData*>(w), nullptr);
            CloseModal(w, true);
        });
        SendKey(fmMain, Qt::Key_F2);
        EXPECT_EQ(accept.Seen, 1);
    }
};

TEST_F(RunControl, DefaultTaskRunsToTheMouldExitThroughTheStateTable) {
    // Set before the start so that the run ends by itself at the mould exit.
    StopModeDef = smMould;
    EXPECT_TRUE(fmMain->acNewTask->isEnabled());
    EXPECT_FALSE(fmMain->acViewData->isEnabled());
    EXPECT_FALSE(fmMain->pnRunTask->isVisible());

    TShownState during;
    bool sawRunPanel = false;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        during = Shown();
        sawRunPanel = fmMain->pnRunTask->isVisible();
    });
    // The command becoming disabled marks the start of the run, but other controls may not have
    // changed yet. The zero timer puts the snapshot off to the next pump. The test of during.Mode
    // lets just the first snapshot through.
    QObject::connect(fmMain->acNewTask, &QAction::changed, &probe, [&] {
        if (!fmMain->acNewTask->isEnabled() && !probe.isActive() && during.Mode < 0)
            probe.start(0);
    });
    StartTaskByKey();

    ExpectRunning(during);
    EXPECT_TRUE(sawRunPanel);

    // Finished at the first position not below the mould exit.
    ASSERT_TRUE(Task);
    // Together the two checks pin the end to one step. With an exit at 0.65 and a step of 0.02, a
    // run at 0.64 goes on and one at 0.66 ends.
    EXPECT_GE(Task->State.Pos.Z, Mould.Finish.Z);
    EXPECT_LT(Task->State.Pos.Z - ZStep, Mould.Finish.Z);
    const TShownState end = Shown();
    EXPECT_EQ(end.Title, QStringLiteral("Счет окончен"));
    EXPECT_FALSE(end.PauseVisible);
    EXPECT_TRUE(end.NewTask);
    EXPECT_FALSE(end.ViewData);
    EXPECT_EQ(end.Mode, amFinished);

    // The run panel stays with the section size and the last progress.
    EXPECT_TRUE(fmMain->pnRunTask->isVisible());
    EXPECT_EQ(fmMain->lbLX->text(), QStringLiteral("250"));
    EXPECT_EQ(fmMain->lbLY->text(), QStringLiteral("1500"));
    EXPECT_TRUE(fmMain->lbCurrLeng2->text().endsWith(QStringLiteral(" м")));
    // The number is shown with a decimal comma. Just the first decimal is fixed here, since the
    // exact end depends on the step.
    EXPECT_TRUE(fmMain->lbCurrLeng2->text().startsWith(QStringLiteral("0,6")));
    // No results file is written, so no file is named.
    EXPECT_FALSE(fmMain->lbRunSvFile1->isVisibleTo(fmMain->pnRunTask));
    EXPECT_FALSE(fmMain->lbRunSvFile2->isVisibleTo(fmMain->pnRunTask));

    // The pause label does nothing in the finished state.
    Click(fmMain->lbPause);
    EXPECT_EQ(AppMode, amFinished);
}

TEST_F(RunControl, StopAndResumeGoOnFromTheSamePosition) {
    // Kept for comparing addresses: a stop and a resume must go on with the same task object, not
    // a copy or a new one.
    TTask* task = nullptr;
    int32_t stoppedAt = -1;
    int32_t firstAfterResume = -1;

    // Stop after a while, from the pause label.
    WhenRunning([&] {
        ExpectRunning(Shown());
        task = Task.get();
        // The click changes the state during a pump; the loop then ends at its next test and
        // StartTaskByKey returns.
        Click(fmMain->lbPause);
    });
    StartTaskByKey();
    ExpectStopped(Shown());
    ASSERT_TRUE(Task);
    EXPECT_EQ(Task.get(), task);
    stoppedAt = Task->State.Pos.NodeZ;
    EXPECT_GT(stoppedAt, 0);

    // Resume: the first pump of the resumed loop comes after one more step.
    QTimer::singleShot(0, [&] {
        // Queued before the click below, which resumes the loop and returns after it has stopped
        // again. If the run stopped at node 40, this reads 41.
        firstAfterResume = Task->State.Pos.NodeZ;
        ExpectRunning(Shown());
        // Without this second stop the resumed run would go on to its own end and the outer click
        // would return much later.
        Click(fmMain->lbPause);
    });
    Click(fmMain->lbPause);
    EXPECT_EQ(Task.get(), task);
    EXPECT_EQ(firstAfterResume, stoppedAt + 1);
    ExpectStopped(Shown());
}

TEST_F(RunControl, StopAndResumeInOnePumpLetTheRunGoOn) {
    int32_t atDoubleClick = -1;
    int32_t later = -1;
    WhenRunning([&] {
        atDoubleClick = Task->State.Pos.NodeZ;
        Click(fmMain->lbPause);  // stop
        Click(fmMain->lbPause);  // resume, within the same pump
        // Holds because the second click returns at once and leaves the loop already running to
        // carry on. A nested loop would return after its own end, no longer in the computing
        // state.
        ExpectRunning(Shown());
        // Looks again after 100 ms to see that the position has moved on, then stops the run so
        // that StartTaskByKey can return.
        QTimer::singleShot(100, [&] {
            later = Task->State.Pos.NodeZ;
            ExpectRunning(Shown());
            Click(fmMain->lbPause);
        });
    });
    StartTaskByKey();
    EXPECT_GT(later, atDoubleClick);
    ExpectStopped(Shown());
    // No loop may be left marked as active, whichever way the clicks fell within the pump.
    EXPECT_FALSE(ManageTools->LoopActive());
}

TEST_F(RunControl, ClosingTheMainWindowStopsTheRun) {
    int32_t closedAt = -1;
    WhenRunning([&] {
        // Read in the same pump as the close, so that even one further step would show as a
        // difference.
        closedAt = Task->State.Pos.NodeZ;
        fmMain->close();
    });
    StartTaskByKey();
    EXPECT_FALSE(fmMain->isVisible());
    ExpectStopped(Shown());
    // The loop ended at its next test, after the pump that handled the close:
    // no further step.
    EXPECT_EQ(Task->State.Pos.NodeZ, closedAt);
    EXPECT_FALSE(ManageTools->LoopActive());
}

TEST_F(RunControl, FaultInsideTheLoopIsShownAndStopsTheRun) {
    QString message;
    std::unique_ptr<ModalWatcher> box;
    WhenRunning([&] {
        // A distribution coefficient of 1 makes the solid-fraction law divide by zero.
        box = std::make_unique<ModalWatcher>([&](QWidget* w) {
            auto* mb = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(mb, nullptr);
            EXPECT_EQ(mb->windowTitle(), QStringLiteral("ZARN"));
            EXPECT_EQ(mb->icon(), QMessageBox::Critical);
            message = mb->text();
            CloseModal(w, true);
        });
        Task->Phys.Kdist = 1;
    });
    StartTaskByKey();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Seen, 1);
    EXPECT_FALSE(message.isEmpty());
    // Stopped, with nothing to resume: the failed state is never stepped again.
    const TShownState s = Shown();
    EXPECT_EQ(s.Title, QStringLiteral("Счет остановлен"));
    EXPECT_FALSE(s.PauseVisible);
    EXPECT_TRUE(s.NewTask);
    EXPECT_EQ(s.Mode, amStopped);
    EXPECT_FALSE(ManageTools->LoopActive());
    // The windows show the state of the last refresh, not the failed one,
    // whose solid fractions are not numbers: the cross-section opened now
    // and the distance of a saved picture's caption.
    const TTaskState& shown = Task->ShownState();
    EXPECT_NE(&shown, &Task->State);
    // The failed step does not move the position on, and the last refresh
    // may have come right before it.
    EXPECT_LE(shown.Pos.NodeZ, Task->State.Pos.NodeZ);
    const int N = Task->Cross.NXLast, M = Task->Cross.NYLast;
    bool failedIsPhysical = true;
    for (int i = -N; i <= N; ++i)
        for (int j = -M; j <= M; ++j) {
            EXPECT_TRUE(shown.Fs(i, j) >= 0 && shown.Fs(i, j) <= 1) << i << ", " << j;
            // Within the run guard's range: the melt may stand rounding
            // errors above the casting temperature in the first steps.
            EXPECT_TRUE(shown.T(i, j) > 273.15 && shown.T(i, j) <= Task->TGuardHigh) << i << ", " << j;
            failedIsPhysical = failedIsPhysical && Task->State.Fs(i, j) >= 0 && Task->State.Fs(i, j) <= 1;
        }
    EXPECT_FALSE(failedIsPhysical);
    ASSERT_TRUE(fmDiagCross);
    fmDiagCross->show();
    ASSERT_TRUE(CrossDiagram);
    EXPECT_EQ(CrossDiagram->CurrentState(), &shown);
    EXPECT_EQ(DiagramCaption(QString(), QStringLiteral(" z="))[3].toStdString(),
              CaptionPosition(" z=", shown.Pos.Z, shown.Pos.Time));
    fmDiagCross->hide();
    const int32_t at = Task->State.Pos.NodeZ;
    ManageTools->Resume();
    EXPECT_EQ(Task->State.Pos.NodeZ, at);
    EXPECT_FALSE(fmMain->lbPause->isVisibleTo(fmMain->pnRunTask));
    // A new task starts as usual.
    StopModeDef = smMould;
    ModalWatcher accept([](QWidget* w) { CloseModal(w, true); });
    fmMain->acNewTask->trigger();
    EXPECT_EQ(accept.Seen, 1);
    EXPECT_EQ(AppMode, amFinished);
    EXPECT_EQ(fmMain->lbRunTitle->text(), QStringLiteral("Счет окончен"));
}

// Views whose new task fails to start on demand: the start meets a melt
// temperature that is not a number.
class FailingStartViews : public TRunViews {
public:
    bool Fail = false;
    // The base class reads first, so the typed values are already in the globals when the bad
    // temperature is added. The failed start thus has something to take back.
    void ReadInputs() override {
        TRunViews::ReadInputs();
        if (Fail)
            T0Casting = std::nan("");
    }
};

TEST_F(RunControl, StartThatFailsKeepsTheTaskAndReopensTheWindowAsTyped) {
    FailingStartViews views;
    // Replaced before the first start so that both starts go through these views. With Fail still
    // false the first one finishes normally and gives the state to be kept.
    ManageTools = std::make_unique<TManageTools>(views);
    StopModeDef = smMould;
    StartTaskByKey();
    ASSERT_EQ(AppMode, amFinished);
    TTask* task = Task.get();
    const double z = Task->State.Pos.Z;
    const TShownState before = Shown();
    const QString progress = fmMain->lbCurrLeng2->text();
    const double t0 = T0Casting, speed = DrawRate;

    views.Fail = true;
    QString message, lxAgain, speedAgain;
    int inputs = 0;
    QPointer<TfmData> first;
    bool sameWindow = false;
    // One command brings up three modal windows in turn: input, message, input again. A polling
    // timer tells them apart by type and answers each.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<TfmData*>(w)) {
            // The first window gets new values and is accepted; the second is read and cancelled.
            // Accepting it again would fail again and repeat the cycle.
            if (++inputs == 1) {
                first = d;
                d->SetText("edLX", "300");
                d->SetText("edDrawRate", "1,2");
                Click(d->Control("lbOK"));
            } else {
                // first is a QPointer, so had the window been deleted and made anew it would be
                // null and could not equal d.
                sameWindow = d == first.data();
                lxAgain = QString::fromStdString(d->Text("edLX"));
                speedAgain = QString::fromStdString(d->Text("edDrawRate"));
                CloseModal(d, false);
            }
        } else if (auto* mb = qobject_cast<QMessageBox*>(w)) {
            message = mb->text();
            CloseModal(mb, true);
        }
    });
    poll.start(5);
    fmMain->acNewTask->trigger();
    poll.stop();

    EXPECT_TRUE(message.startsWith(QStringLiteral("Счет не начат: Ошибка вычислений"))) << message.toStdString();
    EXPECT_EQ(inputs, 2);
    EXPECT_TRUE(sameWindow);
    EXPECT_EQ(lxAgain, "300");
    EXPECT_EQ(speedAgain, "1,2");
    EXPECT_EQ(Task.get(), task);
    EXPECT_EQ(Task->State.Pos.Z, z);
    // Exact comparison is right because the old values are put back, not computed again. A
    // leftover NaN would fail as well, since it equals nothing, not even itself.
    EXPECT_EQ(T0Casting, t0);
    EXPECT_EQ(DrawRate, speed);
    const TShownState after = Shown();
    EXPECT_EQ(after.Title, before.Title);
    EXPECT_EQ(after.Mode, amFinished);
    EXPECT_EQ(after.NewTask, before.NewTask);
    EXPECT_EQ(fmMain->lbCurrLeng2->text(), progress);
}

TEST_F(RunControl, CancelledInputWindowStartsNothing) {
    ModalWatcher cancel([](QWidget* w) { CloseModal(w, false); });
    fmMain->acNewTask->trigger();
    EXPECT_EQ(cancel.Seen, 1);
    // Cancelling leaves the mode of a fresh program, with the run panel hidden and the command
    // ready for another try.
    EXPECT_EQ(AppMode, amStart);
    EXPECT_FALSE(fmMain->pnRunTask->isVisible());
    EXPECT_TRUE(fmMain->acNewTask->isEnabled());
}

TEST_F(RunControl, NewTaskReplacesTheInputWindowLater) {
    // Watches the window that existed before the command. It must survive while the new one is
    // open and go with the deferred deletes, which the test sends by hand below.
    QPointer<TfmData> startUp = fmData;
    ModalWatcher cancel([&](QWidget* w) {
        // The new window is open; the old one is hidden, not yet released.
        EXPECT_NE(w, startUp.data());
        EXPECT_EQ(w, fmData.data());
        CloseModal(w, false);
    });
    fmMain->acNewTask->trigger();
    EXPECT_EQ(cancel.Seen, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(startUp.isNull());
    EXPECT_TRUE(fmData);
    EXPECT_EQ(fmData->parent(), fmMain.data());
    EXPECT_FALSE(fmData->FInfoMode);
}

TEST_F(RunControl, InitialDataOpensTheInputWindowInInformationMode) {
    StopModeDef = smMould;
    StartTaskByKey();
    // No watcher is needed: the window opens non-modally, so the click returns while it is still
    // on the screen.
    Click(fmMain->lbInitData);
    ASSERT_TRUE(fmData);
    EXPECT_TRUE(fmData->FInfoMode);
    EXPECT_TRUE(fmData->isVisible());
    EXPECT_FALSE(fmData->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(RunPanel, ProgressIsShownInMetresWithTwoDecimals) {
    // Qt needs the application object before a widget is made, and this test has no fixture to
    // provide it.
    App();
    TfmMain w;
    const struct {
        double Z;
        const char* Text;
    } cases[] = {{0, "0,00 м"}, {1.5, "1,50 м"}, {0.02, "0,02 м"}, {123.4, "123,40 м"}};
    for (const auto& c : cases) {
        // The progress text is made from this global position, so no task or run is needed. Metres
        // go in and come out unscaled: 1.5 gives 1,50.
        AxisState.CurrentPoint.Z = c.Z;
        w.ShowRunProgress();
        EXPECT_EQ(w.lbCurrLeng2->text(), QString::fromUtf8(c.Text)) << c.Z;
    }
    // This global outlives w, so it is cleared while the window still exists and is not passed on
    // to the next test.
    ManageTools.reset();
}

TEST(RunPanel, SectionSizeAndResultsFileName) {
    App();
    TfmMain w;
    Task = std::make_unique<TTask>();
    // Half sizes in metres become full sizes in thousandths: 2 * 0.125 * 1000 = 250 and 2 * 0.75 *
    // 1000 = 1500.
    Task->Cross.LXHalf = 0.125;
    Task->Cross.LYHalf = 0.75;
    w.ShowRunPanel();
    EXPECT_EQ(w.lbLX->text(), QStringLiteral("250"));
    EXPECT_EQ(w.lbLY->text(), QStringLiteral("1500"));
    EXPECT_FALSE(w.lbRunSvFile1->isVisibleTo(w.pnRunTask));
    EXPECT_FALSE(w.lbRunSvFile2->isVisibleTo(w.pnRunTask));

    // With a name set, the same call shows both file labels; without one it kept them hidden.
    ManageTools->FileName = "run.dat";
    w.ShowRunPanel();
    EXPECT_TRUE(w.lbRunSvFile1->isVisibleTo(w.pnRunTask));
    EXPECT_TRUE(w.lbRunSvFile2->isVisibleTo(w.pnRunTask));
    EXPECT_EQ(w.lbRunSvFile2->text(), QStringLiteral("run.dat"));
    ManageTools.reset();
    Task.reset();
}

}  // namespace

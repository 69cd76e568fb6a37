#include "app/uprRunViews.h"
#include "app/uprViewWindows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

#include "app/ufmData.h"
#include "app/ufmMain.h"
#include "data/uprErrors.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/uprTaskDiagrams.h"
#include "graphs/ufmContrRes.h"
#include "graphs/ufmGrSeries.h"
#include "platform/ClickLabel.h"
#include "platform/ZarnApplication.h"

std::unique_ptr<TManageTools> ManageTools;

TRunViews& MainRunViews() {
    static TRunViews views;
    return views;
}

bool TRunViews::ShowInputWindow() {
    // The previous input window may be handling the event that led here: it
    // is hidden now and released later.
    QPointer<TfmData> window = TfmData::Renew(fmMain);
    window->FInfoMode = false;
    const int result = window->exec();
    ZarnApplication::Reactivate(fmMain);
    return window && result == QDialog::Accepted;
}

bool TRunViews::ShowInputWindowAgain() {
    if (!fmData)
        return false;
    QPointer<TfmData> window = fmData.data();
    window->FInfoMode = false;
    window->FKeepInputs = true;  // shown with what was typed, not filled again
    const int result = window->exec();
    ZarnApplication::Reactivate(fmMain);
    return window && result == QDialog::Accepted;
}

void TRunViews::ShowStartFailure(std::exception_ptr Error) {
    try {
        std::rethrow_exception(Error);
    } catch (...) {
        ZarnApplication::ShowException(QStringLiteral("Счет не начат: ") +
                                       ZarnApplication::CurrentExceptionMessage());
    }
}

void TRunViews::ReadInputs() {
    if (!fmData)
        throw EZarnError("Окно исходных данных закрыто");
    fmData->ReadInputs();
}

void TRunViews::RecreateTaskViews() {
    StartTaskDiagrams(fmMain);
    // A new task has a viewer of its own.
    MngView = std::make_shared<TMngView>(AppViewWindows());
}

double TRunViews::NextMark() { return TaskDiagramMark(); }

void TRunViews::RefreshViews() {
    // Kept for the windows, should a later step fail.
    if (Task)
        Task->KeepShownState();
    StepTaskDiagrams();
    if (fmDiagCross && fmDiagCross->isVisible())
        fmDiagCross->RefreshView();
    if (fmGrSeries)
        fmGrSeries->AddSeriesPoints();
    if (fmContrRes)
        fmContrRes->PanRunViewRefresh();
    if (fmMain)
        fmMain->ShowRunProgress();
}

void TRunViews::AddSeriesPoints() {
    if (fmGrSeries)
        fmGrSeries->StartTaskSeries();
}

void TRunViews::ShowRunPanel() {
    if (fmMain)
        fmMain->ShowRunPanel();
}

void TRunViews::PumpEvents() {
    // The run loop calls this after every step.  Handling the events (and
    // painting what the last refreshes changed) after each step of ~0.1 ms
    // would cost more than the drawing itself; every PumpInterval keeps the
    // windows, the pause label and closing them as prompt as before.  A new
    // run state is pumped at once, so that a resumed run shows it and handles
    // what is queued after its first step, as a stopped one does at once.
    const auto now = std::chrono::steady_clock::now();
    if (!PumpDue_ && now - LastPump_ < PumpInterval)
        return;
    // Set before pumping: a handler may stop, resume or run a loop of its own
    // inside this call.
    PumpDue_ = false;
    LastPump_ = now;
    QCoreApplication::processEvents();
}

void TRunViews::ShowRunState(TRunState State) {
    PumpDue_ = true;
    if (!fmMain)
        return;
    TfmMain& w = *fmMain;
    switch (State) {
    case TRunState::Running:
        w.lbRunTitle->setText(QStringLiteral("Внимание! Идет счет..."));
        w.lbPause->setVisible(true);
        w.lbPause->setText(QStringLiteral("    Остановить  счет"));
        w.acNewTask->setEnabled(false);
        w.acViewData->setEnabled(false);
        break;
    case TRunState::Stopped:
        w.lbRunTitle->setText(QStringLiteral("Счет остановлен"));
        w.lbPause->setText(QStringLiteral("  Возобновить счет  "));
        w.acNewTask->setEnabled(true);
        break;
    case TRunState::Finished:
        w.lbRunTitle->setText(QStringLiteral("Счет окончен"));
        w.lbPause->setVisible(false);
        w.acNewTask->setEnabled(true);
        break;
    case TRunState::Failed:
        // Stopped by an error: nothing to resume, a new task may start.
        w.lbRunTitle->setText(QStringLiteral("Счет остановлен"));
        w.lbPause->setVisible(false);
        w.acNewTask->setEnabled(true);
        break;
    }
}

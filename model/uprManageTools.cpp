#include "model/uprManageTools.h"

#include <algorithm>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "model/uprResearchTools.h"

void TManageTools::NewTask() {
    if (!Views_.ShowInputWindow())
        return;
    // The inputs are read before anything is replaced: a bad input leaves the
    // previous task, its windows and the mode as they were.
    Views_.ReadInputs();
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
    Views_.RecreateTaskViews();
    Views_.AddSeriesPoints();
    Views_.ShowRunPanel();
    RunLoop();
}

void TManageTools::RunLoop() {
    SetRunning();
    ++LoopDepth_;
    try {
        while (Task && !Task->IsFinished() && !FStop) {
            if (Task->State.Pos.Z >= Views_.NextMark())
                Views_.RefreshViews();
            Task->CalcStep();
            Task->NextPoint();
            Views_.PumpEvents();
        }
    } catch (...) {
        // A fault of the model ends the run as stopped; the caller shows it.
        --LoopDepth_;
        SetStopped();
        throw;
    }
    --LoopDepth_;
    if (Task && Task->IsFinished())
        SetFinished();
    else
        SetStopped();
}

void TManageTools::Stop() { SetStopped(); }

void TManageTools::Resume() {
    SetRunning();
    // A resume handled inside a running loop's pump lets that loop go on
    // instead of nesting another one.
    if (LoopDepth_ == 0)
        RunLoop();
}

void TManageTools::SetRunning() {
    AppMode = amComputing;
    FStop = false;
    Views_.ShowRunState(TRunState::Running);
}

void TManageTools::SetStopped() {
    AppMode = amStopped;
    FStop = true;
    Views_.ShowRunState(TRunState::Stopped);
}

void TManageTools::SetFinished() {
    AppMode = amFinished;
    FStop = true;
    Views_.ShowRunState(TRunState::Finished);
}

void THeadlessViews::ReadInputs() {
    GetData = std::make_unique<TGetData>();
    GetData->SetDefaultData();
    InitTimeStep(ZStep, DrawRate);
}

void THeadlessViews::RecreateTaskViews() {
    Mark = 0;
    Refreshes = 0;
}

void THeadlessViews::RefreshViews() {
    ++Refreshes;
    Mark += std::max(AxisState.ZStepCopy, OutStep);
}

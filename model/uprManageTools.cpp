#include "model/uprManageTools.h"

#include <algorithm>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprDataSetIO.h"
#include "model/uprCoolGrid.h"
#include "model/uprResearchTools.h"

namespace {

// Everything that reading the inputs and starting a task write outside the
// task itself, so that a start that fails can put it all back.
struct TStartSnapshot {
    TInputRecords Records = TInputRecords::Capture();
    TInputSettings Settings = TInputSettings::Capture();
    std::unique_ptr<TGetData> Mover = GetData ? std::make_unique<TGetData>(*GetData) : nullptr;
    std::unique_ptr<TSegTable[]> Segs{new TSegTable[FaceCount]};
    int32_t Used[FaceCount];
    double MushUpper = TMushUpper, MushLower = TMushLower;
    double A = ProfA, B = ProfB, C = ProfC;

    TStartSnapshot() {
        for (int f = 0; f < FaceCount; ++f) {
            Segs[f] = FaceSegs(f);
            Used[f] = SegsUsed[f];
        }
    }
    void Restore() {
        Records.Apply();
        Settings.Apply();
        GetData = std::move(Mover);
        for (int f = 0; f < FaceCount; ++f) {
            FaceSegs(f) = Segs[f];
            SegsUsed[f] = Used[f];
        }
        TMushUpper = MushUpper;
        TMushLower = MushLower;
        ProfA = A, ProfB = B, ProfC = C;
    }
};

}  // namespace

void TManageTools::NewTask() {
    if (!Views_.ShowInputWindow())
        return;
    while (!StartNewTask())
        if (!Views_.ShowInputWindowAgain())
            return;
    Views_.RecreateTaskViews();
    Views_.AddSeriesPoints();
    Views_.ShowRunPanel();
    RunLoop();
}

bool TManageTools::StartNewTask() {
    auto snapshot = std::make_unique<TStartSnapshot>();
    std::unique_ptr<TTask> fresh;
    try {
        Views_.ReadInputs();
        fresh = std::make_unique<TTask>();
        GetData->PutToTask(*fresh);
        fresh->Start();
    } catch (...) {
        // The previous task, its windows and the mode stay as they were.
        snapshot->Restore();
        Views_.ShowStartFailure(std::current_exception());
        return false;
    }
    Task = std::move(fresh);
    Failed_ = false;
    return true;
}

void TManageTools::RunLoop() {
    if (Failed_) {
        SetFailed();
        return;
    }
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
        // A failed step leaves a state no view may show and no step may
        // continue: the run ends as failed, the windows show what they showed
        // at the last refresh, and the caller shows the error.
        if (Task)
            Task->StepFailed();
        --LoopDepth_;
        Failed_ = true;
        SetFailed();
        throw;
    }
    --LoopDepth_;
    if (Failed_)
        return;  // a nested loop failed while this one was pumping events
    if (Task && Task->IsFinished())
        SetFinished();
    else
        SetStopped();
}

void TManageTools::Stop() { SetStopped(); }

void TManageTools::Resume() {
    if (Failed_) {
        SetFailed();
        return;
    }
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

void TManageTools::SetFailed() {
    AppMode = amStopped;
    FStop = true;
    Views_.ShowRunState(TRunState::Failed);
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

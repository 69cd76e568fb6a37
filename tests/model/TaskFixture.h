#pragma once
// Builds tasks from the built-in defaults for the model tests.

#include <memory>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "model/uprResearchTools.h"

// The built-in defaults in the input records and the input mover, with the
// time step of a task start.
inline void LoadDefaults() {
    GetData = std::make_unique<TGetData>();
    GetData->SetDefaultData();
    InitTimeStep(ZStep, DrawRate);
}

// A started task from the defaults, optionally with other node counts.
inline TTask& StartDefaultTask(int NX = 25, int NY = 150) {
    LoadDefaults();
    GetData->SetGridX(NX, 250);
    GetData->SetGridY(NY, 1500);
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
    return *Task;
}

inline void Step(TTask& t, int count = 1) {
    for (int k = 0; k < count; ++k) {
        t.CalcStep();
        t.NextPoint();
    }
}

#pragma once
// Shared set-up of the diagram tests: the application object, tasks from the
// built-in defaults and fixture states with chosen fields.

#include <QApplication>
#include <memory>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "model/uprResearchTools.h"
#include "platform/ZarnApplication.h"

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_diagrams";
    static char* argv[] = {name, nullptr};
    // The program's application object (it keeps the file dialogs' state off
    // disk).  Never destroyed: Qt's own statics may be gone by the time exit
    // handlers run.
    static QApplication* app = new ZarnApplication(argc, argv);
    return *app;
}

// The built-in defaults in the input records and the settings the diagrams read.
inline void LoadDefaults() {
    GetData = std::make_unique<TGetData>();
    GetData->SetDefaultData();
    InitTimeStep(ZStep, DrawRate);
    Diagdz = 1;
    Diagdx = 2;
    OutStep = 0.02;
    RulStep = 1.0;
    TMin = 250;
    TMax = 1550;
    AppMode = amStart;
}

// A started task from the defaults.
inline TTask& StartDefaultTask() {
    LoadDefaults();
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
    return *Task;
}

// A state whose every node has temperature TC (degrees C) and solid fraction Fs.
inline std::unique_ptr<TTaskState> UniformState(double TC, double Fs) {
    auto s = std::make_unique<TTaskState>();
    for (int i = NodeLo; i <= NodeHi; ++i)
        for (int j = NodeLo; j <= NodeHi; ++j) {
            s->T(i, j) = TC + 273.15;
            s->Fs(i, j) = Fs;
        }
    return s;
}

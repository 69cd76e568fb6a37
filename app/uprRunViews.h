#pragma once
// The run control's view of the desktop program: the input window, the task's
// diagrams, graphs and control window, the main window's run panel and the
// event pump.

#include <memory>

#include "model/uprManageTools.h"

class TRunViews : public IRunViews {
public:
    bool ShowInputWindow() override;
    bool ShowInputWindowAgain() override;
    void ShowStartFailure(std::exception_ptr Error) override;
    void ReadInputs() override;
    void RecreateTaskViews() override;
    double NextMark() override;
    void RefreshViews() override;
    void AddSeriesPoints() override;
    void ShowRunPanel() override;
    void PumpEvents() override;
    void ShowRunState(TRunState State) override;
};

// The views object of the main window; lives as long as the program.
TRunViews& MainRunViews();

// The one run manager, created by the main window.
extern std::unique_ptr<TManageTools> ManageTools;

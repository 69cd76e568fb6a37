#pragma once
// The run control's view of the desktop program: the input window, the task's
// diagrams, graphs and control window, the main window's run panel and the
// event pump.

#include <chrono>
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
    // Processes the pending window events when PumpInterval has passed since
    // the last time, or at once after a run state change.
    void PumpEvents() override;
    void ShowRunState(TRunState State) override;

    // A user sees no difference between events handled after every step and
    // once a frame of a 60 Hz display, while a pump costs far more than the
    // clock test: each one repaints what changed, the diagrams' new bands and
    // the run's labels, which a display shows no more often than that.
    static constexpr std::chrono::milliseconds PumpInterval{16};

private:
    std::chrono::steady_clock::time_point LastPump_{};
    bool PumpDue_ = true;
};

// The views object of the main window; lives as long as the program.
TRunViews& MainRunViews();

// The one run manager, created by the main window.
extern std::unique_ptr<TManageTools> ManageTools;

#pragma once
// Run control: starts a new task and drives it step by step on the caller's
// thread, refreshing the views at the diagram marks and pumping events after
// every step, until the task's stop condition holds or the user stops it.

#include <string>

// The run states that the main window shows.
enum class TRunState { Running, Stopped, Finished };

// What the run control needs of the windows.  The desktop program implements
// it; tests and benchmarks use a headless one.
class IRunViews {
public:
    virtual ~IRunViews() = default;
    // Creates the input window afresh and shows it modally for a new task;
    // true when the user chose to start the computation.
    virtual bool ShowInputWindow() = 0;
    // Reads the input window into the input records, the input mover and the
    // settings.  Throws, leaving everything as it was, when an input is bad.
    virtual void ReadInputs() = 0;
    // Replaces the per-task windows and diagrams and starts the diagrams.
    virtual void RecreateTaskViews() = 0;
    // The position at which the views are refreshed next.
    virtual double NextMark() = 0;
    // Refreshes every view from the current state and moves the mark on.
    virtual void RefreshViews() = 0;
    // The first graph points of a new task.
    virtual void AddSeriesPoints() = 0;
    virtual void ShowRunPanel() = 0;
    // Processes the pending window events once.
    virtual void PumpEvents() = 0;
    // Shows a run state: title, pause label, enabled commands.
    virtual void ShowRunState(TRunState State) = 0;
};

class TManageTools {
public:
    bool FStop = true;
    std::string FileName;  // the results file the run panel names; no run writes one

    explicit TManageTools(IRunViews& Views) : Views_(Views) {}

    void NewTask();
    void RunLoop();
    void Stop();
    void Resume();
    void SetRunning();
    void SetStopped();
    void SetFinished();

    bool LoopActive() const { return LoopDepth_ > 0; }

private:
    IRunViews& Views_;
    int LoopDepth_ = 0;
};

// The views' mark along the axis for headless runs: max(ZStepCopy, OutStep)
// added up from zero, as the longitudinal diagram does.
class THeadlessViews : public IRunViews {
public:
    double Mark = 0;
    long Refreshes = 0;
    TRunState Shown = TRunState::Stopped;

    bool ShowInputWindow() override { return true; }
    void ReadInputs() override;  // the built-in defaults
    void RecreateTaskViews() override;
    double NextMark() override { return Mark; }
    void RefreshViews() override;
    void AddSeriesPoints() override {}
    void ShowRunPanel() override {}
    void PumpEvents() override {}
    void ShowRunState(TRunState State) override { Shown = State; }
};

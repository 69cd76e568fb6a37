#pragma once
// Run control: starts a new task and drives it step by step on the caller's
// thread, refreshing the views at the diagram marks and offering the views an
// event pump after every step, until the task's stop condition holds or the
// user stops it.

#include <exception>
#include <string>

// The run states that the main window shows.  Failed: a step raised an error;
// the run is stopped and cannot be resumed, only a new task started.
enum class TRunState { Running, Stopped, Finished, Failed };

// What the run control needs of the windows.  The desktop program implements
// it; tests and benchmarks use a headless one.
class IRunViews {
public:
    virtual ~IRunViews() = default;
    // Creates the input window afresh and shows it modally for a new task;
    // true when the user chose to start the computation.
    virtual bool ShowInputWindow() = 0;
    // After a new task failed to start: shows the same input window again,
    // with everything typed in it; true when the user chose to start again.
    virtual bool ShowInputWindowAgain() { return false; }
    // Reports why a new task did not start (the previous one is kept).  The
    // headless runs have nobody to tell and raise the error again.
    virtual void ShowStartFailure(std::exception_ptr Error) { std::rethrow_exception(Error); }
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
    // Called after every step: processes the pending window events (the
    // desktop program does so every few milliseconds and after a run state
    // change, see TRunViews).
    virtual void PumpEvents() = 0;
    // Shows a run state: title, pause label, enabled commands.
    virtual void ShowRunState(TRunState State) = 0;
};

class TManageTools {
public:
    bool FStop = true;
    std::string FileName;  // the results file the run panel names; no run writes one

    explicit TManageTools(IRunViews& Views) : Views_(Views) {}

    // Shows the input window and starts the task it describes.  The new task
    // is read, built and started on its own; only a task that has started
    // replaces the running one.  When the start fails, every record, setting
    // and table is put back, the failure is reported and the input window
    // shown again with what was typed.
    void NewTask();
    void RunLoop();
    void Stop();
    // Continues a stopped run; a run whose step failed is not stepped again.
    void Resume();
    void SetRunning();
    void SetStopped();
    void SetFinished();

    bool LoopActive() const { return LoopDepth_ > 0; }
    // True once a step of the current task has failed.
    bool Failed() const { return Failed_; }

private:
    bool StartNewTask();
    void SetFailed();

    IRunViews& Views_;
    int LoopDepth_ = 0;
    bool Failed_ = false;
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

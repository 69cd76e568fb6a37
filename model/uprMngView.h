#pragma once
// Viewing a results file: the file is chosen and read, the main window shows
// its view panel, and the saved states are replayed once into the
// longitudinal diagram and once into the graph series.
//
// The viewer reaches the windows through IViewWindows, which the desktop
// program implements; tests use a fake.

#include <memory>
#include <string>

class IViewWindows {
public:
    virtual ~IViewWindows() = default;
    // Asks for the results file; empty when the user cancels.
    virtual std::string AskResultsFile() = 0;
    // Replaces the longitudinal diagram by a blank one and its window by a
    // new, hidden one.
    virtual void RecreateLongitudinal() = 0;
    // Fills and shows the main window's view panel for FileName.
    virtual void ShowViewPanel(const std::string& FileName) = 0;
    virtual void ShowLongitudinal() = 0;
    // A new longitudinal window and diagram, set up and started with field
    // Kind (1..3) shown, and the ruler along the strand axis reset.
    virtual void StartDiagramReplay(int Kind) = 0;
    // One saved state: its ruler step, its diagram step, the ruler moved on.
    // False when the window or the diagram of the replay is gone.
    virtual bool DiagramReplayStep() = 0;
    virtual void PumpEvents() = 0;
    virtual void ClearSeries() = 0;
    virtual void AddSeriesPoints() = 0;
    // Redraws the visible graph windows from the series.
    virtual void RefreshGraphs() = 0;
    // Opens the graph window of Kind (1..9).
    virtual void ShowGraphKind(int Kind) = 0;
};

class TMngView : public std::enable_shared_from_this<TMngView> {
public:
    std::string FileName;
    bool FDiagramReady = false;  // the longitudinal diagram holds the file's replay
    bool FGraphsReady = false;   // the graph series hold the file's replay

    explicit TMngView(IViewWindows& Windows) : Windows_(Windows) {}

    // Asks for a file and reads it; only a file read whole replaces the
    // loaded states, the longitudinal window and its diagram.  A cancelled
    // dialog or a refused file leaves everything as it was.
    void OpenFile();
    void ShowViewPanel();
    void ShowDiagram() { BuildDiagram(1); }
    // Replays the loaded states into a new longitudinal diagram (once; again
    // after the diagram settings changed) and shows its window.
    void BuildDiagram(int Kind);
    // Opens the graph window of Kind and replays the states into the series
    // unless they hold them already.
    void ShowGraph(int Kind);
    void SelectGraph(int Kind);

    bool Replaying() const { return Replaying_; }

private:
    IViewWindows& Windows_;
    // Counts the replays and loads; a replay whose number is no longer the
    // latest was superseded during its message pumping and ends.
    unsigned Generation_ = 0;
    bool Replaying_ = false;

    bool Current(unsigned Generation) const;
    void FeedSeries();
};

// The one viewer; replaced by every new task.  Shared so that a replay keeps
// its viewer alive while the pumped messages replace the global one.
extern std::shared_ptr<TMngView> MngView;

// Gives the task to view on when none has been computed: a task of the
// current input records' grid and steel (the built-in defaults when nothing
// was entered).
void EnsureViewingTask();

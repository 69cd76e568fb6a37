#include "model/uprMngView.h"

#include "data/uprConf.h"
#include "data/uprDataAxis.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "model/uprGetResults.h"
#include "model/uprResearchTools.h"

std::shared_ptr<TMngView> MngView;

void EnsureViewingTask() {
    if (Task)
        return;
    if (!GetData) {
        GetData = std::make_unique<TGetData>();
        GetData->SetDefaultData();
    }
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
}

void TMngView::OpenFile() {
    const std::string name = Windows_.AskResultsFile();
    if (name.empty())
        return;
    // Read whole before anything is replaced: a refused file throws here.
    TResultFile file = ReadResultFile(name);

    ++Generation_;
    EnsureViewingTask();
    Windows_.RecreateLongitudinal();
    ResultBlocks = std::move(file.Blocks);
    if (!ResultBlocks.empty()) {
        Task->State = *ResultBlocks.back();
        Task->StateReplaced();
        Task->LiqDepth = file.LastLiqDepth;
        AxisState.CurrentPoint = Task->State.Pos;
    }
    AppMode = amViewing;
    FileName = name;
    ShowViewPanel();
    FDiagramReady = false;
    FGraphsReady = false;
}

void TMngView::ShowViewPanel() { Windows_.ShowViewPanel(FileName); }

bool TMngView::Current(unsigned Generation) const {
    return MngView.get() == this && Generation_ == Generation && Task;
}

void TMngView::BuildDiagram(int Kind) {
    if (FDiagramReady) {
        Windows_.ShowLongitudinal();
        return;
    }
    // The messages pumped below may start a new task, open another file or
    // start another replay: this viewer stays alive until the loop has left,
    // and the loop ends as soon as it is no longer the latest.
    const std::shared_ptr<TMngView> self = shared_from_this();
    const unsigned generation = ++Generation_;
    bool feed = !FGraphsReady;
    Replaying_ = true;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{Replaying_};

    Windows_.StartDiagramReplay(Kind);
    if (feed) {
        Windows_.ClearSeries();
        Windows_.AddSeriesPoints();
    }
    for (std::size_t k = 0; k < ResultBlocks.size(); ++k) {
        Task->State = *ResultBlocks[k];
        if (!Windows_.DiagramReplayStep())
            return;
        Windows_.PumpEvents();
        if (!Current(generation))
            return;
        // A graph shown in the pump has fed the series the whole file.
        if (FGraphsReady)
            feed = false;
        if (feed)
            Windows_.AddSeriesPoints();
    }
    FDiagramReady = true;
    FGraphsReady = true;
    if (feed)
        Windows_.RefreshGraphs();
    Windows_.ShowLongitudinal();
}

void TMngView::ShowGraph(int Kind) {
    SelectGraph(Kind);
    if (FGraphsReady || !Task)
        return;
    FeedSeries();
    FGraphsReady = true;
    Windows_.RefreshGraphs();
}

void TMngView::SelectGraph(int Kind) { Windows_.ShowGraphKind(Kind); }

void TMngView::FeedSeries() {
    // No messages are pumped here, so nothing can replace what it reads.
    // During a replay the task holds the record being drawn: the series
    // start, as after the load, from the last record.
    if (Replaying_ && !ResultBlocks.empty())
        Task->State = *ResultBlocks.back();
    Windows_.ClearSeries();
    Windows_.AddSeriesPoints();
    for (const auto& block : ResultBlocks) {
        Task->State = *block;
        Windows_.AddSeriesPoints();
    }
}

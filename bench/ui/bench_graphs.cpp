// Speed of the graph windows: one view refresh with all nine graph windows
// open, for series of different lengths, and a default run to 20 m with the
// windows open against the same run with none open.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "graphs/ufmContrRes.h"
#include "graphs/ufmGrChart.h"
#include "graphs/ufmGrChoose.h"
#include "graphs/ufmGrSeries.h"
#include "graphs/uprGrafics.h"
#include "model/uprManageTools.h"
#include "model/uprResearchTools.h"

namespace {

void StartDefaultTask() {
    GetData = std::make_unique<TGetData>();
    GetData->SetDefaultData();
    InitTimeStep(ZStep, DrawRate);
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
}

// The holder, the control window and the nine graph windows, built hidden.
void BuildGraphWindows() {
    if (!fmGrSeries)
        fmGrSeries = new TfmGrSeries();
    if (!fmContrRes)
        fmContrRes = new TfmContrRes();
    for (int k = 1; k <= 9; ++k)
        if (!FindGraphForm(QString::fromUtf8(GraphTitles[k])))
            BuildGraph(k);
}

void ShowGraphWindows(bool Shown) {
    for (const QPointer<TfmGrChart>& w : GraphForms)
        if (w)
            w->setVisible(Shown);
    QCoreApplication::processEvents();
}

// One refresh of the run loop with every graph window open and redrawn, the
// time series holding range(0) points.
void BM_GraphRefresh(benchmark::State& state) {
    StartDefaultTask();
    BuildGraphWindows();
    const auto points = size_t(state.range(0));
    for (size_t k = 0; k < points; ++k) {
        Task->State.Pos.Z = 20.0 * double(k) / double(points);
        fmGrSeries->Data.AddSeriesPoints(*Task, DrawRate);
    }
    ShowGraphWindows(true);
    double z = 20;
    for (auto _ : state) {
        z += 1e-6;
        Task->State.Pos.Z = z;
        fmGrSeries->Data.AddSeriesPoints(*Task, DrawRate);
        fmGrSeries->RedrawVisibleGraphs();
        QCoreApplication::processEvents();
    }
    ShowGraphWindows(false);
    fmGrSeries->ClearSeries();
}

// The run loop's views without the diagrams: the series holder, the control
// window and the event pump, until the section has travelled 20 m.
class TGraphRunViews : public THeadlessViews {
public:
    TManageTools* Run = nullptr;
    void RefreshViews() override {
        THeadlessViews::RefreshViews();
        fmGrSeries->AddSeriesPoints();
        fmContrRes->PanRunViewRefresh();
    }
    void AddSeriesPoints() override { fmGrSeries->AddSeriesPoints(); }
    void PumpEvents() override {
        QCoreApplication::processEvents();
        if (Task->State.Pos.Z >= 20)
            Run->Stop();
    }
};

double RunTo20m() {
    TGraphRunViews views;
    TManageTools run(views);
    views.Run = &run;
    StopModeDef = smCustom;
    run.NewTask();
    return Task->State.Pos.Z;
}

// range(0) = 0: no graph window open; 1: all nine open.  Compare the two
// times: the open windows may cost at most a fifth of the run.
void BM_RunTo20m(benchmark::State& state) {
    BuildGraphWindows();
    const bool open = state.range(0) != 0;
    for (auto _ : state) {
        ShowGraphWindows(open);
        benchmark::DoNotOptimize(RunTo20m());
    }
    ShowGraphWindows(false);
    state.SetLabel(open ? "nine graph windows open" : "no graph window open");
}

}  // namespace

BENCHMARK(BM_GraphRefresh)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunTo20m)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

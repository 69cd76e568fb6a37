// The default run to 20 m through the run loop: without windows, and in the
// program with its main window and the longitudinal window shown (offscreen).
// The second should cost little more than the first: the views are refreshed
// every 20 steps only.  The second also runs the first just before it, untimed,
// and prints its time over that run's ("vs_headless"): the host's load changes
// over seconds to minutes, and two runs side by side compare under the same.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <chrono>

#include "app/ufmMain.h"
#include "app/uprRunViews.h"
#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "diagrams/ufmDiagWork.h"
#include "model/uprManageTools.h"
#include "model/uprResearchTools.h"

namespace {

constexpr double RunLength = 20;  // m

void LoadDefaultInputs() {
    GetData = std::make_unique<TGetData>();
    GetData->SetDefaultData();
    InitTimeStep(ZStep, DrawRate);
}

// Both stop the run once the section has passed RunLength.
struct HeadlessTo20m : THeadlessViews {
    TManageTools* Run = nullptr;
    void PumpEvents() override {
        if (Task->State.Pos.Z >= RunLength)
            Run->Stop();
    }
};

struct WindowsTo20m : TRunViews {
    TManageTools* Run = nullptr;
    bool ShowInputWindow() override { return true; }
    void ReadInputs() override { LoadDefaultInputs(); }
    void RecreateTaskViews() override {
        TRunViews::RecreateTaskViews();
        fmDiagWork->show();
    }
    void PumpEvents() override {
        const auto t0 = std::chrono::steady_clock::now();
        TRunViews::PumpEvents();
        PumpSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (Task->State.Pos.Z >= RunLength)
            Run->Stop();
    }
    void RefreshViews() override {
        const auto t0 = std::chrono::steady_clock::now();
        TRunViews::RefreshViews();
        RefreshSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double PumpSeconds = 0, RefreshSeconds = 0;
};

// One run to 20 m through the run loop; returns its seconds.
template <typename Views>
double RunOnce(Views& views) {
    StopModeDef = smCustom;
    const auto t0 = std::chrono::steady_clock::now();
    TManageTools run(views);
    views.Run = &run;
    run.NewTask();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Returns the seconds of the timed runs (one a benchmark iteration).
template <typename Views>
double RunTo20m(benchmark::State& state, Views& views) {
    double seconds = 0;
    for (auto _ : state)
        seconds += RunOnce(views);
    state.counters["steps"] = double(Task->State.Pos.NodeZ);
    return seconds;
}

void BM_ProgramRun20m_Headless(benchmark::State& state) {
    HeadlessTo20m views;
    RunTo20m(state, views);
}

void BM_ProgramRun20m_LongitudinalVisible(benchmark::State& state) {
    // The data folder with the pictures the diagrams draw, beside the program.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ZARN");
    if (QDir(folder).exists())
        QDir::setCurrent(folder);
    HeadlessTo20m before;
    const double headless = RunOnce(before);
    fmMain = new TfmMain();
    fmMain->show();
    QCoreApplication::processEvents();
    {
        WindowsTo20m views;
        const double visible = RunTo20m(state, views);
        state.counters["pump_s"] = views.PumpSeconds;
        state.counters["refresh_s"] = views.RefreshSeconds;
        state.counters["headless_s"] = headless;
        state.counters["vs_headless"] = visible / double(state.iterations()) / headless;
    }
    delete fmDiagWork.data();
    delete fmMain.data();
    QCoreApplication::processEvents();
}

}  // namespace

BENCHMARK(BM_ProgramRun20m_Headless)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ProgramRun20m_LongitudinalVisible)->Unit(benchmark::kSecond)->Iterations(1);

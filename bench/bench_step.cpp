// Speed of the computation step, its parts and a whole headless run.  Names
// without a suffix use one thread; those ending in _AllThreads use the
// default thread count (the cores up to 8, or OMP_NUM_THREADS).  The step
// benchmarks also time the straightforward step on the same state and print
// the ratio of the two ("vs_straight").

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "model/uprManageTools.h"
#include "model/uprResearchTools.h"
#include "model/uprStepThreads.h"

namespace {

using Clock = std::chrono::steady_clock;

// A task built from the built-in defaults, with NX x NY nodes on the halves.
void StartDefaultTask(int NX = 25, int NY = 150) {
    GetData = std::make_unique<TGetData>();
    GetData->SetDefaultData();
    GetData->SetGridX(NX, 250);
    GetData->SetGridY(NY, 1500);
    InitTimeStep(ZStep, DrawRate);
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
}

void AdvanceTo(double Z) {
    while (Task->State.Pos.Z < Z) {
        Task->CalcStep();
        Task->NextPoint();
    }
}

double Nodes() {
    return double(2 * Task->Cross.NXLast + 1) * double(2 * Task->Cross.NYLast + 1);
}

void PerNodeStep(benchmark::State& state, double steps) {
    // Seconds per node and step, printed with an SI prefix ("20n" is 20 ns).
    state.counters["per_node_step"] = benchmark::Counter(
        steps * Nodes(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Threads: 1, or 0 for the default count.
void StepBench(benchmark::State& state, double startZ, int NX, int NY, int threads) {
    SetStepThreads(threads);
    StartDefaultTask(NX, NY);
    AdvanceTo(startZ);
    // Steps follow each other as in a run, and every 64 steps the saved state
    // comes back, so that the work stays that of the starting position.
    auto saved = std::make_unique<TTaskState>(Task->State);
    double straight = 1e300;  // the best of a few straightforward steps, s
    for (int k = 0; k < 5; ++k) {
        const auto t0 = Clock::now();
        Task->CalcStepStraight();
        straight = std::min(straight, std::chrono::duration<double>(Clock::now() - t0).count());
        Task->State = *saved;
    }
    double fast = 0;
    long count = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Task->CalcStep();
        Task->NextPoint();
        fast += std::chrono::duration<double>(Clock::now() - t0).count();
        if (++count % 64 == 0) {
            state.PauseTiming();
            Task->State = *saved;
            state.ResumeTiming();
        }
    }
    PerNodeStep(state, 1);
    state.counters["straight_us"] = straight * 1e6;
    state.counters["vs_straight"] = fast / double(state.iterations()) / straight;
    SetStepThreads(0);
}

void BM_CalcStep_DefaultFresh(benchmark::State& s) { StepBench(s, 0, 25, 150, 1); }
void BM_CalcStep_Default5m(benchmark::State& s) { StepBench(s, 5.0, 25, 150, 1); }
void BM_CalcStep_Grid299(benchmark::State& s) { StepBench(s, 0.0, 150, 150, 1); }
void BM_CalcStep_DefaultFresh_AllThreads(benchmark::State& s) { StepBench(s, 0, 25, 150, 0); }
void BM_CalcStep_Default5m_AllThreads(benchmark::State& s) { StepBench(s, 5.0, 25, 150, 0); }
void BM_CalcStep_Grid299_AllThreads(benchmark::State& s) { StepBench(s, 0.0, 150, 150, 0); }

// The parts of one step of the default task at 5 m, one thread.  A part is
// repeated on the state it leaves, as the step benchmarks repeat steps, and
// every 64 times the saved state comes back (restoring it after every one
// would time each part on caches the copy of the state has just emptied).
// The fluxes and shell lines read only the field and give the same result
// when repeated, so their state is not restored.
template <typename Part>
void PartBench(benchmark::State& state, Part part, bool restore = true) {
    SetStepThreads(1);
    StartDefaultTask();
    AdvanceTo(5.0);
    auto saved = std::make_unique<TTaskState>(Task->State);
    long count = 0;
    for (auto _ : state) {
        part(*Task);
        if (restore && ++count % 64 == 0) {
            state.PauseTiming();
            Task->State = *saved;
            state.ResumeTiming();
        }
    }
    PerNodeStep(state, 1);
    SetStepThreads(0);
}

void BM_StepPart_Temperature(benchmark::State& s) {
    PartBench(s, [](TTask& t) { t.CalcTemperature(); });
}
void BM_StepPart_SolidFractionAndProperties(benchmark::State& s) {
    PartBench(s, [](TTask& t) { t.CalcMaterial(); });
}
void BM_StepPart_BoundFluxes(benchmark::State& s) {
    PartBench(s, [](TTask& t) { t.CalcBoundFluxes(); }, false);
}
void BM_StepPart_ShellLines(benchmark::State& s) {
    PartBench(s, [](TTask& t) {
        t.CalcShellX();
        t.CalcShellY();
    }, false);
}

void RunBench(benchmark::State& state, int threads) {
    SetStepThreads(threads);
    long steps = 0;
    for (auto _ : state) {
        StopModeDef = smTsol;
        THeadlessViews views;
        TManageTools run(views);
        run.NewTask();
        steps = Task->State.Pos.NodeZ;
        StopModeDef = smCustom;
    }
    state.counters["steps"] = double(steps);
    PerNodeStep(state, double(steps));
    SetStepThreads(0);
}

void BM_DefaultRun_Tsol(benchmark::State& s) { RunBench(s, 1); }
void BM_DefaultRun_Tsol_AllThreads(benchmark::State& s) { RunBench(s, 0); }

}  // namespace

BENCHMARK(BM_CalcStep_DefaultFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStep_Default5m)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStep_Grid299)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStep_DefaultFresh_AllThreads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStep_Default5m_AllThreads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStep_Grid299_AllThreads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPart_Temperature)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPart_SolidFractionAndProperties)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPart_BoundFluxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPart_ShellLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultRun_Tsol)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_DefaultRun_Tsol_AllThreads)->Unit(benchmark::kSecond)->Iterations(1);

// Speed of the temperature step and of a whole headless run.

#include <benchmark/benchmark.h>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "model/uprManageTools.h"
#include "model/uprResearchTools.h"

namespace {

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

void StepBench(benchmark::State& state, double startZ, int NX, int NY) {
    StartDefaultTask(NX, NY);
    AdvanceTo(startZ);
    // The step is repeated on a saved state so that every iteration does the
    // same work.
    auto saved = std::make_unique<TTaskState>(Task->State);
    for (auto _ : state) {
        Task->CalcStep();
        state.PauseTiming();
        Task->State = *saved;
        state.ResumeTiming();
    }
    // Seconds per node and step, printed with an SI prefix ("20n" is 20 ns).
    state.counters["per_node_step"] = benchmark::Counter(
        Nodes(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CalcStep_DefaultFresh(benchmark::State& s) { StepBench(s, 0, 25, 150); }
void BM_CalcStep_Default5m(benchmark::State& s) { StepBench(s, 5.0, 25, 150); }
void BM_CalcStep_Grid299(benchmark::State& s) { StepBench(s, 0.0, 150, 150); }

void BM_DefaultRun_Tsol(benchmark::State& state) {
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
    state.counters["per_node_step"] = benchmark::Counter(
        double(steps) * Nodes(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CalcStep_DefaultFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStep_Default5m)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStep_Grid299)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultRun_Tsol)->Unit(benchmark::kSecond)->Iterations(1);

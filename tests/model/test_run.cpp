// Run control: starting, stepping, stopping and resuming a task, and what a
// step may not do (allocate).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <stdexcept>
#include <vector>

#include "TaskFixture.h"
#include "data/uprConf.h"
#include "model/uprCoolGrid.h"
#include "data/uprErrors.h"
#include "model/uprManageTools.h"

namespace {

std::atomic<long> Allocations{0};

// The bytes of values, side by side.
template <typename... T>
std::string Raw(const T&... V) {
    std::string b;
    (b.append(reinterpret_cast<const char*>(&V), sizeof V), ...);
    return b;
}

// What reading the inputs and starting a task write outside the task.
std::string StartBytes() {
    return Raw(AxRadius, AxVert, DrawRate, ZStep, T0Casting, Mould, ZonesNH, ZonesNF, ZonesWL,
               ZonesWR, CountNH, CountNF, CountWL, CountWR, AirZones, AxisState, SolidFracModel,
               Kkr1, Kkr2, StopModeDef, Diagdz, Diagdx, GetData->Cross, GetData->Phys, SegsNH,
               SegsNF, SegsWL, SegsWR, SegsUsed, TMushUpper, TMushLower);
}

}  // namespace

// Counts every allocation of the test program.  The replacements pair
// malloc with free, which the compiler cannot see through when it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++Allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Records what the run control asks of the windows.
struct FakeViews : THeadlessViews {
    bool accept = true;
    bool failReading = false;
    int recreated = 0;
    std::vector<double> refreshedAt;
    std::vector<TRunState> states;
    std::function<void()> onPump;

    bool ShowInputWindow() override { return accept; }
    void ReadInputs() override {
        if (failReading)
            throw EZarnError("bad input");
        THeadlessViews::ReadInputs();
        GetData->SetGridX(9, 250);
        GetData->SetGridY(40, 1500);
    }
    void RecreateTaskViews() override {
        ++recreated;
        THeadlessViews::RecreateTaskViews();
    }
    void RefreshViews() override {
        refreshedAt.push_back(Task->State.Pos.Z);
        THeadlessViews::RefreshViews();
    }
    void PumpEvents() override {
        if (onPump)
            onPump();
    }
    void ShowRunState(TRunState s) override { states.push_back(s); }
};

class RunControl : public ::testing::Test {
protected:
    FakeViews views;
    TManageTools run{views};
    void SetUp() override {
        StopModeDef = smMould;
        AppMode = amStart;
    }
    void TearDown() override { StopModeDef = smCustom; }
    // Starts a task that the user stops after step NodeZ.
    void StartStoppedAt(int32_t NodeZ) {
        StopModeDef = smCustom;
        views.onPump = [this, NodeZ] {
            if (Task->State.Pos.NodeZ == NodeZ)
                run.Stop();
        };
        run.NewTask();
    }
};

TEST_F(RunControl, DefaultTaskRunsToTheMouldExitAndFinishes) {
    run.NewTask();
    EXPECT_EQ(AppMode, amFinished);
    EXPECT_TRUE(run.FStop);
    EXPECT_FALSE(run.LoopActive());
    EXPECT_EQ(views.states.front(), TRunState::Running);
    EXPECT_EQ(views.states.back(), TRunState::Finished);
    EXPECT_GE(Task->State.Pos.Z, Mould.Finish.Z);
    // The first refresh shows the state at Z = 0; then every 20 steps (0.02 m).
    ASSERT_FALSE(views.refreshedAt.empty());
    EXPECT_EQ(views.refreshedAt[0], 0);
    double mark = 0;
    size_t expected = 0;
    for (double z = 0; z < Mould.Finish.Z; z += AxisState.ZStepCopy)
        if (z >= mark) {
            ++expected;
            mark += 0.02;
        }
    EXPECT_EQ(views.refreshedAt.size(), expected);
    EXPECT_NEAR(views.refreshedAt[1], 0.02, 1e-9);
    // A finished run is not resumed by the pause label's mode check; a new task may start.
    EXPECT_EQ(views.recreated, 1);
}

TEST_F(RunControl, CancelledWindowChangesNothing) {
    run.NewTask();
    TTask* before = Task.get();
    views.accept = false;
    run.NewTask();
    EXPECT_EQ(Task.get(), before);
    EXPECT_EQ(views.recreated, 1);
    EXPECT_EQ(AppMode, amFinished);
}

TEST_F(RunControl, FailedReadingKeepsThePreviousTaskAndMode) {
    StartStoppedAt(30);
    ASSERT_EQ(AppMode, amStopped);
    TTask* before = Task.get();
    const double z = Task->State.Pos.Z;
    views.failReading = true;
    EXPECT_THROW(run.NewTask(), EZarnError);
    EXPECT_EQ(Task.get(), before);
    EXPECT_EQ(Task->State.Pos.Z, z);
    EXPECT_EQ(AppMode, amStopped);
    EXPECT_EQ(views.recreated, 1);
}

TEST_F(RunControl, StopAndResumeContinueFromTheSamePosition) {
    StopModeDef = smCustom;
    views.onPump = [&] {
        if (Task->State.Pos.NodeZ == 50)
            run.Stop();
    };
    run.NewTask();
    EXPECT_EQ(AppMode, amStopped);
    EXPECT_EQ(views.states.back(), TRunState::Stopped);
    EXPECT_EQ(Task->State.Pos.NodeZ, 50);
    const double t00 = Task->State.T(4, 0);
    views.onPump = [&] {
        if (Task->State.Pos.NodeZ == 51)
            run.Stop();
    };
    run.Resume();
    EXPECT_EQ(Task->State.Pos.NodeZ, 51);
    EXPECT_NE(Task->State.T(4, 0), t00);
}

TEST_F(RunControl, StopAndResumeInOnePumpDoNotNestLoops) {
    StopModeDef = smMould;
    int pumps = 0;
    views.onPump = [&] {
        if (++pumps % 100 == 0) {
            run.Stop();
            run.Resume();
        }
    };
    run.NewTask();
    EXPECT_EQ(AppMode, amFinished);
    EXPECT_GE(Task->State.Pos.Z, Mould.Finish.Z);
    // One loop did all the steps and ended once; a nested loop would end
    // twice.
    EXPECT_EQ(pumps, Task->State.Pos.NodeZ);
    EXPECT_EQ(std::count(views.states.begin(), views.states.end(), TRunState::Finished), 1);
}

TEST_F(RunControl, StopWhileNothingRunsStillShowsStopped) {
    run.Stop();
    EXPECT_EQ(AppMode, amStopped);
    EXPECT_EQ(views.states.back(), TRunState::Stopped);
}

// A step that fails ends the run: no view is refreshed from its state, the
// run cannot be resumed, and a new task starts as usual.
TEST_F(RunControl, FaultInsideTheLoopEndsTheRunAndIsNotResumed) {
    StopModeDef = smCustom;
    views.onPump = [&] {
        if (Task->State.Pos.NodeZ == 25)  // the face row WR
            for (int j = -Task->Cross.NYLast; j <= Task->Cross.NYLast; ++j)
                Task->State.Lambda(Task->Cross.NXLast, j) = 0;
    };
    EXPECT_THROW(run.NewTask(), EZarnError);
    EXPECT_EQ(AppMode, amStopped);
    EXPECT_EQ(views.states.back(), TRunState::Failed);
    EXPECT_FALSE(run.LoopActive());
    EXPECT_TRUE(run.FStop);
    EXPECT_TRUE(run.Failed());
    // The failed step did not advance the position; the last refresh showed
    // the state before it (marks every 0.02 m: 0, 0.02).
    EXPECT_EQ(Task->State.Pos.NodeZ, 25);
    ASSERT_FALSE(views.refreshedAt.empty());
    EXPECT_LT(views.refreshedAt.back(), Task->State.Pos.Z);
    const size_t refreshes = views.refreshedAt.size();

    views.onPump = nullptr;
    run.Resume();
    EXPECT_EQ(Task->State.Pos.NodeZ, 25);
    EXPECT_EQ(views.refreshedAt.size(), refreshes);
    EXPECT_EQ(views.states.back(), TRunState::Failed);
    EXPECT_EQ(AppMode, amStopped);

    StopModeDef = smMould;
    run.NewTask();
    EXPECT_FALSE(run.Failed());
    EXPECT_EQ(AppMode, amFinished);
    EXPECT_GE(Task->State.Pos.Z, Mould.Finish.Z);
}

// A coarse grid whose field diverges stops at its first step out of the
// physical range; every view refresh before it showed a physical field.
TEST_F(RunControl, DivergingGridStopsAndNoViewShowsItsField) {
    struct Coarse : FakeViews {
        int nx, ny;
        std::vector<double> coldest;  // the lowest temperature at each refresh, K
        Coarse(int NX, int NY) : nx(NX), ny(NY) {}
        void ReadInputs() override {
            FakeViews::ReadInputs();
            GetData->SetGridX(nx, 250);
            GetData->SetGridY(ny, 1500);
        }
        void RefreshViews() override {
            double low = 1e300;
            for (int i = -Task->Cross.NXLast; i <= Task->Cross.NXLast; ++i)
                for (int j = -Task->Cross.NYLast; j <= Task->Cross.NYLast; ++j)
                    low = std::isfinite(Task->State.T(i, j)) ? std::min(low, Task->State.T(i, j)) : -1;
            coldest.push_back(low);
            FakeViews::RefreshViews();
        }
    };
    for (const auto& [nx, ny] : {std::pair{2, 150}, std::pair{25, 10}}) {
        Coarse coarse(nx, ny);
        TManageTools control(coarse);
        StopModeDef = smCustom;
        try {
            control.NewTask();
            ADD_FAILURE() << nx << " x " << ny << " did not stop";
        } catch (const EZarnError& e) {
            EXPECT_NE(std::string(e.what()).find("неустойчив"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(control.Failed());
        ASSERT_FALSE(coarse.coldest.empty());
        for (double low : coarse.coldest)
            EXPECT_GT(low, 273.15) << nx << " x " << ny;
        const size_t shown = coarse.coldest.size();
        control.Resume();
        EXPECT_EQ(coarse.coldest.size(), shown);
    }
}

// A task is replaced only by one that has started: a start that fails puts
// back every record, setting and segment table, and the previous task runs on.
TEST_F(RunControl, StartThatFailsKeepsThePreviousTaskAndEverythingItReads) {
    StartStoppedAt(30);
    ASSERT_EQ(AppMode, amStopped);
    TTask* before = Task.get();
    const std::string written = StartBytes();
    struct BadStart : FakeViews {
        void ReadInputs() override {
            FakeViews::ReadInputs();
            GetData->SetGridX(7, 300);
            T0Casting = std::nan("");  // the start's first comparison fails
        }
    } bad;
    TManageTools other(bad);
    EXPECT_THROW(other.NewTask(), EZarnError);
    EXPECT_EQ(Task.get(), before);
    EXPECT_TRUE(StartBytes() == written);
    EXPECT_EQ(bad.recreated, 0);
    EXPECT_EQ(AppMode, amStopped);
    views.onPump = [&] {
        if (Task->State.Pos.NodeZ == 31)
            run.Stop();
    };
    run.Resume();
    EXPECT_EQ(Task->State.Pos.NodeZ, 31);
}

TEST(StepMemory, AStepAllocatesNothing) {
    TTask& t = StartDefaultTask();
    Step(t);  // the first step starts the step's threads
    const long before = Allocations.load();
    Step(t, 20);
    EXPECT_EQ(Allocations.load(), before);
}

}  // namespace

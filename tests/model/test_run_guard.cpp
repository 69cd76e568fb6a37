// The run guard: a step whose temperature field leaves the physical range
// stops the run with a message, in the fast step and the straightforward one.

#include <gtest/gtest.h>

#include <string>

#include "TaskFixture.h"
#include "data/uprErrors.h"

namespace {

bool FieldInRange(const TTask& t) {
    for (int i = -t.Cross.NXLast; i <= t.Cross.NXLast; ++i)
        for (int j = -t.Cross.NYLast; j <= t.Cross.NYLast; ++j) {
            const double T = t.State.T(i, j);
            if (!(T >= t.TGuardLow && T <= t.TGuardHigh))
                return false;
        }
    return true;
}

struct GuardCase {
    const char* name;
    int NX, NY;
    double speed;  // m/min; 0 keeps the default
};

class RunGuard : public ::testing::TestWithParam<GuardCase> {};

// The run stops at the first step whose new field holds a node out of range,
// and not before.
TEST_P(RunGuard, DivergingTaskStopsAtTheFirstStepOutOfRange) {
    const GuardCase c = GetParam();
    for (bool straight : {false, true}) {
        LoadDefaults();
        if (c.speed > 0) {
            DrawRate = c.speed / 60;
            InitTimeStep(ZStep, DrawRate);
        }
        GetData->SetGridX(c.NX, 250);
        GetData->SetGridY(c.NY, 1500);
        Task = std::make_unique<TTask>();
        GetData->PutToTask();
        Task->Start();
        TTask& t = *Task;
        EXPECT_LT(t.TGuardLow, 300.0);
        EXPECT_GT(t.TGuardHigh, T0Casting);
        int step = 0;
        try {
            for (; step < 3000; ++step) {
                straight ? t.CalcStepStraight() : t.CalcStep();
                ASSERT_TRUE(FieldInRange(t)) << c.name << ": step " << step << " went on";
                t.NextPoint();
            }
            ADD_FAILURE() << c.name << ": the run did not stop";
        } catch (const EZarnError& e) {
            EXPECT_NE(std::string(e.what()).find("Счет стал неустойчивым"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("количество шагов"), std::string::npos);
            EXPECT_FALSE(FieldInRange(t)) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, RunGuard,
                         ::testing::Values(GuardCase{"NX2", 2, 150, 0}, GuardCase{"NY10", 25, 10, 0},
                                           GuardCase{"SlowCasting", 25, 150, 0.05}),
                         [](const auto& info) { return std::string(info.param.name); });

// The default task runs far past the machine without tripping the guard.
TEST(RunGuardLongRun, DefaultTaskPast60mNeverTrips) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "about 60,000 steps: Release build only";
#endif
    TTask& t = StartDefaultTask();
    while (t.State.Pos.Z <= 60.0)
        ASSERT_NO_THROW(Step(t)) << "Z = " << t.State.Pos.Z;
    EXPECT_TRUE(FieldInRange(t));
}

}  // namespace

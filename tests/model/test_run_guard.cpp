// The run guard: a step whose temperature field leaves the physical range
// stops the run with a message, in the fast step and the straightforward one.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TaskFixture.h"
#include "data/uprErrors.h"
#include "data/uprInputChecks.h"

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
    double LX, LY;  // mm
    double speed;   // m/min; 0 keeps the default
    double dz;      // axial step, m; 0 keeps the default
    double mould;   // factor on the mould's heat-transfer coefficients
    double band;    // heat-transfer coefficient of the bands of a second zone of the
                    // narrow faces, whose rolls take no heat; 0: one zone, as by default
    bool byRolls;   // the message that blames the rolls' fixed heat
};

class RunGuard : public ::testing::TestWithParam<GuardCase> {};

// The run stops at the first step whose new field holds a node out of range,
// and not before, with the message for how the field left it.
TEST_P(RunGuard, TaskStopsAtTheFirstStepOutOfRange) {
    const GuardCase c = GetParam();
    for (bool straight : {false, true}) {
        LoadDefaults();
        if (c.speed > 0)
            DrawRate = c.speed / 60;
        if (c.dz > 0)
            ZStep = c.dz;
        InitTimeStep(ZStep, DrawRate);
        for (int k = 1; k <= Mould.SecCount; ++k)
            Mould.Sections[k].HTC *= c.mould;
        if (c.band > 0) {
            for (TZoneArray* zones : {&ZonesNH, &ZonesNF}) {
                const TCoolZone& first = (*zones)[1];
                int32_t num = first.RolCount + first.NzlCount;
                GetData->BuildZone((*zones)[2], num, first.Finish, 0.6, 2, 2, 0.01, 0.1, 0, c.band,
                                   first.WaterT);
            }
            CountNH = CountNF = 2;
        }
        GetData->SetGridX(c.NX, c.LX);
        GetData->SetGridY(c.NY, c.LY);
        Task = std::make_unique<TTask>();
        GetData->PutToTask();
        Task->Start();
        TTask& t = *Task;
        // Within a kelvin of the mould's water and of the melt.
        EXPECT_EQ(t.TGuardLow, 298.15 - 1);
        EXPECT_EQ(t.TGuardHigh, T0Casting + 1);
        int step = 0;
        try {
            for (; step < 3000; ++step) {
                straight ? t.CalcStepStraight() : t.CalcStep();
                ASSERT_TRUE(FieldInRange(t)) << c.name << ": step " << step << " went on";
                t.NextPoint();
            }
            ADD_FAILURE() << c.name << ": the run did not stop";
        } catch (const EZarnError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.find("Счет стал неустойчивым") != std::string::npos, !c.byRolls) << what;
            EXPECT_EQ(what.find("отводимой роликами") != std::string::npos, c.byRolls) << what;
            EXPECT_NE(what.find("количество шагов"), std::string::npos) << what;
            // Both remedies of an unstable run: the grid across, and the time step.
            if (!c.byRolls) {
                EXPECT_NE(what.find("уменьшите шаг сетки по оси"), std::string::npos) << what;
            }
            EXPECT_FALSE(FieldInRange(t)) << c.name;
        }
    }
}

// Too coarse a grid diverges in the mould, where no roll takes heat, and so
// does a long time step under a strong mould, however fine the grid, and a
// narrow face's strong spray bands while a roll cools the wide faces; the
// rolls' fixed heat cools a strand that is too slow or too thin below its
// water.
INSTANTIATE_TEST_SUITE_P(
    Tasks, RunGuard,
    ::testing::Values(GuardCase{"NX2", 2, 150, 250, 1500, 0, 0, 1, 0, false},
                      GuardCase{"NY10", 25, 10, 250, 1500, 0, 0, 1, 0, false},
                      GuardCase{"LongTimeStep", 150, 150, 250, 1500, 0.3, 0.02, 4, 0, false},
                      GuardCase{"StrongBands", 25, 150, 250, 1500, 0, 0, 1, 15000, false},
                      GuardCase{"SlowCasting", 25, 150, 250, 1500, 0.05, 0, 1, 0, true},
                      GuardCase{"ThinStrand", 25, 25, 20, 20, 0, 0, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The default task runs far past the machine without tripping the guard,
// whose bound follows the strand from the water at 25 C to the air at 20 C.
TEST(RunGuardLongRun, DefaultTaskPast60mNeverTrips) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "about 60,000 steps: Release build only";
#endif
    TTask& t = StartDefaultTask();
    double low = t.TGuardLow;
    while (t.State.Pos.Z <= 60.0) {
        ASSERT_NO_THROW(Step(t)) << "Z = " << t.State.Pos.Z;
        ASSERT_LE(t.TGuardLow, low) << "Z = " << t.State.Pos.Z;
        low = t.TGuardLow;
    }
    EXPECT_TRUE(FieldInRange(t));
    EXPECT_EQ(t.TGuardLow, 293.15 - 1);
}

// The slowest speed the input window accepts casts the default strand
// through the whole machine and far into the air at the axial steps it
// accepts without leaving the guard's range: below it the default rolls'
// fixed heat cools the solid strand below its water (at 0,2 m/min 17 m
// down), and the bound is what keeps the default task computable.
TEST(RunGuardSlowest, DefaultTaskAtTheSlowestSpeedRunsThroughTheMachine) {
    const TInputRange* speed = FindInputRange("edDrawRate");
    ASSERT_TRUE(speed);
    for (auto [dz, to] : {std::pair{0.02, 62.0}, std::pair{0.005, 20.0}}) {
        LoadDefaults();
        DrawRate = speed->Lo / 60;
        ZStep = dz;
        InitTimeStep(ZStep, DrawRate);
        Task = std::make_unique<TTask>();
        GetData->PutToTask();
        Task->Start();
        TTask& t = *Task;
        while (t.State.Pos.Z < to) {
            ASSERT_NO_THROW(Step(t)) << dz << " m, Z = " << t.State.Pos.Z;
            ASSERT_TRUE(FieldInRange(t)) << dz << " m, Z = " << t.State.Pos.Z;
        }
    }
}

}  // namespace

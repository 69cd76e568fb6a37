// The temperature step: the fast arrangement against the straightforward one,
// and the properties of the scheme an engineer would check.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "TaskFixture.h"
#include "data/uprErrors.h"
#include "model/uprCoolGrid.h"

namespace {

bool SameBytes(const TNodeField& a, const TNodeField& b) {
    return std::memcmp(&a, &b, sizeof(TNodeField)) == 0;
}

// Runs a task to Z and returns a copy of its state, so that both forms of the
// step start from the same fields.
struct StepCase {
    const char* name;
    int NX, NY;
    double Z;  // where the compared step starts
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepEquality : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepEquality, FastStepGivesTheStraightforwardFieldsBitForBit) {
    const StepCase c = GetParam();
    TTask& t = StartDefaultTask(c.NX, c.NY);
    while (t.State.Pos.Z < c.Z)
        Step(t);
    auto before = std::make_unique<TTaskState>(t.State);

    t.CalcTemperatureStraight();
    auto straight = std::make_unique<TTaskState>(t.State);

    t.State = *before;
    t.CalcTemperature();
    EXPECT_TRUE(SameBytes(straight->T, t.State.T)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, StepEquality,
    ::testing::Values(StepCase{"fresh default", 25, 150, 0}, StepCase{"in the mould", 25, 150, 0.3},
                      StepCase{"wide two-phase zone", 25, 150, 2.0},
                      StepCase{"smallest grid", 2, 2, 0}, StepCase{"299 x 299", 150, 150, 0.05},
                      StepCase{"uneven grid", 7, 40, 0.8}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(StepEquality, WholeRunsStayBitForBit) {
    TTask& t = StartDefaultTask(9, 12);
    auto shadow = std::make_unique<TTask>();
    shadow->Cross = t.Cross;
    shadow->Phys = t.Phys;
    shadow->Start();
    for (int k = 0; k < 400; ++k) {
        t.CalcStep();
        t.NextPoint();
        // The same step sequence with the straightforward temperature step.
        shadow->CalcTemperatureStraight();
        shadow->CalcMushBounds();
        shadow->CalcSolidFraction();
        shadow->CalcProperties();
        shadow->CalcBoundFluxes();
        shadow->CalcShellX();
        shadow->CalcShellY();
        shadow->NextPoint();
    }
    EXPECT_TRUE(SameBytes(t.State.T, shadow->State.T));
    EXPECT_TRUE(SameBytes(t.State.Fs, shadow->State.Fs));
}

}  // namespace

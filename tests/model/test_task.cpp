// The task: start, the sub-steps of a step, the stop test, and the checks an
// engineer makes of a solidification model.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "TaskFixture.h"
#include "data/uprErrors.h"
#include "model/uprCoolGrid.h"

namespace {

class TaskTest : public ::testing::Test {
protected:
    void TearDown() override {
        StopModeDef = smCustom;
        SolidFracModel = 1;
    }
};

TEST_F(TaskTest, StartGivesTheUniformMeltInTheFirstMouldSection) {
    TTask& t = StartDefaultTask();
    EXPECT_EQ(t.State.Pos.Z, 0);
    EXPECT_EQ(t.State.Pos.Time, 0);
    EXPECT_EQ(t.State.Pos.NodeZ, 0);
    EXPECT_EQ(AxisState.CurrentPoint.Z, 0);
    for (int f = 0; f < FaceCount; ++f)
        EXPECT_EQ(t.State.SegIdx[f], 1);
    for (int i = -24; i <= 24; ++i)
        for (int j = -149; j <= 149; ++j) {
            ASSERT_EQ(t.State.T(i, j), T0Casting);
            ASSERT_EQ(t.State.Fs(i, j), 0);
            ASSERT_EQ(t.State.Ro(i, j), t.Phys.RoLiq);
            ASSERT_EQ(t.State.Lambda(i, j), t.Phys.LambdaLiq);
            ASSERT_EQ(t.State.Ceff(i, j), t.Phys.CLiq);
        }
    EXPECT_EQ(t.State.T(25, 0), 0);  // outside the grid
    // Full coefficient in the middle of a face, 0.95 of it at the corners.
    EXPECT_EQ(t.State.Q[fNH][0], (T0Casting - 298.15) * 1890);
    EXPECT_DOUBLE_EQ(t.State.Q[fNH][24], (T0Casting - 298.15) * 1890 * 0.95);
    EXPECT_DOUBLE_EQ(t.State.Q[fWL][-149], (T0Casting - 298.15) * 1890 * 0.95);
    EXPECT_NEAR(t.KMould, 0.0038730, 1e-7);
    EXPECT_NEAR(t.KStrand, 0.0034857, 1e-7);
}

TEST_F(TaskTest, FirstStepAdvancesByOneAxialStep) {
    TTask& t = StartDefaultTask();
    Step(t);
    EXPECT_EQ(t.State.Pos.Z, AxisState.ZStepCopy);
    EXPECT_EQ(t.State.Pos.Time, AxisState.TimeStep);
    EXPECT_EQ(t.State.Pos.NodeZ, 1);
    EXPECT_EQ(t.ShellSqrt, 0);
    EXPECT_EQ(AxisState.CurrentPoint.Z, t.State.Pos.Z);
    EXPECT_LT(t.State.T(24, 0), T0Casting);
    EXPECT_NEAR(t.State.T(0, 0), T0Casting, 1e-9);

    // A run without a stop condition goes past 2^31 steps: the step number
    // keeps its low 32 bits, with no overflow.
    TAxisPoint p = t.State.Pos;
    p.NodeZ = std::numeric_limits<int32_t>::max();
    TTask::AdvancePoint(p);
    EXPECT_EQ(p.NodeZ, std::numeric_limits<int32_t>::min());
}

TEST_F(TaskTest, StopConditions) {
    TTask& t = StartDefaultTask();
    t.StopMode = smCustom;
    EXPECT_FALSE(t.IsFinished());
    t.StopMode = smTsol;
    t.State.T(0, 0) = 0.9 * 1746.15;
    EXPECT_TRUE(t.IsFinished());
    t.State.T(0, 0) = std::nextafter(0.9 * 1746.15, 2000.0);
    EXPECT_FALSE(t.IsFinished());
    t.StopMode = smMould;
    t.State.Pos.Z = 0.65;
    EXPECT_TRUE(t.IsFinished());
    t.State.Pos.Z = std::nextafter(0.65, 0.0);
    EXPECT_FALSE(t.IsFinished());
}

TEST_F(TaskTest, SquareRootShellUsesTheMouldConstantUpToTheMouldExit) {
    TTask& t = StartDefaultTask(9, 40);
    t.State.Pos.Z = Mould.Finish.Z;
    t.State.Pos.Time = 39;
    t.CalcStep();
    EXPECT_EQ(t.ShellSqrt, std::sqrt(39.0) * t.KMould);
    t.State.Pos.Z = std::nextafter(Mould.Finish.Z, 1.0);
    t.CalcStep();
    EXPECT_EQ(t.ShellSqrt, std::sqrt(39.0) * t.KStrand);
}

TEST_F(TaskTest, MouldExitIsReachedAfterTheStepsTheSumsGive) {
    StopModeDef = smMould;
    TTask& t = StartDefaultTask(9, 40);
    int expected = 0;
    for (double z = 0; z < 0.65; z += AxisState.ZStepCopy)
        ++expected;
    int steps = 0;
    while (!t.IsFinished()) {
        Step(t);
        ++steps;
    }
    EXPECT_EQ(steps, expected);
    EXPECT_NEAR(expected, 650, 1);
    EXPECT_EQ(t.State.Pos.NodeZ, expected);
}

TEST_F(TaskTest, SegmentIndexMovesOneSegmentPerStepAndStopsAtTheAir) {
    TTask& t = StartDefaultTask(5, 20);
    // A section exactly at a segment's end still uses it.
    t.State.Pos.Z = 0.2;
    t.CalcBoundFluxes();
    EXPECT_EQ(t.State.SegIdx[fNH], 1);
    // Far past several segments: one segment per step.
    t.State.Pos.Z = 5;
    t.CalcBoundFluxes();
    EXPECT_EQ(t.State.SegIdx[fNH], 2);
    t.CalcBoundFluxes();
    EXPECT_EQ(t.State.SegIdx[fNH], 3);
    // Beyond the air zone's end the face stays in its air segment.
    t.State.Pos.Z = 100;
    for (int k = 0; k < 20; ++k)
        t.CalcBoundFluxes();
    EXPECT_EQ(t.State.SegIdx[fNH], SegsUsed[fNH]);
    EXPECT_EQ(SegsNH[t.State.SegIdx[fNH]].Kind, skAir);
    const double T = t.State.T(0, 5), air = 293.15;
    EXPECT_EQ(t.State.Q[fNH][0],
              5.67e-8 * 0.8 * (T * T * T * T - air * air * air * air) + (T - air) * 190);
    // Under a roll the flux is its heat at every node.
    t.State.Pos.Z = 0.76;
    t.State.SegIdx[fNF] = 3;
    t.CalcBoundFluxes();
    EXPECT_EQ(SegsNF[4].Kind, skRoll);
    for (int i = -4; i <= 4; ++i)
        EXPECT_EQ(t.State.Q[fNF][i], 500000);
}

TEST_F(TaskTest, MaterialModelAtTheBoundsOfTheTwoPhaseZone) {
    TTask& t = StartDefaultTask(3, 3);
    const TDataPhys& p = t.Phys;
    struct Case { double T, Fs, Lambda, Ceff, Ro; } cases[] = {
        {1786.15, 0, 255, 691, 7000},
        {1746.15, 1, 60, 519, 7700},
        {1790, 0, 255, 691, 7000},
        {1500, 1, 60, 519, 7700},
    };
    for (const Case& c : cases) {
        t.State.T(1, 1) = c.T;
        t.CalcMushBounds();
        t.CalcSolidFraction();
        t.CalcProperties();
        EXPECT_EQ(t.State.Fs(1, 1), c.Fs) << c.T;
        EXPECT_EQ(t.State.Lambda(1, 1), c.Lambda) << c.T;
        EXPECT_EQ(t.State.Ceff(1, 1), c.Ceff) << c.T;
        EXPECT_EQ(t.State.Ro(1, 1), c.Ro) << c.T;
    }
    EXPECT_EQ(TMushUpper, p.TLiq);
    EXPECT_EQ(TMushLower, p.TSol);

    // The diffusion law: R = 3 gives 1 - 3^-4.
    t.State.T(1, 1) = 1776.15;
    t.CalcSolidFraction();
    EXPECT_NEAR(t.State.Fs(1, 1), 80.0 / 81.0, 1e-14);
    t.CalcProperties();
    const double fs = t.State.Fs(1, 1);
    const double dFs = std::pow(1.0 / 3, 5.0) / 0.25 / 5.0;
    EXPECT_NEAR(t.State.Ceff(1, 1), (1 - fs) * 691 + fs * 519 + 272000 * dFs, 1e-9);
    EXPECT_NEAR(t.State.Ro(1, 1), (1 - fs) * 7000 + fs * 7700, 1e-9);

    // A fixed two-phase capacity replaces the latent heat.
    t.Phys.FixCMush = 1;
    t.Phys.CMush = 7200;
    t.CalcProperties();
    EXPECT_EQ(t.State.Ceff(1, 1), 7200);

    // The simplified model narrows the zone and takes half solid inside it.
    SolidFracModel = 0;
    t.CalcMushBounds();
    EXPECT_DOUBLE_EQ(TMushUpper, 1766.55);
    EXPECT_DOUBLE_EQ(TMushLower, 1754.15);
    t.State.T(1, 1) = 1760;
    t.CalcSolidFraction();
    EXPECT_EQ(t.State.Fs(1, 1), 0.5);
}

TEST_F(TaskTest, ShellLinesOfSolidAndLiquidLines) {
    TTask& t = StartDefaultTask(10, 10);
    const int N = t.Cross.NXLast;
    // Entirely liquid: every level is reached nowhere, one step of shell.
    t.CalcShellX();
    EXPECT_NEAR(t.State.ShellX.DLiq, (N - 1) * t.Cross.HX, 1e-15);
    EXPECT_NEAR(t.State.ShellX.LSol, t.Cross.HX, 1e-15);
    EXPECT_EQ(t.LiqDepth, 0);
    // Entirely solid: distances 0, thickness the half size, pool depth frozen.
    for (int i = -N; i <= N; ++i)
        for (int j = -t.Cross.NYLast; j <= t.Cross.NYLast; ++j) {
            t.State.Fs(i, j) = 1;
            t.State.T(i, j) = 1000;
        }
    t.State.Pos.Z = 3;
    t.CalcShellX();
    t.CalcShellY();
    EXPECT_EQ(t.State.ShellX.DSol, 0);
    EXPECT_EQ(t.State.ShellX.LLiq, t.Cross.LXHalf);
    EXPECT_EQ(t.State.ShellX.Width2Ph, 0);
    EXPECT_EQ(t.State.ShellX.XTLiq, t.Cross.LXHalf);
    EXPECT_EQ(t.LiqDepth, 0);
    EXPECT_EQ(t.State.ShellY.D90, 0);
    EXPECT_EQ(t.State.ShellY.XTSol, 0);
    // Levels met at equality, searches resuming where the last one stopped.
    for (int i = 0; i <= N; ++i)
        t.State.Fs(i, 0) = 0;
    t.State.Fs(2, 0) = 0.05;
    t.State.Fs(3, 0) = 0.97;
    t.State.Fs(4, 0) = 0.2;  // not monotone
    t.State.Fs(5, 0) = 1;
    t.CalcShellX();
    const double h = t.Cross.HX;
    EXPECT_NEAR(t.State.ShellX.DLiq, 2 * h, 1e-15);
    EXPECT_NEAR(t.State.ShellX.D50, 3 * h, 1e-15);
    EXPECT_NEAR(t.State.ShellX.D95, 3 * h, 1e-15);
    EXPECT_NEAR(t.State.ShellX.D99, 5 * h, 1e-15);
    EXPECT_NEAR(t.State.ShellX.DSol, 5 * h, 1e-15);
    EXPECT_EQ(t.State.ShellX.L95, t.Cross.LXHalf - t.State.ShellX.D95);
    EXPECT_EQ(t.LiqDepth, 3);
}

TEST_F(TaskTest, UniformFieldWithoutFluxStaysUniform) {
    TTask& t = StartDefaultTask(12, 30);
    for (int f = 0; f < FaceCount; ++f)
        for (int k = 1; k <= MaxSegs; ++k) {
            TBoundSeg& s = FaceSegs(f)[k];
            s.HTC = s.Emis = s.QFix = 0;
        }
    t.CalcBoundFluxes();
    Step(t, 50);
    for (int i = -11; i <= 11; ++i)
        for (int j = -29; j <= 29; ++j)
            ASSERT_NEAR(t.State.T(i, j), T0Casting, 1e-9) << i << "," << j;
}

// One face node per line takes its neighbour's value from before the line is
// solved, the other its neighbour's new value.
TEST_F(TaskTest, FacesNHAndWRLagOneSweep) {
    TTask& t = StartDefaultTask(6, 6);
    const int N = 5, M = 5;
    const double q = 2e5;
    for (int k = -150; k <= 150; ++k) {
        t.State.Q[fNH][k] = t.State.Q[fNF][k] = q;
        t.State.Q[fWL][k] = t.State.Q[fWR][k] = 0;
    }
    const double drop = q * t.Cross.HY / t.Phys.LambdaLiq;
    t.CalcTemperature();
    for (int i = -N; i <= N; ++i) {
        EXPECT_NEAR(t.State.T(i, M), T0Casting - drop, 1e-9) << i;
        EXPECT_NEAR(t.State.T(i, -M), t.State.T(i, -M + 1) - drop, 1e-9) << i;
        EXPECT_LT(t.State.T(i, -M), t.State.T(i, M));
    }
}

TEST_F(TaskTest, CornersTakeTheWideFacesFlux) {
    TTask& t = StartDefaultTask(6, 6);
    auto base = std::make_unique<TTaskState>(t.State);
    t.CalcTemperature();
    auto plain = std::make_unique<TTaskState>(t.State);

    t.State = *base;
    t.State.Q[fNH][5] += 1e6;  // the narrow face's flux at the corners
    t.State.Q[fNF][-5] += 1e6;
    t.CalcTemperature();
    EXPECT_EQ(std::memcmp(&t.State.T, &plain->T, sizeof(TNodeField)), 0);

    t.State = *base;
    t.State.Q[fWR][5] += 1e6;
    t.CalcTemperature();
    EXPECT_LT(t.State.T(5, 5), plain->T(5, 5));
}

// The smallest grid solves; on the default section it is far too coarse to
// stay stable, which the run guard of the whole step reports (see the run
// guard tests).
TEST_F(TaskTest, SmallestGridComputes) {
    TTask& t = StartDefaultTask(2, 2);
    EXPECT_NO_THROW(t.CalcTemperature());
    EXPECT_LT(t.State.T(1, 1), T0Casting);
}

// With constant properties and no phase change the scheme is the implicit
// solution of the same problem with conduction and face flux halved (each
// sweep advances its direction alone with twice the heat capacity).  Here a
// slab cooled by a fixed flux on both wide faces, compared with the series
// solution of the halved problem.
TEST_F(TaskTest, ConstantPropertiesMatchTheAnalyticSlab) {
    TTask& t = StartDefaultTask(150, 2);
    t.Phys.TLiq = 500;
    t.Phys.TSol = 400;
    t.State.Pos.Z = 1;  // no segment switching at Z = 0
    const double q = 4e5;
    for (int f = 0; f < FaceCount; ++f)
        for (int k = 1; k <= MaxSegs; ++k) {
            TBoundSeg& s = FaceSegs(f)[k];
            s.HTC = s.Emis = 0;
            s.QFix = (f == fWL || f == fWR) ? q : 0;
            s.FinishZ.Z = 1e9;
        }
    t.CalcBoundFluxes();
    const double duration = 30;
    const int steps = int(duration / AxisState.TimeStep + 0.5);
    for (int k = 0; k < steps; ++k)
        t.CalcStep();

    const double L = t.Cross.LXHalf, rc = t.Phys.RoLiq * t.Phys.CLiq;
    const double lambda = t.Phys.LambdaLiq / 2, flux = q / 2, kappa = lambda / rc;
    const double time = steps * AxisState.TimeStep;
    auto analytic = [&](double x) {
        double series = 0;
        for (int n = 1; n <= 200; ++n)
            series += (n % 2 ? -1.0 : 1.0) / (n * n) *
                      std::exp(-kappa * n * n * std::numbers::pi * std::numbers::pi * time / (L * L)) *
                      std::cos(n * std::numbers::pi * x / L);
        return T0Casting - flux * time / (rc * L) -
               flux * L / lambda * ((3 * x * x - L * L) / (6 * L * L) -
                                    2 / (std::numbers::pi * std::numbers::pi) * series);
    };
    // The face WL closes implicitly; the face WR takes its neighbour from
    // before the sweep, an error of the order of the time step.
    for (int i : {0, -50, -100, -140, -149, 100, 149}) {
        const double x = t.Cross.X[i];
        const double exact = analytic(x);
        const double drop = T0Casting - exact;
        const double tolerance = i <= 0 ? 0.02 : 0.06;
        EXPECT_NEAR(t.State.T(i, 0), exact, tolerance * drop + 0.05) << "x = " << x;
    }
}

struct FaultCase {
    const char* name;
    void (*spoil)(TTask&);
    const char* message;
    int NX = 8, NY = 8;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ArithmeticFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ArithmeticFaults, AreReportedNotCarriedOn) {
    TTask& t = StartDefaultTask(GetParam().NX, GetParam().NY);
    GetParam().spoil(t);
    try {
        Step(t, 2000);
        FAIL() << "no fault reported";
    } catch (const EZarnError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Model, ArithmeticFaults,
    ::testing::Values(
        FaultCase{"ZeroConductivity",
                  [](TTask& t) {
                      for (int i = -7; i <= 7; ++i)
                          t.State.Lambda(i, 7) = 0;
                  },
                  "деление на ноль при расчете температурного поля"},
        // On a grid fine enough to stay stable until the two-phase zone forms.
        FaultCase{"DistributionCoefficientOne", [](TTask& t) { t.Phys.Kdist = 1; },
                  "при расчете доли твердой фазы", 9, 40},
        FaultCase{"HugeFlux",
                  [](TTask& t) {
                      for (int k = 1; k <= MaxSegs; ++k)
                          SegsWL[k].QFix = 1e308;
                      t.State.Q[fWL][0] = 1e308;
                  },
                  "Ошибка вычислений"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

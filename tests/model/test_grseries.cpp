// The series holder: what the first refreshes of a default task put into each
// series, restarting at Z = 0, and the series no graph fills.

#include <gtest/gtest.h>

#include <set>

#include "TaskFixture.h"
#include "model/uprGrSeries.h"

namespace {

// The time series that every call extends, and the profiles it rebuilds.
const TGrSeriesId TimeSeries[] = {srTliq,    srTsol,    srTAxis,   srTSurfNH, srTSurfNF, srTSurfWL,
                                  srTSurfWR, srTCorner, srQSurfNH, srQSurfNF, srQSurfWL, srQSurfWR,
                                  srLLiqW,   srL50W,    srL95W,    SrKTime,   srDrawRate};
const TGrSeriesId Profiles[] = {srLambdaHor, srCeffHor, srRoeffHor, srTAxisHor,
                                srTliqHor,   srTSolHor, srQNgrad};

// A run that goes on for ever keeps its time series bounded: full, they drop
// every second point and then take every second refresh, evenly spaced over
// the whole run; a new run starts them afresh.
TEST(GraphSeries, LongRunsThinTheirTimeSeriesEvenly) {
    TTask& t = StartDefaultTask();
    TGrSeriesSet set;
    const std::size_t cap = TGrSeriesSet::MaxTimePoints;
    const double period = 0.02;
    const std::size_t calls = 2 * cap + 5;
    for (std::size_t k = 0; k < calls; ++k) {
        t.State.Pos.Z = double(k) * period;
        set.AddSeriesPoints(t, DrawRate);
        if (k + 1 == cap) {
            // Filled once: halved to the even refreshes.
            EXPECT_EQ(set[srTAxis].Count(), cap / 2);
        }
    }
    for (TGrSeriesId id : TimeSeries) {
        const TGrSeries& s = set[id];
        ASSERT_LE(s.Count(), cap) << s.Title;
        ASSERT_EQ(s.Count(), set[srTAxis].Count()) << s.Title;
        // Filled twice: every fourth refresh, from the first to the last one taken.
        EXPECT_EQ(s.X.front(), 0.0) << s.Title;
        for (std::size_t p = 1; p < s.Count(); ++p)
            ASSERT_EQ(s.X[p], double(4 * p) * period) << s.Title << " at " << p;
        EXPECT_GE(s.X.back(), double(calls - 4) * period) << s.Title;
    }
    t.State.Pos.Z = 0;
    set.AddSeriesPoints(t, DrawRate);
    t.State.Pos.Z = period;
    set.AddSeriesPoints(t, DrawRate);
    EXPECT_EQ(set[srTAxis].Count(), 2u);

    // Emptied (as a results file's replay does) after a thinned run: the
    // points that follow, not starting at zero, are all taken.
    for (std::size_t k = 0; k < cap; ++k) {
        t.State.Pos.Z = double(k) * period;
        set.AddSeriesPoints(t, DrawRate);
    }
    set.ClearAll();
    for (int k = 1; k <= 5; ++k) {
        t.State.Pos.Z = k;
        set.AddSeriesPoints(t, DrawRate);
    }
    EXPECT_EQ(set[srTAxis].X, (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST(GraphSeries, FirstRefreshesOfADefaultTaskFollowTheTaskState) {
    TTask& t = StartDefaultTask();
    TGrSeriesSet set;
    set.AddSeriesPoints(t, DrawRate);
    // Twenty steps take the task off Z = 0, so the second refresh appends to the time series
    // instead of restarting them.
    Step(t, 20);
    set.AddSeriesPoints(t, DrawRate);

    const double Z = t.State.Pos.Z;
    const int N = t.Cross.NXLast, M = t.Cross.NYLast;
    ASSERT_GT(Z, 0);
    for (TGrSeriesId id : TimeSeries) {
        // A fatal check, since X[0] and X[1] are read next. The two points come from the two
        // refreshes: one at the start, one after 20 steps.
        ASSERT_EQ(set[id].Count(), 2u) << set[id].Title;
        EXPECT_EQ(set[id].X[0], 0.0);
        EXPECT_EQ(set[id].X[1], Z);
    }
    // The values of the last point, in the plotted units.
    const struct {
        TGrSeriesId Id;
        double Value;
    } last[] = {
        {srTliq, t.Phys.TLiq - 273.15},         {srTsol, t.Phys.TSol - 273.15},
        {srTAxis, t.State.T(0, 0) - 273.15},    {srTSurfNH, t.State.T(0, M) - 273.15},
        {srTSurfNF, t.State.T(0, -M) - 273.15}, {srTSurfWL, t.State.T(-N, 0) - 273.15},
        {srTSurfWR, t.State.T(N, 0) - 273.15},  {srTCorner, t.State.T(N, M) - 273.15},
        {srQSurfNH, t.State.Q[fNH][0] * 1e-6},  {srQSurfNF, t.State.Q[fNF][0] * 1e-6},
        {srQSurfWL, t.State.Q[fWL][0] * 1e-6},  {srQSurfWR, t.State.Q[fWR][0] * 1e-6},
        {srLLiqW, t.State.ShellX.LLiq * 1000},  {srL50W, t.State.ShellX.L50 * 1000},
        {srL95W, t.State.ShellX.L95 * 1000},    {SrKTime, t.ShellSqrt * 1000},
        {srDrawRate, 1.0},
    };
    // The task has not moved since the second refresh, so Y[1] can be compared with its present
    // state. Temperatures lose 273.15 to go from kelvin to Celsius, and lengths are multiplied by
    // 1000 to go from metres to millimetres.
    for (const auto& c : last)
        EXPECT_DOUBLE_EQ(set[c.Id].Y[1], c.Value) << set[c.Id].Title;
    // Fixed numbers here, not task fields, so a wrong default shows even when the series and the
    // task agree.
    EXPECT_DOUBLE_EQ(set[srTliq].Y[0], 1513);
    EXPECT_DOUBLE_EQ(set[srTsol].Y[0], 1473);

    // Every profile: 49 points across the thickness, -125 .. +125 mm.
    for (TGrSeriesId id : Profiles) {
        ASSERT_EQ(set[id].Count(), 49u) << set[id].Title;
        // The fixture's thickness of 250 is centred on the axis, so half of it lies on each side:
        // 250 / 2 = 125.
        EXPECT_DOUBLE_EQ(set[id].X.front(), -125);
        EXPECT_DOUBLE_EQ(set[id].X.back(), 125);
    }
    for (int i = -N; i <= N; ++i) {
        // Nodes count from the axis and points from the first one: with N = 24, node -24 is point
        // 0, node 0 is point 24 and node 24 is point 48.
        const size_t p = size_t(i + N);
        EXPECT_EQ(set[srLambdaHor].Y[p], t.State.Lambda(i, 0));
        EXPECT_EQ(set[srCeffHor].Y[p], t.State.Ceff(i, 0));
        EXPECT_EQ(set[srRoeffHor].Y[p], t.State.Ro(i, 0));
        EXPECT_DOUBLE_EQ(set[srTAxisHor].Y[p], t.State.T(i, 0) - 273.15);
        EXPECT_DOUBLE_EQ(set[srTliqHor].Y[p], 1513);
        EXPECT_DOUBLE_EQ(set[srTSolHor].Y[p], 1473);
        EXPECT_DOUBLE_EQ(set[srQNgrad].Y[p], t.State.Q[fNH][i] * 1e-6);
    }

    // The thirteen series no graph fills stay empty; kind 9's wide-face
    // series among them.
    std::set<int> filled;
    for (TGrSeriesId id : TimeSeries)
        filled.insert(id);
    for (TGrSeriesId id : Profiles)
        filled.insert(id);
    int empty = 0;
    for (int k = 0; k < GrSeriesCount; ++k)
        if (!filled.count(k)) {
            EXPECT_EQ(set[TGrSeriesId(k)].Count(), 0u) << set[TGrSeriesId(k)].Title;
            ++empty;
        }
    // 17 time series and 7 profiles fill 24 ids, so 13 empty ones make 37 in all. A new id must go
    // into one of the lists or into this count.
    EXPECT_EQ(empty, 13);
    EXPECT_EQ(set[srQWgrad].Count(), 0u);

    // A new task restarts the time series at its first point.
    TTask& again = StartDefaultTask();
    // StartDefaultTask has replaced the global Task, so the reference t is dead from here on. The
    // new task stands at Z = 0, which drops the two old points before one is added.
    set.AddSeriesPoints(again, DrawRate);
    for (TGrSeriesId id : TimeSeries)
        EXPECT_EQ(set[id].Count(), 1u) << set[id].Title;
}

TEST(GraphSeries, TitlesColoursAndWidthsAsTheLegendsShowThem) {
    const TGrSeriesSet set;
    EXPECT_EQ(set[srLLiqW].Title, "ДТФ=5%  ");
    EXPECT_EQ(set[srL50W].Title, "ДТФ=50% ");
    EXPECT_EQ(set[srCeffHor].Title, "Коэффициент   теплоемкости");
    EXPECT_EQ(set[srL90W].Title, "");
    // The inner parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(set[srTSurfWL].Colour, (TRgb{255, 0, 0}));
    EXPECT_EQ(set[srTSurfWL].Width, 3);
    EXPECT_EQ(set[srQWgrad].Title, "Распределение тепл.потока по широкой грани");
    EXPECT_EQ(set[srQWgrad].Colour, (TRgb{128, 0, 64}));
}

TEST(GraphSeries, PointsStayInAscendingXAndAPointAtZeroRestarts) {
    TGrSeries s;
    TGrSeriesSet::AddTimePoint(s, 0.5, 1);
    TGrSeriesSet::AddTimePoint(s, 1.0, 2);
    // Taken after two appends, so that the insertion in the middle is shown to change the revision
    // too.
    const uint64_t appended = s.Revision;
    TGrSeriesSet::AddTimePoint(s, 0.7, 3);  // a replay may go back along the strand
    EXPECT_EQ(s.X, (std::vector<double>{0.5, 0.7, 1.0}));
    EXPECT_EQ(s.Y, (std::vector<double>{1, 3, 2}));
    EXPECT_NE(s.Revision, appended);
    TGrSeriesSet::AddTimePoint(s, 0.0, 4);
    EXPECT_EQ(s.X, (std::vector<double>{0.0}));
    EXPECT_EQ(s.Y, (std::vector<double>{4}));
}

}  // namespace

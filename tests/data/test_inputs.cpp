// The input mover's setters, the built-in defaults and the zone builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/uprDataSet.h"
#include "model/uprResearchTools.h"

namespace {

// Each test gets a new mover, but Mould, the zone arrays, AirZones and the settings are globals
// that outlive it. SetDefaultData rewrites only part of them, so a test that changes one of the
// others must put it back itself.
class Inputs : public ::testing::Test {
protected:
    void SetUp() override {
        GetData = std::make_unique<TGetData>();
        GetData->SetDefaultData();
    }
    TGetData& G() { return *GetData; }
};

TEST_F(Inputs, GridIsLaidAsRunningSumsAndCutAt150) {
    // 250 is the full thickness in millimetres, so the half is 0.125 m. The 25 nodes include the
    // one on the axis, which leaves 24 steps of 0.125 / 24 m.
    G().SetGridX(25, 250);
    const TDataCross& c = G().Cross;
    EXPECT_EQ(c.LXHalf, 0.125);
    EXPECT_EQ(c.NX, 25);
    EXPECT_EQ(c.NXLast, 24);
    EXPECT_EQ(c.HX, 0.125 / 24);
    // The outer nodes are reached by adding HX 24 times, so rounding builds up and only a near
    // match holds. The sum of a single step below can be compared exactly.
    EXPECT_NEAR(c.X[24], 0.125, 1e-15);
    EXPECT_NEAR(c.X[-24], -0.125, 1e-15);
    EXPECT_EQ(c.X[0], 0);
    EXPECT_EQ(c.X[2], c.X[1] + c.HX);

    // A grid of 10 nodes per half ends at index 9. Index 10 is therefore the first entry that must
    // survive, and readers of X have to stop at NXLast rather than expect zeros beyond it.
    const double before[3] = {c.X[10], c.X[24], c.X[-17]};
    G().SetGridX(10, 250);
    EXPECT_EQ(c.X[10], before[0]);  // beyond the new grid: left as it was
    EXPECT_EQ(c.X[24], before[1]);
    EXPECT_EQ(c.X[-17], before[2]);

    // The cut comes before the step is worked out: HX is 0.125 / 149, not 0.125 / 199, so the last
    // kept node still lies on the edge.
    G().SetGridX(200, 250);
    EXPECT_EQ(c.NX, 150);
    EXPECT_EQ(c.NXLast, 149);
    EXPECT_EQ(c.HX, 0.125 / 149);
}

TEST_F(Inputs, DefaultGridHas49By299Nodes) {
    const TDataCross& c = G().Cross;
    EXPECT_EQ(c.NXLast, 24);
    EXPECT_EQ(c.NYLast, 149);
    EXPECT_EQ(c.HY, 0.75 / 149);
    // Both halves share the axis node, hence 2 * 25 - 1 = 49 across and 2 * 150 - 1 = 299 along
    // the width.
    EXPECT_EQ((2 * c.NX - 1) * (2 * c.NY - 1), 49 * 299);
}

TEST_F(Inputs, OnlyTheSelectedTwoPhaseCapacityIsKept) {
    // The first argument selects which value is stored: 1 keeps 7200 in CMush, 0 keeps 272000 in
    // Lc. The other field is zeroed, while Kdist is stored either way.
    G().SetMushProps(1, 7200, 272000, 0.75);
    EXPECT_EQ(G().Phys.CMush, 7200);
    EXPECT_EQ(G().Phys.Lc, 0);
    EXPECT_EQ(G().Phys.Kdist, 0.75);
    G().SetMushProps(0, 7200, 272000, 0.75);
    EXPECT_EQ(G().Phys.CMush, 0);
    EXPECT_EQ(G().Phys.Lc, 272000);
}

TEST_F(Inputs, MouldWaterAndSpeedLaw) {
    G().SetMouldWater(2, 400, 25, 1000, 4187);
    EXPECT_DOUBLE_EQ(Mould.WaterFlow, 400.0 / 3600);
    EXPECT_EQ(Mould.WaterT, 298.15);
    EXPECT_EQ(Mould.SecCount, 2);

    // Every row runs at 1/60 m/s, that is 1 m/min. There the result equals k1 / sqrt(k2), for
    // example 1500 / 2 = 750. A k2 of zero or below switches the law off and hands back the
    // current coefficient, 1420.
    struct Case { double v, k1, k2, current, htc; } cases[] = {
        {1.0 / 60, 1890, 1, 0, 1890}, {1.0 / 60, 1000, 4, 0, 500}, {1.0 / 60, 1500, 4, 0, 750},
        {1.0 / 60, 1500, 0, 1420, 1420}, {1.0 / 60, 1500, -2, 1420, 1420},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TGetData::CalcMouldHTC(c.v, c.k1, c.k2, c.current), c.htc) << c.k2;

    // The speed law uses the speed in force now: 1 m/min with the defaults.
    G().SetMouldSectionK(1, 0.2, 1500, 4);
    EXPECT_DOUBLE_EQ(Mould.Sections[1].HTC, 750);
    EXPECT_EQ(Mould.Sections[1].K1, 1500);
    EXPECT_EQ(Mould.Sections[1].K2, 4);
}

TEST_F(Inputs, DefaultSteelMouldAndTemperatures) {
    const TDataPhys& p = G().Phys;
    // In Celsius these are 1513 for TLiq and 1473 for TSol; the casting temperature lies 5 degrees
    // above TLiq.
    EXPECT_EQ(p.TLiq, 1786.15);
    EXPECT_EQ(p.TSol, 1746.15);
    EXPECT_EQ(T0Casting, 1791.15);
    EXPECT_EQ(p.Lc, 272000);
    EXPECT_EQ(p.CMush, 0);
    EXPECT_EQ(p.Kdist, 0.75);
    EXPECT_EQ(Mould.WaterT, 298.15);
    EXPECT_EQ(Mould.WaterFlow, 400.0 / 3600);
    // The sections join without a gap, and the mould ends where its last section does. Node 650 at
    // 0.65 m means one axis node per millimetre.
    EXPECT_EQ(Mould.Sections[1].Start.Z, 0);
    EXPECT_EQ(Mould.Sections[1].Finish.Z, 0.2);
    EXPECT_EQ(Mould.Sections[2].Start.Z, 0.2);
    EXPECT_EQ(Mould.Sections[2].Finish.Z, 0.65);
    EXPECT_EQ(Mould.Finish.Z, 0.65);
    EXPECT_EQ(Mould.Finish.NodeZ, 650);
}

TEST_F(Inputs, DefaultNarrowZoneStartsAndEndsWithABand) {
    const TCoolZone& z = ZonesNH[1];
    EXPECT_EQ(CountNH, 1);
    // k indexes the element within its own array, from 1, while num is its place along the face.
    // Bands are 0.1 m and rolls 0.06 m long, so the chain runs 0.65, 0.75, 0.81 and on to 1.07.
    struct Element { bool band; int k, num; double start, finish; } expect[] = {
        {true, 1, 1, 0.65, 0.75}, {false, 1, 2, 0.75, 0.81}, {true, 2, 3, 0.81, 0.91},
        {false, 2, 4, 0.91, 0.97}, {true, 3, 5, 0.97, 1.07},
    };
    for (const Element& e : expect) {
        const TAxisPoint& s = e.band ? z.Bands[e.k].Start : z.Rolls[e.k].Start;
        const TAxisPoint& f = e.band ? z.Bands[e.k].Finish : z.Rolls[e.k].Finish;
        const int num = e.band ? z.Bands[e.k].Num : z.Rolls[e.k].Num;
        EXPECT_EQ(num, e.num);
        EXPECT_NEAR(s.Z, e.start, 1e-12);
        EXPECT_NEAR(f.Z, e.finish, 1e-12);
    }
    EXPECT_EQ(z.Rolls[1].HeatQ, 500000);
    EXPECT_EQ(z.Bands[1].HTC, 1000);
}

// Every element number of a face, in the order of its zones.
std::vector<int> FaceNumbers(const TZoneArray& zones, int count) {
    std::vector<int> nums;
    for (int k = 1; k <= count; ++k) {
        for (int r = 1; r <= zones[k].RolCount; ++r)
            nums.push_back(zones[k].Rolls[r].Num);
        for (int b = 1; b <= zones[k].NzlCount; ++b)
            nums.push_back(zones[k].Bands[b].Num);
    }
    // Rolls are gathered before bands, so the narrow face comes out as 2, 4, 1, 3, 5 and has to be
    // sorted before it can be compared with a plain count.
    std::sort(nums.begin(), nums.end());
    return nums;
}

TEST_F(Inputs, DefaultFacesAreNumberedWithoutGapsAndCopied) {
    std::vector<int> wl = FaceNumbers(ZonesWL, CountWL);
    ASSERT_EQ(wl.size(), 117u);
    // Once sorted, a match with 1 to 117 rules out both gaps and duplicates, also across zone
    // borders.
    for (size_t k = 0; k < wl.size(); ++k)
        EXPECT_EQ(wl[k], int(k) + 1);
    EXPECT_EQ(FaceNumbers(ZonesNH, CountNH), (std::vector<int>{1, 2, 3, 4, 5}));

    EXPECT_EQ(CountNF, CountNH);
    EXPECT_EQ(CountWR, CountWL);
    for (int k = 1; k <= CountWL; ++k) {
        // The byte comparison covers every member of the zone, including ones added later, and
        // demands bit-equal coordinates.
        EXPECT_EQ(std::memcmp(&ZonesWR[k], &ZonesWL[k], sizeof(TCoolZone)), 0) << k;
    }
    EXPECT_EQ(std::memcmp(&ZonesNF[1], &ZonesNH[1], sizeof(TCoolZone)), 0);
    EXPECT_NEAR(ZonesWL[9].Finish.Z, 19.43, 1e-9);
}

TEST_F(Inputs, AirZonesRun40MetresAfterEachFacesLastZone) {
    struct Case { int face; double start; } cases[] = {
        {fNH, 1.07}, {fNF, 1.07}, {fWL, 19.43}, {fWR, 19.43}};
    for (const Case& c : cases) {
        const TAirZone& a = AirZones[c.face];
        EXPECT_NEAR(a.Start.Z, c.start, 1e-9) << c.face;
        // Exact, unlike the start: the finish is that same start plus 40, whatever rounding the
        // start carries.
        EXPECT_EQ(a.Finish.Z, a.Start.Z + 40);
        EXPECT_EQ(a.Length, 40);
        EXPECT_EQ(a.AirT, 293.15);
        EXPECT_EQ(a.HTC, 190);
        EXPECT_EQ(a.Emis, 0.8);
    }
}

TEST_F(Inputs, BuildZoneNumbersOnFromTheRunningNumber) {
    TCoolZone z{};
    int32_t num = 5;
    TAxisPoint prev{};
    SetAxisPoint(prev, 1.07);
    // num goes in as the last number already used, 5, and comes back as the last one given out: 5
    // + 7 rolls + 7 bands = 19.
    G().BuildZone(z, num, prev, 1.4, 7, 7, 0.1, 0.1, 500000, 960, 298.15);
    EXPECT_EQ(num, 19);
    for (int j = 1; j <= 7; ++j) {
        // A roll comes first here, so rolls take 6, 8 up to 18 and bands 7, 9 up to 19.
        EXPECT_EQ(z.Rolls[j].Num, 4 + 2 * j);
        EXPECT_EQ(z.Bands[j].Num, 5 + 2 * j);
        EXPECT_EQ(z.Bands[j].Start.Z, z.Rolls[j].Finish.Z);
    }
    EXPECT_EQ(z.Rolls[1].Start.Z, 1.07);
    EXPECT_EQ(z.WaterT, 298.15);
}

// Counts that do not pair up still lay every counted element, numbered
// consecutively along the face, each starting where the one before ends.
TEST_F(Inputs, UnpairedCountsLayEveryElement) {
    // With first set, LayFirstZone reads the start and the counts from the zone itself; otherwise
    // BuildZone is given them as arguments.
    struct Case { int rolls, bands; bool first; } cases[] = {
        {4, 2, true}, {1, 5, true}, {3, 3, true}, {0, 2, true},
        {2, 5, false}, {6, 1, false}, {0, 3, false}, {30, 1, false},
    };
    for (const Case& c : cases) {
        TCoolZone z{};
        SetAxisPoint(z.Start, 0.65);
        z.RolCount = c.rolls;
        z.NzlCount = c.bands;
        int32_t num = 0;
        if (c.first)
            G().LayFirstZone(z, 0.1, 1000, 0.06, 500000);
        else
            G().BuildZone(z, num, z.Start, 1, c.rolls, c.bands, 0.06, 0.1, 500000, 1000, 298.15);
        // Each kind is limited to 20 elements. The row with 30 rolls and 1 band must end with 21
        // elements, and the stored count must be cut as well, since the loops below run to it.
        const int rolls = std::min(c.rolls, 20), bands = std::min(c.bands, 20);
        EXPECT_EQ(z.RolCount, rolls);
        // Collect elements by number and check the chain.
        std::vector<std::pair<int, std::pair<double, double>>> elements;
        for (int r = 1; r <= z.RolCount; ++r)
            elements.push_back({z.Rolls[r].Num, {z.Rolls[r].Start.Z, z.Rolls[r].Finish.Z}});
        for (int b = 1; b <= z.NzlCount; ++b)
            elements.push_back({z.Bands[b].Num, {z.Bands[b].Start.Z, z.Bands[b].Finish.Z}});
        // Pairs sort by element number first, which puts the elements in face order whatever their
        // kind.
        std::sort(elements.begin(), elements.end());
        ASSERT_EQ(int(elements.size()), rolls + bands);
        double at = 0.65;
        for (size_t k = 0; k < elements.size(); ++k) {
            EXPECT_EQ(elements[k].first, int(k) + 1) << c.rolls << "/" << c.bands;
            // Compared exactly: a start must be the very value of the previous finish, not one
            // computed again.
            EXPECT_EQ(elements[k].second.first, at);
            at = elements[k].second.second;
        }
        if (!c.first) {
            EXPECT_EQ(num, rolls + bands);
        }
    }
}

TEST_F(Inputs, PutToTaskCreatesATaskWithTheBlocks) {
    // With no task present, PutToTask has to make one before it can copy the blocks.
    Task.reset();
    G().PutToTask();
    ASSERT_TRUE(Task);
    EXPECT_EQ(std::memcmp(&Task->Cross, &G().Cross, sizeof(TDataCross)), 0);
    EXPECT_EQ(std::memcmp(&Task->Phys, &G().Phys, sizeof(TDataPhys)), 0);

    // Reading back gives the task's blocks, not the mover's later edits.
    G().SetGridX(10, 100);
    G().GetFromTask();
    EXPECT_EQ(G().Cross.NX, 25);
}

TEST_F(Inputs, DefaultsLeaveSettingsAndSpeedLawAlone) {
    // The values differ from those restored at the end, so a reset by SetDefaultData would show.
    Kkr1 = 33;
    StopModeDef = smTsol;
    Mould.Sections[1].K1 = 1234;
    AxisState.TimeStep = 0.5;
    G().SetDefaultData();
    EXPECT_EQ(Kkr1, 33);
    EXPECT_EQ(StopModeDef, smTsol);
    EXPECT_EQ(Mould.Sections[1].K1, 1234);
    EXPECT_EQ(AxisState.TimeStep, 0.5);
    // The next SetUp would not reset these, so they are put back by hand. EXPECT does not leave
    // the test, so this runs after a failed check too.
    Kkr1 = 30;
    StopModeDef = smCustom;
    Mould.Sections[1].K1 = 0;
}

}  // namespace

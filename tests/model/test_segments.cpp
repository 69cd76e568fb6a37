// The boundary segment tables built from the cooling inputs.

#include <gtest/gtest.h>

#include <limits>

#include "TaskFixture.h"
#include "model/uprCoolGrid.h"

namespace {

// LoadDefaults must come before BuildBoundSegs, which fills the global tables from the current
// inputs; entries count from 1, so SegsUsed is also the index of the last segment.
TEST(Segments, DefaultTablesFollowTheCoolingInputs) {
    LoadDefaults();
    BuildBoundSegs();
    for (int face = 0; face < FaceCount; ++face) {
        const TSegTable& s = FaceSegs(face);
        EXPECT_EQ(s[1].Kind, skMould);
        EXPECT_EQ(s[1].StartZ.Z, 0);
        EXPECT_EQ(s[1].FinishZ.Z, 0.2);
        EXPECT_EQ(s[1].HTC, 1890);
        EXPECT_EQ(s[2].Kind, skMould);
        EXPECT_EQ(s[2].FinishZ.Z, 0.65);
        EXPECT_EQ(s[1].TEnv, 298.15);
        EXPECT_EQ(s[3].Kind, skBand);
        EXPECT_EQ(s[3].StartZ.Z, 0.65);
        EXPECT_EQ(s[4].Kind, skRoll);
        // A roll takes a fixed heat flux alone, so its convective and radiative terms must be
        // zero; a band has no fixed flux.
        EXPECT_EQ(s[4].HTC, 0);
        EXPECT_EQ(s[4].Emis, 0);
        EXPECT_EQ(s[4].QFix, 500000);
        EXPECT_EQ(s[3].QFix, 0);
        for (int k = 1; k <= SegsUsed[face]; ++k) {
            EXPECT_EQ(s[k].Length, s[k].FinishZ.Z - s[k].StartZ.Z);
            // Radiation belongs to the air segment alone: a nonzero emissivity elsewhere would add
            // heat loss under the mould or a band.
            EXPECT_EQ(s[k].Emis != 0, s[k].Kind == skAir) << k;
            EXPECT_NE(s[k].Kind, skEmpty) << "gap at " << k;
        }
    }
    // The narrow faces have 2 mould sections, 5 zone segments and the air, 8 in all; the wide ones
    // have 117 zone segments, giving 120.
    struct Case { int face, used; double airStart; } cases[] = {
        {fNH, 8, 1.07}, {fNF, 8, 1.07}, {fWL, 120, 19.43}, {fWR, 120, 19.43}};
    for (const Case& c : cases) {
        EXPECT_EQ(SegsUsed[c.face], c.used);
        const TBoundSeg& air = FaceSegs(c.face)[c.used];
        EXPECT_EQ(air.Kind, skAir);
        EXPECT_NEAR(air.StartZ.Z, c.airStart, 1e-9);
        EXPECT_NEAR(air.FinishZ.Z, c.airStart + 40, 1e-9);
        EXPECT_EQ(air.TEnv, 293.15);
        EXPECT_EQ(air.Emis, 0.8);
    }
}

TEST(Segments, EveryBuildStartsFromEmptyTables) {
    LoadDefaults();
    BuildBoundSegs();
    // The first build filled 120 entries on each wide face, so with one zone left any entry not
    // cleared would show up past the new end.
    CountWL = 1;
    CountWR = 1;
    GetData->CopyFacesAndAir(20, 190, 0.8);
    BuildBoundSegs();
    EXPECT_EQ(SegsUsed[fWL], 2 + 5 + 1);
    for (int k = SegsUsed[fWL] + 1; k <= MaxSegs; ++k)
        ASSERT_EQ(SegsWL[k].Kind, skEmpty) << k;
    EXPECT_EQ(SegsWL[SegsUsed[fWL]].Kind, skAir);
}

// Counts and element numbers beyond the records never reach outside them.
TEST(Segments, CountsOutsideTheRecordsStayInside) {
    LoadDefaults();
    Mould.SecCount = 50;
    CountNH = 99;
    ZonesWL[1].RolCount = 1000;
    ZonesWL[2].Rolls[1].Num = 100000;
    ZonesWL[2].Bands[1].Num = 0;
    ZonesWL[3].Rolls[1].Num = -5;
    // Adding an offset to this number before checking its range would overflow a signed int.
    ZonesWL[4].Rolls[1].Num = std::numeric_limits<int32_t>::max();  // no overflow past the table
    ZonesWL[4].Bands[1].Num = std::numeric_limits<int32_t>::min();
    EXPECT_NO_THROW(BuildBoundSegs());
    for (int face = 0; face < FaceCount; ++face) {
        // At least one segment is needed here, since the last one is looked up by SegsUsed and
        // must be the air even when the counts are cut down.
        EXPECT_GE(SegsUsed[face], 1);
        EXPECT_LE(SegsUsed[face], MaxSegs);
        EXPECT_EQ(FaceSegs(face)[SegsUsed[face]].Kind, skAir);
    }
    // The mould sections are not overwritten by an element numbered 0.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(SegsWL[k].Kind, skMould);
}

TEST(Segments, AMouldWithoutSectionsStartsWithTheZones) {
    LoadDefaults();
    Mould.SecCount = 0;
    BuildBoundSegs();
    EXPECT_EQ(SegsNH[1].Kind, skBand);
    // The default 8 segments less the 2 mould sections.
    EXPECT_EQ(SegsUsed[fNH], 6);

    // A task on such a mould computes.
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    // Set again so that Start sees no sections, whatever PutToTask stores in Mould.
    Mould.SecCount = 0;
    Task->Start();
    EXPECT_NO_THROW(Step(*Task, 3));
}

}  // namespace

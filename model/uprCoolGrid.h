#pragma once
// The boundary segment tables: the cooling of each face along the machine as a
// sequence of segments (mould sections, rolls and spray bands, air).

#include <cstdint>

#include "data/uprArray.h"
#include "data/uprDataAxis.h"
#include "data/uprInitData.h"

enum TSegKind : int32_t { skEmpty = 0, skMould = 1, skBand = 2, skRoll = 3, skAir = 5 };

struct TBoundSeg {
    int32_t Kind;
    TAxisPoint StartZ;   // only Z is set
    TAxisPoint FinishZ;  // only Z is set
    double Length;       // FinishZ.Z - StartZ.Z
    int32_t Number;      // section number; 1 for a roll or band; 0 for air
    int32_t RollNo;      // roll number within its zone
    int32_t BandNo;      // band number within its zone
    double HTC;          // W/(m2 K)
    double TEnv;         // K
    double Emis;
    double QFix;         // W/m2
};

constexpr int MaxSegs = 500;
using TSegTable = TRangeArray<TBoundSeg, 1, MaxSegs>;

extern TSegTable SegsNH, SegsNF, SegsWL, SegsWR;
// The last filled record of each face's table (its air segment), face order.
extern int32_t SegsUsed[FaceCount];

TSegTable& FaceSegs(int face);

void SetBoundSeg(TBoundSeg& S, int32_t Kind, int32_t Number, double StartZ, double FinishZ,
                 int32_t RollNo, int32_t BandNo, double HTC, double TEnv, double Emis, double QFix);

// Builds the four tables from the global input records.  Every table is
// cleared first; counts and element numbers that would reach outside the
// records or the 500 segments are kept inside them.
void BuildBoundSegs();

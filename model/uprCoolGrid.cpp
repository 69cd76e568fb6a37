/*
 * Turns the mould, cooling-zone and air records into one table of boundary segments per face,
 * which the time step reads through FaceSegs. The tables hold copies, so BuildBoundSegs has to run
 * after those records are filled and again when they change. Within a table the mould sections
 * come first, rolls and bands follow at places set by their own numbers, and SegsUsed keeps the
 * index of the air segment.
 */
#include "model/uprCoolGrid.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

TSegTable SegsNH{}, SegsNF{}, SegsWL{}, SegsWR{};
int32_t SegsUsed[FaceCount] = {};

// Hands out the global table itself, so writes through the reference are seen by every user of
// that face.
TSegTable& FaceSegs(int face) {
    switch (face) {
    case fNH: return SegsNH;
    case fNF: return SegsNF;
    case fWL: return SegsWL;
    case fWR: return SegsWR;
    }
    throw std::out_of_range("face");
}

void SetBoundSeg(TBoundSeg& S, int32_t Kind, int32_t Number, double StartZ, double FinishZ,
                 int32_t RollNo, int32_t BandNo, double HTC, double TEnv, double Emis, double QFix) {
    S.Kind = Kind;
    S.StartZ.Z = StartZ;
    S.FinishZ.Z = FinishZ;
    S.Length = FinishZ - StartZ;
    S.Number = Number;
    S.RollNo = RollNo;
    S.BandNo = BandNo;
    S.HTC = HTC;
    S.TEnv = TEnv;
    S.Emis = Emis;
    S.QFix = QFix;
}

namespace {

void BuildFace(int face) {
    TSegTable& segs = FaceSegs(face);
    // Zeroed records read as skEmpty, so unused element numbers and leftovers of a longer earlier
    // build do not pass for segments.
    std::memset(static_cast<void*>(&segs), 0, sizeof segs);

    const int32_t m = std::clamp<int32_t>(Mould.SecCount, 0, MaxMouldSections);
    for (int32_t k = 1; k <= m; ++k) {
        const TMouldSection& s = Mould.Sections[k];
        SetBoundSeg(segs[k], skMould, k, s.Start.Z, s.Finish.Z, 0, 0, s.HTC, Mould.WaterT, 0, 0);
    }

    // The air segment needs the last record, so elements may use m+1..MaxSegs-1.
    // Compared before adding, so that no element number overflows the sum.
    auto elementSlot = [m](int32_t num) -> int32_t {
        // Tables start at 1, so 0 can mean "no place" and the callers skip it. With m = 10,
        // element 489 lands in 499 and 490 gives 0.
        return (num >= 1 && num < MaxSegs - m) ? m + num : 0;
    };

    const TZoneArray& zones = FaceZones(face);
    const int32_t zoneCount = std::clamp<int32_t>(FaceZoneCount(face), 0, MaxZones);
    int32_t e = 0;
    for (int32_t z = 1; z <= zoneCount; ++z) {
        const TCoolZone& zone = zones[z];
        // A negative count becomes 0 and its loop does not run.
        const int32_t rolls = std::clamp<int32_t>(zone.RolCount, 0, MaxZoneElements);
        const int32_t bands = std::clamp<int32_t>(zone.NzlCount, 0, MaxZoneElements);
        for (int32_t r = 1; r <= rolls; ++r) {
            const TRoll& roll = zone.Rolls[r];
            if (const int32_t slot = elementSlot(roll.Num))
                SetBoundSeg(segs[slot], skRoll, 1, roll.Start.Z, roll.Finish.Z, r, 0, 0,
                            zone.WaterT, 0, roll.HeatQ);
        }
        for (int32_t b = 1; b <= bands; ++b) {
            const TNozzleBand& band = zone.Bands[b];
            if (const int32_t slot = elementSlot(band.Num))
                SetBoundSeg(segs[slot], skBand, 1, band.Start.Z, band.Finish.Z, 0, b, band.HTC,
                            zone.WaterT, 0, 0);
        }
        e += rolls + bands;
    }

    // With 10 sections and 30 rolls and bands the air takes slot 41.
    const int32_t airSlot = std::min<int32_t>(m + e + 1, MaxSegs);
    const TAirZone& air = AirZones[face];
    SetBoundSeg(segs[airSlot], skAir, 0, air.Start.Z, air.Finish.Z, 0, 0, air.HTC, air.AirT,
                air.Emis, 0);
    SegsUsed[face] = airSlot;
}

}  // namespace

void BuildBoundSegs() {
    for (int face = 0; face < FaceCount; ++face)
        BuildFace(face);
}

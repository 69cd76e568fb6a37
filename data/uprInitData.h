#pragma once
// The input records of a task, in model units, and their globals.

#include <cstdint>

#include "data/uprArray.h"
#include "data/uprDataAxis.h"

// Face order of every four-fold table.
enum TFace : int { fNH = 0, fNF = 1, fWL = 2, fWR = 3 };
constexpr int FaceCount = 4;

constexpr int MaxMouldSections = 10;
constexpr int MaxZones = 20;
constexpr int MaxZoneElements = 20;

struct TMouldSection {
    TAxisPoint Start;
    TAxisPoint Finish;
    double Length;  // m
    double HTC;     // W/(m2 K)
    double K1;      // speed law: HTC at the reference speed K2
    double K2;      // speed law: reference casting speed, m/min
};

struct TMouldData {
    TAxisPoint Start;   // the meniscus
    TAxisPoint Finish;  // the mould exit
    double Length;      // full length, m
    double WorkLength;  // meniscus to mould exit, m
    double WallWidth;   // m
    double WaterFlow;   // m3/s
    double WaterT;      // K
    double WaterRo;     // kg/m3
    double WaterC;      // J/(kg K)
    int32_t SecCount;   // sections in use, 1..10
    TRangeArray<TMouldSection, 1, MaxMouldSections> Sections;
};

struct TRoll {
    TAxisPoint Start;
    TAxisPoint Finish;
    double Length;  // contact length, m
    double HeatQ;   // heat taken, typed in W, applied as W/m2
    int32_t Num;    // element number along the face
};

struct TNozzleBand {
    TAxisPoint Start;
    TAxisPoint Finish;
    double Length;  // m
    double HTC;     // W/(m2 K)
    int32_t Num;    // element number along the face
};

struct TCoolZone {
    TAxisPoint Start;
    TAxisPoint Finish;
    double Length;     // m
    double WaterT;     // K
    int32_t RolCount;  // rolls in use
    int32_t NzlCount;  // spray bands in use
    TRangeArray<TRoll, 1, MaxZoneElements> Rolls;
    TRangeArray<TNozzleBand, 1, MaxZoneElements> Bands;
};

struct TAirZone {
    TAxisPoint Start;
    TAxisPoint Finish;
    double Length;  // always 40 m
    double AirT;    // K
    double Emis;
    double HTC;     // W/(m2 K)
};

using TZoneArray = TRangeArray<TCoolZone, 1, MaxZones>;

extern double AxRadius;   // bending radius, m; 0 for a vertical machine
extern double AxVert;     // vertical part above the arc, m
extern double DrawRate;   // casting speed, m/s
extern double ZStep;      // axial step, m
extern double T0Casting;  // initial melt temperature, K
extern TMouldData Mould;
extern TZoneArray ZonesNH, ZonesNF, ZonesWL, ZonesWR;
extern int32_t CountNH, CountNF, CountWL, CountWR;
extern TRangeArray<TAirZone, 0, 3> AirZones;

// The zones and the zone count of one face, in face order.
TZoneArray& FaceZones(int face);
int32_t& FaceZoneCount(int face);

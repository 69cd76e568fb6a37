/*
 * Holds the global input records, zero at start, and picks a face's zones or zone count by
 * reference, so a caller's write changes the global itself.
 */
#include "data/uprInitData.h"

#include <stdexcept>

double AxRadius = 0;
double AxVert = 0;
double DrawRate = 0;
double ZStep = 0;
double T0Casting = 0;
TMouldData Mould{};
TZoneArray ZonesNH{}, ZonesNF{}, ZonesWL{}, ZonesWR{};
int32_t CountNH = 0, CountNF = 0, CountWL = 0, CountWR = 0;
TRangeArray<TAirZone, 0, 3> AirZones{};

TZoneArray& FaceZones(int face) {
    switch (face) {
    case fNH: return ZonesNH;
    case fNF: return ZonesNF;
    case fWL: return ZonesWL;
    case fWR: return ZonesWR;
    }
    // Any number outside 0..3 ends here, as no zone array could be returned.
    throw std::out_of_range("face");
}

int32_t& FaceZoneCount(int face) {
    switch (face) {
    case fNH: return CountNH;
    case fNF: return CountNF;
    case fWL: return CountWL;
    case fWR: return CountWR;
    }
    throw std::out_of_range("face");
}

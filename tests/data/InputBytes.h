#pragma once
// The bytes of every input record, block and setting that reading the input
// window may write, so that tests can compare whole states.

#include <vector>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "model/uprResearchTools.h"

struct Bytes {
    std::vector<unsigned char> Data;
    template <typename T>
    void Add(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        Data.insert(Data.end(), p, p + sizeof v);
    }
    bool operator==(const Bytes&) const = default;
};

// The global records and settings, and the blocks of Gd when there is one.
inline Bytes InputBytes(const TGetData* Gd) {
    Bytes b;
    b.Add(AxRadius), b.Add(AxVert), b.Add(DrawRate), b.Add(ZStep), b.Add(T0Casting);
    b.Add(Mould), b.Add(ZonesNH), b.Add(ZonesNF), b.Add(ZonesWL), b.Add(ZonesWR);
    b.Add(CountNH), b.Add(CountNF), b.Add(CountWL), b.Add(CountWR), b.Add(AirZones);
    b.Add(AxisState), b.Add(SolidFracModel);
    b.Add(Kkr1), b.Add(Kkr2), b.Add(StopModeDef), b.Add(Diagdz), b.Add(Diagdx);
    if (Gd) {
        b.Add(Gd->Cross);
        b.Add(Gd->Phys);
    }
    return b;
}

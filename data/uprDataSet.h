#pragma once
// The input mover: the grid and steel blocks of the task being entered, their
// transfer to and from the task, and the setters through which every writer
// changes the grid, the steel and the mould.

#include <cstdint>
#include <memory>

#include "data/uprDataCross.h"
#include "data/uprDataPhys.h"
#include "data/uprInitData.h"

class TGetData {
public:
    TDataCross Cross{};
    TDataPhys Phys{};

    // Copies Cross and Phys whole into Task, creating a task when there is none.
    void PutToTask();
    // Copies the task's blocks whole into Cross and Phys; without a task the blocks stay.
    void GetFromTask();

    // Lays the grid across the thickness: NX nodes on the half of LX mm (at most 150).
    void SetGridX(int32_t NX, double LX);
    // The same across the width.
    void SetGridY(int32_t NY, double LY);
    void SetLiqProps(double TLiq, double RoLiq, double LambdaLiq, double CLiq);  // TLiq in C
    void SetSolProps(double TSol, double RoSol, double LambdaSol, double CSol);  // TSol in C
    void SetMushProps(uint8_t FixCMush, double CMush, double Lc, double Kdist);
    void SetMouldGeom(double Length, double WorkLength, double Wall);  // m, m, mm
    void SetMouldWater(int32_t SecCount, double Flow, double WaterT, double WaterRo, double WaterC);
    void SetMouldSection(int32_t I, double Length, double HTC);
    void SetMouldSectionK(int32_t I, double Length, double K1, double K2);
    // K1 * sqrt(V * 60 / K2) for K2 > 0; for K2 <= 0 nothing is defined and the
    // caller's current coefficient is returned.
    static double CalcMouldHTC(double V, double K1, double K2, double Current);

    // Built-in defaults into the blocks and the global input records.
    void SetDefaultData();
    void SetT0(double T0);  // degrees C
    // Zone 1 of a face: bands and rolls alternate from the zone's start, a band
    // first, numbered 1, 2, ... along the face.  Start, Length, Finish and the
    // counts of the zone are already set.
    void LayFirstZone(TCoolZone& Zone, double BandLength, double BandHTC, double RollLength,
                      double RollHeatQ);
    // A later zone after Prev: rolls and bands alternate, a roll first, numbered
    // on from Num; Num advances by RolCount + NzlCount.
    void BuildZone(TCoolZone& Zone, int32_t& Num, const TAxisPoint& Prev, double Length,
                   int32_t RolCount, int32_t NzlCount, double RollLength, double BandLength,
                   double RollHeatQ, double BandHTC, double WaterT);
    void SetAirZone(TAirZone& Air, const TAxisPoint& Start, double AirT, double HTC, double Emis);

    // Copies NH into NF and WL into WR and lays the four air zones after each
    // face's last zone.
    void CopyFacesAndAir(double AirT, double AirHTC, double AirEmis);
};

extern std::unique_ptr<TGetData> GetData;

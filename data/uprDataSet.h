#pragma once
// The input mover: the grid and steel blocks of the task being entered, their
// transfer to and from the task, and the setters through which every writer
// changes the grid, the steel and the mould.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/uprDataCross.h"
#include "data/uprDataPhys.h"
#include "data/uprInitData.h"

class IInputForm;
class TTask;

class TGetData {
public:
    TDataCross Cross{};
    TDataPhys Phys{};

    // Copies Cross and Phys whole into Task, creating a task when there is none.
    void PutToTask();
    // The same into a task of the caller's.
    void PutToTask(TTask& Target) const;
    // Copies the task's blocks whole into Cross and Phys; without a task the blocks stay.
    void GetFromTask();

    // Lays the grid across the thickness: NX nodes on the half of LX mm (at most
    // 150).  Fewer than 2 nodes or a size that is not a positive number raise
    // EZarnError, the grid unchanged.
    void SetGridX(int32_t NX, double LX);
    // The same across the width.
    void SetGridY(int32_t NY, double LY);
    void SetLiqProps(double TLiq, double RoLiq, double LambdaLiq, double CLiq);  // TLiq in C
    void SetSolProps(double TSol, double RoSol, double LambdaSol, double CSol);  // TSol in C
    void SetMushProps(uint8_t FixCMush, double CMush, double Lc, double Kdist);
    void SetMouldGeom(double Length, double WorkLength, double Wall);  // m, m, mm
    // A section count outside 1..10 raises EZarnError, the mould unchanged.
    void SetMouldWater(int32_t SecCount, double Flow, double WaterT, double WaterRo, double WaterC);
    // Section I (1..10, else EZarnError).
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

    // The input window, reached through its controls' names (data/uprDataSetIO.cpp).
    // Reads the window into the blocks of GetData, the input records and the
    // settings.  Every field read is held to its physical range
    // (data/uprInputChecks.h) and every spin edit to a whole number within its
    // range.  A field that does not convert or lies outside raises EInputError
    // naming the field and what it accepts; then the blocks, records and
    // settings are exactly as before the call.
    void ReadData(IInputForm& Form);
    // The machine axis, the casting speed and the axial step.
    void ReadAxis(IInputForm& Form);
    // Writes the blocks, the input records and the settings into the window.
    void ShowData(IInputForm& Form);
    void ShowAxis(IInputForm& Form);
    void ShowT0(IInputForm& Form);
    void ShowNX(IInputForm& Form);
    void ShowHX(IInputForm& Form);
    void ShowNY(IInputForm& Form);
    void ShowHY(IInputForm& Form);
    // The tab of page i (from 0) is visible exactly when i < Count.
    void ShowZoneTabs(IInputForm& Form, const std::string& Pages, int Count);
    void ShowZoneBounds(IInputForm& Form, const TCoolZone& Zone, const std::string& StartEdit, const std::string& LengthEdit, const std::string& FinishEdit);
    void ShowZoneBoundsNH(IInputForm& Form);
    void ShowZoneBoundsWL(IInputForm& Form);
    void ShowBounds(IInputForm& Form, const std::string& StartEdit, const std::string& LengthEdit, const std::string& FinishEdit, double Start, double Length, double Finish);
    void ShowBoundsNH(IInputForm& Form, int K, double Start, double Length, double Finish);
    void ShowBoundsWL(IInputForm& Form, int K, double Start, double Length, double Finish);
    void ShowZonesNH(IInputForm& Form);
    void ShowZonesWL(IInputForm& Form);
    // A K1 or K2 cell of the mould grid was edited: the section is laid again with
    // its speed law and its coefficient shown.  Texts that do not convert yet are
    // ignored.
    void MouldGridEdited(IInputForm& Form, int Row, int Col);
    // The zone-length cascade: zone K's length from its edit, then the starts and
    // ends of every later zone of the face shown again.
    void ZoneLengthChangedWL(IInputForm& Form, int K);
    void ZoneLengthChangedNH(IInputForm& Form, int K);
    // Whether a text may be converted as a number: the characters the key filter
    // lets through, the exponent letter only inside, a digit at the end.
    static bool IsNumber(std::string_view Text);
};

extern std::unique_ptr<TGetData> GetData;

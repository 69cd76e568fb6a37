#pragma once
// Moving a task's inputs between the input window and the input mover: reading
// the window into the records, blocks and settings, showing them in it, and the
// rules that act while the user edits.  The window is reached through
// IInputForm, by the names of its controls.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/uprArray.h"
#include "data/uprDataAxis.h"
#include "data/uprDataSet.h"
#include "data/uprInitData.h"
#include "data/uprInputForm.h"

// Zone lengths, starts and ends as the window shows them (m), narrow face NH and
// wide face WL, zones 1..20.  Only the zone-length cascade and the showing of
// the inputs use them; the records take their bounds from ReadData.
extern TRangeArray<double, 1, MaxZones> LenNH, StartNH, FinishNH;
extern TRangeArray<double, 1, MaxZones> LenWL, StartWL, FinishWL;

// Every global input record that the defaults or the reading of the window
// write, as one value: a window works on such a copy while it is edited, and a
// failed reading puts the previous one back.
struct TInputRecords {
    double AxRadius, AxVert, DrawRate, ZStep, T0Casting;
    TMouldData Mould;
    TZoneArray ZonesNH, ZonesNF, ZonesWL, ZonesWR;
    int32_t CountNH, CountNF, CountWL, CountWR;
    TRangeArray<TAirZone, 0, 3> AirZones;
    TAxisState AxisState;
    uint8_t SolidFracModel;

    static TInputRecords Capture();
    void Apply() const;
};

// The settings that reading the window writes.
struct TInputSettings {
    double Kkr1, Kkr2;
    uint8_t StopModeDef;
    int32_t Diagdz, Diagdx;

    static TInputSettings Capture();
    void Apply() const;
};

// Reads the window into the blocks of GetData, the input records and the
// settings.  Every spin is corrected into its range first.  A field that does
// not convert, or an input the model cannot compute with (speed or axial step
// not positive, fewer than 2 nodes), raises EZarnError naming the field; then
// the blocks, records and settings are exactly as before the call.
void ReadData(TGetData& Data, IInputForm& Form);
// The machine axis, the casting speed and the axial step.
void ReadAxis(TGetData& Data, IInputForm& Form);

// Writes the blocks, the input records and the settings into the window.
void ShowData(TGetData& Data, IInputForm& Form);
void ShowAxis(TGetData& Data, IInputForm& Form);
void ShowT0(TGetData& Data, IInputForm& Form);
void ShowNX(TGetData& Data, IInputForm& Form);
void ShowHX(TGetData& Data, IInputForm& Form);
void ShowNY(TGetData& Data, IInputForm& Form);
void ShowHY(TGetData& Data, IInputForm& Form);
// The tab of page i (from 0) is visible exactly when i < Count.
void ShowZoneTabs(TGetData& Data, IInputForm& Form, const std::string& Pages, int Count);
void ShowZoneBounds(TGetData& Data, IInputForm& Form, const TCoolZone& Zone,
                    const std::string& StartEdit, const std::string& LengthEdit,
                    const std::string& FinishEdit);
void ShowZoneBoundsNH(TGetData& Data, IInputForm& Form);
void ShowZoneBoundsWL(TGetData& Data, IInputForm& Form);
void ShowBounds(TGetData& Data, IInputForm& Form, const std::string& StartEdit,
                const std::string& LengthEdit, const std::string& FinishEdit, double Start,
                double Length, double Finish);
void ShowBoundsNH(TGetData& Data, IInputForm& Form, int K, double Start, double Length,
                  double Finish);
void ShowBoundsWL(TGetData& Data, IInputForm& Form, int K, double Start, double Length,
                  double Finish);
void ShowZonesNH(TGetData& Data, IInputForm& Form);
void ShowZonesWL(TGetData& Data, IInputForm& Form);

// Whether a text may be converted as a number: the characters the key filter
// lets through, the exponent letter only inside, a digit at the end.
bool IsNumber(std::string_view Text);
// A K1 or K2 cell of the mould grid was edited: the section is laid again with
// its speed law and its coefficient shown.  Texts that do not convert yet are
// ignored.
void MouldGridEdited(TGetData& Data, IInputForm& Form, int Row, int Col);
// The zone-length cascade: zone K's length from its edit, then the starts and
// ends of every later zone of the face shown again.
void ZoneLengthChangedWL(TGetData& Data, IInputForm& Form, int K);
void ZoneLengthChangedNH(TGetData& Data, IInputForm& Form, int K);

// The actions of the window that only move texts between its controls, shared
// by the window and by forms without widgets.
// Mould grid rows follow the section count (held to 1..10).
void SetMouldGridRows(IInputForm& Form);
// Runs the change action of the control Name, if it has one here: machine type,
// two-phase heat capacity choice, mould section count, zone counts, zone lengths.
void InputFieldChanged(TGetData& Data, IInputForm& Form, const std::string& Name);

// Control names of a zone's fields: face "NH" or "WL", zone K.
std::string ZoneLengthEdit(const std::string& Face, int K);
std::string ZoneStartEdit(const std::string& Face, int K);
std::string ZoneFinishEdit(const std::string& Face, int K);
std::string ZoneRolCountSpin(const std::string& Face, int K);
std::string ZoneNzlCountSpin(const std::string& Face, int K);
std::string ZoneRolLengthEdit(const std::string& Face, int K);
std::string ZoneRolHeatEdit(const std::string& Face, int K);
std::string ZoneNzlLengthEdit(const std::string& Face, int K);
std::string ZoneNzlHTCEdit(const std::string& Face, int K);

// The caption by which a message names a field of the window.
std::string FieldCaption(const std::string& Name);

#pragma once
// Moving a task's inputs between the input window and the input mover: reading
// the window into the records, blocks and settings, showing them in it, and the
// rules that act while the user edits.  The window is reached through
// IInputForm, by the names of its controls.

#include <cstdint>
#include <memory>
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
    // The same on the heap, copied there directly: the records fill a few
    // hundred kilobytes, more than a small stack (a thread's, or one cut by
    // a limit) holds.
    static std::unique_ptr<TInputRecords> CaptureOnHeap();
    // Takes the records from the globals into this one.
    void Take();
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

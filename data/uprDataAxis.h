#pragma once
// Points on the machine axis, the per-task time step and the published position.

#include <cstddef>
#include <cstdint>

// A point on the machine axis.  Its byte layout is part of the results-file
// record: Z at 0, Time at 8, NodeZ at 16, four bytes of padding at 20.
struct TAxisPoint {
    double Z;        // distance from the meniscus, m
    double Time;     // time to travel from the meniscus to Z, s
    int32_t NodeZ;   // number of the axial step at Z
    int32_t Padding; // never read; kept zero
};
static_assert(sizeof(TAxisPoint) == 24);
static_assert(offsetof(TAxisPoint, Z) == 0);
static_assert(offsetof(TAxisPoint, Time) == 8);
static_assert(offsetof(TAxisPoint, NodeZ) == 16);

struct TAxisState {
    double TimeStep;          // duration of one computation step, s
    double ZStepCopy;         // the axial step taken at task start, m
    TAxisPoint ZeroPoint;     // the point at Z = 0
    TAxisPoint CurrentPoint;  // the task's position as last published
};

extern TAxisState AxisState;

// A / B truncated toward zero as a 64-bit integer.  Total: a NaN quotient gives
// 0 and a quotient beyond the 64-bit range saturates.
int64_t TruncDiv(double A, double B);

// P.Z := Z; P.Time := Z / DrawRate; P.NodeZ := low 32 bits of TruncDiv(Z, ZStep).
// A casting speed or axial step that is not a positive finite number raises
// EZarnError.
void SetAxisPoint(TAxisPoint& P, double Z);

// ZStepCopy := ZStep; TimeStep := ZStep / DrawRate; ZeroPoint := the point at Z = 0.
// A step or speed that is not a positive finite number, or a time step that
// overflows, raises EZarnError with the axis state unchanged.
void InitTimeStep(double ZStep, double DrawRate);

/*
 * Turns a distance from the meniscus into a point carrying its travel time and axial step number,
 * and sets up the per-task time step. Both entry points check speed and step before dividing by
 * them. Points are computed from the global DrawRate and ZStep, so those must hold valid values
 * even when InitTimeStep gets its own arguments.
 */
#include "data/uprDataAxis.h"

#include <cmath>

#include "data/uprConv.h"
#include "data/uprErrors.h"
#include "data/uprInitData.h"

TAxisState AxisState{};

int64_t TruncDiv(double A, double B) { return SaturateToInt64(std::trunc(A / B)); }

namespace {

// A casting speed and an axial step the time of a point can be computed from:
// positive and finite.  Anything else raises EZarnError saying which.
void CheckSpeedAndStep(double Speed, double Step) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(Speed > 0) || !std::isfinite(Speed))
        throw EZarnError("Ошибка вычислений: недопустимая скорость вытягивания " +
                         FormatGeneral(Speed * 60, 4) + " м/мин (нужна больше нуля)");
    if (!(Step > 0) || !std::isfinite(Step))
        throw EZarnError("Ошибка вычислений: недопустимый шаг по оси " + FormatGeneral(Step * 1000, 4) +
                         " мм (нужен больше нуля)");
}

}  // namespace

void SetAxisPoint(TAxisPoint& P, double Z) {
    CheckSpeedAndStep(DrawRate, ZStep);
    P.Z = Z;
    P.Time = Z / DrawRate;
    // The step number is truncated: Z = 0.0025 with a step of 0.001 gives 2.
    P.NodeZ = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TruncDiv(Z, ZStep))));
    P.Padding = 0;
}

void InitTimeStep(double ZStepArg, double DrawRateArg) {
    CheckSpeedAndStep(DrawRateArg, ZStepArg);
    const double timeStep = ZStepArg / DrawRateArg;
    if (!std::isfinite(timeStep))
        throw EZarnError("Ошибка вычислений: шаг по времени не вычисляется (скорость вытягивания " +
                         FormatGeneral(DrawRateArg * 60, 4) + " м/мин слишком мала)");
    // Built in a local first, so an exception here leaves AxisState untouched.
    TAxisPoint zero{};
    SetAxisPoint(zero, 0);
    AxisState.ZStepCopy = ZStepArg;
    AxisState.TimeStep = timeStep;
    AxisState.ZeroPoint = zero;
}

#include "data/uprDataAxis.h"

#include <cmath>

#include "data/uprConv.h"
#include "data/uprErrors.h"
#include "data/uprInitData.h"

TAxisState AxisState{};

int64_t TruncDiv(double A, double B) { return SaturateToInt64(std::trunc(A / B)); }

void SetAxisPoint(TAxisPoint& P, double Z) {
    if (DrawRate == 0.0)
        throw EZarnError("Ошибка вычислений: деление на ноль (скорость вытягивания равна нулю)");
    if (ZStep == 0.0)
        throw EZarnError("Ошибка вычислений: деление на ноль (шаг по оси равен нулю)");
    P.Z = Z;
    P.Time = Z / DrawRate;
    P.NodeZ = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TruncDiv(Z, ZStep))));
    P.Padding = 0;
}

void InitTimeStep(double ZStepArg, double DrawRateArg) {
    if (DrawRateArg == 0.0)
        throw EZarnError("Ошибка вычислений: деление на ноль (скорость вытягивания равна нулю)");
    AxisState.ZStepCopy = ZStepArg;
    AxisState.TimeStep = ZStepArg / DrawRateArg;
    SetAxisPoint(AxisState.ZeroPoint, 0);
}

#include "model/uprStepChecks.h"

#include <string>

#include "data/uprErrors.h"

void ThrowComputationFault(const char* What, int Raised) {
    // Raised may hold several flags: FE_DIVBYZERO | FE_OVERFLOW reads as division by zero, and
    // overflow is the fallback.
    const char* kind = (Raised & FE_DIVBYZERO) ? "деление на ноль"
                       : (Raised & FE_INVALID) ? "недопустимая операция"
                                               : "переполнение";
    throw EZarnError(std::string("Ошибка вычислений: ") + kind + " при расчете " + What);
}

// The advice follows what changes the outcome.  The temperature of a face
// node follows its neighbour's less the face's flux, taken at the node's
// previous temperature, times the node step over the conductivity.  So the
// field overshoots from step to step when a heat-transfer coefficient times
// the node step across the face exceeds the conductivity (whatever the time
// step; a corner node, cooled through two faces, diverges below that), or
// when a time step (the axial step over the speed) takes more heat from the
// face than it holds.  A roll's fixed heat is taken whatever the
// strand's temperature.
void ThrowOutOfRange(bool ByRolls) {
    if (ByRolls)
        throw EZarnError(
            "Счет остановлен: температура заготовки опустилась ниже температуры охлаждающей "
            "среды. Ролики отводят больше тепла, чем может отдать заготовка: уменьшите к-во "
            "теплоты, отводимой роликами. Если сетка грубая, увеличьте количество шагов в "
            "поперечном направлении");
    throw EZarnError(
        "Счет стал неустойчивым: температура вышла за физические пределы. Коэффициенты "
        "теплоотдачи на поверхности слишком велики для шага сетки поперек сечения (коэффициент, "
        "умноженный на шаг сетки от грани внутрь, должен быть меньше теплопроводности, а у углов "
        "сечения — заметно меньше) или для шага по времени. Увеличьте количество шагов в "
        "поперечном направлении, уменьшите шаг сетки по оси или коэффициенты теплоотдачи");
}

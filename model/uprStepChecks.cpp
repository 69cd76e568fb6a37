#include "model/uprStepChecks.h"

#include <string>

#include "data/uprErrors.h"

void ThrowComputationFault(const char* What, int Raised) {
    const char* kind = (Raised & FE_DIVBYZERO) ? "деление на ноль"
                       : (Raised & FE_INVALID) ? "недопустимая операция"
                                               : "переполнение";
    throw EZarnError(std::string("Ошибка вычислений: ") + kind + " при расчете " + What);
}

void ThrowOutOfRange(bool ByRolls) {
    if (ByRolls)
        throw EZarnError(
            "Счет остановлен: температура заготовки опустилась ниже температуры охлаждающей "
            "среды. Ролики отводят больше тепла, чем может отдать заготовка: уменьшите к-во "
            "теплоты, отводимой роликами. Если сетка грубая, увеличьте количество шагов в "
            "поперечном направлении или уменьшите шаг сетки по оси");
    throw EZarnError(
        "Счет стал неустойчивым: температура вышла за физические пределы. Увеличьте "
        "количество шагов в поперечном направлении или уменьшите шаг сетки по оси");
}

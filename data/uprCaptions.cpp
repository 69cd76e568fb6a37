/*
 * Builds caption texts from values in metres and seconds, converting units first.
 */
#include "data/uprCaptions.h"

#include "data/uprConv.h"

std::string CaptionSectionSize(const TDataCross& Cross) {
    // Half sizes in metres times 2000 give full millimetres: 0.125 becomes 250.
    return "Слябовая заготовка " + std::to_string(RoundHalfEven(2000 * Cross.LXHalf)) + "мм x " +
           std::to_string(RoundHalfEven(2000 * Cross.LYHalf)) + "мм";
}

std::string CaptionSpeed(double DrawRateMS) {
    return "Скорость=" + FormatGeneral(DrawRateMS * 60, 6) + " м/мин";
}

std::string CaptionPosition(const std::string& Prefix, double Z, double Time) {
    const int64_t s = RoundHalfEven(Time);
    // Seconds stay 0..59 for a negative time too.
    int64_t minutes = s / 60, seconds = s % 60;
    // For -61 s the division leaves -1 min -1 s, corrected to -2 min 59 s.
    if (seconds < 0) {
        seconds += 60;
        minutes -= 1;
    }
    return Prefix + FormatGeneral(Z, 6) + " м  Время=" + std::to_string(minutes) + " мин " +
           std::to_string(seconds) + " сек ";
}

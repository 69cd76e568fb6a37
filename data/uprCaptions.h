#pragma once
// The caption lines that saved pictures carry above (diagrams) or below
// (graphs) what they show.  Plain texts in UTF-8, so they are tested without
// a display.

#include <string>

#include "data/uprDataCross.h"

// "Слябовая заготовка 250мм x 1500мм": the section's thickness and width in
// whole millimetres (the "x" is a Latin letter).
std::string CaptionSectionSize(const TDataCross& Cross);
// "Скорость=1 м/мин": the casting speed (m/s) in m/min, general(6).
std::string CaptionSpeed(double DrawRateMS);
// Prefix + "1,02 м  Время=1 мин 1 сек ": the position z (m) in general(6) and
// the time (s) rounded to whole seconds, halves to even, as minutes and
// seconds.
std::string CaptionPosition(const std::string& Prefix, double Z, double Time);

#pragma once
// What the computation step checks: the floating-point flags around each of
// its parts, and the physical range of the temperature field.

#include <cfenv>

// The flags that mean a fault; inexact and underflow results are normal.
constexpr int FPFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Throws the error that names the fault among Raised and the part of the
// computation (in the genitive: "температурного поля") it arose in.
[[noreturn]] void ThrowComputationFault(const char* What, int Raised);

// Floating-point faults do not trap: a part runs with the flags cleared and
// is checked afterwards, so a fault is reported where it arose and never
// travels on as NaN or infinity.
template <typename F>
void Checked(const char* What, F&& f) {
    std::feclearexcept(FPFaults);
    f();
    const int raised = std::fetestexcept(FPFaults);
    if (raised != 0) {
        std::feclearexcept(FPFaults);
        ThrowComputationFault(What, raised);
    }
}

// A temperature outside the physical range of the task (not finite, below
// the coldest cooling medium the strand has met or above its melt) means the
// computed field is no longer the strand's.  NaN fails both comparisons.
inline bool InPhysicalRange(double T, double Low, double High) { return T >= Low && T <= High; }

// The margins of that range beyond the coldest medium and the melt, K.  No
// face can cool the strand below its medium nor can anything heat it above
// its melt: a stable field that cools down to its medium comes within the
// rounding of its values of it, far inside the margin.  Only the fixed heat
// of the rolls, taken from a strand that has none left, or a diverging
// scheme crosses them.
constexpr double GuardMarginBelow = 1;
constexpr double GuardMarginAbove = 1;

// The run guard's error.  ByRolls: the field left its range only below the
// coldest medium while the fixed heat of a roll was taken from a face, which
// a strand too cold or too thin for that heat shows; else a scheme that
// diverges.
[[noreturn]] void ThrowOutOfRange(bool ByRolls);

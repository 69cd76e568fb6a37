// Axis points, unit conversions, rounding and the comma number texts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/uprConv.h"
#include "data/uprDataAxis.h"
#include "data/uprErrors.h"
#include "data/uprInitData.h"

namespace {

// The initialisers copy the globals when a guard is created and the destructor writes them back on
// every way out of a test, a thrown exception included. A test therefore declares its guard before
// its first assignment to a global; declared later, it would save and restore the changed values.
struct AxisGuard {
    // Restores the globals that these tests change.
    double drawRate = DrawRate, zStep = ZStep;
    TAxisState axis = AxisState;
    ~AxisGuard() {
        DrawRate = drawRate;
        ZStep = zStep;
        AxisState = axis;
    }
};

TEST(AxisPoint, StepNumberIsTruncatedAndTimeFollowsTheSpeed) {
    AxisGuard guard;
    DrawRate = 1.0 / 60;
    ZStep = 0.001;
    TAxisPoint p{};
    // Z divided by the step is 40.6, so truncation gives node 40 where rounding would give 41. The
    // time is Z divided by the speed: 0.0406 * 60 = 2.436 s.
    SetAxisPoint(p, 0.0406);
    EXPECT_EQ(p.NodeZ, 40);
    EXPECT_DOUBLE_EQ(p.Time, 0.0406 * 60);
    SetAxisPoint(p, 0);
    EXPECT_EQ(p.Z, 0);
    EXPECT_EQ(p.Time, 0);
    EXPECT_EQ(p.NodeZ, 0);
}

TEST(AxisPoint, TimeStepOfATaskStart) {
    AxisGuard guard;
    DrawRate = 1.0 / 60;
    ZStep = 0.001;
    // The time step is the distance step divided by the speed, 0.001 / (1/60) = 0.06 s. The call
    // also resets the zero point and keeps a copy of the step.
    InitTimeStep(0.001, 1.0 / 60);
    EXPECT_DOUBLE_EQ(AxisState.TimeStep, 0.06);
    EXPECT_EQ(AxisState.ZStepCopy, 0.001);
    EXPECT_EQ(AxisState.ZeroPoint.Z, 0);
    EXPECT_EQ(AxisState.ZeroPoint.Time, 0);
    EXPECT_EQ(AxisState.ZeroPoint.NodeZ, 0);
}

TEST(AxisPoint, ZeroSpeedOrStepIsReportedNotComputed) {
    AxisGuard guard;
    TAxisPoint p{};
    DrawRate = 0;
    ZStep = 0.001;
    EXPECT_THROW(SetAxisPoint(p, 1), EZarnError);
    // InitTimeStep takes the speed as an argument, so the zero is passed here directly, while
    // SetAxisPoint reads the global that was set to zero above.
    EXPECT_THROW(InitTimeStep(0.001, 0), EZarnError);
    // With a usable speed put back, the last throw can come from the zero step alone.
    DrawRate = 1.0 / 60;
    ZStep = 0;
    EXPECT_THROW(SetAxisPoint(p, 1), EZarnError);
}

// Converting a double outside the int64_t range is undefined in C++, so each such quotient needs a
// chosen result: overflow and division of a nonzero number by zero go to the limit of the matching
// sign, and 0/0 or a NaN gives 0. 1e300 / 1e-300 overflows to infinity although both operands are
// finite.
TEST(AxisPoint, TruncDivIsTotal) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double a, b; int64_t q; } cases[] = {
        {7, 2, 3}, {-7, 2, -3}, {0.0406, 0.001, 40}, {1, 0, max}, {-1, 0, min},
        {0, 0, 0}, {nan, 1, 0}, {1e300, 1e-300, max}, {-1e300, 1e-300, min},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncDiv(c.a, c.b), c.q) << c.a << " / " << c.b;
}

TEST(Conversions, UnitsBothWays) {
    // Adding and then subtracting 273.15 may lose the last bits of a double, so the round trip
    // gets a small tolerance; the single conversions below are compared exactly.
    EXPECT_NEAR(KToC(CToK(1518)), 1518, 1e-12);
    EXPECT_EQ(CToK(25), 298.15);
    EXPECT_EQ(MMToM(250) / 2, 0.125);
    EXPECT_EQ(MToMM(0.015), 15);
}

TEST(Conversions, RoundingTakesHalvesToEvenAndIsTotal) {
    // A half goes to the even neighbour: 0.5 to 0, but 1.5 and 2.5 both to 2. The number texts
    // follow another rule, halves away from zero, so the two must not be interchanged.
    struct Case { double x; int64_t r; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {-2.6, -3},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
    // 1e12 does not fit 32 bits, and Round32 stops at the largest int32_t instead of wrapping.
    EXPECT_EQ(Round32(1e12), std::numeric_limits<int32_t>::max());
}

TEST(NumberTexts, General) {
    // p counts significant digits. A whole part longer than p digits switches to the exponent
    // form: at p = 4, 7000 stays plain and 10000 becomes 1E4. At the small end 0.0001 is still
    // plain and 0.00001 is not. 12345 is an exact tie and rounds up to 1,235E4, while the double
    // nearest 0.00012345 lies below its tie and ends in 1234.
    struct Case { double v; int p; const char* text; } cases[] = {
        {272000, 4, "2,72E5"}, {0, 4, "0"},         {1513, 4, "1513"},   {0.0001, 4, "0,0001"},
        {0.00001, 4, "1E-5"},  {12345, 4, "1,235E4"}, {1234, 4, "1234"}, {0.125, 4, "0,125"},
        {-2.5, 3, "-2,5"},     {0.75, 4, "0,75"},      {1e-7, 4, "1E-7"}, {7000, 4, "7000"},
        {0.00012345, 4, "0,0001234"}, {0.125, 2, "0,13"}, {-272000, 4, "-2,72E5"}, {10000, 4, "1E4"},
        // At 17 digits the 18th significant digit of the exact value decides.
        {0.1, 17, "0,10000000000000001"}, {1.0 / 3, 17, "0,33333333333333331"},
        {0.30000000000000004, 17, "0,30000000000000004"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGeneral(c.v, c.p), c.text) << c.v;
}

TEST(NumberTexts, Fixed) {
    // p limits the significant digits and d sets the decimals. With p = 3, -12.345 keeps the
    // digits 12,3 and the second decimal is filled with a zero. A number too large for p digits
    // takes the exponent form, and a negative number that rounds to zero loses its sign.
    struct Case { double v; int p, d; const char* text; } cases[] = {
        {1, 4, 2, "1,00"},        {0.65, 4, 2, "0,65"},       {0.125 / 24 * 1000, 4, 3, "5,208"},
        {123456, 4, 2, "1,235E5"}, {1500, 4, 0, "1500"},      {-0.001, 4, 2, "0,00"},
        {2.5, 4, 0, "3"}, {0.004, 4, 2, "0,00"}, {0.005, 4, 2, "0,01"}, {-12.345, 3, 2, "-12,30"},         {19.43, 4, 2, "19,43"},     {0, 4, 2, "0,00"},
        // Just below a half of the last decimal: the exact values are 2,67499... and 1,00499...
        {2.675, 4, 2, "2,67"}, {1.005, 4, 2, "1,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.v, c.p, c.d), c.text) << c.v;
}

TEST(NumberTexts, ReadingTakesTheCommaOnly) {
    // Blanks around a number are accepted, but not inside it, and a comma may stand at either end
    // of the digits. The words inf and nan and the overflowing 1E400 give no value, so a
    // successful conversion in this table is a finite number.
    struct Case { const char* text; std::optional<double> v; } cases[] = {
        {"1,5", 1.5},  {" 2 ", 2.0},       {"1E3", 1000.0}, {"1e-3", 0.001}, {"+4", 4.0},
        {"-4,5", -4.5}, {"2,72E5", 272000.0}, {",5", 0.5},   {"5,", 5.0},
        {"", std::nullopt},     {"1.5", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt},
        {"E5", std::nullopt},   {"1E", std::nullopt},  {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1E400", std::nullopt}, {"-", std::nullopt},  {"1 2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TryStrToFloat(c.text), c.v) << "'" << c.text << "'";
    EXPECT_THROW(StrToFloat("1.5"), EZarnError);
    // Every text the formats write reads back as the value written.
    for (double v : {1786.15 - 273.15, 0.001, 272000.0, 1.0 / 60 * 60, 0.42})
        EXPECT_EQ(StrToFloat(FormatGeneral(v, 15)), v);
}

// What the formats write of any finite value reads back; both formats round
// by the one rule (halves away from zero, on the exact value); one sign only
// in a whole number; quoted texts are cut short.
TEST(NumberTexts, ReadBackOneRoundingRuleAndShortQuotes) {
    const double max = std::numeric_limits<double>::max();
    // Ordinary rounding would give 1,798E308, which is above the largest double and could not be
    // read back. The digits are therefore cut to 1,797.
    EXPECT_EQ(FormatGeneral(max, 4), "1,797E308");
    EXPECT_EQ(FormatGeneral(-max, 4), "-1,797E308");
    EXPECT_EQ(FormatFixed(max, 4, 2), "1,797E308");
    for (double v : {max, -max, 1.7976931348623e308, std::numeric_limits<double>::denorm_min(), 9.9999e307})
        for (int p : {1, 4, 15, 17}) {
            const auto back = TryStrToFloat(FormatGeneral(v, p));
            ASSERT_TRUE(back.has_value()) << FormatGeneral(v, p);
            if (p == 17) {
                EXPECT_EQ(*back, v) << FormatGeneral(v, p);
            }
        }
    // p goes to the general format alone; the fixed format gets 4 digits and the row's d. For
    // 0.0625 three significant digits are exact, but three decimals are a tie and give 0,063.
    // 9.9996 carries into a new leading digit in both.
    const struct { double v; int p, d; const char* general; const char* fixed; } ties[] = {
        {0.125, 2, 2, "0,13", "0,13"},   {-0.125, 2, 2, "-0,13", "-0,13"}, {2.5, 1, 0, "3", "3"},
        {3.5, 1, 0, "4", "4"},            {0.0625, 3, 3, "0,0625", "0,063"}, {9.9996, 3, 1, "10", "10,0"},
    };
    for (const auto& c : ties) {
        EXPECT_EQ(FormatGeneral(c.v, c.p), c.general) << c.v;
        EXPECT_EQ(FormatFixed(c.v, 4, c.d), c.fixed) << c.v;
    }
    EXPECT_EQ(FormatFixed(1e-20, 4, 2), "0,00");
    // No significant digit of 0.0096 lies within two decimals, yet the value rounds up to 0,01 and
    // must not be dropped as 1e-20 is.
    EXPECT_EQ(FormatFixed(0.0096, 4, 2), "0,01");

    EXPECT_EQ(TryStrToInt("+5"), 5);
    EXPECT_EQ(TryStrToInt("-5"), -5);
    for (const char* t : {"+-5", "-+5", "++5", "--5", "+", "5,0", "1e3"})
        EXPECT_EQ(TryStrToInt(t), std::nullopt) << t;

    const std::string longText(40, 'x');
    EXPECT_EQ(ShortText(longText), std::string(32, 'x') + "…");
    std::string cyr;
    // Each of these letters takes two bytes in UTF-8. The limit counts characters: a cut at 32
    // bytes would leave 16 letters, and an odd limit could split one.
    for (int k = 0; k < 40; ++k)
        cyr += "Я";
    std::string cyr32;
    for (int k = 0; k < 32; ++k)
        cyr32 += "Я";
    EXPECT_EQ(ShortText(cyr), cyr32 + "…");
    EXPECT_EQ(ShortText("1,5"), "1,5");
    try {
        StrToFloat(longText);
        // Reached when StrToFloat did not throw, which would otherwise let the test pass without
        // checking the message.
        ADD_FAILURE();
    } catch (const EZarnError& e) {
        EXPECT_EQ(std::string(e.what()), "«" + std::string(32, 'x') + "…» не является числом");
    }
}

}  // namespace

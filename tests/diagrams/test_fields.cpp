/*
 * Checks how a node's temperature or solid fraction becomes a colour class, and that the legend
 * shows the same classes with matching bounds. The fixture writes a value into one node of its own
 * state, and the diagram reads it back through FState. Temperatures are placed on the scale held
 * in the globals ScaleTMin and ScaleTMax, which DrawLegend reloads from TMin and TMax. Tests
 * overwrite that scale freely because SetUp sets it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DiagFixture.h"
#include "diagrams/uprDiagFields.h"
#include "platform/uprLook.h"

namespace {

class FieldColours : public ::testing::Test {
protected:
    // The application object must exist before Qt fonts are used. The scale is set by hand because
    // the colour tests draw no legend that would load it.
    void SetUp() override {
        App();
        TMin = 250;
        TMax = 1550;
        ScaleTMin = TMin;
        ScaleTMax = TMax;
        State = std::make_unique<TTaskState>();
        d.FState = State.get();
    }
    TColor Colour(uint8_t Kind, double Value) {
        if (Kind == fkTemperature)
            State->T(3, 0) = Value + 273.15;
        else
            State->Fs(3, 0) = Value;
        return d.CellColour(3, 0, Kind);
    }
    // Declared before d, so it is destroyed after the diagram that points to it.
    std::unique_ptr<TTaskState> State;
    TFieldsDiagram d;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

}  // namespace

TEST_F(FieldColours, ValuesMapToTheirClasses) {
    struct Case {
        uint8_t kind;
        double value;  // degrees C or solid fraction
        int colourClass;
    };
    // The percentage is rounded first, and a class includes its upper bound: 900 gives 650 / 1300
    // = 50 %, class 5. Solid fraction has an extra class 11 for 100 %, so 0.994 rounds to 99 and
    // stays in 10 while 0.996 reaches 11. Infinity goes to class 1, unlike a large finite value.
    const Case cases[] = {
        {fkTemperature, 250, 1},     // at TMin: r = 0
        {fkTemperature, 367, 1},     // 9 %
        {fkTemperature, 445, 2},     // 15 %
        {fkTemperature, 200, 1},     // below the scale
        {fkTemperature, 900, 5},     // 50 %
        {fkTemperature, 1550, 10},   // at TMax: r = 100
        {fkTemperature, 1551, 10},   // still rounds to 100
        {fkTemperature, 1557, 10},   // r = 101: above the scale keeps the hottest colour
        {fkTemperature, 5000, 10},
        {fkTemperature, NaN, 1},
        {fkTemperature, Inf, 1},
        {fkTemperature, -Inf, 1},
        {fkSolidFraction, 0, 1},
        {fkSolidFraction, 0.105, 1},
        {fkSolidFraction, 0.115, 2},
        {fkSolidFraction, 0.904, 9},
        {fkSolidFraction, 0.994, 10},
        {fkSolidFraction, 0.996, 11},
        {fkSolidFraction, 1, 11},
        {fkSolidFraction, 1.5, 11},
        {fkSolidFraction, -0.2, 1},
        {fkSolidFraction, NaN, 1},
    };
    for (const Case& k : cases) {
        const TColor expected =
            k.kind == fkTemperature ? TempColours[k.colourClass] : SolidColours[k.colourClass];
        EXPECT_EQ(Colour(k.kind, k.value), expected) << int(k.kind) << " " << k.value;
    }
    // The loop compares against the palettes themselves, so their end colours are pinned here.
    EXPECT_EQ(TempColours[1], TColor(0, 95, 190));
    EXPECT_EQ(TempColours[10], TColor(255, 255, 0));
    EXPECT_EQ(SolidColours[1], TColor(201, 255, 255));
    EXPECT_EQ(SolidColours[11], TColor(70, 70, 70));
}

TEST_F(FieldColours, AnEmptyScaleGivesTheFirstClass) {
    // A scale of zero width would divide by zero, giving infinity for 800 and NaN for 700; both
    // must end in class 1.
    ScaleTMin = ScaleTMax = 700;
    EXPECT_EQ(Colour(fkTemperature, 800), TempColours[1]);
    EXPECT_EQ(Colour(fkTemperature, 700), TempColours[1]);
}

TEST_F(FieldColours, LegendsShowClassBoxesAndUpperBounds) {
    const char* tempLabels[] = {"250", "380", "510", "640", "770", "900", "1030", "1160", "1290", "1420", "1550"};
    const char* solidLabels[] = {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "99", "100"};
    for (uint8_t kind : {fkTemperature, fkSolidFraction}) {
        Canvas c(65, 353);
        ScaleTMin = 0;  // every legend takes the scale from the settings again
        ScaleTMax = 0;
        d.DrawLegend(c, kind);
        EXPECT_EQ(ScaleTMin, 250);
        EXPECT_EQ(ScaleTMax, 1550);
        // There is one label more than classes, because label 0 is the lower bound of class 1.
        const int count = kind == fkTemperature ? 10 : 11;
        for (int n = 0; n <= count; ++n)
            EXPECT_EQ(LegendLabel(kind, n),
                      QString::fromLatin1(kind == fkTemperature ? tempLabels[n] : solidLabels[n]))
                << int(kind) << " " << n;
        // Box positions depend on text height, so the measurement needs the font the legend is
        // drawn with.
        c.SetFont(c.FontName, 6, Qt::black, true);
        const int top = 2 * c.TextHeight(QStringLiteral("1"));
        for (int n = count; n >= 1; --n) {
            // Boxes are 15 px high with the highest class on top: for temperature, class 10 starts
            // at top and class 1 at top + 135.
            const int y = top + (count - n) * 15;
            const TColor expected = kind == fkTemperature ? TempColours[n] : SolidColours[n];
            EXPECT_EQ(c.Pixel(9, y + 7), expected.rgb()) << int(kind) << " " << n;
            EXPECT_EQ(c.Pixel(2, y + 7), Look::Navy.rgb());
            EXPECT_EQ(c.Pixel(16, y + 7), Look::Navy.rgb());
        }
        EXPECT_EQ(c.Pixel(17, top + 7), Look::Silver.rgb());
        EXPECT_EQ(c.Pixel(9, top + count * 15 + 1), Look::Silver.rgb());
        EXPECT_EQ(c.Pixel(64, 352), Look::Silver.rgb());
        // The labels stand right of the boxes, centred on their upper edges.
        int ink = 0;
        // Glyph shapes vary with the installed font, so only a minimum of black pixels around the
        // top box's upper edge is required.
        for (int x = 22; x < 65; ++x)
            for (int y = top - 6; y < top + 6; ++y)
                ink += c.Pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_GT(ink, 5);
    }
}

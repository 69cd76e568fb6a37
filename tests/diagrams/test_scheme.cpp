/*
 * Checks the animated machine scheme from its layout numbers to the finished picture. Setup
 * derives the geometry from the size of the canvas in FImage, which must be set first, and from
 * ScaleSize, which the Scheme subclass ties to a chosen screen height so that results do not
 * depend on the real display. Animate takes the canvas itself, clears it and draws the strand band
 * by band, calling a pump function as it goes.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <cmath>

#include "DiagFixture.h"
#include "diagrams/uprAdjust.h"
#include "diagrams/uprDiagSheme.h"
#include "platform/uprLook.h"

namespace {

// The scheme as it is laid out on a screen of the given height.
class Scheme : public TSchemeDiagram {
public:
    explicit Scheme(int ScreenH) : ScreenH_(ScreenH) {}
    // Sizes are given for a height of 768, where they stay unchanged; at 1024 a size of 25 becomes
    // 33.
    int ScaleSize(int A) override { return ScaleTo(A, ScreenH_, 768); }

private:
    int ScreenH_;
};

const QRgb Orange = qRgb(255, 102, 0);
const QRgb ShellRed = qRgb(204, 0, 0);

}  // namespace

TEST(ScreenScaling, RoundsTheScaledSizeHalfToEven) {
    struct Case {
        // Unrounded, the first rows are 10, 7.81, 6.25 and 33.33.
        int a, screen, reference, result;
    } cases[] = {
        {10, 768, 768, 10}, {10, 600, 768, 8}, {10, 480, 768, 6},
        {25, 1024, 768, 33}, {8, 1280, 1024, 10}, {3, 1280, 1024, 4},  // 3.75
    };
    for (const Case& k : cases)
        EXPECT_EQ(ScaleTo(k.a, k.screen, k.reference), k.result) << k.a << " " << k.screen;
}

TEST(SchemeSetup, GeometryFromThePictureSize) {
    App();
    Canvas c(1010, 623);
    Scheme s(768);
    s.FImage = &c;
    s.Setup();
    EXPECT_EQ(s.FX0, 50);
    EXPECT_EQ(s.FY0, 249);
    EXPECT_EQ(s.FNodes, 10);
    EXPECT_EQ(s.FR, 148);
    EXPECT_EQ(s.FL1, 200);
    // 200 px straight down, Round(148 * pi / 2) = 232 px of arc, and 300 px of horizontal run.
    EXPECT_EQ(s.FPathLength, 732);
    EXPECT_EQ(s.FRollerCount, 14);
    // Spacing grows along the path: 20 px up to 112, 50 px up to 462, then 80 px. FRollers counts
    // from 1, this table from 0.
    const int positions[] = {52, 72, 92, 112, 162, 212, 262, 312, 362, 412, 462, 542, 622, 702};
    for (int i = 1; i <= 14; ++i) {
        EXPECT_EQ(s.FRollers[i].Position, positions[i - 1]) << i;
        EXPECT_EQ(s.FRollers[i].Radius, 7);
    }
    EXPECT_EQ(s.FLadle.XC, 70);
    EXPECT_EQ(s.FLadle.YB, 99);
    EXPECT_EQ(s.FTundish.YS, 249);
    EXPECT_EQ(s.FCutter.T1, 25);
    EXPECT_EQ(s.FCutter.T2, 14);
    EXPECT_EQ(s.FCutter.T5, 5);

    Scheme small(480);  // ScaleY(10) = 6 is raised to 8
    small.FImage = &c;
    small.Setup();
    EXPECT_EQ(small.FNodes, 8);

    Scheme big(1024);
    big.FImage = &c;
    big.Setup();
    EXPECT_EQ(big.FCutter.T1, 33);

    // Set-up runs again in place.
    Canvas other(800, 500);
    s.FImage = &other;
    s.Setup();
    EXPECT_EQ(s.FX0, 40);
    EXPECT_EQ(s.FY0, 200);
    EXPECT_EQ(s.FR, 500 - 10 - 200 - 216);
}

TEST(SchemeSetup, LiquidCoreNarrowsWithTheSquareRootOfThePath) {
    App();
    Canvas c(1010, 623);
    Scheme s(768);
    s.FImage = &c;
    s.Setup();
    // Core half width 10 - Round(sqrt(S) * 10 / sqrt(805.2)); closed below 3 px.
    const struct {
        int s, core;
    } cases[] = {{0, 10}, {2, 10}, {3, 9}, {340, 4}, {341, 3}, {452, 3}, {453, 0}, {731, 0}};
    // The cases sit on either side of rounding steps. At 340 the shrinkage is 6.498, leaving 4; at
    // 341 it is 6.508, leaving 3. At 453 it reaches 7.5007, which would leave 2, so the core
    // closes.
    for (const auto& k : cases) {
        s.FS = k.s;
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(s.CellColour(i, 0, 4).rgb(), k.core > i ? Orange : ShellRed) << k.s << " " << i;
        EXPECT_EQ(s.CellColour(-2, 0, 4), s.CellColour(2, 0, 4));
    }
}

TEST(SchemeAnimation, DrawsTheWholeMachineAndPumpsBeforeEveryBand) {
    App();
    Canvas c(1010, 623);
    Scheme s(768);
    int pumps = 0;
    s.Animate(c, [&] { ++pumps; });
    // One pump per pixel of path length, so the caller's events are served throughout the drawing.
    EXPECT_EQ(pumps, 732);
    EXPECT_EQ(s.FS, 732);
    EXPECT_EQ(c.Pixel(1000, 5), Look::Silver.rgb());
    // Strand: liquid core near the top, shell at the edge, closed core at the end.
    EXPECT_EQ(c.Pixel(50, 300), Orange);
    EXPECT_EQ(c.Pixel(58, 300), ShellRed);
    const QPoint end = s.PointAt(720);
    EXPECT_EQ(c.Pixel(end.x() - 3, end.y()), ShellRed);
    // Ladle metal, the mould's middle layer, the last roller pair.
    EXPECT_EQ(c.Pixel(70, 60), Orange);
    // This is 19 px right of the axis: strand half width 11, then the layers before the aqua one.
    EXPECT_EQ(c.Pixel(50 + 11 + 2 + 4 + 1 + 1, 260), Look::Aqua.rgb());
    const QPoint last = s.PointAt(702);
    EXPECT_EQ(c.Pixel(last.x(), last.y() - 18), Look::PartGray.rgb());
    EXPECT_EQ(c.Pixel(last.x(), last.y() + 18), Look::PartGray.rgb());
    // Three billets 200 px apart after the cutter, each on two wheels of radius 8.
    const int ay = 249 + 200 + 148;
    for (int k = 0; k < 3; ++k) {
        // With this canvas the billets start at x 513, 713 and 913.
        const int x = s.PointAt(732).x() + 15 + 200 * k;
        EXPECT_EQ(c.Pixel(x + 75, ay), qRgb(190, 0, 0)) << k;
        if (x + 38 < 1010) {
            EXPECT_EQ(c.Pixel(x + 38, ay + 10 + 8), Look::PartGray.rgb()) << k;
        }
    }
    EXPECT_EQ(c.Pixel(s.FCutter.T3, s.FCutter.T4 - 15), Look::PartGray.rgb());
}

TEST(SchemeAnimation, WithoutAPumpOfItsOwnTimersStillFire) {
    App();
    Canvas c(1010, 623);
    Scheme s(768);
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // The test never runs the event loop itself, so the timer can fire only from within Animate's
    // default pump.
    s.Animate(c);
    EXPECT_TRUE(fired);
}

TEST(SchemeAnimation, APictureTooLowForTheBendIsOnlyCleared) {
    App();
    Canvas c(800, 370);  // the radius would be 370 - 10 - 148 - 216 < 0
    Scheme s(768);
    int pumps = 0;
    s.Animate(c, [&] { ++pumps; });
    // A negative radius, here -4, stops the drawing before the first band, which is why no pump is
    // counted.
    EXPECT_LT(s.FR, 0);
    EXPECT_EQ(pumps, 0);
    for (int y = 0; y < c.Height(); y += 7)
        for (int x = 0; x < c.Width(); x += 7)
            ASSERT_EQ(c.Pixel(x, y), Look::Silver.rgb()) << x << "," << y;

    QImage tiny(30, 20, QImage::Format_RGB32);
    // The same rule holds when drawing straight into a QImage: 20 px of height leaves no room for
    // the bend, and the last corner is still cleared.
    AnimateScheme(tiny, [] {});
    EXPECT_EQ(tiny.pixel(29, 19) | 0xff000000u, Look::Silver.rgb());
}

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DiagFixture.h"
#include "diagrams/uprDiagGeom.h"
#include "platform/uprLook.h"

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb LeftC = qRgb(0, 160, 0);
const QRgb RightC = qRgb(200, 0, 0);

// Paints the minus side of a cross line green and the plus side red; a grid
// cell or a strip cell gets a colour that encodes its node and kind.
class TestDiagram : public TZARNDiagram {
public:
    TColor CellColour(int I, int J, uint8_t Kind) override {
        if (Strip)
            return Kind == 1 ? TColor(RightC) : TColor(LeftC);
        if (Grid)
            return TColor(100 + I, 100 + J, Kind);
        return I < 0 ? TColor(LeftC) : TColor(RightC);
    }
    bool Strip = false;
    bool Grid = false;
};

int CountNot(const Canvas& c, QRgb colour) {
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            n += c.Pixel(x, y) != colour;
    return n;
}

}  // namespace

TEST(PathGeometry, SegmentsAnglesAndPointsAlongABentPath) {
    TestDiagram d;
    d.SetAxisGeometry(10, 20, 1, 1, 5, 1, 100, 50);
    EXPECT_EQ(d.FL2, 100 + 79);  // Round(50 * pi / 2) = Round(78.54)
    EXPECT_EQ(d.FCX, 60);
    EXPECT_EQ(d.FCY, 120);

    struct Case {
        int s;
        uint8_t segment;
        double angle;
        QPoint point;
    };
    const Case cases[] = {
        {0, 0, 0, {10, 20}},
        {100, 0, 0, {10, 120}},                // S = L1 is still vertical
        {101, 1, 1.0 / 50, {10, 121}},         // first arc pixel
        {179, 1, 79.0 / 50, {60, 170}},        // theta slightly above pi/2: the arc's end
        {180, 2, std::numbers::pi / 2, {61, 170}},
        {300, 2, std::numbers::pi / 2, {181, 170}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(d.GetSegment(k.s), k.segment) << k.s;
        EXPECT_DOUBLE_EQ(d.GetAngle(k.s, k.segment), k.angle) << k.s;
        EXPECT_EQ(d.PointAt(k.s), k.point) << k.s;
    }

    TestDiagram v;  // vertical machine: straight down, whatever S
    v.SetAxisGeometry(10, 20, 1, 1, 5, 0, 100, 50);
    EXPECT_EQ(v.GetSegment(5000), 0);
    EXPECT_EQ(v.PointAt(5000), QPoint(10, 5020));

    TestDiagram z;  // no arc: the path turns at L1
    z.SetAxisGeometry(10, 20, 1, 1, 5, 1, 100, 0);
    EXPECT_EQ(z.GetSegment(100), 0);
    EXPECT_EQ(z.GetSegment(101), 2);
    EXPECT_EQ(z.PointAt(101), QPoint(11, 120));
}

TEST(PathGeometry, CrossLineFacesTheArcCentre) {
    TestDiagram d;
    d.SetAxisGeometry(100, 20, 1, 2, 10, 1, 50, 80);
    d.ResetAxis();
    d.FAngle = 0;
    d.UpdateCrossLine(50, 1);
    for (int i : {0, 3, 11})
        EXPECT_EQ(d.FCurRight[i], QPoint(100 + 2 * i, 70)) << i;
    d.FAngle = std::numbers::pi / 2;
    d.UpdateCrossLine(0, 1);
    for (int i : {0, 3, 11}) {
        EXPECT_EQ(d.FCurRight[i], QPoint(d.FCX, d.FCY + 80 - 2 * i)) << i;
        EXPECT_EQ(d.FCurLeft[i], QPoint(d.FCX, d.FCY + 80 + 2 * i)) << i;
    }
    EXPECT_EQ(d.FPrevRight[3], QPoint(106, 70));  // the previous line is the one before
}

TEST(PathBands, VerticalBandsAreRowsOfRectanglesAndTheFirstHasNoArea) {
    App();
    TestDiagram d;
    d.SetAxisGeometry(50, 10, 3, 2, 4, 0, 0, 0);
    Canvas c(100, 100);
    d.ResetAxis();
    d.DrawAxisBand(0, 1, 1, c);
    EXPECT_EQ(CountNot(c, White), 0);

    d.Advance();
    d.DrawAxisBand(0, 1, 1, c);
    EXPECT_EQ(CountNot(c, White), 3 * 16);
    for (int y = 10; y < 13; ++y) {
        EXPECT_EQ(c.Pixel(42, y), LeftC);
        EXPECT_EQ(c.Pixel(47, y), LeftC);
        EXPECT_EQ(c.Pixel(48, y), RightC);  // both innermost quads take node 0's colour
        EXPECT_EQ(c.Pixel(49, y), RightC);
        EXPECT_EQ(c.Pixel(50, y), RightC);
        EXPECT_EQ(c.Pixel(57, y), RightC);
        EXPECT_EQ(c.Pixel(58, y), White);
    }
    EXPECT_EQ(c.Pixel(50, 13), White);

    d.Advance();
    d.DrawAxisBand(0, 0, 1, c);  // left side of kind 0: untouched
    EXPECT_EQ(c.Pixel(45, 14), White);
    EXPECT_EQ(c.Pixel(52, 14), RightC);

    TestDiagram empty;  // no node intervals: nothing to paint
    empty.SetAxisGeometry(50, 50, 3, 2, 0, 0, 0, 0);
    empty.ResetAxis();
    empty.Advance();
    Canvas e(100, 100);
    empty.DrawAxisBand(0, 1, 1, e);
    EXPECT_EQ(CountNot(e, White), 0);
}

TEST(PathBands, BentPathIsCoveredWithoutHolesAndOuterSideIsTheMinusSide) {
    App();
    TestDiagram d;
    const int n = 12, r = 120;
    d.SetAxisGeometry(40, 10, 1, 1, n, 1, 30, r);
    Canvas c(400, 300);
    d.ResetAxis();
    while (d.FS < d.FL2 + 40) {
        d.DrawAxisBand(0, 1, 1, c);
        d.DrawAxisLine(c);
        d.Advance();
    }
    int holes = 0, wrongSide = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const QRgb p = c.Pixel(x, y);
            const double px = x + 0.5, py = y + 0.5;
            double off;  // signed distance from the axis, positive on the outer side
            bool inside;
            if (py <= d.FCY) {  // vertical part
                off = d.FX0 - px;
                inside = py > d.FY0 + 1 && py < d.FCY;
            } else if (px <= d.FCX) {  // the arc
                off = std::hypot(px - d.FCX, py - d.FCY) - r;
                inside = true;
            } else {  // horizontal part
                off = py - (d.FCY + r);
                inside = px > d.FCX && px < d.FCX + 38;
            }
            if (!inside || std::abs(off) > n - 1.5)
                continue;
            if (p == White)
                ++holes;
            else if (std::abs(off) > 1.5 && p != (off > 0 ? LeftC : RightC))
                ++wrongSide;
        }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(wrongSide, 0);
    // The axis line runs through the arc's end point in navy.
    const QPoint end = d.PointAt(d.FL2);
    EXPECT_EQ(c.Pixel(end.x(), end.y()), Look::Navy.rgb());
}

TEST(StripAndGrid, StripBandMirrorsOneNodeAndGridCellsGrowUpward) {
    App();
    TestDiagram d;
    d.Strip = true;
    d.SetStripGeometry(3, 2, 0, 20, 5);
    d.ResetStrip();
    d.AdvanceStrip();
    Canvas c(40, 20);
    d.DrawStripBand(0, 1, 2, c);  // count 0 still paints one cell per side
    EXPECT_EQ(CountNot(c, White), 2 * 3 * 2);
    EXPECT_EQ(c.Pixel(20, 5), RightC);
    EXPECT_EQ(c.Pixel(22, 6), RightC);
    EXPECT_EQ(c.Pixel(17, 5), LeftC);
    EXPECT_EQ(c.Pixel(19, 6), LeftC);
    d.DrawStripLine(c);
    EXPECT_EQ(c.Pixel(20, 5), Look::Navy.rgb());

    TestDiagram g;
    g.Grid = true;
    g.SetCrossGrid(10, 10, 1, 1, 1, 1);
    Canvas gc(20, 20);
    g.DrawCrossSection(1, gc);
    EXPECT_EQ(CountNot(gc, White), 9);
    EXPECT_EQ(gc.Pixel(11, 9), qRgb(101, 101, 1));  // node (1, 1): right and up
    EXPECT_EQ(gc.Pixel(9, 11), qRgb(99, 99, 1));
    g.DrawCrossCell(5, 5, 1, 1, 0, gc);  // kind 0 draws nothing
    EXPECT_EQ(CountNot(gc, White), 9);
}

TEST(PathGeometry, NodeCountsRollerIndicesAndWheelsStayInRange) {
    App();
    TestDiagram d;
    d.SetAxisGeometry(10, 10, 1, 1, 1000, 1, 10, 20);
    EXPECT_EQ(d.FNodes, MaxLineNodes);
    d.SetStripGeometry(1, 1, 5000, 0, 0);
    EXPECT_EQ(d.FStripCount, MaxLineNodes);
    d.ResetAxis();
    d.ResetStrip();
    Canvas c(50, 50);
    for (int k = 0; k < 5; ++k) {
        d.DrawAxisBand(0, 1, 1, c);
        d.Advance();
        d.DrawStripBand(0, 1, 1, c);
        d.AdvanceStrip();
    }
    d.SetAxisGeometry(25, 10, 1, 1, 3, 0, 0, 0);
    d.ResetAxis();
    d.FRollerCount = 25;  // more than the table holds
    for (int i = 1; i <= 20; ++i)
        d.FRollers[i] = ARollerPic{3, 5, TColor(0, 0, 255)};
    Canvas r(50, 50);
    for (int i : {0, -1, 21, 25})
        d.DrawRollerPair(r, i);
    EXPECT_EQ(CountNot(r, White), 0);
    d.DrawRollerPair(r, 20);
    EXPECT_GT(CountNot(r, White), 0);

    // A billet at the picture's bottom edge gets no wheels.
    TestDiagram b;
    b.SetAxisGeometry(5, 46, 1, 1, 4, 0, 0, 0);
    b.ResetAxis();
    b.FBillet.Colour = TColor(190, 0, 0);
    b.FBillet.Length = 20;
    Canvas bc(60, 50);
    b.DrawBillet(bc);
    EXPECT_EQ(bc.Pixel(30, 47), qRgb(190, 0, 0));
    EXPECT_EQ(CountNot(bc, White) > 0, true);
    for (int x = 0; x < 60; ++x)
        EXPECT_NE(bc.Pixel(x, 49), Look::PartGray.rgb());
}

TEST(MachineParts, MouldLayersLieBesideTheStrandInTheirColours) {
    App();
    TestDiagram d;
    d.SetAxisGeometry(100, 50, 1, 1, 10, 0, 0, 0);
    d.FMouldPic = AMouldPic{40, 32, 4, 3, 4, 0};
    Canvas c(200, 100);
    d.DrawMould(c);
    const QRgb navy = Look::Navy.rgb(), grey = Look::PartGray.rgb(), aqua = Look::Aqua.rgb();
    const struct {
        int dx;
        QRgb colour;
    } cases[] = {{12, White}, {13, navy}, {15, grey}, {17, navy}, {18, navy}, {19, aqua},
                 {21, navy},  {22, navy}, {24, grey}, {26, navy}, {27, White}};
    for (const auto& k : cases) {
        EXPECT_EQ(c.Pixel(100 + k.dx, 60), k.colour) << "right " << k.dx;
        EXPECT_EQ(c.Pixel(100 - k.dx, 60), k.colour) << "left " << k.dx;
    }
    EXPECT_EQ(c.Pixel(115, 42), navy);   // 8 px above the meniscus at y 50
    EXPECT_EQ(c.Pixel(115, 41), White);
    EXPECT_EQ(c.Pixel(115, 81), grey);
    EXPECT_EQ(c.Pixel(115, 82), navy);
    EXPECT_EQ(c.Pixel(115, 83), White);
}

TEST(MachineParts, VesselsCutterBilletAndRollers) {
    App();
    const QRgb metal = qRgb(255, 102, 0), grey = Look::PartGray.rgb();
    TestDiagram d;
    d.SetAxisGeometry(100, 150, 1, 1, 10, 0, 0, 0);
    d.ResetAxis();
    Canvas c(300, 300);
    // Straight walls: the metal surface spans XC - 60 .. XC + 60, 86 px above YB.
    d.FLadle = AVesselPic{100, 60, 60, 6, 50, 6, 200, 150, 80, 6, 260, TColor(metal)};
    d.DrawLadle(c);
    EXPECT_EQ(c.Pixel(92, 115), metal);
    EXPECT_EQ(c.Pixel(208, 115), metal);
    EXPECT_EQ(c.Pixel(150, 113), White);
    EXPECT_EQ(c.Pixel(150, 250), metal);  // the stream
    EXPECT_EQ(c.Pixel(88, 150), grey);    // the wall
    // Slanted walls: Round(15 * 20 / 45) = 7, the surface meets the wall at XC -+ 33.
    Canvas t(300, 300);
    d.FTundish = AVesselPic{45, 40, 20, 4, 25, 4, 200, 150, 30, 4, 240, TColor(metal)};
    d.DrawTundish(t);
    EXPECT_EQ(t.Pixel(119, 167), metal);
    EXPECT_EQ(t.Pixel(181, 167), metal);
    EXPECT_EQ(t.Pixel(150, 165), White);

    Canvas k(300, 300);
    d.FCutter = ACutterPic{0, 25, 14, 0, 0, 5};
    d.DrawCutter(k);
    EXPECT_EQ(d.FCutter.T3, 100);
    EXPECT_EQ(d.FCutter.T4, 150 - 15);
    EXPECT_EQ(k.Pixel(105, 135 - 20), grey);  // a = Round(5.5) = 6, b = Round(9.53) = 10
    EXPECT_EQ(k.Pixel(107, 135 - 20), White);
    EXPECT_EQ(k.Pixel(100, 135 - 26), White);

    // A billet of length 150 with its lower edge 16 px above the bottom edge:
    // wheels of radius 8, centred 38 px in from each end.
    TestDiagram b;
    b.SetAxisGeometry(20, 64, 1, 1, 10, 0, 0, 0);
    b.ResetAxis();
    b.FBillet.Colour = TColor(190, 0, 0);
    b.FBillet.Length = 150;
    Canvas bc(250, 90);
    b.DrawBillet(bc);
    EXPECT_EQ(b.FBillet.X, 20);
    EXPECT_EQ(bc.Pixel(36, 60), qRgb(190, 0, 0));
    EXPECT_EQ(bc.Pixel(184, 60), qRgb(190, 0, 0));
    EXPECT_EQ(bc.Pixel(34, 60), White);
    for (int cx : {35 + 38, 35 + 150 - 38}) {
        EXPECT_EQ(bc.Pixel(cx, 82), grey) << cx;
        EXPECT_EQ(bc.Pixel(cx + 9, 82), White) << cx;
        EXPECT_NE(bc.Pixel(cx, 89), White) << cx;
    }

    // Roller pairs stand 1 px clear of the strand: beside it on the vertical
    // part, above and below it on the horizontal part.
    TestDiagram r;
    r.SetAxisGeometry(100, 20, 1, 1, 10, 1, 50, 60);
    r.FRollerCount = 2;
    r.FRollers[1] = ARollerPic{7, 30, TColor(0, 0, 255)};
    r.FRollers[2] = ARollerPic{7, r.FL2 + 20, TColor(0, 0, 255)};
    r.ResetAxis();
    Canvas rc(300, 300);
    while (r.FS < 30)
        r.Advance();
    r.DrawRollerPair(rc, 1);
    EXPECT_EQ(rc.Pixel(100 - 18, 50), qRgb(0, 0, 255));
    EXPECT_EQ(rc.Pixel(100 + 18, 50), qRgb(0, 0, 255));
    while (r.FS < r.FL2 + 20)
        r.Advance();
    r.DrawRollerPair(rc, 2);
    const QPoint p = r.PointAt(r.FL2 + 20);
    EXPECT_EQ(rc.Pixel(p.x(), p.y() + 18), qRgb(0, 0, 255));
    EXPECT_EQ(rc.Pixel(p.x(), p.y() - 18), qRgb(0, 0, 255));
}

namespace {

// Paints every cell in a colour of its kind.
class KindDiagram : public TDFieldsCollection {
public:
    TColor CellColour(int, int, uint8_t Kind) override { return TColor(10 * Kind, 0, 0); }
    void DrawStep(uint8_t Kind, Canvas& Image) override {
        Image.SetBrush(CellColour(0, 0, Kind));
        Image.FillRect(0, 0, 10, 10);
    }
};

}  // namespace

TEST(FieldImages, HiddenPicturesKeepTheirSizeAndAreFoundByExactName) {
    App();
    ImageView view;
    view.SetPictureSize(900, 1900);
    view.Picture.BrushColor = Look::DiagramBack;
    KindDiagram d;
    EXPECT_EQ(d.FindImage(QStringLiteral("A")), nullptr);  // no list yet
    d.SetBaseImage(&view);
    d.AddImage(1, QStringLiteral("ТЕМПЕРАТУРА"));
    d.AddImage(2, QStringLiteral("ТЕМПЕРАТУРА"));
    d.AddImage(3, QStringLiteral("Both"));
    AImage* first = d.FindImage(QStringLiteral("ТЕМПЕРАТУРА"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Kind, 1);  // the first of two equal names
    EXPECT_EQ(d.FindImage(QStringLiteral("температура")), nullptr);
    EXPECT_EQ(d.FindImage(QStringLiteral("both")), nullptr);
    EXPECT_EQ(first->Image.Pixel(500, 1800), Look::DiagramBack.rgb());

    d.DrawAllImages();
    EXPECT_EQ(d.FindImage(QStringLiteral("Both"))->Image.Pixel(5, 5), qRgb(30, 0, 0));
    EXPECT_EQ(d.FindImage(QStringLiteral("Both"))->Image.Pixel(15, 5), Look::DiagramBack.rgb());

    view.SetPictureSize(100, 100);
    view.Picture.SetBrush(Qt::white);
    view.Picture.FillRect(view.Picture.ClientRect());
    d.ShowImage(QStringLiteral("both"));  // no such name: unchanged
    EXPECT_EQ(view.Picture.Width(), 100);
    d.ShowImage(QStringLiteral("Both"));
    EXPECT_EQ(view.Picture.Width(), 900);
    EXPECT_EQ(view.Picture.Height(), 1900);
    EXPECT_EQ(view.Picture.Pixel(5, 5), qRgb(30, 0, 0));
}

TEST(Pacing, MarksAdvanceByRepeatedAddition) {
    TDynDiag d;
    d.SetZStep(0.05);
    d.ResetZ();
    EXPECT_EQ(d.FZPos, 0);
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        d.AdvanceZ();
        sum += 0.05;
    }
    EXPECT_EQ(d.FZPos, sum);
    EXPECT_NEAR(d.FZPos, 0.15, 1e-15);
    d.ResetZ();
    EXPECT_EQ(d.FZPos, 0);
}

// A band is filled through one raster for all the pictures of a step: each
// picture gets what filling its cells one by one gives, along a bent path and
// a strip, whatever picture was drawn before it.
TEST(PathBands, BandsFilledOnceForSeveralPicturesEqualTheCellByCellFill) {
    App();
    class Coloured : public TZARNDiagram {
    public:
        TColor CellColour(int I, int J, uint8_t Kind) override {
            return TColor((I * 37 + Step * 11) & 255, (J * 53 + Step * 7) & 255, Kind * 60);
        }
        int Step = 0;
    } d;
    d.SetAxisGeometry(60, 10, 1, 2, 14, 1, 20, 90);
    d.SetStripGeometry(2, 1, 9, 300, 10);
    d.ResetAxis();
    d.ResetStrip();
    Canvas fast[2] = {Canvas(400, 300), Canvas(400, 300)};
    Canvas slow[2] = {Canvas(400, 300), Canvas(400, 300)};
    const uint8_t left[2] = {1, 2}, right[2] = {1, 1};
    for (; d.FS < d.FL2 + 60; ++d.Step) {
        for (int k = 0; k < 2; ++k) {
            d.DrawAxisBand(0, left[k], right[k], fast[k]);
            for (int i = 0; i < d.FNodes; ++i)
                d.DrawAxisCell(i, i, 0, left[k], right[k], slow[k]);
            d.DrawStripBand(0, right[k], left[k], fast[k]);
            for (int j = 0; j <= d.FStripCount; ++j)
                d.DrawStripCell(j, 0, j, right[k], left[k], slow[k]);
            ASSERT_EQ(fast[k].BrushColor, slow[k].BrushColor);
            ASSERT_EQ(fast[k].PenStyle, slow[k].PenStyle);
        }
        d.Advance();
        d.AdvanceStrip();
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(CountNot(slow[k], White), 10000);
        EXPECT_EQ(fast[k].Image(), slow[k].Image()) << k;
    }
}

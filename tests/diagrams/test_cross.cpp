// The cross-section diagram and its window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>

#include "DiagFixture.h"
#include "data/uprConv.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/uprDiagCross.h"
#include "diagrams/uprTaskDiagrams.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/uprDiagWork.h"
#include "platform/ClickLabel.h"
#include "platform/ImageView.h"
#include "platform/uprLook.h"

namespace {

const QRgb Back = Look::DiagramBack.rgb();
const QRgb Navy = Look::Navy.rgb();

TDataCross MakeGrid(double LX, double LY, int NX, int NY) {
    TDataCross c{};
    c.LXHalf = LX;
    c.LYHalf = LY;
    c.NX = NX;
    c.NY = NY;
    c.NXLast = NX - 1;
    c.NYLast = NY - 1;
    c.HX = LX / (NX - 1);
    c.HY = LY / (NY - 1);
    return c;
}

// A state whose node (i, j) has temperature T(i, j) (K) and solid fraction 0.5.
template <class F>
std::unique_ptr<TTaskState> StateOf(F T) {
    auto s = UniformState(900, 0.5);
    for (int i = NodeLo; i <= NodeHi; ++i)
        for (int j = NodeLo; j <= NodeHi; ++j)
            s->T(i, j) = T(i, j);
    return s;
}

void Click(QWidget* W, QPoint P) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &press);
}

QStringList MemoLines(const TfmDiagCross& W) { return W.mmPointAimer->toPlainText().split('\n'); }

class CrossTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        LoadDefaults();
        Task.reset();
        CrossDiagram = std::make_unique<TCrossDiagram>();
    }
    void TearDown() override {
        delete fmDiagCross.data();
        CrossDiagram.reset();
        Task.reset();
    }
    // A diagram over Grid and State, drawn into standalone pictures.
    TCrossDiagram& Show(const TDataCross& Grid, const TTaskState* State, uint8_t Kind = fkTemperature) {
        SetUpLegend();
        Cross = Grid;
        CrossDiagram->FCross = &Cross;
        CrossDiagram->FState = State;
        if (Kind == fkTemperature)
            CrossDiagram->ShowTemperature(Image, Legend);
        else
            CrossDiagram->ShowSolidFraction(Image, Legend);
        return *CrossDiagram;
    }
    // The window shown over Grid and State.
    TfmDiagCross& Window(const TDataCross& Grid, const TTaskState* State) {
        Cross = Grid;
        CrossDiagram->FCross = &Cross;
        CrossDiagram->FState = State;
        fmDiagCross = new TfmDiagCross;
        fmDiagCross->show();
        return *fmDiagCross;
    }
    QPoint AimerCentre() const {
        const QRect a = fmDiagCross->imPointAimer->geometry();
        return QPoint(a.x() + Round32(a.width() * 0.5), a.y() + Round32(a.height() * 0.5));
    }

    TDataCross Cross{};
    // Standalone pictures (made once the application exists).
    std::unique_ptr<ImageView> ImageP = (App(), std::make_unique<ImageView>());
    std::unique_ptr<ImageView> LegendP = std::make_unique<ImageView>();
    ImageView& Image = *ImageP;
    ImageView& Legend = *LegendP;
    void SetUpLegend() { Legend.SetPictureSize(85, 365); }
};

const TDataCross DefaultGrid = MakeGrid(0.125, 0.75, 25, 150);

TEST_F(CrossTest, DefaultGridFitsThePictureWithRulersAndAxes) {
    auto state = UniformState(900, 0.5);
    TCrossDiagram& d = Show(DefaultGrid, state.get());
    EXPECT_EQ(d.FGridX0, 84);
    EXPECT_EQ(d.FGridY0, 209);
    EXPECT_EQ(Image.pos(), QPoint(0, 0));
    EXPECT_EQ(Image.size(), QSize(228, 478));
    const Canvas& c = Image.Picture;
    const QRgb cell = TempColours[5].rgb();
    // The section covers x 60..108, y 60..358; around it the background.
    EXPECT_EQ(c.Pixel(60, 60), cell);
    EXPECT_EQ(c.Pixel(108, 358), cell);
    EXPECT_EQ(c.Pixel(59, 100), Back);
    EXPECT_EQ(c.Pixel(109, 358), Back);
    EXPECT_EQ(c.Pixel(100, 359), Back);
    // The axes, line ends left out.
    EXPECT_EQ(c.Pixel(84, 60), Navy);
    EXPECT_EQ(c.Pixel(84, 357), Navy);
    EXPECT_EQ(c.Pixel(84, 358), cell);
    EXPECT_EQ(c.Pixel(60, 209), Navy);
    EXPECT_EQ(c.Pixel(107, 209), Navy);
    EXPECT_EQ(c.Pixel(108, 209), cell);

    // Thickness ruler: line at y 50 from x 60; ticks one pixel left of k.
    const ARulerGrid t = CrossRulerSteps(0.125, 48);
    EXPECT_EQ(t.MajorPx, 12);
    EXPECT_EQ(t.MinorPx, 3);
    EXPECT_DOUBLE_EQ(t.MajorMM, 62.5);
    QStringList labels;
    for (int k = 0; k <= 48; k += 12)
        labels << CrossRulerLabel(t, k);
    EXPECT_EQ(labels, QStringList({"0", "62", "125", "188", "250"}));  // halves to even
    EXPECT_EQ(c.Pixel(60, 50), Navy);
    EXPECT_EQ(c.Pixel(107, 50), Navy);
    EXPECT_EQ(c.Pixel(59, 33), Navy);   // long tick at k 0
    EXPECT_EQ(c.Pixel(62, 43), Navy);   // short tick at k 3
    EXPECT_EQ(c.Pixel(62, 42), Back);
    EXPECT_EQ(c.Pixel(71, 33), Navy);   // long tick at k 12
    EXPECT_EQ(c.Pixel(63, 49), Back);   // no tick at k 4
    // Labels of every long tick would run into each other on the 48 px of
    // the thickness: every second one stands, "0", "125", "250", and where
    // "62" would stand, left of the tick at k 12, is background.
    const int th = c.TextHeight("0");
    EXPECT_EQ(CrossRulerLabelEvery(t, c.TextWidth("250") + c.TextWidth("0")), 2);
    for (int y = 29 - th; y < 29; ++y)
        for (int x = 65; x <= 69; ++x)
            EXPECT_EQ(c.Pixel(x, y), Back) << x << ", " << y;

    // Width ruler: line at x 50 from y 60; ticks on k.
    const ARulerGrid w = CrossRulerSteps(0.75, 298);
    EXPECT_EQ(w.MajorPx, 74);
    EXPECT_EQ(w.MinorPx, 19);
    labels.clear();
    for (int k = 0; k <= 298; k += 74)
        labels << CrossRulerLabel(w, k);
    EXPECT_EQ(labels, QStringList({"0", "375", "750", "1125", "1500"}));
    EXPECT_EQ(c.Pixel(50, 357), Navy);
    EXPECT_EQ(c.Pixel(33, 60), Navy);    // long tick at k 0
    EXPECT_EQ(c.Pixel(33, 356), Navy);   // long tick at k 296
    EXPECT_EQ(c.Pixel(43, 345), Navy);   // short tick at k 285
    EXPECT_EQ(c.Pixel(42, 345), Back);
    EXPECT_EQ(c.Pixel(42, 358), Back);   // the last two pixels carry no tick
    // The legend is drawn beside.
    EXPECT_EQ(Legend.Picture.Pixel(0, 0), Look::Silver.rgb());
    EXPECT_EQ(Legend.Picture.Pixel(9, 2 * Legend.Picture.TextHeight("1") + 7), TempColours[10].rgb());
}

TEST(CrossRulers, LabelsStandOnEveryLongTickThatLeavesThemRoom) {
    struct Case {
        int majorPx, room, every;
    };
    for (const Case c : {Case{74, 20, 1}, Case{20, 20, 1}, Case{12, 20, 2}, Case{10, 20, 2},
                         Case{9, 20, 4}, Case{1, 20, 4}, Case{0, 20, 4}}) {
        ARulerGrid r;
        r.MajorPx = c.majorPx;
        EXPECT_EQ(CrossRulerLabelEvery(r, c.room), c.every) << c.majorPx << " px, room " << c.room;
    }
    // What a ruler's labels read, where: of 298 px every long tick; of 48 px
    // every second; on the few pixels of a coarse grid, where even "0" and
    // the full side would run together, only the full side, at the ruler's
    // end, whether the rounded step puts the fourth long tick there (8 px),
    // short of it (10 px: no fifth tick past the side) or past it (6 px).
    struct Ruler {
        double half;
        int span, room;
        std::vector<std::pair<int, QString>> labels;  // pixel, text
        int longTicks;
    };
    const Ruler rulers[] = {
        {0.75, 298, 20, {{0, "0"}, {74, "375"}, {148, "750"}, {222, "1125"}, {296, "1500"}}, 5},
        {0.125, 48, 20, {{0, "0"}, {24, "125"}, {48, "250"}}, 5},
        {0.125, 8, 20, {{8, "250"}}, 5},
        {0.125, 10, 20, {{10, "250"}}, 5},
        {0.75, 10, 20, {{10, "1500"}}, 5},
        {0.125, 6, 20, {{6, "250"}}, 4},
        // Two nodes per half: a step of less than a pixel; the side still stands.
        {0.125, 2, 20, {{2, "250"}}, 1},
        {0.75, 2, 20, {{2, "1500"}}, 1},
    };
    for (const Ruler& c : rulers) {
        const ARulerGrid r = CrossRulerSteps(c.half, c.span);
        std::vector<std::pair<int, QString>> labels;
        int longTicks = 0;
        for (int k = 0; k <= c.span; ++k) {
            longTicks += CrossRulerLongTick(r, k, c.span, c.room);
            if (CrossRulerLabelled(r, k, c.span, c.room))
                labels.emplace_back(k, CrossRulerLabel(r, k));
        }
        if (CrossRulerOnlySide(r, c.span, c.room))
            labels.emplace_back(c.span, CrossRulerSideLabel(r));
        EXPECT_EQ(labels, c.labels) << c.span << " px";
        EXPECT_EQ(longTicks, c.longTicks) << c.span << " px";
    }
}

TEST_F(CrossTest, SmallGridsLeaveOutTickClassesOfZeroPixels) {
    // Nodes per half -> long and short tick steps (px) of both rulers of a
    // square section with 1 x 1 cells.
    struct Case {
        int nodes, major, minor;
    };
    const Case cases[] = {{2, 0, 0}, {3, 1, 0}, {4, 2, 0}, {5, 2, 0}, {6, 2, 1}};
    for (const Case& k : cases) {
        auto state = UniformState(900, 0.5);
        TCrossDiagram& d = Show(MakeGrid(0.1, 0.1, k.nodes, k.nodes), state.get());
        const int span = 2 * (k.nodes - 1);
        const ARulerGrid r = CrossRulerSteps(0.1, span);
        EXPECT_EQ(r.MajorPx, k.major) << k.nodes;
        EXPECT_EQ(r.MinorPx, k.minor) << k.nodes;
        const Canvas& c = Image.Picture;
        const int x0 = d.FGridX0 - span / 2, y0 = d.FGridY0 - span / 2;
        // The ruler lines stand; a tick rises above the thickness line only
        // where a tick class exists.
        EXPECT_EQ(c.Pixel(x0, y0 - 10), Navy) << k.nodes;
        EXPECT_EQ(c.Pixel(x0 - 10, y0), Navy) << k.nodes;
        EXPECT_EQ(c.Pixel(x0 - 1, y0 - 12) == Navy, k.major > 0) << k.nodes;
        EXPECT_EQ(c.Pixel(x0 - 13, y0) == Navy, k.major > 0) << k.nodes;
    }
}

TEST_F(CrossTest, CellsFollowTheFieldsAndARedrawChangesOnlyThem) {
    // Warm on the right half (class 5), cold elsewhere (class 1); j grows upward.
    auto state = StateOf([](int i, int) { return i > 0 ? 900 + 273.15 : 250 + 273.15; });
    state->Fs(3, 5) = 1;
    TCrossDiagram& d = Show(DefaultGrid, state.get());
    const Canvas& c = Image.Picture;
    const int x0 = d.FGridX0, y0 = d.FGridY0;
    EXPECT_EQ(c.Pixel(x0 + 1, y0 - 5), TempColours[5].rgb());
    EXPECT_EQ(c.Pixel(x0 - 1, y0 + 5), TempColours[1].rgb());
    const QImage before = c.Image().copy();

    // The run goes on: everything cold; the solid-fraction picture shows
    // node (3, 5) above the axis.
    for (int i = NodeLo; i <= NodeHi; ++i)
        for (int j = NodeLo; j <= NodeHi; ++j)
            state->T(i, j) = 250 + 273.15;
    d.RedrawTemperature(Image);
    EXPECT_EQ(c.Pixel(x0 + 1, y0 - 5), TempColours[1].rgb());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const bool inSection = x >= 60 && x <= 108 && y >= 60 && y <= 358;
            if (!inSection) {
                ASSERT_EQ(c.Pixel(x, y), before.pixel(x, y) | 0xff000000u) << x << "," << y;
            }
        }
    ImageView ksi, ksiLegend;
    d.ShowSolidFraction(ksi, ksiLegend);
    EXPECT_EQ(ksi.Picture.Pixel(x0 + 3, y0 - 5), SolidColours[11].rgb());
    EXPECT_EQ(ksi.Picture.Pixel(x0 + 3, y0 + 5), SolidColours[5].rgb());
}

TEST_F(CrossTest, CellsAtTheStartOfATaskShowTheMeltTemperature) {
    TTask& task = StartDefaultTask();
    CrossDiagram = std::make_unique<TCrossDiagram>();
    CrossDiagram->ShowTemperature(Image, Legend);
    const double d = (KToC(task.State.T(0, 0)) - TMin) / (TMax - TMin);
    const QRgb melt = TempColours[ColourClass(d, fkTemperature)].rgb();
    int cells = 0;
    for (int y = 60; y <= 358; ++y)
        for (int x = 60; x <= 108; ++x)
            if (x != 84 && y != 209) {
                ASSERT_EQ(Image.Picture.Pixel(x, y), melt) << x << "," << y;
                ++cells;
            }
    EXPECT_EQ(cells, 48 * 298);
}

TEST_F(CrossTest, HitTestAndPixelDistances) {
    auto state = UniformState(900, 0.5);
    TCrossDiagram& d = Show(DefaultGrid, state.get());
    EXPECT_TRUE(d.HitTest(QPoint(108, 60)));  // top right corner
    EXPECT_EQ(d.FGridRight, 108);
    EXPECT_FALSE(d.HitTest(QPoint(109, 60)));
    EXPECT_EQ(d.FGridLeft, 60);
    EXPECT_EQ(d.FGridTop, 60);
    EXPECT_EQ(d.FGridBottom, 358);
    EXPECT_FALSE(d.HitTest(QPoint(84, 359)));
    EXPECT_EQ(d.PixelToX(84), 0.0);
    EXPECT_DOUBLE_EQ(d.PixelToX(108), 0.125);
    EXPECT_DOUBLE_EQ(d.PixelToY(60), -0.75);  // above the axis is negative
    EXPECT_DOUBLE_EQ(d.PixelToY(358), 0.75);
}

TEST_F(CrossTest, AimerIsABlueRingWithFourGreyArms) {
    Canvas c(41, 41);
    CrossDiagram->DrawAimer(c);
    const QRgb grey = Look::Gray.rgb(), blue = Look::Blue.rgb(), key = Look::Silver.rgb();
    EXPECT_EQ(c.Pixel(0, 0), key);
    EXPECT_EQ(c.Pixel(20, 40), grey);  // bottom arm from (20, 41) ...
    EXPECT_EQ(c.Pixel(20, 21), grey);  // ... to the centre, which it leaves out
    EXPECT_EQ(c.Pixel(0, 20), grey);   // left arm (0, 20) - (16, 20)
    EXPECT_EQ(c.Pixel(15, 20), grey);
    EXPECT_EQ(c.Pixel(20, 0), grey);   // top arm
    EXPECT_EQ(c.Pixel(20, 15), grey);
    EXPECT_EQ(c.Pixel(40, 20), grey);  // right arm from (41, 20) to (25, 20)
    EXPECT_EQ(c.Pixel(26, 20), grey);
    EXPECT_EQ(c.Pixel(17, 17), key);   // inside the ring: clear
    EXPECT_EQ(c.Pixel(17, 10), blue);  // the ring's top
}

TEST_F(CrossTest, PointViewReadsTheNodeTemperatureBesideTheAimer) {
    // A square section wide enough for the memo on either side of the aimer.
    const TDataCross grid = MakeGrid(0.75, 0.75, 150, 150);
    auto state = StateOf([](int i, int j) { return 1000 + 10 * i + j + 0.25; });
    state->T(0, 0) = 300.6;
    TfmDiagCross& w = Window(grid, state.get());
    const TCrossDiagram& d = *CrossDiagram;
    EXPECT_TRUE(w.mmPointAimer->isHidden());

    w.lbPointViewClick();
    EXPECT_EQ(d.PointMode, 1);
    EXPECT_EQ(w.lbPointView->text(), "Отменить поточечный просмотр");
    EXPECT_TRUE(w.lbPointHelp->isVisibleTo(&w));
    EXPECT_EQ(AimerCentre(), QPoint(d.FGridX0, d.FGridY0) + w.imTemper->pos());
    EXPECT_EQ(MemoLines(w), QStringList({"Расстояние от оси:", "x = 0мм", "y = 0мм", "Температура = 28 °C"}));
    QRect a = w.imPointAimer->geometry(), m = w.mmPointAimer->geometry();
    EXPECT_EQ(m.topLeft(), a.bottomRight() + QPoint(1, 1));  // right of and below

    // A click in the lower right quarter: the memo left of and above.
    const QPoint p(d.FGridX0 + 40, d.FGridY0 + 60);
    Click(w.imTemper, p);
    EXPECT_EQ(AimerCentre(), p + w.imTemper->pos());
    EXPECT_EQ(w.FPointI, 40);
    EXPECT_EQ(w.FPointJ, 60);
    a = w.imPointAimer->geometry();
    m = w.mmPointAimer->geometry();
    EXPECT_EQ(m.right() + 1, a.left());
    EXPECT_EQ(m.bottom() + 1, a.top());
    EXPECT_EQ(MemoLines(w)[3], QString("Температура = %1 °C").arg(1000 + 400 + 60 - 273));

    // Outside the section, on the solid-fraction picture or with the point
    // view off: nothing.
    Click(w.imTemper, QPoint(d.FGridX0 + 150, d.FGridY0));
    Click(w.imKSI, QPoint(d.FGridX0, d.FGridY0));
    EXPECT_EQ(w.FPointI, 40);
    w.lbPointViewClick();
    EXPECT_EQ(d.PointMode, 0);
    EXPECT_TRUE(w.mmPointAimer->isHidden());
    EXPECT_TRUE(w.imPointAimer->isHidden());
    Click(w.imTemper, QPoint(d.FGridX0, d.FGridY0));
    EXPECT_EQ(w.FPointI, 40);
}

// Whether Control lies wholly inside the visible part of the temperature box.
bool InSight(const TfmDiagCross& W, const QWidget* Control) {
    const QWidget* view = W.sbTemper->viewport();
    return view->rect().contains(QRect(Control->mapTo(view, QPoint(0, 0)), Control->size()));
}

TEST_F(CrossTest, TheAimerAndItsReadOutStayInSightOnAPictureLargerThanItsBox) {
    // 150 x 150 nodes per half: the picture is larger than the box, and the
    // read-out beside the centre reaches past the box's right edge.
    const TDataCross grid = MakeGrid(0.125, 1.5, 150, 150);
    auto state = StateOf([](int i, int j) { return 1000 + 10 * i + j + 0.25; });
    TfmDiagCross& w = Window(grid, state.get());
    const TCrossDiagram& d = *CrossDiagram;
    QCoreApplication::processEvents();  // the box lays out its scroll bars
    ASSERT_GT(w.imTemper->width(), w.sbTemper->viewport()->width());
    w.PointViewOn();
    EXPECT_TRUE(InSight(w, w.imPointAimer));
    EXPECT_TRUE(InSight(w, w.mmPointAimer));

    // Picks at the corners and edges of the section, each reached after the
    // previous one has scrolled the box.
    const struct {
        int dx, dy;
    } picks[] = {{149, 149}, {-149, -149}, {149, -149}, {-149, 149}, {0, 149}, {149, 0}};
    for (const auto& k : picks) {
        SCOPED_TRACE(testing::Message() << "pick at " << k.dx << ", " << k.dy);
        Click(w.imTemper, QPoint(d.FGridX0 + k.dx, d.FGridY0 + k.dy));
        EXPECT_EQ(AimerCentre(), QPoint(d.FGridX0 + k.dx, d.FGridY0 + k.dy) + w.imTemper->pos());
        EXPECT_EQ(w.FPointI, k.dx);
        EXPECT_EQ(w.FPointJ, std::abs(k.dy));
        EXPECT_TRUE(InSight(w, w.imPointAimer));
        EXPECT_TRUE(InSight(w, w.mmPointAimer));
    }
}

TEST_F(CrossTest, APointBelowTheCentreReadsItsMirrorAboveAndFollowsTheRun) {
    auto state = StateOf([](int, int j) { return j == 2 ? 300.5 : 1500.0; });
    TfmDiagCross& w = Window(DefaultGrid, state.get());
    const TCrossDiagram& d = *CrossDiagram;
    w.PointViewOn();
    // 10 mm below the centre is 2 px (1,99) on the 1500-mm width of 298 px.
    Click(w.imTemper, QPoint(d.FGridX0, d.FGridY0 + 2));
    EXPECT_EQ(w.FPointJ, 2);
    EXPECT_EQ(MemoLines(w), QStringList({"Расстояние от оси:", "x = 0мм", "y = 10мм", "Температура = 27 °C"}));
    // Each refresh reads the node again; the point stays.
    state->T(0, 2) = 400.4;
    state->Pos.Z = 1.5;
    w.RefreshView();
    EXPECT_EQ(MemoLines(w)[3], "Температура = 127 °C");
    EXPECT_EQ(w.lbZ_2->text(), "1,50 м");
    EXPECT_EQ(w.FPointJ, 2);
    EXPECT_EQ(d.PointMode, 1);
}

TEST_F(CrossTest, AWindowLeftOpenOverANewTaskShowsTheNewGridAtItsFirstRefresh) {
    // The previous task's grid and point view.
    TTask& first = StartDefaultTask();
    fmDiagCross = new TfmDiagCross;
    fmDiagCross->show();
    TfmDiagCross& w = *fmDiagCross;
    w.PointViewOn();
    Click(w.imTemper, QPoint(CrossDiagram->FGridX0 + 20, CrossDiagram->FGridY0 + 100));
    EXPECT_EQ(w.FPointI, 20);
    first.CalcStep();

    // A new task on a grid of 10 x 40 nodes per half; the window stays open.
    GetData->Cross = MakeGrid(0.05, 0.4, 10, 40);
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
    QWidget owner;
    StartTaskDiagrams(&owner);
    w.RefreshView();
    EXPECT_EQ(CrossDiagram->FGridNX, 9);
    EXPECT_EQ(CrossDiagram->FGridNY, 39);
    EXPECT_EQ(w.imTemper->size(), QSize(2 * 69 + 60, 2 * 99 + 60));
    EXPECT_EQ(CrossDiagram->PointMode, 0);
    EXPECT_TRUE(w.mmPointAimer->isHidden());
    // No cell of the old grid's size is left: the section edge is where the
    // new grid ends, and every cell shows the melt.
    const Canvas& c = w.imTemper->Picture;
    const QRgb melt = c.Pixel(69 - 9, 99 - 39);
    EXPECT_EQ(c.Pixel(69 + 9, 99 + 39), melt);
    EXPECT_EQ(c.Pixel(69 + 10, 99 + 39), Back);
    EXPECT_NE(melt, TempColours[1].rgb());
    // A second refresh only redraws.
    w.PointViewOn();
    w.RefreshView();
    EXPECT_EQ(CrossDiagram->PointMode, 1);
    EXPECT_NE(MemoLines(w)[3], "Температура = -273 °C");

    XZDiagram.reset();
    delete fmDiagWork.data();
}

}  // namespace

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cmath>
#include <numbers>

#include "DiagFixture.h"
#include "data/uprConv.h"
#include "app/ufmData.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/uprDiagCross.h"
#include "diagrams/uprDiagWork.h"
#include "diagrams/uprTaskDiagrams.h"
#include "platform/ClickLabel.h"
#include "platform/uprLook.h"

namespace {

const QRgb Back = Look::DiagramBack.rgb();
const QRgb Navy = Look::Navy.rgb();

// A longitudinal diagram over a fixture grid (25 nodes on the half of 250 mm)
// and a fixture state, bound to a fresh longitudinal window.
class XZTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        LoadDefaults();
        Cross = TDataCross{};
        Cross.LXHalf = 0.125;
        Cross.NX = 25;
        Cross.NXLast = 24;
        State = UniformState(900, 0.5);  // class 5 of both tables
        delete fmDiagWork.data();
        fmDiagWork = new TfmDiagWork;
        XZDiagram.reset();
    }
    void TearDown() override {
        XZDiagram.reset();
        delete fmDiagWork.data();
        ResultBlocks.clear();
        AppMode = amStart;
    }
    TXZDiagram& Make() {
        XZDiagram = std::make_unique<TXZDiagram>();
        XZDiagram->FCross = &Cross;
        XZDiagram->FState = State.get();
        XZDiagram->Setup();
        XZDiagram->Start();
        return *XZDiagram;
    }
    void Steps(int Count) {
        for (int k = 0; k < Count; ++k) {
            XZDiagram->Step();
            State->Pos.Z += XZDiagram->FZStep;
        }
    }
    const Canvas& Picture(int Kind) { return XZDiagram->FindImage(FieldKindNames[Kind])->Image; }
    const Canvas& Visible() { return fmDiagWork->ImCutXZ->Picture; }

    TDataCross Cross{};
    std::unique_ptr<TTaskState> State;
};

const QRgb Temp5 = qRgb(255, 205, 248);
const QRgb Solid5 = qRgb(0, 152, 141);

}  // namespace

TEST_F(XZTest, SetupLaysThePathRulerMouldAndPicturesOut) {
    TXZDiagram& d = Make();
    EXPECT_DOUBLE_EQ(d.FZStep, 0.02);  // the output period is longer than the axial step
    EXPECT_EQ(d.FStepS, 1);
    EXPECT_EQ(d.FKind, 1);
    EXPECT_EQ(d.FX0, 248);
    EXPECT_EQ(d.FY0, 40);
    EXPECT_EQ(d.FNodes, 24);
    EXPECT_EQ(d.FNodeStep, 2);
    EXPECT_EQ(d.FL1, 0);
    EXPECT_EQ(d.FR, 400);  // 8 m at 50 px per metre
    EXPECT_EQ(d.FL2, 628);
    EXPECT_EQ(d.FMouldPic.M0, 36);  // Round(36.5), halves to even
    EXPECT_EQ(d.FMouldPic.M1, 32);
    EXPECT_EQ(d.FMouldPic.M5, 24);
    EXPECT_EQ(d.FRuler.Offset, 85);
    EXPECT_EQ(d.FRuler.StartX, 163);
    EXPECT_EQ(d.FRuler.MajorPx, 50);
    EXPECT_EQ(d.FRuler.MediumPx, 10);
    EXPECT_EQ(d.FRuler.MinorPx, 5);
    EXPECT_EQ(d.FMarks[1].Offset, 53);
    EXPECT_EQ(d.FMarks[1].Length, 30);
    EXPECT_EQ(d.FMarks[2].Offset, 130);
    EXPECT_EQ(d.FMarks[3].Offset, 190);
    EXPECT_EQ(d.FMarks[3].Start2, QPoint(248 - 190 - 25, 40));
    EXPECT_EQ(Visible().Width(), 1900);
    EXPECT_EQ(Visible().Height(), 900);
    EXPECT_EQ(fmDiagWork->ImCutXZ->pos(), QPoint(15, 15));
    ASSERT_EQ(fmDiagWork->CBFields->count(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(fmDiagWork->CBFields->itemText(k - 1), FieldKindNames[k]);
        EXPECT_EQ(Picture(k).Width(), 1900);
        EXPECT_EQ(Picture(k).Pixel(1000, 800), Back);
    }
    EXPECT_EQ(d.FieldsKind, fkTemperature);
    EXPECT_EQ(d.MetresToPixels(1.0), 50);

    // Set-up again on the same instance rebuilds the pictures and the chooser.
    d.Setup();
    EXPECT_EQ(d.FImages->size(), 3u);
    EXPECT_EQ(fmDiagWork->CBFields->count(), 3);

    // A vertical machine: a tall picture, a straight path.
    AxRadius = 0;
    TXZDiagram& v = Make();
    EXPECT_EQ(v.FKind, 0);
    EXPECT_EQ(Visible().Width(), 900);
    EXPECT_EQ(Visible().Height(), 1900);

    // A longer diagram step: three pixels per step, one metre is 150 px.
    AxRadius = 8;
    Diagdz = 3;
    TXZDiagram& t = Make();
    EXPECT_EQ(t.MetresToPixels(1.0), 150);
    EXPECT_EQ(t.FRuler.MinorPx, 15);
    EXPECT_EQ(t.FRuler.MediumPx, 30);
    EXPECT_EQ(t.FRuler.MajorPx, 150);
}

TEST_F(XZTest, FirstStepDrawsMouldDimensionAndCaptionButNoBand) {
    Make();
    Steps(1);
    for (const Canvas* c : {&Visible(), &Picture(1), &Picture(2), &Picture(3)}) {
        EXPECT_EQ(c->Pixel(199, 39), Navy);  // extension lines at x 199 and 296
        EXPECT_EQ(c->Pixel(199, 27), Navy);
        EXPECT_EQ(c->Pixel(199, 26), Back);
        EXPECT_EQ(c->Pixel(296, 30), Navy);
        EXPECT_EQ(c->Pixel(205, 33), Navy);  // the dimension line
        EXPECT_EQ(c->Pixel(304, 45), Look::PartGray.rgb());  // inner mould layer
        EXPECT_EQ(c->Pixel(313, 45), Look::Aqua.rgb());
        EXPECT_EQ(c->Pixel(183, 45), Look::Aqua.rgb());
        EXPECT_EQ(c->Pixel(250, 41), Back);  // no band yet
        int dimInk = 0, labelInk = 0;
        for (int y = 26; y < 40; ++y)
            for (int x = 230; x < 266; ++x)
                dimInk += c->Pixel(x, y) == qRgb(0, 0, 0);
        for (int y = 28; y < 52; ++y)
            for (int x = 120; x < 141; ++x)
                labelInk += c->Pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_GT(dimInk, 10);    // " 250 мм "
        EXPECT_GT(labelInk, 5);   // "0"
        EXPECT_EQ(c->Pixel(240, 40 - 7 - 5), Back);  // the text box has the diagram's colour
    }
}

TEST_F(XZTest, BandsCoverTheStrandAndTheAxisLineRunsAlongIt) {
    AxRadius = 0;
    Make();
    Steps(101);
    int wrong = 0;
    for (int y = 40; y < 140; ++y)
        for (int x = 248 - 48; x < 248 + 48; ++x)
            if (x != 248)
                wrong += Visible().Pixel(x, y) != Temp5;
    EXPECT_EQ(wrong, 0);
    for (int y = 40; y < 140; ++y)
        ASSERT_EQ(Visible().Pixel(248, y), Navy) << y;
    EXPECT_EQ(Visible().Pixel(248 - 49, 100), Back);
    EXPECT_EQ(Visible().Pixel(248 + 48, 100), Back);
    EXPECT_EQ(Visible().Pixel(230, 140), Back);
    EXPECT_EQ(Picture(2).Pixel(230, 100), Solid5);
}

TEST_F(XZTest, CombinedFieldShowsSolidFractionOnTheOuterSide) {
    AxVert = 2;    // 100 px vertical
    AxRadius = 4;  // 200 px radius
    TXZDiagram& d = Make();
    Steps(560);
    ASSERT_EQ(d.FL2, 100 + 314);
    const Canvas& both = Picture(3);
    const double c45 = std::cos(std::numbers::pi / 4);
    const struct {
        const char* where;
        QPoint outer, inner;
    } cases[] = {
        {"vertical", {248 - 20, 90}, {248 + 20, 90}},
        {"arc", {d.FCX - int(220 * c45), d.FCY + int(220 * c45)}, {d.FCX - int(180 * c45), d.FCY + int(180 * c45)}},
        {"horizontal", {d.FCX + 60, d.FCY + 200 + 20}, {d.FCX + 60, d.FCY + 200 - 20}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(both.Pixel(k.outer.x(), k.outer.y()), Solid5) << k.where;
        EXPECT_EQ(both.Pixel(k.inner.x(), k.inner.y()), Temp5) << k.where;
        EXPECT_EQ(Picture(1).Pixel(k.outer.x(), k.outer.y()), Temp5) << k.where;
        EXPECT_EQ(Picture(2).Pixel(k.inner.x(), k.inner.y()), Solid5) << k.where;
    }

    // Choosing the combined field shows its whole history at once.
    fmDiagWork->CBFields->setCurrentIndex(2);
    EXPECT_EQ(d.FieldsKind, fkBoth);
    EXPECT_EQ(Visible().Image(), both.Image());
    Steps(1);
    EXPECT_EQ(Visible().Image(), both.Image());
    // A text that names no field changes nothing.
    fmDiagWork->CBFields->addItem(QStringLiteral("температура"));
    fmDiagWork->CBFields->setCurrentIndex(3);
    EXPECT_EQ(d.FieldsKind, fkBoth);
    EXPECT_EQ(Visible().Image(), both.Image());
}

TEST_F(XZTest, RulerTicksFallOnTheirPixelSteps) {
    AxRadius = 0;
    Make();
    Steps(121);
    // Ticks point left from the ruler at x 163: 6 px every 5 px, 12 px every
    // 10 px, 20 px with a label every 50 px.
    const struct {
        int s, length;
    } cases[] = {{5, 6}, {10, 12}, {15, 6}, {20, 12}, {50, 20}, {100, 20}, {7, 0}, {53, 0}};
    for (const auto& k : cases) {
        const int y = 40 + k.s;
        for (int x = 163 - 1; x >= 163 - 22; --x)
            EXPECT_EQ(Visible().Pixel(x, y) == Navy, x > 163 - k.length) << k.s << " at " << x;
    }
    EXPECT_EQ(Visible().Pixel(163, 100), Navy);  // the ruler line
}

TEST_F(XZTest, RulerSkipsTickClassesWhosePixelStepIsZero) {
    AxRadius = 0;
    struct Case {
        double rulStep, outStep;
        int minor, medium, major, decimals;
    } cases[] = {
        {0, 0.02, 0, 0, 0, 0},       // no ruler step at all
        {0.5, 0.1, 0, 1, 5, 1},      // a fifth of the ruler step: short ticks left out
        {0.25, 0.02, 1, 2, 12, 2},   // Round(1.25) = 1, Round(2.5) = 2, Round(12.5) = 12
    };
    for (const Case& k : cases) {
        RulStep = k.rulStep;
        OutStep = k.outStep;
        TXZDiagram& d = Make();
        EXPECT_EQ(d.FRuler.MinorPx, k.minor);
        EXPECT_EQ(d.FRuler.MediumPx, k.medium);
        EXPECT_EQ(d.FRuler.MajorPx, k.major);
        EXPECT_EQ(RulerDecimals(k.rulStep), k.decimals);
        Steps(30);  // must not divide by a zero step
        if (k.minor == 0 && k.medium == 0) {
            for (int s = 1; s < 30; ++s)
                EXPECT_EQ(Visible().Pixel(163 - 3, 40 + s), Back) << s;
        }
    }
    EXPECT_EQ(FormatFixed(0.5, 4, RulerDecimals(0.5)), "0,5");
    EXPECT_EQ(FormatFixed(2, 4, RulerDecimals(1)), "2");
}

// A long tick is labelled with the distance of its band, in whole metres or
// with the decimals of a fractional ruler step, however far down the strand.
TEST_F(XZTest, RulerLabelsKeepTheDecimalsOfTheStepFarDownTheStrand) {
    const struct {
        double rulStep, z;
        const char* label;
    } cases[] = {
        {1, 0, "0"},
        {1, 37.02, "37"},
        {0.5, 0.5, "0,5"},
        {0.5, 1000.5, "1000,5"},
        {0.35, 100.45, "100,45"},
        {0.125, 10.125, "10,125"},
    };
    for (const auto& c : cases) {
        RulStep = c.rulStep;
        TXZDiagram& d = Make();
        State->Pos.Z = c.z;
        Steps(1);  // the first band stands on a long tick
        EXPECT_EQ(d.FRuler.LastText.toStdString(), c.label) << c.rulStep << " m at " << c.z;
    }
}

TEST_F(XZTest, ADiagramOutlivingItsWindowNeverUsesIt) {
    TXZDiagram& d = Make();
    Steps(5);
    delete fmDiagWork.data();
    EXPECT_FALSE(d.FBaseImage);
    EXPECT_FALSE(d.FCombo);
    Steps(5);  // the off-screen pictures go on
    d.Start();
    d.SelectField();
    d.Setup();
    EXPECT_EQ(d.FS, 10);
    EXPECT_EQ(d.FImages->size(), 0u);  // no visible picture to size new ones by
    fmDiagWork = new TfmDiagWork;
}

TEST_F(XZTest, AimerIsARingWithFourArms) {
    TXZDiagram d;
    ImageView aimer;
    d.DrawAimer(aimer);
    const Canvas& a = aimer.Picture;
    ASSERT_EQ(a.Width(), 33);
    EXPECT_EQ(a.Pixel(16, 32), Look::Blue.rgb());  // the bottom arm reaches the centre
    EXPECT_EQ(a.Pixel(16, 17), Look::Blue.rgb());
    EXPECT_EQ(a.Pixel(0, 16), Look::Blue.rgb());
    EXPECT_EQ(a.Pixel(12, 16), Look::Blue.rgb());
    EXPECT_EQ(a.Pixel(16, 0), Look::Blue.rgb());
    EXPECT_EQ(a.Pixel(5, 5), Look::Silver.rgb());  // shown transparently
    Diagdz = 2;
    d.DrawAimer(aimer);
    EXPECT_EQ(aimer.Picture.Width(), 55);
    EXPECT_EQ(aimer.width(), 55);
}

TEST_F(XZTest, SectionPickingLoadsTheSavedStateOfThePickedSection) {
    Diagdz = 5;      // 5 px per diagram step
    OutStep = 0.1;   // one metre is 50 px
    AxVert = 1;      // 50 px vertical
    AxRadius = 2;    // 100 px radius
    delete fmDiagWork.data();
    fmDiagWork = new TfmDiagWork;  // its aimer takes the size the diagram step asks for
    Task = std::make_unique<TTask>();
    for (int k = 0; k < 30; ++k) {
        auto s = std::make_unique<TTaskState>();
        s->Pos.Z = 0.1 * k;
        ResultBlocks.push_back(std::move(s));
    }
    Task->State.Pos.Z = 77;
    TXZDiagram& d = Make();
    Steps(60);
    ASSERT_EQ(d.FSDrawn, 300);
    ASSERT_EQ(d.FL2, 50 + 157);
    TfmDiagWork& w = *fmDiagWork;
    const QString memoPrefix = QStringLiteral("Расстояние от мениска = ");

    AppMode = amComputing;  // outside the viewing mode: only the cross-section window
    fmDiagCross = new TfmDiagCross;
    w.lbSectViewClick();
    EXPECT_EQ(d.SectionMode, 0);
    EXPECT_TRUE(fmDiagCross->isVisible());
    EXPECT_EQ(w.lbSectView->text(), QStringLiteral("Просмотр данных для поперечных сечений"));
    w.PickSection(QPoint(248, 40));
    EXPECT_EQ(Task->State.Pos.Z, 77);

    AppMode = amViewing;
    w.lbSectViewClick();
    EXPECT_EQ(d.SectionMode, 1);
    EXPECT_EQ(w.lbSectView->text(), QStringLiteral("Отменить просмотр поперечных сечений"));
    EXPECT_EQ(Task->State.Pos.Z, 0);  // the meniscus: record 0
    EXPECT_EQ(w.mmSectAimer->toPlainText(), memoPrefix + "0,00м");
    const QRect aim = w.imSectAimer->geometry();
    EXPECT_EQ(aim.size(), QSize(55, 55));
    EXPECT_EQ(aim.topLeft(), QPoint(15 + 248 - 28, 15 + 40 - 28));
    EXPECT_EQ(w.mmSectAimer->pos(), QPoint(aim.x() + 55, aim.y() + 55));
    EXPECT_EQ(w.lbSectGetData->pos(), QPoint(aim.x() + 55, aim.y() + 55 + w.mmSectAimer->height()));

    struct Case {
        QPoint p;
        double z;  // the picked record's distance, or the unchanged one
    } cases[] = {
        {{248 + 3, 40 + 25}, 0.5},                // vertical part: S 25, record 5
        {{d.FCX - 71, d.FCY + 71}, 2.6},          // 45 degrees on the arc: S 50 + 79, record 26
        {{d.FCX + 30, d.FCY + 100 + 4}, 2.6},     // horizontal part: record 47 is not saved
        {{248 + 80, 40 + 25}, 2.6},               // beside the strand: nothing
        {{d.FX0 - 200, d.FCY + 400}, 2.6},
    };
    for (const Case& k : cases) {
        w.PickSection(k.p);
        EXPECT_DOUBLE_EQ(Task->State.Pos.Z, k.z) << k.p.x() << "," << k.p.y();
    }
    EXPECT_EQ(w.mmSectAimer->toPlainText(), memoPrefix + "2,60м");

    // A click on the aimer picks the point under it.
    w.PickSection(QPoint(248, 40 + 35));
    EXPECT_DOUBLE_EQ(Task->State.Pos.Z, 0.7);
    const QPoint centre(28, 28);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), w.imSectAimer->mapToGlobal(QPointF(centre)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    Task->State.Pos.Z = 77;
    QCoreApplication::sendEvent(w.imSectAimer, &press);
    EXPECT_DOUBLE_EQ(Task->State.Pos.Z, 0.7);

    // Showing the window again turns the section view off.
    w.show();
    EXPECT_EQ(d.SectionMode, 0);
    EXPECT_FALSE(w.imSectAimer->isVisible());
    w.PickSection(QPoint(248, 40 + 25));
    EXPECT_DOUBLE_EQ(Task->State.Pos.Z, 0.7);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(fmDiagCross->isVisible());
    delete fmDiagCross.data();
    Task.reset();
}

TEST_F(XZTest, AnOpenCrossSectionWindowShowsEveryNewlyPickedSection) {
    Diagdz = 5;
    OutStep = 0.1;
    AxVert = 1;
    AxRadius = 2;
    Cross.LYHalf = 0.75;
    Cross.NY = 10;
    Cross.NYLast = 9;
    Cross.HX = Cross.LXHalf / Cross.NXLast;
    Cross.HY = Cross.LYHalf / Cross.NYLast;
    Task = std::make_unique<TTask>();
    Task->Cross = Cross;
    // Record 0 at 900 degrees (class 5), record 5 at 300 degrees (class 1).
    for (int k = 0; k < 6; ++k) {
        auto s = UniformState(k == 5 ? 300 : 900, 0.5);
        s->Pos.Z = 0.1 * k;
        ResultBlocks.push_back(std::move(s));
    }
    Make();
    Steps(20);
    CrossDiagram.reset();
    fmDiagCross = new TfmDiagCross;
    TfmDiagWork& w = *fmDiagWork;
    TfmDiagCross& c = *fmDiagCross;
    const auto centre = [&c] {
        return c.imTemper->Picture.Pixel(CrossDiagram->FGridX0 + 1, CrossDiagram->FGridY0 - 1);
    };

    AppMode = amViewing;
    w.lbSectViewClick();  // the meniscus: record 0
    w.lbSectGetDataClick();
    ASSERT_TRUE(c.isVisible());
    EXPECT_EQ(c.lbZ_2->text(), QStringLiteral("0,00 м"));
    EXPECT_EQ(centre(), Temp5);

    w.PickSection(QPoint(248 + 3, 40 + 25));  // S 25: record 5
    ASSERT_DOUBLE_EQ(Task->State.Pos.Z, 0.5);
    w.lbSectGetDataClick();  // the window is open already
    EXPECT_EQ(c.lbZ_2->text(), QStringLiteral("0,50 м"));
    EXPECT_EQ(centre(), TempColours[1].rgb());

    delete fmDiagCross.data();
    CrossDiagram.reset();
    Task.reset();
}

TEST_F(XZTest, InfoButtonsOpenTheInputWindowInInformationMode) {
    Make();
    TfmDiagWork& w = *fmDiagWork;
    w.lbInfoClick();
    EXPECT_FALSE(w.pnTextInfo->isHidden());
    delete fmData.data();
    w.lbInitDataClick();
    ASSERT_TRUE(fmData);
    EXPECT_TRUE(fmData->FInfoMode);
    EXPECT_TRUE(fmData->isVisible());
    EXPECT_TRUE(w.pnTextInfo->isHidden());
    w.lbInfoClick();
    w.lbContrResClick();  // no control window yet: only the popup closes
    EXPECT_TRUE(w.pnTextInfo->isHidden());
    delete fmData.data();
}

TEST(TaskDiagrams, RunLoopDrawsABandAtEveryMarkOfTheReplacedWindow) {
    App();
    XZDiagram.reset();
    EXPECT_GT(TaskDiagramMark(), 1e300);
    StepTaskDiagrams();  // no diagram: nothing

    TTask& task = StartDefaultTask();
    QWidget owner;
    fmDiagWork = new TfmDiagWork();  // as at start-up: no owner
    const QPointer<TfmDiagWork> old = fmDiagWork;
    StartTaskDiagrams(&owner);
    ASSERT_TRUE(fmDiagWork);
    EXPECT_NE(fmDiagWork.data(), old.data());
    EXPECT_EQ(fmDiagWork->parentWidget(), &owner);
    EXPECT_EQ(XZDiagram->FWindow.data(), fmDiagWork.data());
    ASSERT_TRUE(old);  // released once the current event is over
    EXPECT_TRUE(old->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);

    // The marks and the position both grow by repeated addition.
    double z = 0, mark = 0;
    std::vector<int> expected, drawn;
    for (int k = 0; k < 130; ++k) {
        if (z >= mark) {
            expected.push_back(k);
            mark += 0.02;
        }
        z += 0.001;
        if (task.State.Pos.Z >= TaskDiagramMark()) {
            drawn.push_back(k);
            StepTaskDiagrams();
        }
        task.CalcStep();
        task.NextPoint();
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(drawn.front(), 0);
    EXPECT_EQ(XZDiagram->FS, static_cast<int>(drawn.size()));
    EXPECT_EQ(TaskDiagramMark(), mark);
    // The bands carry the computed fields: the hot core is in the hottest class.
    const QPoint p = XZDiagram->PointAt(3);
    EXPECT_EQ(fmDiagWork->ImCutXZ->Picture.Pixel(p.x() + 10, p.y() - 1), TempColours[10].rgb());

    XZDiagram.reset();
    delete fmDiagWork.data();
    Task.reset();
}

// A long tick's label is left out where it would run into the label before
// it (a ruler step of a few pixels, ticks crowded where the path bends), and
// only there: with the default ruler every long tick keeps its label.
TEST_F(XZTest, RulerLabelsNeverRunIntoEachOther) {
    const struct {
        double rulStep, outStep;
        int steps;
        bool everyTick;
    } cases[] = {
        {1, 0.02, 1500, true},  // the defaults: down the arc and along the level part
        {0.5, 0.5, 60, false},  // a long tick every pixel step: the labels crowd
    };
    for (const auto& c : cases) {
        RulStep = c.rulStep;
        OutStep = c.outStep;
        TXZDiagram& d = Make();
        const int gap = Picture(fkTemperature).TextWidth(QStringLiteral(" "));
        QList<QRect> labels;
        int ticks = 0;
        for (int k = 0; k < c.steps; ++k) {
            ticks += d.FRuler.MajorPx != 0 && d.FS % d.FRuler.MajorPx == 0;
            Steps(1);
            if (labels.isEmpty() || d.FRuler.LastLabel != labels.back())
                labels << d.FRuler.LastLabel;
        }
        for (qsizetype k = 1; k < labels.size(); ++k)
            EXPECT_FALSE(labels[k].adjusted(-gap, 0, gap, 0).intersects(labels[k - 1]))
                << c.rulStep << " m: label " << k;
        EXPECT_EQ(labels.size() == ticks, c.everyTick) << labels.size() << " of " << ticks;
        EXPECT_GT(labels.size(), 10);
        // The pictures of one step write the same labels.
        EXPECT_EQ(Picture(fkTemperature).Image().copy(0, 0, 200, 600),
                  Picture(fkSolidFraction).Image().copy(0, 0, 200, 600));
    }
}

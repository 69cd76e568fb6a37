// The broad-face section diagram and its window.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include "DiagFixture.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/ufmDiagYZ.h"
#include "diagrams/uprDiagWork.h"
#include "diagrams/uprDiagYZ.h"
#include "diagrams/uprTaskDiagrams.h"
#include "platform/ClickLabel.h"
#include "platform/ImageView.h"
#include "platform/uprLook.h"

namespace {

const QRgb Back = Look::DiagramBack.rgb();
const QRgb Navy = Look::Navy.rgb();

class YZTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        LoadDefaults();
        Cross = TDataCross{};
        Cross.LYHalf = 0.75;
        Cross.NY = 150;
        Cross.NYLast = 149;
        // Across the width: j < 100 at 900 C and Fs 0.5 (class 5 of both
        // tables), the rest at 250 C and Fs 0 (class 1).
        State = UniformState(900, 0.5);
        for (int i = NodeLo; i <= NodeHi; ++i)
            for (int j = 100; j <= NodeHi; ++j) {
                State->T(i, j) = 250 + 273.15;
                State->Fs(i, j) = 0;
            }
        delete fmDiagYZ.data();
        fmDiagYZ = new TfmDiagYZ;
    }
    void TearDown() override {
        YZDiagram.reset();
        delete fmDiagYZ.data();
    }
    TYZDiagram& Make() {
        YZDiagram = std::make_unique<TYZDiagram>();
        YZDiagram->FCross = &Cross;
        YZDiagram->FState = State.get();
        YZDiagram->Setup();
        YZDiagram->Start();
        return *YZDiagram;
    }
    const Canvas& Picture(int Kind) { return YZDiagram->FindImage(FieldKindNames[Kind])->Image; }
    const Canvas& Visible() { return fmDiagYZ->ImCutYZ->Picture; }

    TDataCross Cross{};
    std::unique_ptr<TTaskState> State;
};

const QRgb Temp5 = qRgb(255, 205, 248), Temp1 = qRgb(0, 95, 190);
const QRgb Solid5 = qRgb(0, 152, 141), Solid1 = qRgb(201, 255, 255);

TEST_F(YZTest, SetupPlacesThePictureAndFillsTheChooser) {
    TYZDiagram& d = Make();
    EXPECT_DOUBLE_EQ(d.FZStep, 0.02);
    EXPECT_EQ(d.FStripCount, 149);
    EXPECT_EQ(d.FStripCur, QPoint(200, 20));
    ImageView* im = fmDiagYZ->ImCutYZ;
    EXPECT_EQ(im->geometry(), QRect(15, 15, 500, 2800));
    ASSERT_EQ(fmDiagYZ->CBFields->count(), 3);
    EXPECT_EQ(fmDiagYZ->CBFields->itemText(2), "ТЕМПЕРАТУРА И КИНЕТИКА ЗАТВЕРДЕВАНИЯ");
    EXPECT_EQ(d.FieldsKind, fkTemperature);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Picture(k).Image().size(), QSize(500, 2800));
    EXPECT_EQ(Visible().Pixel(200, 20), Back);
    // Both legends are drawn.
    EXPECT_EQ(fmDiagYZ->ImTInd->Picture.Pixel(0, 0), Look::Silver.rgb());
    EXPECT_NE(fmDiagYZ->ImKsiInd->Picture.Image(), fmDiagYZ->ImTInd->Picture.Image());
}

// The chooser's list shows the item under the pointer in navy on its blue.
TEST_F(YZTest, ChoosersListMarksItsCurrentItem) {
    QComboBox* combo = fmDiagYZ->CBFields;
    combo->addItems({"ТЕМПЕРАТУРА", "КИНЕТИКА ЗАТВЕРДЕВАНИЯ"});
    fmDiagYZ->show();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    list->setCurrentIndex(list->model()->index(1, 0));
    const QImage picture = list->viewport()->grab().toImage();
    combo->hidePopup();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    ASSERT_FALSE(second.isEmpty());
    // Beside the text, near each row's right end (the style shades the
    // current item's navy by a step).
    const QRgb other = picture.pixel(first.right() - 4, first.center().y());
    const QRgb current = picture.pixel(second.right() - 4, second.center().y());
    EXPECT_EQ(QColor(other), QColor(0, 0, 255));
    EXPECT_EQ(qRed(current) + qGreen(current), 0);
    EXPECT_NEAR(qBlue(current), 128, 8);
}

TEST_F(YZTest, EachStepPaintsOneRowSymmetricAboutTheCentreLine) {
    Make();
    for (int k = 0; k < 3; ++k)
        YZDiagram->Step();
    // Steps 2 and 3 painted rows 20 and 21; the first only a point of the line.
    const Canvas& c = Visible();
    for (int y : {20, 21}) {
        EXPECT_EQ(c.Pixel(49, y), Back) << y;   // 200 - 150 - 1
        EXPECT_EQ(c.Pixel(50, y), Temp1) << y;  // node 149, the narrow face
        EXPECT_EQ(c.Pixel(349, y), Temp1) << y;
        EXPECT_EQ(c.Pixel(350, y), Back) << y;
        EXPECT_EQ(c.Pixel(150, y), Temp5) << y;  // node 49 on both sides
        EXPECT_EQ(c.Pixel(249, y), Temp5) << y;
        EXPECT_EQ(c.Pixel(100, y), Temp5) << y;  // node 99 ...
        EXPECT_EQ(c.Pixel(99, y), Temp1) << y;   // ... and node 100 on the left
        EXPECT_EQ(c.Pixel(299, y), Temp5) << y;  // and on the right
        EXPECT_EQ(c.Pixel(300, y), Temp1) << y;
        EXPECT_EQ(c.Pixel(200, y), Navy) << y;   // the centre line
    }
    EXPECT_EQ(c.Pixel(150, 22), Back);
    EXPECT_EQ(c.Pixel(150, 19), Back);
    EXPECT_EQ(YZDiagram->FStripCur, QPoint(200, 23));
    EXPECT_DOUBLE_EQ(YZDiagram->FZPos, 0.06);
    // Every field picture got the same rows in its own kind.
    EXPECT_EQ(Picture(1).Image(), c.Image());
    EXPECT_EQ(Picture(2).Pixel(150, 21), Solid5);
    EXPECT_EQ(Picture(2).Pixel(50, 21), Solid1);
}

TEST_F(YZTest, BothFieldsShowTemperatureLeftAndSolidFractionRight) {
    Make();
    for (int k = 0; k < 3; ++k)
        YZDiagram->Step();
    fmDiagYZ->CBFields->setCurrentIndex(2);
    EXPECT_EQ(YZDiagram->FieldsKind, fkBoth);
    const Canvas& c = Visible();
    EXPECT_EQ(c.Image(), Picture(3).Image());
    EXPECT_EQ(c.Pixel(150, 21), Temp5);
    EXPECT_EQ(c.Pixel(60, 21), Temp1);
    EXPECT_EQ(c.Pixel(249, 21), Solid5);
    EXPECT_EQ(c.Pixel(340, 21), Solid1);
    // The next rows are painted in the chosen kind.
    YZDiagram->Step();
    EXPECT_EQ(c.Pixel(150, 22), Temp5);
    EXPECT_EQ(c.Pixel(249, 22), Solid5);
    // Back to one field: its own picture, with all its rows.
    fmDiagYZ->CBFields->setCurrentIndex(1);
    EXPECT_EQ(c.Pixel(150, 22), Solid5);
    EXPECT_EQ(c.Pixel(150, 20), Solid5);
}

TEST(TaskDiagramsYZ, ARunDrawsTheBroadFaceAtEveryMarkAndANewTaskStartsItAfresh) {
    App();
    TTask& task = StartDefaultTask();
    QWidget owner;
    fmDiagYZ = new TfmDiagYZ;
    StartTaskDiagrams(&owner);
    ASSERT_TRUE(YZDiagram);
    EXPECT_EQ(YZDiagram->FWindow.data(), fmDiagYZ.data());
    int steps = 0;
    for (int k = 0; k < 100; ++k) {
        if (task.State.Pos.Z >= TaskDiagramMark()) {
            StepTaskDiagrams();
            ++steps;
        }
        task.CalcStep();
        task.NextPoint();
    }
    EXPECT_EQ(YZDiagram->FStripCur.y(), 20 + steps);
    EXPECT_EQ(XZDiagram->FS, steps);
    const Canvas& c = fmDiagYZ->ImCutYZ->Picture;
    EXPECT_EQ(c.Pixel(200 + 10, 20), TempColours[10].rgb());  // the hot core

    // A new task: the window's picture starts blank again.
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
    const TYZDiagram* old = YZDiagram.get();
    StartTaskDiagrams(&owner);
    EXPECT_NE(YZDiagram.get(), old);
    EXPECT_EQ(c.Pixel(200 + 10, 20), Look::DiagramBack.rgb());
    EXPECT_EQ(YZDiagram->FStripCur.y(), 20);

    YZDiagram.reset();
    XZDiagram.reset();
    delete fmDiagWork.data();
    delete fmDiagYZ.data();
    Task.reset();
}

TEST(TaskDiagramsYZ, ANewTaskShowsItsStripFromTheTopWhereverThePreviousOneWasScrolled) {
    // The user scrolled to the bottom of the last task's strip; the new strip
    // starts at the top, and a view left down there showed nothing of it.
    App();
    StartDefaultTask();
    QWidget owner;
    fmDiagYZ = new TfmDiagYZ;
    StartTaskDiagrams(&owner);
    fmDiagYZ->show();
    QCoreApplication::processEvents();
    QScrollBar* v = fmDiagYZ->sbWorkDiag->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    v->setValue(v->maximum());

    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
    StartTaskDiagrams(&owner);
    EXPECT_EQ(v->value(), 0);

    YZDiagram.reset();
    XZDiagram.reset();
    delete fmDiagWork.data();
    delete fmDiagYZ.data();
    Task.reset();
}

TEST_F(YZTest, CloseHidesTheWindow) {
    fmDiagYZ->show();
    fmDiagYZ->lbClose->clicked();
    EXPECT_TRUE(fmDiagYZ->isHidden());
    EXPECT_TRUE(fmDiagYZ);
}

}  // namespace

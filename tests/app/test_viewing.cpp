// Viewing a results file in the program: the view panel, the replay into the
// longitudinal window and the graphs, what a cancelled or refused file
// leaves, and a new task started while a replay pumps its messages.

#include <QLineEdit>
#include <QTimer>
#include <cstring>

#include "app/AppFixture.h"
#include "app/uprViewWindows.h"
#include "data/uprConv.h"
#include "data/uprErrors.h"
#include "diagrams/uprDiagWork.h"
#include "graphs/ufmGrChart.h"
#include "graphs/uprGrafics.h"
#include "model/TaskFixture.h"
#include "model/uprGrSeries.h"
#include "model/uprMngView.h"
#include "platform/FileDialogs.h"
#include "platform/uprLook.h"

namespace {

class Viewing : public ProgramFixture {
protected:
    static constexpr int Records = 6;
    std::vector<TTaskState> written;
    QString file;

    void SetUp() override {
        ProgramFixture::SetUp();
        // A short default run, one record every 20 steps from the meniscus.
        TTask& t = StartDefaultTask();
        QByteArray bytes;
        for (int k = 0; k < Records; ++k) {
            written.push_back(t.State);
            bytes.append(reinterpret_cast<const char*>(&t.State), sizeof(TTaskState));
            bytes.append(reinterpret_cast<const char*>(&t.LiqDepth), sizeof(double));
            Step(t, 20);
        }
        WriteFile(QStringLiteral("run.DAT"), bytes);
        file = Dir.filePath(QStringLiteral("run.DAT"));
        // Nothing computed in the program: the viewer takes the inputs' grid.
        Task.reset();
        GetData.reset();
        ResultBlocks.clear();
        MngView.reset();
        SavedDialog = AppViewWindows().OpenDialog;
        Answer(file);
    }
    void TearDown() override {
        AppViewWindows().OpenDialog = SavedDialog;
        MngView.reset();
        ResultBlocks.clear();
        for (const auto& w : GraphForms)
            delete w.data();
        GraphForms.clear();
        ProgramFixture::TearDown();
        XZDiagram.reset();
        Task.reset();
        AppMode = amStart;
    }
    void Answer(const QString& Name) {
        AppViewWindows().OpenDialog = [Name](QFileDialog&) { return Name; };
    }
    static void ChooseInModal(int Kind) {
        new ModalWatcher([Kind](QWidget* w) {
            fmGrChoose->FSelected = Kind;
            CloseModal(w, true);
        });
    }
    int Points() const { return int(fmGrSeries->Data[srTAxis].Count()); }

    std::function<QString(QFileDialog&)> SavedDialog;
};

TEST_F(Viewing, TheFileIsReplayedIntoTheLongitudinalWindowAndTheGraphsOnce) {
    fmMain->acViewDataExecute();
    EXPECT_EQ(AppMode, amViewing);
    EXPECT_TRUE(fmMain->pnViewData->isVisibleTo(fmMain));
    EXPECT_FALSE(fmMain->pnHome->isVisibleTo(fmMain));
    EXPECT_FALSE(fmMain->pnRunTask->isVisibleTo(fmMain));
    EXPECT_EQ(fmMain->lbViewFile2->text(), file);
    EXPECT_EQ(fmMain->lbVLX->text(), QStringLiteral("250"));
    EXPECT_EQ(fmMain->lbVLY->text(), QStringLiteral("1500"));
    const int c = Round32(fmMain->pnViewData->width() / 2.0);
    for (QLabel* l : {fmMain->lbWelc1, fmMain->lbWelc2, fmMain->lbViewFile1, fmMain->lbViewFile2})
        EXPECT_EQ(l->x(), c - Round32(l->width() / 2.0)) << l->text().toStdString();

    Click(fmMain->lbVDiag);
    ASSERT_TRUE(fmDiagWork && XZDiagram);
    EXPECT_TRUE(fmDiagWork->isVisible());  // shown once the replay has finished
    EXPECT_EQ(XZDiagram->FSDrawn, Records * XZDiagram->FStepS);
    EXPECT_EQ(std::memcmp(&Task->State, &written.back(), sizeof(TTaskState)), 0);
    EXPECT_EQ(Points(), Records);  // the record at z = 0 restarted the series
    ASSERT_TRUE(MngView->FDiagramReady && MngView->FGraphsReady);
    // The ruler's overlay hides nothing of the strand: silver, which its
    // display leaves out, but the ruler's own lines.
    const QImage overlay = fmDiagWork->imRulCentr->Picture.Image();
    ASSERT_FALSE(overlay.isNull());
    int silver = 0;
    for (int y = 0; y < overlay.height(); ++y)
        for (int x = 0; x < overlay.width(); ++x)
            silver += overlay.pixelColor(x, y) == Look::Silver;
    EXPECT_GT(silver, overlay.width() * overlay.height() * 9 / 10);
    fmDiagWork->grab().save(Dir.filePath(QStringLiteral("longitudinal.png")));

    // The chooser once; the kind opens with the file's curves, fed no more.
    ChooseInModal(gkTVert);
    Click(fmMain->lbVGraphs);
    TfmGrChart* chart = FindGraphForm(QString::fromUtf8(GraphTitles[gkTVert]));
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(Points(), Records);
    chart->grab().save(Dir.filePath(QStringLiteral("graph.png")));
    if (const char* keep = std::getenv("ZARN_KEEP_PICTURES")) {
        QFile::copy(Dir.filePath(QStringLiteral("longitudinal.png")), QString(keep) + "/view_longitudinal.png");
        QFile::copy(Dir.filePath(QStringLiteral("graph.png")), QString(keep) + "/view_graph.png");
    }

    // Ready: only shown again.  A changed diagram step draws it anew with the
    // new steps, the series untouched.
    const TfmDiagWork* shown = fmDiagWork;
    Click(fmMain->lbVDiag);
    EXPECT_EQ(fmDiagWork.data(), shown);
    fmMain->seDiagdz->SetValue(3);
    EXPECT_FALSE(MngView->FDiagramReady);
    Click(fmMain->lbVDiag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(fmDiagWork && XZDiagram);
    EXPECT_EQ(XZDiagram->FStepS, 3);
    EXPECT_EQ(XZDiagram->FSDrawn, Records * 3);
    EXPECT_EQ(Points(), Records);
    fmMain->seDiagdz->SetValue(1);
}

// The view panel's diagram steps are typed as the user likes, but the
// diagram is laid out only with steps of 1 to 5 pixels: a whole number being
// typed stands for the bound the spin edit brings it to once left, however
// long it is, and no number at all for 1, as in the input window, even when
// a label button is clicked before the spin edit loses the focus.
TEST_F(Viewing, TypedDiagramStepsStayWithinTheirRange) {
    fmMain->acViewDataExecute();
    const struct {
        const char* Text;
        int Step;
    } cases[] = {{"0", 1},          {"-7", 1},
                 {"", 1},           {"9", 5},
                 {"2147483647", 5}, {"4", 4},
                 // beyond int and beyond 64 bits: the bound the counter shows once left
                 {"3000000000", 5}, {"-3000000000", 1},
                 {"99999999999999999999", 5}};
    for (const auto& c : cases) {
        fmMain->seDiagdz->Edit()->setText(QString::fromUtf8(c.Text));
        fmMain->seDiagdx->Edit()->setText(QString::fromUtf8(c.Text));
        EXPECT_EQ(Diagdz, c.Step) << c.Text;
        EXPECT_EQ(Diagdx, c.Step) << c.Text;
    }
    fmMain->seDiagdz->Edit()->setText(QStringLiteral("0"));
    fmMain->seDiagdx->Edit()->setText(QStringLiteral("99"));
    Click(fmMain->lbVDiag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(fmDiagWork && XZDiagram);
    EXPECT_EQ(XZDiagram->FStepS, 1);
    EXPECT_EQ(XZDiagram->FSDrawn, Records);
    fmMain->seDiagdz->SetValue(1);
    fmMain->seDiagdx->SetValue(2);
}

// The main window's open dialog asks for an existing data file and lists a
// folder by the files' names, reading none of them.
TEST_F(Viewing, TheOpenDialogAsksForAnExistingDataFileAndReadsNoFileToListIt) {
    bool asked = false;
    AppViewWindows().OpenDialog = [&](QFileDialog& Dialog) {
        asked = true;
        EXPECT_EQ(Dialog.parentWidget(), fmMain.data());
        EXPECT_EQ(Dialog.nameFilters(), QStringList(QStringLiteral("Файлы данных (*.DAT)")));
        EXPECT_EQ(Dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(Dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(Dialog.iconProvider(), NameOnlyIconProvider());
        return QString();
    };
    fmMain->acViewDataExecute();
    EXPECT_TRUE(asked);
}

TEST_F(Viewing, ACancelledOrRefusedFileLeavesEveryWindowAsItWas) {
    AppMode = amStopped;
    const TfmDiagWork* window = fmDiagWork;
    const TXZDiagram* diagram = XZDiagram.get();
    for (const QString& name : {QString(), Dir.filePath(QStringLiteral("none.DAT")), Dir.path()}) {
        Answer(name);
        if (name.isEmpty())
            fmMain->acViewDataExecute();
        else
            EXPECT_THROW(fmMain->acViewDataExecute(), EZarnError) << name.toStdString();
        EXPECT_EQ(AppMode, amStopped);
        EXPECT_EQ(fmDiagWork.data(), window);
        EXPECT_EQ(XZDiagram.get(), diagram);
        EXPECT_FALSE(Task);
        EXPECT_FALSE(fmMain->pnViewData->isVisibleTo(fmMain));
        EXPECT_TRUE(fmMain->pnHome->isVisibleTo(fmMain));
    }
}

TEST_F(Viewing, ANewTaskDuringTheReplayEndsItWithoutTouchingTheNewTask) {
    fmMain->acViewDataExecute();
    // The first pumped message starts a task of another grid, as "Новая
    // задача" does once the inputs are read.
    QTimer::singleShot(0, [] {
        StartDefaultTask(10, 30);
        MainRunViews().RecreateTaskViews();
    });
    std::weak_ptr<TMngView> viewer = MngView;
    MngView->ShowDiagram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.expired());
    ASSERT_TRUE(Task);
    EXPECT_EQ(Task->Cross.NX, 10);
    EXPECT_EQ(Task->State.Pos.Z, 0);
    EXPECT_FALSE(MngView->FDiagramReady);
    ASSERT_TRUE(XZDiagram);
    EXPECT_EQ(XZDiagram->FSDrawn, 0);
}

}  // namespace

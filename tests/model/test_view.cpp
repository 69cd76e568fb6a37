// Viewing a results file: what is replaced when, how many steps a replay
// draws, when the series are fed, and replays superseded while they pump.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprErrors.h"
#include "model/uprMngView.h"
#include "model/uprResearchTools.h"

namespace {

namespace fs = std::filesystem;

// Records what the viewer asks of the windows.
struct FakeWindows : IViewWindows {
    std::string answer;
    std::vector<std::string> calls;
    std::vector<double> stepZ;     // the shown Pos.Z at each diagram step
    std::vector<double> seriesZ;   // ... at each series point
    std::function<void()> onPump;  // what the pumped messages do
    bool stepOk = true;

    std::string AskResultsFile() override { calls.push_back("ask"); return answer; }
    void RecreateLongitudinal() override { calls.push_back("recreate"); }
    void ShowViewPanel(const std::string& Name) override { calls.push_back("panel " + Name); }
    void ShowLongitudinal() override { calls.push_back("show"); }
    void StartDiagramReplay(int Kind) override { calls.push_back("start " + std::to_string(Kind)); }
    bool DiagramReplayStep() override {
        // What the windows draw.
        stepZ.push_back(Task->ShownState().Pos.Z);
        return stepOk;
    }
    void PumpEvents() override {
        if (onPump) {
            auto once = std::move(onPump);
            onPump = nullptr;
            once();
        }
    }
    void ClearSeries() override { seriesZ.clear(); calls.push_back("clear"); }
    void AddSeriesPoints() override { seriesZ.push_back(Task->State.Pos.Z); }
    void RefreshGraphs() override { calls.push_back("graphs"); }
    void ShowGraphKind(int Kind) override { calls.push_back("graph " + std::to_string(Kind)); }
    int Count(const std::string& c) const { return int(std::count(calls.begin(), calls.end(), c)); }
};

class Viewing : public ::testing::Test {
protected:
    fs::path path = fs::temp_directory_path() /
                    ("zarn_view_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".DAT");
    FakeWindows w;
    int32_t mode = AppMode;

    void SetUp() override {
        Task.reset();
        GetData.reset();
        ResultBlocks.clear();
        MngView = std::make_shared<TMngView>(w);
        w.answer = path.string();
    }
    void TearDown() override {
        fs::remove(path);
        ResultBlocks.clear();
        MngView.reset();
        Task.reset();
        GetData.reset();
        AppMode = mode;
    }
    // Records at z = 0, 0.02, ...; cut shortens the last one.
    void Write(int count, std::size_t cut = 0) {
        std::string bytes;
        for (int k = 0; k < count; ++k) {
            auto s = std::make_unique<TTaskState>();
            s->Pos.Z = 0.02 * k;
            for (int f = 0; f < FaceCount; ++f)
                s->SegIdx[f] = 1;
            s->T(0, 0) = 1800 - k;
            bytes.append(reinterpret_cast<const char*>(s.get()), sizeof(TTaskState));
            const double depth = 0.1 * k;
            bytes.append(reinterpret_cast<const char*>(&depth), sizeof depth);
        }
        bytes.resize(bytes.size() - cut);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
};

TEST_F(Viewing, AFileReadWholeReplacesTheViewOnTheGridOfTheInputs) {
    Write(4);
    MngView->OpenFile();
    EXPECT_EQ(w.calls, (std::vector<std::string>{"ask", "recreate", "panel " + path.string()}));
    EXPECT_EQ(AppMode, amViewing);
    ASSERT_EQ(ResultBlocks.size(), 4u);
    // No task had been computed: the built-in defaults give the grid.
    ASSERT_TRUE(Task);
    EXPECT_EQ(Task->Cross.NX, 25);
    EXPECT_DOUBLE_EQ(Task->Cross.LXHalf, 0.125);
    EXPECT_EQ(Task->State.Pos.Z, 0.06);  // the last record
    EXPECT_DOUBLE_EQ(Task->LiqDepth, 0.3);
    EXPECT_FALSE(MngView->FDiagramReady);
    EXPECT_FALSE(MngView->FGraphsReady);
}

TEST_F(Viewing, ACancelledDialogOrARefusedFileChangesNothing) {
    Write(2);
    MngView->OpenFile();
    const std::size_t before = ResultBlocks.size();
    const TTask* task = Task.get();
    AppMode = amStopped;
    for (const auto& spoil : std::vector<std::function<void()>>{
             [&] { w.answer.clear(); },                        // cancelled
             [&] { w.answer = path.string(); Write(3, 100); },  // cut record
             [&] { w.answer = fs::temp_directory_path().string(); },  // a folder
             [&] { w.answer = path.string() + ".missing"; }}) {
        spoil();
        w.calls.clear();
        if (w.answer.empty())
            MngView->OpenFile();
        else
            EXPECT_THROW(MngView->OpenFile(), EZarnError) << w.answer;
        EXPECT_EQ(w.calls, std::vector<std::string>{"ask"});
        EXPECT_EQ(ResultBlocks.size(), before);
        EXPECT_EQ(Task.get(), task);
        EXPECT_EQ(AppMode, amStopped);
        EXPECT_EQ(MngView->FileName, path.string());
    }
}

TEST_F(Viewing, TheDiagramReplayDrawsOneStepPerRecordAndFeedsTheSeriesOnce) {
    Write(3);
    MngView->OpenFile();
    w.calls.clear();
    MngView->ShowDiagram();
    EXPECT_EQ(w.stepZ, (std::vector<double>{0, 0.02, 0.04}));
    // The starting state (the last record) is added first; the record at
    // z = 0 restarts the series in the series holder itself.
    EXPECT_EQ(w.seriesZ, (std::vector<double>{0.04, 0, 0.02, 0.04}));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"start 1", "clear", "graphs", "show"}));
    EXPECT_TRUE(MngView->FDiagramReady);
    EXPECT_TRUE(MngView->FGraphsReady);
    EXPECT_EQ(Task->State.Pos.Z, 0.04);

    // Ready: only shown again.  After a change of the diagram steps: drawn
    // again, but the series already hold the file.
    w.calls.clear();
    MngView->ShowDiagram();
    EXPECT_EQ(w.calls, std::vector<std::string>{"show"});
    MngView->FDiagramReady = false;
    w.calls.clear();
    w.stepZ.clear();
    MngView->ShowDiagram();
    EXPECT_EQ(w.stepZ.size(), 3u);
    EXPECT_EQ(w.Count("clear"), 0);
    EXPECT_EQ(w.seriesZ.size(), 4u);

    // The graphs add nothing more either.
    MngView->ShowGraph(5);
    EXPECT_EQ(w.seriesZ.size(), 4u);
    EXPECT_EQ(w.calls.back(), "graph 5");
}

TEST_F(Viewing, TheGraphReplayComesFirstOnceAndTheDiagramAddsNone) {
    Write(2);
    MngView->OpenFile();
    w.calls.clear();
    MngView->ShowGraph(3);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"graph 3", "clear", "graphs"}));
    EXPECT_EQ(w.seriesZ, (std::vector<double>{0.02, 0, 0.02}));
    MngView->ShowGraph(4);
    EXPECT_EQ(w.seriesZ.size(), 3u);
    MngView->ShowDiagram();
    EXPECT_EQ(w.stepZ.size(), 2u);
    EXPECT_EQ(w.seriesZ.size(), 3u);
}

// "Графики" clicked while the diagram replay pumps: the graph feeds the
// series the whole file, from the last record, and the replay adds no more.
TEST_F(Viewing, AGraphShownDuringTheDiagramReplayFeedsTheSeriesOnce) {
    Write(5);
    MngView->OpenFile();
    w.onPump = [&] { MngView->ShowGraph(2); };
    MngView->ShowDiagram();
    EXPECT_EQ(w.stepZ, (std::vector<double>{0, 0.02, 0.04, 0.06, 0.08}));
    EXPECT_EQ(w.seriesZ, (std::vector<double>{0.08, 0, 0.02, 0.04, 0.06, 0.08}));
    EXPECT_EQ(w.Count("graphs"), 1);
    EXPECT_TRUE(MngView->FDiagramReady);
}

// A file opened after a run whose step failed: the windows draw the file's
// records, not the section kept from the failed run.
TEST_F(Viewing, AFileOpenedAfterAFailedRunIsShownAsItIs) {
    EnsureViewingTask();
    Task->State.Pos.Z = 7;
    Task->KeepShownState();
    Task->StepFailed();
    ASSERT_EQ(Task->ShownState().Pos.Z, 7);
    Write(3);
    MngView->OpenFile();
    EXPECT_EQ(Task->ShownState().Pos.Z, 0.04);
    MngView->ShowDiagram();
    EXPECT_EQ(w.stepZ, (std::vector<double>{0, 0.02, 0.04}));
}

TEST_F(Viewing, AnEmptyFileDrawsTheStartedDiagramOnly) {
    Write(0);
    MngView->OpenFile();
    MngView->ShowDiagram();
    EXPECT_TRUE(w.stepZ.empty());
    EXPECT_EQ(w.seriesZ.size(), 1u);
    EXPECT_TRUE(MngView->FDiagramReady);
}

TEST_F(Viewing, AReplaySupersededWhileItPumpsEndsWithoutTouchingWhatReplacedIt) {
    Write(5);
    MngView->OpenFile();
    std::weak_ptr<TMngView> first = MngView;

    // A new task during the replay: a new task and a new viewer replace the
    // old ones.  The old viewer lives until its loop has left, and writes no
    // state into the new task.
    w.onPump = [&] {
        Task = std::make_unique<TTask>();
        Task->State.Pos.Z = 42;
        MngView = std::make_shared<TMngView>(w);
    };
    first.lock()->ShowDiagram();
    EXPECT_EQ(w.stepZ.size(), 1u);
    EXPECT_EQ(Task->State.Pos.Z, 42);
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(MngView->FDiagramReady);

    // A second "Диаграмма" from inside the pump: the inner replay runs whole,
    // the outer one ends at once.
    MngView->OpenFile();
    w.stepZ.clear();
    w.onPump = [&] { MngView->ShowDiagram(); };
    MngView->ShowDiagram();
    EXPECT_EQ(w.stepZ.size(), 1u + 5u);
    EXPECT_TRUE(MngView->FDiagramReady);

    // The window closed under the replay: it ends, not ready.
    MngView->FDiagramReady = false;
    w.stepOk = false;
    w.stepZ.clear();
    MngView->ShowDiagram();
    EXPECT_EQ(w.stepZ.size(), 1u);
    EXPECT_FALSE(MngView->FDiagramReady);
    EXPECT_FALSE(MngView->Replaying());
}

}  // namespace

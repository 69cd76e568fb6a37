// Reading results files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "data/uprErrors.h"
#include "model/uprCoolGrid.h"
#include "model/uprGetResults.h"
#include "model/uprResearchTools.h"

namespace {

namespace fs = std::filesystem;

// A distinct state for record k.
std::unique_ptr<TTaskState> MakeState(int k) {
    // Every value set below depends on k, so two records never compare equal and a test can tell
    // which one was loaded.
    auto s = std::make_unique<TTaskState>();
    s->Pos.Z = 0.02 * k;
    s->Pos.Time = 1.2 * k;
    s->Pos.NodeZ = 20 * k;
    for (int f = 0; f < FaceCount; ++f)
        s->SegIdx[f] = 1 + k + f;
    s->T(0, 0) = 1700 - k;
    s->T(-150, 150) = 300 + k;
    s->Fs(3, -4) = 0.25 * k;
    s->Q[fWR][7] = 1e5 * k;
    s->ShellX.L95 = 0.001 * k;
    return s;
}

// Each test gets its own file, and the globals a load writes or reads are put back afterwards: the
// segment counts are saved and restored, the loaded records and the task are dropped.
class ResultsFile : public ::testing::Test {
protected:
    fs::path path = fs::temp_directory_path() / FileName();

    // Runs while the fixture is being constructed, when the current test is already known. The
    // process id keeps test programs running side by side off each other's files.
    static std::string FileName() {
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have names such as "IsRefusedByNumber/SegmentZero"; the slash would
        // otherwise be taken as a folder.
        for (char& c : n)
            if (c == '/')
                c = '_';
        return "zarn_results_" + std::to_string(::getpid()) + "_" + n + ".DAT";
    }
    // Record k is at index k - 1. Write appends here, so a test that writes a second file must
    // clear this first.
    std::vector<std::unique_ptr<TTaskState>> written;
    int32_t SavedUsed[FaceCount] = {};

    void SetUp() override {
        // No task's segment tables unless a test lays them.
        std::memcpy(SavedUsed, SegsUsed, sizeof SavedUsed);
        // With zero counts the segment indices of MakeState, 2 and up, are accepted; only the
        // fixed bounds of the table still apply.
        std::fill(std::begin(SegsUsed), std::end(SegsUsed), 0);
    }
    void TearDown() override {
        std::memcpy(SegsUsed, SavedUsed, sizeof SavedUsed);
        // Also copes with a path that is already gone or that a test has turned into a folder or a
        // pipe.
        fs::remove_all(path);
        ResultBlocks.clear();
        Task.reset();
    }
    // Writes records 1..count, then cuts the file by `cut` bytes.
    void Write(int count, std::size_t cut = 0, void (*spoil)(TTaskState&, int) = nullptr) {
        // The file has no header: each record is the raw bytes of the state followed by its depth
        // as a double, 0.5 * k. The cut must not exceed the total size, or the unsigned
        // subtraction wraps round.
        std::string bytes;
        for (int k = 1; k <= count; ++k) {
            written.push_back(MakeState(k));
            // Spoiling comes after the state is stored, so the kept copy carries the same bad
            // value as the file.
            if (spoil)
                spoil(*written.back(), k);
            bytes.append(reinterpret_cast<const char*>(written.back().get()), sizeof(TTaskState));
            const double depth = 0.5 * k;
            bytes.append(reinterpret_cast<const char*>(&depth), sizeof depth);
        }
        bytes.resize(bytes.size() - cut);
        // The temporary stream truncates an older file and is closed at the end of this statement,
        // so the bytes are on disk before any load.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    bool Same(const TTaskState& a, const TTaskState& b) {
        // Compares raw bytes, padding included, so equal field values alone are not enough.
        return std::memcmp(&a, &b, sizeof(TTaskState)) == 0;
    }
};

TEST_F(ResultsFile, RecordsComeBackByteForByteInFileOrder) {
    Write(3);
    GetResults = std::make_unique<TGetResults>();
    Task.reset();
    GetResults->LoadFile(path.string());
    ASSERT_EQ(ResultBlocks.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Same(*ResultBlocks[k], *written[k])) << k;
    ASSERT_TRUE(Task);  // created by the load
    EXPECT_TRUE(Same(Task->State, *written[2]));
    // The depth of the last record, 0.5 * 3; the task ends up in the state of the last record
    // read.
    EXPECT_EQ(Task->LiqDepth, 1.5);
    EXPECT_EQ(AxisState.CurrentPoint.Z, written[2]->Pos.Z);
    EXPECT_EQ(Task->Cross.NX, 0);  // a record carries no grid
}

TEST_F(ResultsFile, ALaterLoadKeepsOnlyItsOwnRecords) {
    Write(3);
    TGetResults r;
    r.LoadFile(path.string());
    written.clear();
    Write(1);
    r.LoadFile(path.string());
    ASSERT_EQ(ResultBlocks.size(), 1u);
    EXPECT_TRUE(Same(*ResultBlocks[0], *written[0]));
}

TEST_F(ResultsFile, EmptyFileLeavesTheTaskAsItWas) {
    // Creates a file of zero bytes, so the open succeeds and there is simply no record to take.
    Write(0);
    Task = std::make_unique<TTask>();
    Task->LiqDepth = 7;
    Task->State.Pos.Z = 3;
    AxisState.CurrentPoint.Z = 3;
    TGetResults r;
    r.LoadFile(path.string());
    EXPECT_TRUE(ResultBlocks.empty());
    EXPECT_EQ(Task->LiqDepth, 7);
    EXPECT_EQ(Task->State.Pos.Z, 3);
    EXPECT_EQ(AxisState.CurrentPoint.Z, 3);
}

TEST_F(ResultsFile, MissingFileChangesNothing) {
    TGetResults r;
    Write(2);
    r.LoadFile(path.string());
    // A missing file, a folder, then a named pipe given as the file: each
    // fails at the open, in the program's language, without waiting for a
    // writer, and the records loaded before stay.
    auto refused = [&](const char* Reason) {
        try {
            r.LoadFile(path.string());
            ADD_FAILURE() << Reason;
        } catch (const EZarnError& e) {
            EXPECT_NE(std::string(e.what()).find(Reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(ResultBlocks.size(), 2u);
        EXPECT_TRUE(Same(Task->State, *written[1]));
    };
    fs::remove(path);
    refused("не существует");
    fs::create_directory(path);
    refused("это папка");
    // The pipe can only be made on a free path, so the empty folder has to go first.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    refused("это не обычный файл");
}

// A segment index past the current task's last filled segment is refused
// like one outside the table.
TEST_F(ResultsFile, SegmentPastTheTasksTableIsRefused) {
    // The highest index is on face 3: record 1 reaches 5, record 2 reaches exactly 6 and is still
    // accepted, record 3 is one too far.
    std::fill(std::begin(SegsUsed), std::end(SegsUsed), 6);
    Write(3);  // record k has segment 1 + k + face: record 3 reaches 7 on face 3
    TGetResults r;
    try {
        r.LoadFile(path.string());
        ADD_FAILURE();
    } catch (const EZarnError& e) {
        EXPECT_NE(std::string(e.what()).find("запись 3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("участка"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ResultBlocks.size(), 2u);
}

struct CutCase {
    const char* name;
    std::size_t cut;  // bytes missing at the end of two records
    std::size_t kept;
};

// Found by GoogleTest through the argument's type; without it a failure would print the parameter
// as raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutFile : public ResultsFile, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutFile, KeepsTheWholeRecordsAndNamesTheCutOne) {
    Write(2, GetParam().cut);
    TGetResults r;
    try {
        r.LoadFile(path.string());
        FAIL() << "a cut file was read without complaint";
    } catch (const EZarnError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find(path.string()), std::string::npos) << m;
        EXPECT_NE(m.find("запись 2"), std::string::npos) << m;
    }
    ASSERT_EQ(ResultBlocks.size(), GetParam().kept);
    // The task shows the last whole record, with nothing taken over from the cut one.
    EXPECT_TRUE(Same(Task->State, *written[0]));
    EXPECT_EQ(Task->LiqDepth, 0.5);
    EXPECT_EQ(AxisState.CurrentPoint.Z, written[0]->Pos.Z);
}

// One byte less cuts into the last depth, 100000 bytes reach back into the second state, and 8
// bytes remove exactly the depth, leaving a complete state that still does not count as a record.
INSTANTIATE_TEST_SUITE_P(Results, CutFile,
                         ::testing::Values(CutCase{"DepthCut", 1, 1},
                                           CutCase{"StateCut", 100000, 1},
                                           CutCase{"OnlyDepthMissing", 8, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture; they get the record
    // number to pick their target.
    void (*spoil)(TTaskState&, int);
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadRecord : public ResultsFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRecord, IsRefusedByNumber) {
    Write(3, 0, GetParam().spoil);
    TGetResults r;
    try {
        r.LoadFile(path.string());
        FAIL() << "a bad record was accepted";
    } catch (const EZarnError& e) {
        EXPECT_NE(std::string(e.what()).find("запись 2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // Record 3 is good but is not loaded either: reading ends at the first bad record and keeps
    // those before it.
    EXPECT_EQ(ResultBlocks.size(), 1u);
    EXPECT_TRUE(Same(Task->State, *written[0]));
}

// Each case spoils record 2 only. The indices 0 and 501 fall on either side of the allowed range,
// and the non-finite values sit in a temperature, a flux and the position, so the check has to
// cover more than one field.
INSTANTIATE_TEST_SUITE_P(
    Results, BadRecord,
    ::testing::Values(
        BadCase{"SegmentZero", [](TTaskState& s, int k) { if (k == 2) s.SegIdx[1] = 0; }, "участка"},
        BadCase{"Segment501", [](TTaskState& s, int k) { if (k == 2) s.SegIdx[3] = 501; }, "участка"},
        BadCase{"NaNTemperature",
                [](TTaskState& s, int k) { if (k == 2) s.T(10, -10) = std::numeric_limits<double>::quiet_NaN(); },
                "недопустимое число"},
        BadCase{"InfiniteFlux",
                [](TTaskState& s, int k) { if (k == 2) s.Q[fNF][-150] = std::numeric_limits<double>::infinity(); },
                "недопустимое число"},
        BadCase{"NaNPosition",
                [](TTaskState& s, int k) { if (k == 2) s.Pos.Z = std::numeric_limits<double>::quiet_NaN(); },
                "недопустимое число"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsFile, ReadOnlyFileIsRead) {
    Write(1);
    // Replaces all permissions, so for an ordinary user an open that also asks for writing would
    // fail. The file can still be deleted afterwards, as that depends on the folder's permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TGetResults r;
    EXPECT_NO_THROW(r.LoadFile(path.string()));
    EXPECT_EQ(ResultBlocks.size(), 1u);
}

}  // namespace

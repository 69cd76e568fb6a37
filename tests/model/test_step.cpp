// The temperature step: the fast arrangement against the straightforward one,
// and the properties of the scheme an engineer would check.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <numbers>
#include <ostream>

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "TaskFixture.h"
#include "data/uprErrors.h"
#include "model/uprCoolGrid.h"
#include "model/uprStepThreads.h"

namespace {

bool SameBytes(const TNodeField& a, const TNodeField& b) {
    return std::memcmp(&a, &b, sizeof(TNodeField)) == 0;
}

// Every byte of the state block but the padding of its axis point.
bool SameState(const TTaskState& a, const TTaskState& b) {
    constexpr std::size_t from = offsetof(TTaskState, SegIdx);
    return a.Pos.Z == b.Pos.Z && a.Pos.Time == b.Pos.Time && a.Pos.NodeZ == b.Pos.NodeZ &&
           std::memcmp(reinterpret_cast<const char*>(&a) + from,
                       reinterpret_cast<const char*>(&b) + from, sizeof(TTaskState) - from) == 0;
}

// One thread, two, and the most the step uses by default.
constexpr int ThreadCounts[] = {1, 2, 8};

struct ThreadsGuard {
    ~ThreadsGuard() {
        SetStepThreads(0);
        SetStepPacks(TStepPacks::Auto);
    }
};

// The forms of the sweeps' packs that run on this machine, each at every
// thread count of ThreadCounts.
struct StepVariant {
    TStepPacks packs;
    int threads;
    void Use() const {
        SetStepPacks(packs);
        SetStepThreads(threads);
    }
};
std::ostream& operator<<(std::ostream& os, const StepVariant& v) {
    return os << (v.packs == TStepPacks::Wide ? "wide packs, " : "packs in halves, ") << v.threads
              << " threads";
}
std::vector<StepVariant> StepVariants() {
    std::vector<StepVariant> variants;
    for (TStepPacks packs : {TStepPacks::Halves, TStepPacks::Wide})
        if (packs != TStepPacks::Wide || WidePacksRunHere())
            for (int threads : ThreadCounts)
                variants.push_back({packs, threads});
    return variants;
}

// Runs a task to Z and returns a copy of its state, so that both forms of the
// step start from the same fields.
struct StepCase {
    const char* name;
    int NX, NY;
    double Z;  // where the compared step starts
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepEquality : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepEquality, FastStepGivesTheStraightforwardFieldsBitForBit) {
    const StepCase c = GetParam();
    TTask& t = StartDefaultTask(c.NX, c.NY);
    while (t.State.Pos.Z < c.Z)
        Step(t);
    auto before = std::make_unique<TTaskState>(t.State);

    t.CalcTemperatureStraight();
    auto straight = std::make_unique<TTaskState>(t.State);

    ThreadsGuard restore;
    for (const StepVariant& v : StepVariants()) {
        v.Use();
        t.State = *before;
        t.CalcTemperature();
        EXPECT_TRUE(SameBytes(straight->T, t.State.T)) << c.name << ", " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, StepEquality,
    ::testing::Values(StepCase{"fresh default", 25, 150, 0}, StepCase{"in the mould", 25, 150, 0.3},
                      StepCase{"wide two-phase zone", 25, 150, 2.0},
                      StepCase{"smallest grid", 2, 2, 0}, StepCase{"299 x 299", 150, 150, 0.05},
                      StepCase{"uneven grid", 7, 40, 0.8}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// Whole steps, the straightforward one against the fast one at several
// thread counts, in lockstep: the default task through the mould and past its
// exit (where the faces switch segments), and the largest grid; then the
// other forms of the material model (the simplified solid fraction, a fixed
// two-phase capacity) through the first part of the mould.
TEST(StepEquality, WholeRunsStayBitForBit) {
    struct RunCase {
        int NX, NY, steps;
        uint8_t model = 1;  // SolidFracModel
        bool fixedCMush = false;
    };
    struct ModelGuard {
        ~ModelGuard() { SolidFracModel = 1; }
    } model;
    ThreadsGuard restore;
    for (const RunCase c : {RunCase{25, 150, 700}, RunCase{150, 150, 60}, RunCase{25, 150, 300, 0, false},
                            RunCase{25, 150, 300, 1, true}, RunCase{25, 150, 300, 0, true}}) {
        const TTask& first = StartDefaultTask(c.NX, c.NY);
        SolidFracModel = c.model;
        auto twin = [&first, &c] {
            auto t = std::make_unique<TTask>();
            t->Cross = first.Cross;
            t->Phys = first.Phys;
            if (c.fixedCMush) {  // as the input gives it: the capacity in place of the latent heat
                t->Phys.FixCMush = 1;
                t->Phys.CMush = 7200;
                t->Phys.Lc = 0;
            }
            t->Start();
            return t;
        };
        std::unique_ptr<TTask> shadow = twin();  // the straightforward step
        const std::vector<StepVariant> variants = StepVariants();
        std::vector<std::unique_ptr<TTask>> fast;
        for (std::size_t k = 0; k < variants.size(); ++k)
            fast.push_back(twin());
        for (int step = 1; step <= c.steps; ++step) {
            shadow->CalcStepStraight();
            shadow->NextPoint();
            for (std::size_t k = 0; k < fast.size(); ++k) {
                variants[k].Use();
                fast[k]->CalcStep();
                fast[k]->NextPoint();
            }
            if (step % 50 != 0 && step != c.steps)
                continue;
            for (std::size_t k = 0; k < fast.size(); ++k) {
                ASSERT_TRUE(SameState(fast[k]->State, shadow->State))
                    << c.NX << " x " << c.NY << ", model " << int(c.model)
                    << (c.fixedCMush ? ", fixed capacity" : "") << ", step " << step << ", "
                    << variants[k];
                ASSERT_EQ(fast[k]->LiqDepth, shadow->LiqDepth);
                ASSERT_EQ(fast[k]->ShellSqrt, shadow->ShellSqrt);
            }
        }
        EXPECT_GT(shadow->State.Pos.Z, Mould.Finish.Z * (c.steps > 650));
    }
}

// The team chosen by speed: the fastest of 1, 2, 4, ... and the cap, by the
// least step time of its trial, kept for a while, then tried again.
TEST(StepTeams, TheChooserKeepsTheFastestTeamAndTriesAgain) {
    struct ChooserCase {
        const char* name;
        int cap;
        double (*seconds)(int team, int step);  // step within the team's trial
        int chosen;
    };
    const ChooserCase cases[] = {
        {"four fastest", 8, [](int team, int) { return team == 4 ? 6e-5 : team == 8 ? 7e-5 : 1e-4; }, 4},
        {"one fastest", 8, [](int team, int) { return 5e-5 * team; }, 1},
        // A team's first steps wake its threads and do not count, however
        // fast; one slow step later in a trial does not decide.
        {"warm-up steps", 6, [](int team, int step) { return team == 6 && step < 2 ? 1e-6 : 1e-4; }, 1},
        {"one slow step", 6, [](int team, int step) { return team == 4 ? (step == 7 ? 1e-2 : 4e-5) : 5e-5; }, 4},
        {"one thread only", 1, [](int, int) { return 1e-4; }, 1},
    };
    for (const ChooserCase& c : cases) {
        TTeamChooser chooser;
        for (int team = 0; team != c.cap;) {
            team = chooser.Next(c.cap);
            for (int step = 0; step < TTeamChooser::TrialSteps; ++step) {
                ASSERT_EQ(chooser.Next(c.cap), team) << c.name;
                chooser.Note(team, c.seconds(team, step));
            }
        }
        const int chosen = chooser.Next(c.cap);
        EXPECT_EQ(chosen, c.chosen) << c.name;
        if (c.cap > 1) {
            TTeamChooser other = chooser;
            EXPECT_EQ(other.Next(c.cap - 1), 1) << c.name << ": a new cap starts a new trial";
        }
        for (int step = 1; step < TTeamChooser::HoldSteps; ++step) {
            chooser.Note(chosen, 1e-3);
            ASSERT_EQ(chooser.Next(c.cap), chosen) << c.name << ", step " << step;
        }
        chooser.Note(chosen, 1e-3);
        EXPECT_EQ(chooser.Next(c.cap), 1) << c.name << ": a new trial starts with one thread";
    }
}

// The process's address space, in bytes, from /proc/self/status.
long long AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoll(line.substr(7)) * 1024;
    return -1;
}

// Run as a child by the test below: a run on 8 threads whose address space
// has no room for another thread's stack (a machine short of memory).
TEST(StepTeams, DISABLED_StepsWithoutRoomForThreads) {
    ThreadsGuard restore;
    const TTask& first = StartDefaultTask(150, 150);
    auto twin = [&first] {
        auto t = std::make_unique<TTask>();
        t->Cross = first.Cross;
        t->Phys = first.Phys;
        t->Start();
        return t;
    };
    std::unique_ptr<TTask> shadow = twin(), fast = twin();
    SetStepThreads(8);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    const rlimit before = limit;
    const long long used = AddressSpaceInUse();
    ASSERT_GT(used, 0);
    limit.rlim_cur = rlim_t(used + 4 * 1024 * 1024);  // less than a thread's stack
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    bool stepped = true;
    try {
        for (int step = 0; step < 40; ++step) {
            fast->CalcStep();
            fast->NextPoint();
        }
    } catch (...) {
        stepped = false;
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    ASSERT_TRUE(stepped) << "the run stopped for want of threads";
    for (int step = 0; step < 40; ++step) {
        shadow->CalcStepStraight();
        shadow->NextPoint();
    }
    EXPECT_TRUE(SameState(fast->State, shadow->State));
}

// Runs the disabled test Name of this test program in a child process (one
// with limits of its own) and expects it to pass.
void ExpectChildPasses(const std::string& Name) {
    char self[] = "/proc/self/exe";
    char all[] = "--gtest_also_run_disabled_tests";
    std::string filter = "--gtest_filter=" + Name;
    char* argv[] = {self, all, filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << Name;
}

// A run on a machine that starts no more threads goes on with the threads it
// has, with the same fields, instead of stopping with a system error.
TEST(StepTeams, AMachineShortOfThreadsStillSteps) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
#else
    ExpectChildPasses("StepTeams.DISABLED_StepsWithoutRoomForThreads");
#endif
}

// The CPUs this thread may run on, the first Count of them kept.
cpu_set_t FirstCpus(const cpu_set_t& All, int Count) {
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0; cpu < CPU_SETSIZE && Count > 0; ++cpu)
        if (CPU_ISSET(cpu, &All)) {
            CPU_SET(cpu, &some);
            --Count;
        }
    return some;
}

// By default the step takes no more threads than the processors the program
// may run on (taskset, a container's CPU set), not the machine's cores.
TEST(StepTeams, TheDefaultCountFollowsTheProcessorsGiven) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const char* env = std::getenv("OMP_NUM_THREADS");
    const std::string saved = env ? env : "";
    unsetenv("OMP_NUM_THREADS");
    for (int count : {1, 2, 3}) {
        if (count > CPU_COUNT(&all))
            break;
        const cpu_set_t some = FirstCpus(all, count);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(DefaultStepThreads(), count);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    if (env)
        setenv("OMP_NUM_THREADS", saved.c_str(), 1);
}

// Run as a child by the test below, pinned to one processor before the
// step's threads start.
TEST(StepTeams, DISABLED_StepsOnMoreThreadsThanProcessors) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const cpu_set_t one = FirstCpus(all, 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    ThreadsGuard restore;
    using Clock = std::chrono::steady_clock;
    // 20 steps on one thread, then on eight (given at most ten times as
    // long, and a tenth of a second for the threads to start).
    double seconds[2] = {};
    for (int k = 0; k < 2; ++k) {
        SetStepThreads(k == 0 ? 1 : 8);
        TTask& t = StartDefaultTask(150, 150);
        const Clock::time_point start = Clock::now();
        for (int steps = 0; steps < 20 && Clock::now() - start < std::chrono::seconds(10); ++steps)
            Step(t);
        seconds[k] = std::chrono::duration<double>(Clock::now() - start).count();
    }
    EXPECT_LT(seconds[1], 10 * seconds[0] + 0.1) << "one thread: " << seconds[0] << " s";
}

// Eight threads on one processor (OMP_NUM_THREADS=8 under taskset) still
// step at about the pace of one: threads that spun while waiting for each
// other kept the processor from the thread they waited for, and a step took
// seconds.
TEST(StepTeams, MoreThreadsThanProcessorsStillStep) {
    ExpectChildPasses("StepTeams.DISABLED_StepsOnMoreThreadsThanProcessors");
}

// A count that is given is used as it stands, so the tests above do run on
// 1, 2 and 8 threads; small grids still use fewer.
TEST(StepTeams, AGivenCountIsUsedAsItStands) {
    ThreadsGuard restore;
    for (int threads : ThreadCounts) {
        SetStepThreads(threads);
        for (int step = 0; step < 100; ++step) {
            EXPECT_EQ(StepTeam(49, 299), threads);
            NoteStepTime(threads, threads * 1e-4);
        }
        EXPECT_EQ(StepTeam(5, 5), 1);
    }
}

// The runs of nodes in row order: every node in exactly one run, in order,
// and each run about an equal share of the weight (within one node's
// weight, the most a cut inside a row can miss by).
TEST(StepTeams, NodeSharesCutTheRowsByWeight) {
    struct ShareCase {
        const char* name;
        int rows, cols, parts;
        std::vector<long> weights;  // per row; empty: every row the same
    };
    const ShareCase cases[] = {
        {"even rows", 49, 301, 8, {}},
        {"two heavy rows", 7, 10, 4, {10, 250, 10, 10, 10, 250, 10}},
        {"one row", 1, 301, 8, {}},
        {"more parts than nodes", 2, 2, 8, {}},
        {"one part", 5, 3, 1, {}},
    };
    for (const ShareCase& c : cases) {
        std::vector<long> w = c.weights;
        if (w.empty())
            w.assign(std::size_t(c.rows), c.cols);
        std::vector<int> starts(std::size_t(c.parts) + 1, -1);
        NodeShares(w.data(), c.rows, c.cols, c.parts, starts.data());
        EXPECT_EQ(starts.front(), 0) << c.name;
        EXPECT_EQ(starts.back(), c.rows * c.cols) << c.name;
        double total = 0, heaviest = 0;
        for (int r = 0; r < c.rows; ++r) {
            total += double(w[std::size_t(r)]);
            heaviest = std::max(heaviest, double(w[std::size_t(r)]) / c.cols);
        }
        for (int k = 0; k < c.parts; ++k) {
            ASSERT_LE(starts[std::size_t(k)], starts[std::size_t(k) + 1]) << c.name << ", part " << k;
            double weight = 0;
            for (int n = starts[std::size_t(k)]; n < starts[std::size_t(k) + 1]; ++n)
                weight += double(w[std::size_t(n / c.cols)]) / c.cols;
            EXPECT_NEAR(weight, total / c.parts, heaviest + 1e-9) << c.name << ", part " << k;
        }
    }
}

// The runs of columns in whole units: every line in exactly one run, in
// order, each cut where a unit starts, and the runs' units as equal as they
// can be (the first and last unit may lie partly outside the lines).
TEST(StepTeams, UnitSharesCutWhereAUnitStarts) {
    struct UnitCase {
        const char* name;
        int first, last, parts, unit, origin;
    };
    const UnitCase cases[] = {
        {"default columns", -149, 149, 8, 8, -150},
        {"widest columns", -150, 150, 8, 8, -150},
        {"more parts than units", -5, 5, 8, 8, -150},
        {"one part", -20, 20, 1, 8, -150},
        {"units of one line", -149, 149, 8, 1, -150},
        {"lines within one unit", -148, -146, 3, 8, -150},
    };
    for (const UnitCase& c : cases) {
        int next = c.first, fewest = 1 << 30, most = 0;
        for (int k = 0; k < c.parts; ++k) {
            const TLineShare s = UnitShare(c.first, c.last, k, c.parts, c.unit, c.origin);
            if (s.First > s.Last) {
                fewest = 0;
                continue;
            }
            ASSERT_EQ(s.First, next) << c.name << ", part " << k;
            if (s.First > c.first) {
                EXPECT_EQ((s.First - c.origin) % c.unit, 0) << c.name << ", part " << k;
            }
            const int units = (s.Last - c.origin) / c.unit - (s.First - c.origin) / c.unit + 1;
            fewest = std::min(fewest, units);
            most = std::max(most, units);
            next = s.Last + 1;
        }
        EXPECT_EQ(next, c.last + 1) << c.name;
        EXPECT_LE(most - fewest, 1) << c.name;
    }
}

// A fault on a line that a worker thread owns is reported as the one-thread
// step reports it: the worker tests its own floating-point flags.
TEST(StepEquality, FaultOnAWorkersLineGivesTheSameMessage) {
    struct FaultCase {
        const char* name;  // the part the message names
        void (*spoil)(TTask&);
    };
    const FaultCase cases[] = {
        // The last row belongs to the last thread: its sweep along j overflows.
        {"температурного поля", [](TTask& t) { t.State.T(t.Cross.NXLast, 3) = 1e307; }},
        // Only the row next to the face WR lies in the two-phase zone, where a
        // distribution coefficient of 1 divides by zero.
        {"доли твердой фазы",
         [](TTask& t) {
             t.Phys.Kdist = 1;
             for (int f = 0; f < FaceCount; ++f)
                 for (int k = -150; k <= 150; ++k)
                     t.State.Q[f][k] = 0;
             for (int j = -t.Cross.NYLast; j <= t.Cross.NYLast; ++j)
                 t.State.T(t.Cross.NXLast - 1, j) = t.Phys.TLiq - 10;
         }},
        // The face WR is the last row, the last thread's: its convective
        // flux overflows.
        {"тепловых потоков на поверхности", [](TTask&) { FaceSegs(fWR)[1].HTC = 1e308; }},
    };
    ThreadsGuard restore;
    for (const FaultCase& c : cases) {
        TTask& t = StartDefaultTask();
        c.spoil(t);
        auto before = std::make_unique<TTaskState>(t.State);
        std::string expected;
        try {
            t.CalcStepStraight();
        } catch (const EZarnError& e) {
            expected = e.what();
        }
        ASSERT_NE(expected.find("Ошибка вычислений"), std::string::npos) << c.name << ": " << expected;
        ASSERT_NE(expected.find(c.name), std::string::npos) << expected;
        for (const StepVariant& v : StepVariants()) {
            v.Use();
            t.State = *before;
            try {
                t.CalcStep();
                ADD_FAILURE() << c.name << ", " << v << ": no fault reported";
            } catch (const EZarnError& e) {
                EXPECT_EQ(e.what(), expected) << c.name << ", " << v;
            }
        }
    }
}

// The step forms the conductance of two solid nodes before its sweeps, so
// that a solid section can skip those divisions.  On a fresh task no node is
// solid: that value overflowing is no fault of the step, as in the
// straightforward one, and the fields stay the same.
TEST(StepEquality, AValueNoNodeUsesRaisesNoFault) {
    ThreadsGuard restore;
    TTask& t = StartDefaultTask();
    t.Phys.LambdaSol = 1e306;
    auto before = std::make_unique<TTaskState>(t.State);
    ASSERT_NO_THROW(t.CalcTemperatureStraight());
    auto straight = std::make_unique<TTaskState>(t.State);
    for (const StepVariant& v : StepVariants()) {
        v.Use();
        t.State = *before;
        EXPECT_NO_THROW(t.CalcTemperature()) << v;
        EXPECT_TRUE(SameBytes(straight->T, t.State.T)) << v;
    }
}

}  // namespace

#include "model/uprStepThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <new>
#include <system_error>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int MaxDefaultThreads = 8;
constexpr int SpinMicroseconds = 5000;
int Chosen = 0;

// A waiting thread first spins (a step's parts follow each other within
// microseconds), then yields (on a busy machine the thread it waits for may
// need this core), then sleeps until notified.  The spin is a plain load
// loop without the processor's pause hint: under a hypervisor a run of pause
// instructions makes the virtual processor give up its core (pause-loop
// exiting), which turned every barrier of a step into tens of microseconds.

// The processors this process may run on: its affinity mask (as taskset or
// a container's CPU set leaves it), which the machine's count of cores does
// not see; at least 1.
int AvailableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        if (const int n = CPU_COUNT(&set); n > 0)
            return n;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

class TPartsPool {
public:
    ~TPartsPool() {
        Stopping_.store(true, std::memory_order_relaxed);
        Generation_.fetch_add(1);
        Notify();
        Workers_.clear();  // joins
    }

    void Run(int Parts, void (*Job)(void*, int, int), void* Context) {
        if (Parts <= 1) {
            Job(Context, 0, 1);
            return;
        }
        if (Reserve(Parts) < Parts)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        Job_ = Job;
        Context_ = Context;
        Parts_ = Parts;
        // Every worker answers every job, those beyond Parts too, so none can
        // still be reading this job's fields when the next one is written.
        Pending_.store(int(Workers_.size()), std::memory_order_relaxed);
        Generation_.fetch_add(1);
        Notify();
        Job(Context, 0, Parts);
        WaitFor(Pending_, [](int v) { return v == 0; });
    }

    // Starts the threads Parts parts need, between jobs, and returns how
    // many parts can run: fewer when the system starts no more threads (a
    // machine short of memory or of processes), the next call tries again.
    int Reserve(int Parts) {
        while (int(Workers_.size()) < Parts - 1) {
            // A new thread waits for the next job, not the one before it.
            const int part = int(Workers_.size()) + 1;
            const int seen = Generation_.load();
            try {
                Workers_.emplace_back([this, part, seen] { Serve(part, seen); });
                Threads_.store(int(Workers_.size()) + 1, std::memory_order_relaxed);
            } catch (const std::system_error&) {
                break;
            } catch (const std::bad_alloc&) {
                break;
            }
        }
        return std::min(Parts, int(Workers_.size()) + 1);
    }

    void Barrier() {
        const int generation = BarrierGeneration_.load(std::memory_order_acquire);
        if (Arrived_.fetch_add(1, std::memory_order_acq_rel) == Parts_ - 1) {
            // The last to arrive opens the barrier; nobody can arrive at the
            // next one before it is open, so the count is reset in time.
            Arrived_.store(0, std::memory_order_relaxed);
            BarrierGeneration_.fetch_add(1);
            Notify();
        } else {
            WaitFor(BarrierGeneration_, [generation](int v) { return v != generation; });
        }
    }

private:
    // Waits until done(Word) holds: spins, yields, then sleeps on the
    // condition variable until a Notify.
    template <typename Done>
    void WaitFor(std::atomic<int>& Word, Done done) {
        // Spinning covers the gap between two steps of a run, including a
        // refresh of the windows and their events, which can take a few
        // milliseconds on a slow machine (workers that slept through them
        // made every following step wait for their wake-up); yielding
        // covers a busy machine; beyond that the thread sleeps.
        // With more threads than processors to run them the thread waited
        // for may need this one's processor: no spinning then (a spin of
        // every waiter made a step on one processor take seconds).
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const bool spin = Threads_.load(std::memory_order_relaxed) <= Cpus_;
        for (int k = 1; spin; ++k) {
            if (done(Word.load(std::memory_order_acquire)))
                return;
            if (k % 64 == 0 && Clock::now() - start > std::chrono::microseconds(SpinMicroseconds))
                break;
        }
        for (int k = 0; k < 50; ++k) {
            if (done(Word.load(std::memory_order_acquire)))
                return;
            std::this_thread::yield();
        }
        // Either the notifier sees this sleeper, or this sleeper sees the
        // notifier's new value: both counters are sequentially consistent.
        Sleepers_.fetch_add(1);
        {
            std::unique_lock lock(Mutex_);
            while (!done(Word.load()))
                Wake_.wait(lock);
        }
        Sleepers_.fetch_sub(1);
    }
    // After a change of a word that threads wait on.
    void Notify() {
        if (Sleepers_.load() > 0) {
            { std::lock_guard lock(Mutex_); }
            Wake_.notify_all();
        }
    }

    void Serve(int Part, int seen) {
        for (;;) {
            WaitFor(Generation_, [seen](int v) { return v != seen; });
            seen = Generation_.load(std::memory_order_acquire);
            if (Stopping_.load(std::memory_order_relaxed))
                return;
            if (Part < Parts_)
                Job_(Context_, Part, Parts_);
            if (Pending_.fetch_sub(1) == 1)
                Notify();
        }
    }

    // Written by the calling thread before a job is announced by Generation_.
    void (*Job_)(void*, int, int) = nullptr;
    void* Context_ = nullptr;
    int Parts_ = 1;
    std::atomic<int> Generation_{0};
    std::atomic<int> Pending_{0};
    std::atomic<int> Arrived_{0};
    std::atomic<int> BarrierGeneration_{0};
    std::atomic<bool> Stopping_{false};
    std::atomic<int> Sleepers_{0};
    std::mutex Mutex_;
    std::condition_variable Wake_;
    std::vector<std::jthread> Workers_;
    std::atomic<int> Threads_{1};  // the workers and the calling thread
    const int Cpus_ = AvailableCpus();
};

TPartsPool& Pool() {
    static TPartsPool pool;
    return pool;
}

// OMP_NUM_THREADS when it gives a count, else 0.
int EnvironmentThreads() {
    if (const char* env = std::getenv("OMP_NUM_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        // OMP_NUM_THREADS may list counts for nested levels ("4,2"): the first counts.
        if (end != env && n > 0)
            return int(std::min(n, long(MaxStepThreads)));
    }
    return 0;
}

TTeamChooser& Chooser() {
    static TTeamChooser chooser;
    return chooser;
}

}  // namespace

int DefaultStepThreads() {
    if (const int n = EnvironmentThreads())
        return n;
    return std::min(AvailableCpus(), MaxDefaultThreads);
}

int StepThreads() {
    static const int Default = DefaultStepThreads();
    return Chosen > 0 ? Chosen : Default;
}

void SetStepThreads(int Count) { Chosen = std::clamp(Count, 0, MaxStepThreads); }

namespace {
bool CountGiven() {
    static const bool environment = EnvironmentThreads() > 0;
    return Chosen > 0 || environment;
}
}  // namespace

int StepTeam(int Rows, int Cols) {
    const long nodes = long(Rows) * long(Cols);
    // The threads start with the first step, so that no later step
    // allocates; the team is no larger than the threads the system gave
    // (the fields do not depend on the team).
    const int cap = Pool().Reserve(int(std::clamp<long>(nodes / MinNodesPerThread, 1, StepThreads())));
    if (CountGiven())
        return cap;
    return Chooser().Next(cap);
}

void NoteStepTime(int Team, double Seconds) {
    if (!CountGiven())
        Chooser().Note(Team, Seconds);
}

void TTeamChooser::StartTrial(int Cap) {
    Cap_ = Cap;
    CandidateCount_ = 0;
    for (int team = 1; team < Cap && CandidateCount_ < 7; team *= 2)
        Candidates_[CandidateCount_++] = team;
    Candidates_[CandidateCount_++] = Cap;
    for (double& b : Best_)
        b = HUGE_VAL;
    Trial_ = 0;
    Steps_ = 0;
}

int TTeamChooser::Next(int Cap) {
    if (Cap != Cap_)
        StartTrial(Cap);
    if (Trial_ < CandidateCount_)
        return Candidates_[Trial_];
    if (Steps_ >= HoldSteps)
        StartTrial(Cap);
    return Trial_ < CandidateCount_ ? Candidates_[Trial_] : Chosen_;
}

void TTeamChooser::Note(int Team, double Seconds) {
    if (Trial_ >= CandidateCount_) {
        ++Steps_;
        return;
    }
    if (Team != Candidates_[Trial_])
        return;
    // The first steps of a team wake its threads and move the field to
    // their caches: they do not count.
    if (Steps_ >= 2)
        Best_[Trial_] = std::min(Best_[Trial_], Seconds);
    if (++Steps_ < TrialSteps)
        return;
    Steps_ = 0;
    if (++Trial_ < CandidateCount_)
        return;
    int best = 0;
    for (int k = 1; k < CandidateCount_; ++k)
        if (Best_[k] < Best_[best])
            best = k;
    Chosen_ = Candidates_[best];
}

TLineShare LineShare(int First, int Last, int Part, int Parts) {
    const int lines = Last - First + 1;
    const int base = lines / Parts, extra = lines % Parts;
    const int begin = First + Part * base + std::min(Part, extra);
    const int count = base + (Part < extra ? 1 : 0);
    return {begin, begin + count - 1};
}

TLineShare UnitShare(int First, int Last, int Part, int Parts, int Unit, int Origin) {
    const TLineShare units = LineShare((First - Origin) / Unit, (Last - Origin) / Unit, Part, Parts);
    if (units.First > units.Last)
        return {Last + 1, Last};
    return {std::max(First, Origin + units.First * Unit),
            std::min(Last, Origin + (units.Last + 1) * Unit - 1)};
}

void NodeShares(const long* RowWeights, int Rows, int Cols, int Parts, int* Starts) {
    long total = 0;
    for (int r = 0; r < Rows; ++r)
        total += RowWeights[r];
    // Part k starts where the weight of the nodes before it reaches k / Parts
    // of the whole, within a row by the share of the row's nodes.
    int r = 0;
    long before = 0;  // the weight of the rows before row r
    Starts[0] = 0;
    for (int k = 1; k < Parts; ++k) {
        const long target = total * k / Parts;
        while (r < Rows - 1 && before + RowWeights[r] <= target)
            before += RowWeights[r++];
        const long within = std::min<long>((target - before) * Cols / RowWeights[r], Cols);
        Starts[k] = std::max(r * Cols + int(within), Starts[k - 1]);
    }
    Starts[Parts] = Rows * Cols;
}

void RunParts(int Parts, void (*Job)(void*, int, int), void* Context) {
    Pool().Run(Parts, Job, Context);
}

void PartsBarrier(int Parts) {
    if (Parts > 1)
        Pool().Barrier();
}

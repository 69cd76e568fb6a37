#pragma once
// How many threads the computation step uses, how the field is split between
// them, and the small pool of threads that runs the step's parts.

// The thread count of the step.  By default the processors the program may
// run on (its affinity mask) up to 8;
// the environment variable OMP_NUM_THREADS, when set to a positive number,
// overrides that, and SetStepThreads overrides both.
int StepThreads();
// 0 returns to the default.
void SetStepThreads(int Count);
// The default count: OMP_NUM_THREADS if set, else the processors up to 8.
int DefaultStepThreads();

// The form of the sweeps' packs of eight lanes: eight doubles in one
// register where the processor has AVX-512 with its byte lanes, else two
// halves of four (AVX2 and the portable instruction set).  Both give the
// same bits; by default the processor decides, and the tests run every form
// that runs on the machine.
enum class TStepPacks { Auto, Halves, Wide };
void SetStepPacks(TStepPacks Packs);
// Whether the wide form runs here: on AVX-512, or in a build whose loops
// are all built for the portable instruction set (the sanitizers' build).
bool WidePacksRunHere();

// The most threads a step runs on, whatever count is given.
constexpr int MaxStepThreads = 64;

// The rules that split a field between the threads.
//
// StepTeam: how many threads a field of Rows x Cols nodes is worth: at most
// StepThreads(), and no more than one per MinNodesPerThread nodes, because
// on a small grid waking a thread costs more than its share of the work;
// and no more than the threads the system starts (on a machine short of
// memory a run goes on with those it has, down to one).
//
// LineShare: the lines First..Last are cut into Parts runs of whole lines, as
// equal as they can be, the longer runs first; part k gets Share.First ..
// Share.Last (empty when Share.First > Share.Last).  Each line is solved by one
// thread, so the order of the operations along a line is that of one thread.
//
// UnitShare: as LineShare, but in whole units of Unit lines, counted from
// Origin (<= First): the lines Origin + k Unit .. Origin + (k + 1) Unit - 1
// that lie in First..Last go to one part together.  For the columns of the
// sweeps along i, whose threads write their columns of the working fields
// in every row: cut where the fields' cache lines start, two runs never
// share a line, which would move from core to core as both threads write it.
//
// NodeShares: the nodes of a field of Rows x Cols, numbered in row order, cut
// into Parts runs of about equal weight, where row r weighs RowWeights[r] (>
// 0) spread evenly over its nodes; part k gets the nodes Starts[k] ..
// Starts[k + 1] - 1.  For the work done node by node, whose cost differs from
// row to row.
//
// The step gives each thread one run of rows, for the time coefficients and
// the sweeps along j, and one run of columns in whole cache lines of the
// working fields (UnitShare), for the sweeps along i.  The
// material model, node by node, and the boundary fluxes of the face nodes in
// its run (whose temperatures it has just read) go by NodeShares, weighted
// by the two-phase nodes of each row (whose calls of pow cost many times a
// node's selects): runs in row order share a cache line with the next
// thread's only at their ends, where runs of columns share one in every row
// of every field they write (a row of a field is not a whole number of cache
// lines).
//
// With the default thread count (neither SetStepThreads nor OMP_NUM_THREADS
// gives one), StepTeam also weighs speed: handing the field from core to
// core may cost more than the threads save (on some virtual machines two
// threads take longer than one), so the step tries the teams of
// TTeamChooser in turn and keeps the fastest.  The fields do not depend on
// the team.  A given count is used as it stands.
constexpr int MinNodesPerThread = 1500;
int StepTeam(int Rows, int Cols);
// After a whole step on StepTeam's team: how long it took.
void NoteStepTime(int Team, double Seconds);

// Chooses a team of at most Cap threads from the times of whole steps: each
// of 1, 2, 4, ... and Cap runs TrialSteps steps, the one with the shortest
// step (the least time of a trial, which the machine's other work disturbs
// least) is kept for HoldSteps steps, then the trial starts again, so the
// choice follows the growing two-phase zone and the machine's load.  A new
// Cap starts a new trial.
class TTeamChooser {
public:
    static constexpr int TrialSteps = 12;
    static constexpr int HoldSteps = 3000;
    int Next(int Cap);
    void Note(int Team, double Seconds);

private:
    void StartTrial(int Cap);
    int Cap_ = 0;
    int Candidates_[8] = {};
    double Best_[8] = {};
    int CandidateCount_ = 0;
    int Trial_ = 0;   // the candidate on trial; CandidateCount_ while holding
    int Steps_ = 0;   // steps of this trial, or of the hold
    int Chosen_ = 1;
};
struct TLineShare {
    int First;
    int Last;
};
TLineShare LineShare(int First, int Last, int Part, int Parts);
TLineShare UnitShare(int First, int Last, int Part, int Parts, int Unit, int Origin);
void NodeShares(const long* RowWeights, int Rows, int Cols, int Parts, int* Starts);

// Runs Job(Part, Parts) for every Part in 0..Parts-1 at once and returns when
// all have finished; part 0 runs on the calling thread, the others on the
// pool's threads, which are started the first time they are needed and then
// wait for the next job.  One job at a time: the step is run from one thread.
// A job must not throw.
void RunParts(int Parts, void (*Job)(void* Context, int Part, int Parts), void* Context);
template <typename F>
void RunParts(int Parts, F& Job) {
    RunParts(
        Parts, [](void* c, int part, int parts) { (*static_cast<F*>(c))(part, parts); }, &Job);
}
// Inside a job of Parts parts: waits until every part has come here.
void PartsBarrier(int Parts);

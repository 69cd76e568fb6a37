#pragma once
// How many threads the computation step uses, how the field is split between
// them, and the small pool of threads that runs the step's parts.

// The thread count of the step.  By default the machine's cores up to 8;
// the environment variable OMP_NUM_THREADS, when set to a positive number,
// overrides that, and SetStepThreads overrides both.
int StepThreads();
// 0 returns to the default.
void SetStepThreads(int Count);
// The default count: OMP_NUM_THREADS if set, else the cores up to 8.
int DefaultStepThreads();

// The one rule that splits a field between the threads.
//
// StepTeam: how many threads a field of Rows x Cols nodes is worth: at most
// StepThreads(), and no more than one per MinNodesPerThread nodes, because
// on a small grid waking a thread costs more than its share of the work.
//
// LineShare: the lines First..Last are cut into Parts runs of whole lines, as
// equal as they can be, the longer runs first; part k gets Share.First ..
// Share.Last (empty when Share.First > Share.Last).  Each line is solved by one
// thread, so the order of the operations along a line is that of one thread.
//
// The step gives each thread one run of rows, for the sweeps along j, and one
// run of columns, which it keeps for everything else: the time coefficients,
// the sweeps along i and the material model.  So a thread reads what others
// wrote only where a sweep needs whole rows or whole columns, and the
// two-phase band along the wide faces, whose nodes call pow, is shared
// evenly.
constexpr int MinNodesPerThread = 1500;
int StepTeam(int Rows, int Cols);
struct TLineShare {
    int First;
    int Last;
};
TLineShare LineShare(int First, int Last, int Part, int Parts);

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

#pragma once
// The computation of one casting task: its state block, the tridiagonal
// solver, the temperature step, the material model, the boundary fluxes and
// the shell lines.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/uprDataAxis.h"
#include "data/uprDataCross.h"
#include "data/uprDataPhys.h"
#include "data/uprInitData.h"
#include "model/uprStepThreads.h"

struct TBoundSeg;

constexpr int NodeLo = -150;
constexpr int NodeHi = 150;
constexpr int NodeSpan = 301;

// A node field: 301 x 301 doubles indexed [i + 150][j + 150], j fastest.
struct TNodeField {
    double V[NodeSpan][NodeSpan];
    double& operator()(int i, int j) noexcept { return V[i + 150][j + 150]; }
    double operator()(int i, int j) const noexcept { return V[i + 150][j + 150]; }
    // Row i as an array indexed by j (j = -150..150).
    double* Row(int i) noexcept { return V[i + 150] + 150; }
    const double* Row(int i) const noexcept { return V[i + 150] + 150; }
};

// A working field of the fast step, indexed as TNodeField: its rows are
// padded to whole cache lines (WorkLineNodes doubles each) and it starts on
// a line, so that column j of every row begins a line where j - NodeLo is a
// multiple of WorkLineNodes.  The threads of the sweeps along i write their
// runs of columns of these fields in every row; runs cut there (UnitShare)
// share no cache line of them.  The state's fields keep the results file's
// layout, so the temperatures they write still share a line at each cut.
constexpr int WorkLineNodes = 8;
constexpr int WorkRowSpan = (NodeSpan + WorkLineNodes - 1) / WorkLineNodes * WorkLineNodes;
struct alignas(WorkLineNodes * sizeof(double)) TWorkField {
    double V[NodeSpan][WorkRowSpan];
    double* Row(int i) noexcept { return V[i - NodeLo] - NodeLo; }
    const double* Row(int i) const noexcept { return V[i - NodeLo] - NodeLo; }
};

// One face's boundary flux, indexed by node index -150..150.
struct TFaceFlux {
    double V[NodeSpan];
    double& operator[](int k) noexcept { return V[k + 150]; }
    double operator[](int k) const noexcept { return V[k + 150]; }
};

// Shell lines along one line through the centre, all in metres.
struct TShellLines {
    double DLiq, DSol, D50, D90, D95, D99;
    double LLiq, Width2Ph, LSol, L50, L90, L95, L99;
    double XTLiq, XTSol;
};
static_assert(sizeof(TShellLines) == 120);

// The state of the followed cross-section.  Its bytes are the body of a
// results-file record, so the layout is fixed.
struct TTaskState {
    TAxisPoint Pos;
    int32_t SegIdx[FaceCount];  // current segment of NH, NF, WL, WR (1-based)
    TFaceFlux Q[FaceCount];     // boundary flux, W/m2, positive when heat leaves
    TNodeField T;               // temperature, K
    TNodeField Ceff;            // effective heat capacity, J/(kg K)
    TNodeField Lambda;          // conductivity, W/(m K)
    TNodeField Ro;              // density, kg/m3
    TNodeField Fs;              // solid fraction
    TShellLines ShellX;         // along i at j = 0
    TShellLines ShellY;         // along j at i = 0
    unsigned char Reserved[9632];
};
static_assert(sizeof(TTaskState) == 3643584);
static_assert(offsetof(TTaskState, Pos) == 0);
static_assert(offsetof(TTaskState, SegIdx) == 24);
static_assert(offsetof(TTaskState, Q) == 40);
static_assert(offsetof(TTaskState, T) == 9672);
static_assert(offsetof(TTaskState, Ceff) == 734480);
static_assert(offsetof(TTaskState, Lambda) == 1459288);
static_assert(offsetof(TTaskState, Ro) == 2184096);
static_assert(offsetof(TTaskState, Fs) == 2908904);
static_assert(offsetof(TTaskState, ShellX) == 3633712);
static_assert(offsetof(TTaskState, ShellY) == 3633832);
static_assert(offsetof(TTaskState, Reserved) == 3633952);
static_assert(offsetof(TShellLines, DLiq) == 0);
static_assert(offsetof(TShellLines, DSol) == 8);
static_assert(offsetof(TShellLines, D50) == 16);
static_assert(offsetof(TShellLines, D90) == 24);
static_assert(offsetof(TShellLines, D95) == 32);
static_assert(offsetof(TShellLines, D99) == 40);
static_assert(offsetof(TShellLines, LLiq) == 48);
static_assert(offsetof(TShellLines, Width2Ph) == 56);
static_assert(offsetof(TShellLines, LSol) == 64);
static_assert(offsetof(TShellLines, L50) == 72);
static_assert(offsetof(TShellLines, L90) == 80);
static_assert(offsetof(TShellLines, L95) == 88);
static_assert(offsetof(TShellLines, L99) == 96);
static_assert(offsetof(TShellLines, XTLiq) == 104);
static_assert(offsetof(TShellLines, XTSol) == 112);

// Stop conditions.
enum TStopMode : uint8_t { smMould = 0, smTsol = 1, smCustom = 2 };

// Model settings that outlive a task.
extern double Kkr1;  // square-root law in the mould, mm/min^0.5
extern double Kkr2;  // square-root law below the mould, mm/min^0.5
extern double GLiq1, GSol1, GLiq2, GSol2;
extern uint8_t StopModeDef;
extern uint8_t SolidFracModel;  // 0 simplified, 1 through diffusion
extern double ProfA, ProfB, ProfC;
// Bounds of the two-phase zone, K.
extern double TMushUpper, TMushLower;

// The tridiagonal solver: A y[k-1] - C y[k] + B y[k+1] = -F for the interior
// nodes, y[First] = Kappa1 y[First+1] + Mu1, y[Last] = Kappa2 y_old[Last-1] + Mu2.
class TTDMA {
public:
    using TLine = TRangeArray<double, -150, 150>;
    TLine AX{}, BX{}, CX{}, FX{};
    TLine AY{}, BY{}, CY{}, FY{};

    // Column J of Field over i = First..Last.
    void SolveX(int First, int Last, double Kappa1, double Mu1, double Kappa2, double Mu2, int J,
                TNodeField& Field);
    // Row I of Field over j = First..Last.
    void SolveY(int First, int Last, double Kappa1, double Mu1, double Kappa2, double Mu2, int I,
                TNodeField& Field);
};

// The density of a node at temperature T with solid fraction Fs, by the
// scheme's three tests, where the later one decides: below the solidus the
// solid's, above the liquidus the liquid's, between them the mixture; Ro
// when none holds (T not a number).  The straightforward step and the fast
// one both form it here.
inline void SetDensity(const TDataPhys& Phys, double T, double Fs, double& Ro) {
    if (T < Phys.TSol)
        Ro = Phys.RoSol;
    if (T > Phys.TLiq)
        Ro = Phys.RoLiq;
    if (Phys.TSol <= T && T <= Phys.TLiq)
        Ro = (1 - Fs) * Phys.RoLiq + Fs * Phys.RoSol;
}

// The conductivity and the effective heat capacity of a two-phase node with
// solid fraction Fs and its derivative by temperature DFs (the latent heat's
// share), mixed as the scheme writes them; both steps form them here.
inline double MushLambda(const TDataPhys& Phys, double Fs) {
    return (1 - Fs) * Phys.LambdaLiq + Fs * Phys.LambdaSol;
}
inline double MushCeff(const TDataPhys& Phys, double Fs, double DFs) {
    return (1 - Fs) * Phys.CLiq + Fs * Phys.CSol + Phys.Lc * DFs;
}

// A node of the two-phase zone, which the material model passes twice (the
// solid fraction, then the capacity with latent heat), each time calling pow.
struct TMushNode {
    int16_t I, J;
};

class TTask {
public:
    TDataCross Cross{};
    TDataPhys Phys{};
    uint8_t StopMode = 0;
    TTaskState State{};
    double LiqDepth = 0;
    double KMould = 0;
    double KStrand = 0;
    double ShellSqrt = 0;
    std::unique_ptr<TTDMA> TDMA;
    // The physical range of the temperature field, K: from the coldest
    // cooling medium the strand has met (its melt before any) to the melt
    // temperature.  A step whose field leaves it stops the run.
    double TGuardLow = -HUGE_VAL;
    double TGuardHigh = HUGE_VAL;
    // Lowers TGuardLow to the media of the segments in State.SegIdx, those
    // whose fluxes the next step applies.
    void MeetMedia();
    // Stops the run whose new temperature field has left that range, with
    // the message for how it left: from the whole field and the segments of
    // the step, so that it does not depend on which node was found first.
    [[noreturn]] void ThrowOutOfRange() const;

    void Start();
    void Init();
    // One computation step, on the threads of StepThreads(): the same fields,
    // bit for bit, as CalcStepStraight.
    void CalcStep();
    // The reference step: every part in its straightforward form, one thread.
    void CalcStepStraight();
    void NextPoint();
    static void AdvancePoint(TAxisPoint& P);
    bool IsFinished() const;

    // What the windows show of the task.  A step that fails leaves a field
    // that is no physical one (the run stops on it), so once the run loop
    // has said so (StepFailed), the windows show the copy kept at the last
    // refresh of the views (KeepShownState): the position and the
    // temperature and solid fraction of the section's nodes, which is what
    // the windows read of it; its other fields are not kept.  Before a
    // failure, or with no copy kept, it is State.
    const TTaskState& ShownState() const { return StepFailed_ && Shown_ ? *Shown_ : State; }
    void KeepShownState();
    void StepFailed() { StepFailed_ = true; }
    // A file's records have replaced the field: the windows show State again.
    void StateReplaced() { StepFailed_ = false; }

    // The temperature step.  CalcTemperature is the one the run uses; it gives
    // bit for bit the fields of CalcTemperatureStraight, which fills the
    // solver line by line and solves every row and every column in turn.
    void CalcTemperature();
    void CalcTemperatureStraight();
    void CalcMushBounds();
    // The solid fraction and the properties of every node, on the step's
    // threads: what CalcSolidFraction and CalcProperties give, bit for bit.
    void CalcMaterial();
    void CalcSolidFraction();
    void CalcProperties();
    void CalcDensity(int I, int J);
    void CalcCeff(int I, int J);
    void CalcLambda(int I, int J);
    void CalcBoundFluxes();
    void CalcShellX();
    void CalcShellY();

    // The profile factor of the heat-transfer coefficient at Pos across a
    // face of half size Half, K its value at the corners: ProfA u^2 + ProfB u
    // + ProfC with ProfA and ProfC as SetProfile(K) sets them.  The passes
    // over the faces call SetProfile before they start, so that the threads
    // of a step only read the settings.
    static double HTCProfile(double Pos, double Half, double K);
    static void SetProfile(double K);
    // The profile's corner value that the fluxes use.
    static constexpr double FluxProfileK = 0.95;
    static double ConvFlux(double T, double TEnv, double Alpha);
    static double RadFlux(double T, double TEnv, double Emis);

private:
    friend struct TFastStep;
    // Runs the temperature step and, with Material, the solid fraction and
    // properties, and with Fluxes the boundary fluxes, on the step's threads;
    // throws the first fault in step order.
    void RunParallel(bool Temperature, bool Material, bool Fluxes);
    // The last parts of the straightforward step: fluxes and shell lines.
    void CalcFluxesAndShells();
    void CalcShells();
    // The boundary fluxes by node: the segment of Face's table that cools the
    // section at this step (State.SegIdx moved on as the section has moved),
    // and the flux through node K of Face under Seg.
    int32_t FluxSegment(int Face) const;
    double FaceFlux(int Face, const TBoundSeg& Seg, int K) const;
    // The last node index along Face: the nodes are -FaceLast..FaceLast.
    int FaceLast(int Face) const { return Face == fNH || Face == fNF ? Cross.NXLast : Cross.NYLast; }

    // Working storage of the temperature step, allocated with the task: the
    // field after the sweep along j, the time coefficients of the nodes, and
    // the sweep coefficients of all columns, solved side by side.
    TWorkField W_{};
    TWorkField D_{};
    TWorkField Alpha_{};
    TWorkField Beta_{};
    // The field after the sweeps along j of the straightforward step, made
    // with its solver when that step first runs.
    std::unique_ptr<TNodeField> StraightW_;
    // The two-phase nodes the material model lists, and their working
    // values: a thread's list starts at the number of its first node (in row
    // order), with room for every node of its run.
    TMushNode MushNodes_[NodeSpan * NodeSpan]{};
    double MushWork_[NodeSpan * NodeSpan]{};
    // The two-phase nodes each thread of the last material model found in
    // each row, which weigh the runs of the next one, and how many threads
    // that was.
    int MushRows_[MaxStepThreads][NodeSpan]{};
    int MushRowsParts_ = 0;
    // The boundary fluxes the threads form, which become the state's once
    // the parts before them have raised no fault.
    TFaceFlux QNext_[FaceCount]{};
    // The copy of ShownState, made at the first KeepShownState.
    std::unique_ptr<TTaskState> Shown_;
    bool StepFailed_ = false;
};

extern std::unique_ptr<TTask> Task;
// The state blocks read from the last results file, in file order.
extern std::vector<std::unique_ptr<TTaskState>> ResultBlocks;

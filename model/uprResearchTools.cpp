/*
 * Computes the cooling of one strand cross-section as it moves along the caster. Start places the
 * section and Init fills its fields; each step then solves the temperature, derives solid fraction
 * and material properties from it, and ends with the surface fluxes and shell lines. Those
 * properties and fluxes are the coefficients and boundary conditions of the next temperature
 * solve, so the order within a step matters. The two-phase bounds and the profile factors are
 * globals shared by these parts, and they must be set before the loops that read them.
 */
#include "model/uprResearchTools.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>
#include <utility>

#include "data/uprErrors.h"
#include "model/uprCoolGrid.h"
#include "model/uprStepChecks.h"

double Kkr1 = 30;
double Kkr2 = 27;
double GLiq1 = 0.49;
double GSol1 = 0.2;
double GLiq2 = 0;
double GSol2 = 0;
uint8_t StopModeDef = smCustom;
uint8_t SolidFracModel = 1;
// CalcBoundFluxes overwrites ProfA and ProfC through SetProfile; ProfB keeps the value set here or
// by the settings.
double ProfA = -0.5;
double ProfB = 0;
double ProfC = 0.5;
double TMushUpper = 0;
double TMushLower = 0;

std::unique_ptr<TTask> Task;
std::vector<std::unique_ptr<TTaskState>> ResultBlocks;

namespace {

// The sweep shared by both directions.  y(k) addresses the solved line.
template <typename Y>
void Sweep(int First, int Last, double Kappa1, double Mu1, double Kappa2, double Mu2,
           const double* A, const double* B, const double* C, const double* F, Y y) {
    double alpha[NodeSpan + 1];
    double beta[NodeSpan + 1];
    // alpha[k + 150] belongs to node k.
    double* Alpha = alpha + 150;
    double* Beta = beta + 150;
    Alpha[First + 1] = Kappa1;
    Beta[First + 1] = Mu1;
    // Substituting y[k-1] = Alpha[k] y[k] + Beta[k] into the equation of node k gives the next
    // pair. With A = B = 1, C = 3 and Alpha[k] = 1, D is 2 and Alpha[k+1] is 0.5. D stays above
    // zero while C exceeds A + B and Alpha does not exceed 1.
    for (int k = First + 1; k <= Last - 1; ++k) {
        const double D = C[k] - A[k] * Alpha[k];
        Alpha[k + 1] = B[k] / D;
        Beta[k + 1] = (A[k] * Beta[k] + F[k]) / D;
    }
    // The last node takes its neighbour's value from before this solve.
    y(Last) = Kappa2 * y(Last - 1) + Mu2;
    // Running down to First also applies the first boundary condition, since Alpha[First + 1] and
    // Beta[First + 1] hold Kappa1 and Mu1.
    for (int k = Last - 1; k >= First; --k)
        y(k) = Alpha[k + 1] * y(k + 1) + Beta[k + 1];
}

}  // namespace

void TTDMA::SolveX(int First, int Last, double Kappa1, double Mu1, double Kappa2, double Mu2,
                   int J, TNodeField& Field) {
    // The pointers are to element 0 of each line, so the sweep can index them with negative node
    // numbers. The caller must have filled First + 1..Last - 1.
    Sweep(First, Last, Kappa1, Mu1, Kappa2, Mu2, &AX.Raw(0), &BX.Raw(0), &CX.Raw(0), &FX.Raw(0),
          [&Field, J](int k) -> double& { return Field(k, J); });
}

void TTDMA::SolveY(int First, int Last, double Kappa1, double Mu1, double Kappa2, double Mu2,
                   int I, TNodeField& Field) {
    double* row = Field.Row(I);
    Sweep(First, Last, Kappa1, Mu1, Kappa2, Mu2, &AY.Raw(0), &BY.Raw(0), &CY.Raw(0), &FY.Raw(0),
          [row](int k) -> double& { return row[k]; });
}

// ---------------------------------------------------------------------------
// Task life

void TTask::Start() {
    // The position comes before Init, whose flux pass chooses the segments by State.Pos.Z.
    State.Pos = AxisState.ZeroPoint;
    AxisState.CurrentPoint = State.Pos;
    Init();
}

void TTask::Init() {
    StopMode = StopModeDef;
    const int N = Cross.NXLast, M = Cross.NYLast;
    Checked("начального состояния", [&] {
        for (int i = -N; i <= N; ++i)
            for (int j = -M; j <= M; ++j)
                State.T(i, j) = T0Casting;
        // The bounds and a zero solid fraction must both stand before CalcProperties, which reads
        // them to choose and mix the properties.
        CalcMushBounds();
        for (int i = -N; i <= N; ++i)
            for (int j = -M; j <= M; ++j)
                State.Fs(i, j) = 0;
        CalcProperties();
        BuildBoundSegs();
        // No face cools the strand below the coldest medium it has met, and
        // nothing heats it above its melt (uprStepChecks.h); the fluxes
        // lower the bound to the media of their segments.
        TGuardLow = T0Casting - GuardMarginBelow;
        // Both limits are set afresh before the first fluxes, because MeetMedia can only lower
        // TGuardLow, never raise it.
        TGuardHigh = T0Casting + GuardMarginAbove;
        CalcBoundFluxes();
        // Converts mm/min^0.5 to m/s^0.5. For Kkr1 = 30 this gives about 0.00387, which after 60 s
        // makes a shell of 0.03 m.
        KMould = Kkr1 / (1000 * std::sqrt(60.0));
        KStrand = Kkr2 / (1000 * std::sqrt(60.0));
    });
}

// The temperature solve still uses the properties and fluxes left by the previous step, or by
// Init. The solid fraction must follow it and precede the properties, which are mixed by that
// fraction.
void TTask::CalcStepStraight() {
    Checked("температурного поля", [&] { CalcTemperatureStraight(); });
    Checked("доли твердой фазы", [&] {
        CalcMushBounds();
        CalcSolidFraction();
    });
    Checked("теплофизических свойств", [&] { CalcProperties(); });
    CalcFluxesAndShells();
}

void TTask::CalcFluxesAndShells() {
    Checked("тепловых потоков на поверхности", [&] { CalcBoundFluxes(); });
    CalcShells();
}

void TTask::CalcShells() {
    Checked("толщины корки", [&] {
        CalcShellX();
        CalcShellY();
        // The coefficient in force is applied to the whole time since the start, not just to the
        // time spent below the mould.
        const double K = State.Pos.Z > Mould.Finish.Z ? KStrand : KMould;
        ShellSqrt = std::sqrt(State.Pos.Time) * K;
    });
}

// The unsigned addition avoids signed overflow: 2147483647 is followed by -2147483648.
void TTask::AdvancePoint(TAxisPoint& P) {
    // The step number keeps its low 32 bits, as SetAxisPoint stores it: a
    // run without a stop condition may go past 2^31 steps.
    P.NodeZ = static_cast<int32_t>(static_cast<uint32_t>(P.NodeZ) + 1u);
    P.Z += AxisState.ZStepCopy;
    P.Time += AxisState.TimeStep;
}

void TTask::NextPoint() {
    AdvancePoint(State.Pos);
    AxisState.CurrentPoint = State.Pos;
}

// With smTsol the centre node decides, in kelvin: for TSol = 1700 the run ends at 1530 or below.
// Under smCustom this is never true, so only a stop or an error ends the run loop.
bool TTask::IsFinished() const {
    switch (StopMode) {
    case smMould: return State.Pos.Z >= Mould.Finish.Z;
    case smTsol: return State.T(0, 0) <= 0.9 * Phys.TSol;
    default: return false;
    }
}

void TTask::KeepShownState() {
    if (!Shown_)
        Shown_ = std::make_unique<TTaskState>();
    TTaskState& s = *Shown_;
    s.Pos = State.Pos;
    // The section's rows, whole: one contiguous block of each field.
    const int N = Cross.NXLast;
    const std::size_t rows = std::size_t(2 * N + 1);
    // Row -N lies at V[150 - N]. For N = 10 the copy starts at row 140 and takes 21 rows of 301
    // doubles, including the nodes of those rows outside the section.
    std::copy_n(State.T.V[-N - NodeLo], rows * NodeSpan, s.T.V[-N - NodeLo]);
    std::copy_n(State.Fs.V[-N - NodeLo], rows * NodeSpan, s.Fs.V[-N - NodeLo]);
}

// ---------------------------------------------------------------------------
// Temperature step

void TTask::CalcTemperatureStraight() {
    if (!TDMA)
        TDMA = std::make_unique<TTDMA>();
    if (!StraightW_)
        StraightW_ = std::make_unique<TNodeField>();
    TTDMA& s = *TDMA;
    TNodeField& W = *StraightW_;
    const int N = Cross.NXLast, M = Cross.NYLast;
    const double HX = Cross.HX, HY = Cross.HY;
    const double dt = AxisState.TimeStep;
    TNodeField& T = State.T;
    const TNodeField& L = State.Lambda;
    const TNodeField& Ro = State.Ro;
    const TNodeField& Ce = State.Ceff;
    auto D = [&](int i, int j) { return Ro(i, j) * Ce(i, j) / (0.5 * dt); };

    // W starts as a copy because the sweep reads the old value next to the last node before
    // overwriting it, and because nodes outside the section must survive the assignment back to T.
    W = T;
    for (int i = -N; i <= N; ++i) {
        for (int j = -M + 1; j <= M - 1; ++j) {
            const double d = D(i, j);
            // The conductivity between two nodes is their mean, 35 for 30 and 40. BY at j equals
            // AY at j + 1, so the heat leaving one node is the heat entering its neighbour.
            s.AY.Raw(j) = (L(i, j) + L(i, j - 1)) / 2 / HY / HY;
            s.BY.Raw(j) = (L(i, j + 1) + L(i, j)) / 2 / HY / HY;
            s.CY.Raw(j) = s.AY.Raw(j) + s.BY.Raw(j) + d;
            s.FY.Raw(j) = T(i, j) * d;
        }
        // The surface node lies below its inner neighbour by Q * HY / Lambda. A flux of 1e6 W/m2
        // with HY = 0.005 m and Lambda = 30 gives about 167 K.
        const double Mu1 = -State.Q[fNF][i] * HY / L(i, -M);
        const double Mu2 = -State.Q[fNH][i] * HY / L(i, M);
        s.SolveY(-M, M, 1, Mu1, 1, Mu2, i, W);
    }
    // The second sweep takes the result of the first as its old field, in both T and W, while the
    // properties stay those of the previous step.
    T = W;
    for (int j = -M; j <= M; ++j) {
        for (int i = -N + 1; i <= N - 1; ++i) {
            const double d = D(i, j);
            s.AX.Raw(i) = (L(i, j) + L(i - 1, j)) / 2 / HX / HX;
            s.BX.Raw(i) = (L(i + 1, j) + L(i, j)) / 2 / HX / HX;
            s.CX.Raw(i) = s.AX.Raw(i) + s.BX.Raw(i) + d;
            s.FX.Raw(i) = T(i, j) * d;
        }
        const double Mu1 = -State.Q[fWL][j] * HX / L(-N, j);
        const double Mu2 = -State.Q[fWR][j] * HX / L(N, j);
        s.SolveX(-N, N, 1, Mu1, 1, Mu2, j, W);
    }
    T = W;
}

// ---------------------------------------------------------------------------
// Material model

void TTask::CalcMushBounds() {
    // With TLiq = 1800, TSol = 1700 and the default shares, model 0 gives 1751 and 1720, and model
    // 1 gives 1800 and 1700. Another model number leaves both bounds unchanged.
    const double delta = Phys.TLiq - Phys.TSol;
    if (SolidFracModel == 0) {
        TMushUpper = Phys.TLiq - GLiq1 * delta;
        TMushLower = Phys.TSol + GSol1 * delta;
    } else if (SolidFracModel == 1) {
        TMushUpper = Phys.TLiq - GLiq2 * delta;
        TMushLower = Phys.TSol + GSol2 * delta;
    }
}

void TTask::CalcSolidFraction() {
    const int N = Cross.NXLast, M = Cross.NYLast;
    const bool known = SolidFracModel == 0 || SolidFracModel == 1;
    const double upper = TMushUpper, lower = TMushLower;
    const double T0 = T0Casting, TLiq = Phys.TLiq, k = Phys.Kdist;
    for (int i = -N; i <= N; ++i) {
        for (int j = -M; j <= M; ++j) {
            const double T = State.T(i, j);
            // The run guard: this is the first loop of the step that reads
            // the new field.
            if (!InPhysicalRange(T, TGuardLow, TGuardHigh))
                ThrowOutOfRange();
            // An unknown model keeps the old solid fractions, but its temperatures have still
            // passed the range test above.
            if (!known)
                continue;
            double& Fs = State.Fs(i, j);
            if (T >= upper)
                Fs = 0;
            if (upper > T && T > lower) {
                if (SolidFracModel == 0) {
                    Fs = 0.5;
                } else {
                    // R is 1 at the liquidus, which gives Fs = 0, and grows as the node cools. For
                    // T0 = 1820, TLiq = 1800, T = 1780 and k = 0.5, R is 2 and Fs is 1 - 2^-2 =
                    // 0.75. The formula needs T0 above TLiq and k below 1.
                    const double R = (T0 - T) / (T0 - TLiq);
                    Fs = 1 - std::pow(R, 1 / (k - 1));
                }
            }
            if (T <= lower)
                Fs = 1;
        }
    }
}

void TTask::ThrowOutOfRange() const {
    // The fluxes of the step that failed are those of the segments in
    // SegIdx: both steps stop before they form the next ones.
    bool roll[FaceCount];
    for (int face = 0; face < FaceCount; ++face)
        roll[face] = FaceSegs(face)[std::clamp(State.SegIdx[face], 1, MaxSegs)].QFix > 0;
    // The rolls are to blame when the field is only too cold (no node above
    // the melt or not a number) and only on faces a roll cools now: a node
    // too cold elsewhere, on a face under a spray band say, has diverged.
    const int N = Cross.NXLast, M = Cross.NYLast;
    const auto coldUnderRolls = [&] {
        bool cold = false;
        for (int i = -N; i <= N; ++i)
            for (int j = -M; j <= M; ++j) {
                const double T = State.T(i, j);
                if (!std::isfinite(T) || T > TGuardHigh)
                    return false;
                if (T >= TGuardLow)
                    continue;
                // A corner node lies on two faces, and one of them under a roll is enough. A cold
                // node inside the section rules the rolls out at once.
                if (!((i == -N && roll[fWL]) || (i == N && roll[fWR]) || (j == -M && roll[fNF]) ||
                      (j == M && roll[fNH])))
                    return false;
                cold = true;
            }
        return cold;
    };
    ::ThrowOutOfRange(coldUnderRolls());
}

// Density switches at TLiq and TSol, whereas the capacity and conductivity below switch at
// TMushUpper and TMushLower.
void TTask::CalcDensity(int I, int J) { SetDensity(Phys, State.T(I, J), State.Fs(I, J), State.Ro(I, J)); }

void TTask::CalcCeff(int I, int J) {
    if (SolidFracModel != 0 && SolidFracModel != 1)
        return;
    const double T = State.T(I, J);
    const double Fs = State.Fs(I, J);
    double& Ceff = State.Ceff(I, J);
    if (T >= TMushUpper)
        Ceff = Phys.CLiq;
    if (TMushUpper > T && T > TMushLower) {
        if (Phys.FixCMush != 0) {
            Ceff = Phys.CMush;
        } else {
            double dFs;
            if (SolidFracModel == 0) {
                dFs = 1 / (Phys.TLiq - Phys.TSol);
            } else {
                const double k = Phys.Kdist;
                const double T0 = T0Casting;
                const double P = (T0 - Phys.TLiq) / (T0 - T);
                // This is the size of the slope of the solid fraction formula in
                // CalcSolidFraction, with P = 1 / R. For the same sample values P is 0.5, the
                // exponent is 3 and dFs is 0.0125 per kelvin. A change to either formula must be
                // carried over to the other.
                dFs = std::pow(P, (2 - k) / (1 - k)) / (1 - k) / (T0 - Phys.TLiq);
            }
            Ceff = MushCeff(Phys, Fs, dFs);
        }
    }
    if (T <= TMushLower)
        Ceff = Phys.CSol;
}

void TTask::CalcLambda(int I, int J) {
    if (SolidFracModel != 0 && SolidFracModel != 1)
        return;
    const double T = State.T(I, J);
    const double Fs = State.Fs(I, J);
    double& Lambda = State.Lambda(I, J);
    if (T >= TMushUpper)
        Lambda = Phys.LambdaLiq;
    if (TMushUpper > T && T > TMushLower)
        Lambda = MushLambda(Phys, Fs);
    if (T <= TMushLower)
        Lambda = Phys.LambdaSol;
}

// The three calls for a node read only its temperature and solid fraction, not each other's
// results.
void TTask::CalcProperties() {
    const int N = Cross.NXLast, M = Cross.NYLast;
    for (int i = -N; i <= N; ++i)
        for (int j = -M; j <= M; ++j) {
            CalcDensity(i, j);
            CalcCeff(i, j);
            CalcLambda(i, j);
        }
}

// ---------------------------------------------------------------------------
// Boundary fluxes

void TTask::SetProfile(double K) {
    ProfC = 1;
    ProfA = K - 1;
}

// The factor is 1 at the middle of the face and K + ProfB at its corners. With K = 0.95 and ProfB
// = 0 it is 0.9875 halfway.
double TTask::HTCProfile(double Pos, double Half, double K) {
    const double u = std::fabs(Pos / Half);
    // ProfA and ProfC as SetProfile(K) sets them.
    return (K - 1) * u * u + ProfB * u + 1;
}

double TTask::ConvFlux(double T, double TEnv, double Alpha) { return (T - TEnv) * Alpha; }

double TTask::RadFlux(double T, double TEnv, double Emis) {
    // Both temperatures must be in kelvin. A surface at 1500 facing 300 with Emis = 0.8 loses
    // about 229 kW/m2.
    return (5.67e-8 * Emis) * (T * T * T * T - TEnv * TEnv * TEnv * TEnv);
}

// Moves on by at most one segment per call, so a section that has passed several ends catches up
// over later calls. A section exactly at an end still belongs to the segment that ends there.
int32_t TTask::FluxSegment(int Face) const {
    const TSegTable& segs = FaceSegs(Face);
    int32_t idx = State.SegIdx[Face];
    if (State.Pos.Z == 0)
        idx = 1;
    // A state copied in from elsewhere may hold any index; keep it inside the table.
    if (idx < 1)
        idx = 1;
    if (idx > MaxSegs)
        idx = MaxSegs;
    // The air segment is the last one filled: its cooling goes on past its end.
    if (State.Pos.Z > segs[idx].FinishZ.Z && idx < SegsUsed[Face])
        idx += 1;
    return idx;
}

double TTask::FaceFlux(int Face, const TBoundSeg& Seg, int K) const {
    const int N = Cross.NXLast, M = Cross.NYLast;
    double T;
    switch (Face) {
    case fNH: T = State.T(K, M); break;
    case fNF: T = State.T(K, -M); break;
    case fWL: T = State.T(-N, K); break;
    default: T = State.T(N, K); break;
    }
    // K counts along i on these two faces and along j on the others, so the coordinate and half
    // size must match. Only the convective part follows the profile; radiation and QFix do not.
    const bool narrow = Face == fNH || Face == fNF;
    const double P = narrow ? HTCProfile(Cross.X.Raw(K), Cross.LXHalf, FluxProfileK)
                            : HTCProfile(Cross.Y.Raw(K), Cross.LYHalf, FluxProfileK);
    return RadFlux(T, Seg.TEnv, Seg.Emis) + ConvFlux(T, Seg.TEnv, Seg.HTC * P) + Seg.QFix;
}

void TTask::CalcBoundFluxes() {
    SetProfile(FluxProfileK);
    for (int face = 0; face < FaceCount; ++face) {
        int32_t& idx = State.SegIdx[face];
        // The index is stored back because the next call advances from it, and MeetMedia reads it
        // after the loop.
        idx = FluxSegment(face);
        const TBoundSeg& seg = FaceSegs(face)[idx];
        TFaceFlux& q = State.Q[face];
        const int last = FaceLast(face);
        for (int k = -last; k <= last; ++k)
            q[k] = FaceFlux(face, seg, k);
    }
    MeetMedia();
}

// The lower limit remembers the coldest medium met so far: a section that has left a cold zone may
// still hold nodes cooled there.
void TTask::MeetMedia() {
    for (int face = 0; face < FaceCount; ++face) {
        const TBoundSeg& seg = FaceSegs(face)[std::clamp(State.SegIdx[face], 1, MaxSegs)];
        if (seg.Kind != skEmpty)  // a gap in the table cools nothing
            TGuardLow = std::min(TGuardLow, seg.TEnv - GuardMarginBelow);
    }
}

// ---------------------------------------------------------------------------
// Shell lines

void TTask::CalcShellX() {
    const int N = Cross.NXLast;
    const double HX = Cross.HX, half = Cross.LXHalf;
    TShellLines& s = State.ShellX;
    auto fs = [&](int i) { return State.Fs(i, 0); };
    // All the scans share i, so each level goes on from where the previous one stopped, and the
    // levels must rise. With HX = 0.005, Fs = 0 on nodes 0..9, 0.6 on node 10 and 1 beyond, DLiq
    // is 0.05 and DSol is 0.055.
    int i = 0;
    auto scan = [&](double& D, double level) {
        while (fs(i) < level && i < N - 1) {
            D += HX;
            i += 1;
        }
    };
    s.DLiq = 0;
    scan(s.DLiq, 0.05);
    s.D50 = s.DLiq;
    scan(s.D50, 0.5);
    s.D90 = s.D50;
    scan(s.D90, 0.9);
    s.D95 = s.D90;
    scan(s.D95, 0.95);
    s.D99 = s.D95;
    scan(s.D99, 0.99);
    s.DSol = s.D99;
    scan(s.DSol, 1);
    // The D values are measured from the centre and the L values from the surface.
    s.LLiq = half - s.DLiq;
    s.L50 = half - s.D50;
    s.L90 = half - s.D90;
    s.L95 = half - s.D95;
    s.L99 = half - s.D99;
    s.LSol = half - s.DSol;
    s.Width2Ph = s.DSol - s.DLiq;

    // A second walk from the centre finds the same kind of lines by temperature, independent of
    // the solid fraction model.
    i = 0;
    double xLiq = 0;
    while (State.T(i, 0) > Phys.TLiq && i < N - 1) {
        xLiq += HX;
        i += 1;
    }
    double xSol = xLiq;
    while (State.T(i, 0) > Phys.TSol && i < N - 1) {
        xSol += HX;
        i += 1;
    }
    s.XTLiq = half - xLiq;
    s.XTSol = half - xSol;

    // Once the centre is fully solid the depth stays at the last position where it was not.
    if (State.Fs(0, 0) < 1)
        LiqDepth = State.Pos.Z;
}

void TTask::CalcShellY() {
    const int M = Cross.NYLast;
    const double HY = Cross.HY, half = Cross.LYHalf;
    TShellLines& s = State.ShellY;
    auto fs = [&](int j) { return State.Fs(0, j); };
    int j = 0;
    s.DLiq = 0;
    // Here the liquid ends at the first node with any solid, while CalcShellX lets it reach 0.05.
    // A node with Fs = 0.02 stops this scan but not that one.
    while (fs(j) == 0 && j < M - 1) {
        s.DLiq += HY;
        j += 1;
    }
    auto scan = [&](double& D, double level) {
        while (fs(j) < level && j < M - 1) {
            D += HY;
            j += 1;
        }
    };
    // The 90 and 95 percent lines and the temperature lines are not formed along this axis, so
    // those fields of ShellY keep their earlier values.
    s.D50 = s.DLiq;
    scan(s.D50, 0.5);
    s.D99 = s.D50;
    scan(s.D99, 0.99);
    s.DSol = s.D99;
    scan(s.DSol, 1);
    s.LLiq = half - s.DLiq;
    s.L50 = half - s.D50;
    s.L99 = half - s.D99;
    s.LSol = half - s.DSol;
    s.Width2Ph = s.DSol - s.DLiq;
}

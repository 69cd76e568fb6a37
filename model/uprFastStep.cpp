// The computation step arranged for speed and spread over threads.  Every
// value it writes is, bit for bit, the value of the straightforward step
// (CalcTemperatureStraight, CalcSolidFraction, CalcProperties): each value
// comes from the same operations on the same operands in the same order, only
// the order in which independent values are formed changes.
//
// Threads (model/uprStepThreads): the rows are split between them for the
// sweep along j, the columns for the sweep along i, interleaved rows for the
// material model (StepTeam, LineShare and InterleavedShare say how).  A line is solved by one thread from its
// first node to its last, so its recurrence is that of the single-thread step.  Each thread clears and tests
// its own floating-point flags around its share of each part, because the
// flags belong to the thread that raised them.

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <utility>

#include "data/uprInitData.h"
#include "model/uprResearchTools.h"
#include "model/uprStepChecks.h"
#include "model/uprStepThreads.h"

// The sweeps are built for the portable instruction set and for wider
// vectors, chosen at run time by the processor.  Wider vectors compute the
// same IEEE operations on more elements at once (no fused multiply-add:
// -ffp-contract=off), so every clone gives the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZARN_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ZARN_VECTOR_CLONES
#endif

namespace {

enum TStepPart { spTemperature, spSolidFraction, spProperties, StepPartCount };

// What the threads of one step found, gathered for the thread that throws.
struct TStepFaults {
    std::atomic<int> Raised[StepPartCount] = {};
    std::atomic<bool> Unstable{false};
    std::atomic<bool> Any{false};

    // Tests this thread's flags after its share of Part and clears them for the next.
    void Note(TStepPart Part) {
        const int raised = std::fetestexcept(FPFaults);
        if (raised != 0) {
            Raised[Part].fetch_or(raised, std::memory_order_relaxed);
            Any.store(true, std::memory_order_relaxed);
            std::feclearexcept(FPFaults);
        }
    }
    void NoteUnstable() {
        Unstable.store(true, std::memory_order_relaxed);
        Any.store(true, std::memory_order_relaxed);
    }
    // The error the single-thread step would raise first: parts in step order,
    // and within the solid fraction the run guard before the flags (the guard
    // stops that part before its flags are tested).
    void ThrowFirst(bool Material) const {
        if (const int r = Raised[spTemperature].load())
            ThrowComputationFault("температурного поля", r);
        if (!Material)
            return;
        if (Unstable.load())
            ThrowUnstable();
        if (const int r = Raised[spSolidFraction].load())
            ThrowComputationFault("доли твердой фазы", r);
        if (const int r = Raised[spProperties].load())
            ThrowComputationFault("теплофизических свойств", r);
    }
};

}  // namespace

struct TFastStep {
    // The sweep along j for the rows Rows, from State.T into W_.  The time
    // coefficient of a node and the conductance between two neighbours are
    // formed once and used by both lines that need them (the same value as
    // forming them twice).  Each row's recurrence is a chain of dependent
    // divisions, so rows are solved in groups, interleaved, to keep several
    // chains going at once; each row's chain is unchanged.
    ZARN_VECTOR_CLONES static void RowSweeps(TTask& t, TLineShare Rows) {
        const int M = t.Cross.NYLast;
        const double HY = t.Cross.HY;
        const double halfDt = 0.5 * AxisState.TimeStep;
        TTaskState& S = t.State;

        for (int i = Rows.First; i <= Rows.Last; ++i) {
            const double* ro = S.Ro.Row(i);
            const double* ce = S.Ceff.Row(i);
            double* d = t.D_.Row(i);
            for (int j = -M; j <= M; ++j)
                d[j] = ro[j] * ce[j] / halfDt;
        }

        constexpr int Group = 8;
        double g[NodeSpan + 1][Group];
        double alpha[NodeSpan + 1][Group];
        double beta[NodeSpan + 1][Group];
        auto G = [&](int j) -> double* { return g[j + 150]; };  // conductance between j - 1 and j
        auto Alpha = [&](int j) -> double* { return alpha[j + 150]; };
        auto Beta = [&](int j) -> double* { return beta[j + 150]; };
        for (int i0 = Rows.First; i0 <= Rows.Last; i0 += Group) {
            const int rows = std::min(Group, Rows.Last - i0 + 1);
            const double* l[Group];
            const double* tt[Group];
            const double* d[Group];
            double* w[Group];
            double mu2[Group];
            for (int r = 0; r < rows; ++r) {
                const int i = i0 + r;
                l[r] = S.Lambda.Row(i);
                tt[r] = S.T.Row(i);
                d[r] = t.D_.Row(i);
                w[r] = t.W_.Row(i);
                for (int j = -M + 1; j <= M; ++j)
                    G(j)[r] = (l[r][j] + l[r][j - 1]) * 0.5 / HY / HY;  // x * 0.5 is x / 2 exactly
                Alpha(-M + 1)[r] = 1;
                Beta(-M + 1)[r] = -S.Q[fNF][i] * HY / l[r][-M];
                mu2[r] = -S.Q[fNH][i] * HY / l[r][M];
            }
            for (int k = -M + 1; k <= M - 1; ++k) {
                const double* gk = G(k);
                const double* gk1 = G(k + 1);
                const double* ak = Alpha(k);
                const double* bk = Beta(k);
                double* ak1 = Alpha(k + 1);
                double* bk1 = Beta(k + 1);
                for (int r = 0; r < rows; ++r) {
                    const double A = gk[r], B = gk1[r];
                    const double C = A + B + d[r][k];
                    const double F = tt[r][k] * d[r][k];
                    const double D = C - A * ak[r];
                    ak1[r] = B / D;
                    bk1[r] = (A * bk[r] + F) / D;
                }
            }
            // The last node takes its neighbour's value from before the solve.
            for (int r = 0; r < rows; ++r)
                w[r][M] = 1 * tt[r][M - 1] + mu2[r];
            for (int k = M - 1; k >= -M; --k) {
                const double* ak1 = Alpha(k + 1);
                const double* bk1 = Beta(k + 1);
                for (int r = 0; r < rows; ++r)
                    w[r][k] = ak1[r] * w[r][k + 1] + bk1[r];
            }
        }
    }

    // The sweep along i for the columns Cols, side by side, from W_ into
    // State.T: the inner loops run along contiguous memory, one column per
    // element.  The conductance between rows i and i + 1 is the B of row i
    // and the A of row i + 1.
    ZARN_VECTOR_CLONES static void ColumnSweeps(TTask& t, TLineShare Cols) {
        if (Cols.First > Cols.Last)
            return;
        const int N = t.Cross.NXLast;
        const int j0 = Cols.First, j1 = Cols.Last;
        const double HX = t.Cross.HX;
        TTaskState& S = t.State;
        double gPrev[NodeSpan];
        double gNext[NodeSpan];
        double* GPrev = gPrev + 150;
        double* GNext = gNext + 150;
        {
            const double* l = S.Lambda.Row(-N);
            const double* lNext = S.Lambda.Row(-N + 1);
            const double* qwl = &S.Q[fWL][0];
            double* a = t.Alpha_.Row(-N + 1);
            double* b = t.Beta_.Row(-N + 1);
            for (int j = j0; j <= j1; ++j) {
                a[j] = 1;
                b[j] = -qwl[j] * HX / l[j];
                GPrev[j] = (lNext[j] + l[j]) * 0.5 / HX / HX;
            }
        }
        for (int i = -N + 1; i <= N - 1; ++i) {
            const double* l = S.Lambda.Row(i);
            const double* lNext = S.Lambda.Row(i + 1);
            const double* w = t.W_.Row(i);
            const double* d = t.D_.Row(i);
            const double* a = t.Alpha_.Row(i);
            const double* b = t.Beta_.Row(i);
            double* aNext = t.Alpha_.Row(i + 1);
            double* bNext = t.Beta_.Row(i + 1);
            for (int j = j0; j <= j1; ++j) {
                const double A = GPrev[j];
                const double B = (lNext[j] + l[j]) * 0.5 / HX / HX;
                const double C = A + B + d[j];
                const double F = w[j] * d[j];
                const double D = C - A * a[j];
                aNext[j] = B / D;
                bNext[j] = (A * b[j] + F) / D;
                GNext[j] = B;
            }
            std::swap(GPrev, GNext);
        }
        {
            const double* l = S.Lambda.Row(N);
            const double* qwr = &S.Q[fWR][0];
            const double* w = t.W_.Row(N - 1);
            double* tt = S.T.Row(N);
            for (int j = j0; j <= j1; ++j)
                tt[j] = 1 * w[j] + -qwr[j] * HX / l[j];
        }
        for (int i = N - 1; i >= -N; --i) {
            const double* a = t.Alpha_.Row(i + 1);
            const double* b = t.Beta_.Row(i + 1);
            const double* tNext = S.T.Row(i + 1);
            double* tt = S.T.Row(i);
            for (int j = j0; j <= j1; ++j)
                tt[j] = a[j] * tNext[j] + b[j];
        }
    }

    // The solid fraction of the rows Rows, with the run guard; false when
    // a temperature lies outside the physical range.  CalcSolidFraction's
    // three tests (liquid 0, two-phase law, solid 1; the later one decides)
    // give: solid 1, else two-phase the law, else liquid 0, else unchanged.
    // The first loop sets the liquid and solid nodes with compares and
    // selects, which the compiler can vectorize; only a line that has
    // two-phase nodes is passed again, and only those nodes call pow, with
    // the same operands and the same divisions.
    ZARN_VECTOR_CLONES static bool SolidFractionLines(TTask& t, TLineShare Rows) {
        const int M = t.Cross.NYLast;
        const double low = t.TGuardLow, high = t.TGuardHigh;
        const int model = SolidFracModel;
        const bool known = model == 0 || model == 1;
        const double upper = TMushUpper, lower = TMushLower;
        const double T0 = T0Casting, TLiq = t.Phys.TLiq, k = t.Phys.Kdist;
        int outside = 0;
        for (int i = Rows.First; i <= Rows.Last; i += Rows.Stride) {
            const double* tt = t.State.T.Row(i);
            double* fs = t.State.Fs.Row(i);
            int mush = 0;
            if (!known) {
                for (int j = -M; j <= M; ++j)
                    outside |= !InPhysicalRange(tt[j], low, high);
                continue;
            }
            for (int j = -M; j <= M; ++j) {
                const double T = tt[j];
                // InPhysicalRange without its branch (NaN fails both).
                outside |= !((T >= low) & (T <= high));
                mush |= (upper > T) & (T > lower);
                fs[j] = T <= lower ? 1.0 : T >= upper ? 0.0 : fs[j];
            }
            if (!mush)
                continue;
            for (int j = -M; j <= M; ++j) {
                const double T = tt[j];
                if (upper > T && T > lower)
                    fs[j] = model == 0 ? 0.5 : 1 - std::pow((T0 - T) / (T0 - TLiq), 1 / (k - 1));
            }
        }
        return !outside;
    }

    // The density, effective heat capacity and conductivity of the rows
    // Rows.  The tests of CalcDensity, CalcCeff and CalcLambda, where the
    // later one decides, become selects: density: inside [TSol, TLiq] the
    // mixture, else above TLiq liquid, else below TSol solid, else unchanged;
    // capacity and conductivity: solid, else two-phase, else liquid, else
    // unchanged.  The mixtures are formed for every node and kept only where
    // the tests ask for them: with the solid fractions this step has just set
    // (0 to 1) they are finite and raise no flag.  The two-phase capacity with
    // latent heat calls pow, in a second pass over the lines that need it.
    ZARN_VECTOR_CLONES static void PropertiesLines(TTask& t, TLineShare Rows) {
        const int M = t.Cross.NYLast;
        const TDataPhys& p = t.Phys;
        const int model = SolidFracModel;
        const bool known = model == 0 || model == 1;
        const double upper = TMushUpper, lower = TMushLower;
        const double TSol = p.TSol, TLiq = p.TLiq;
        const double RoSol = p.RoSol, RoLiq = p.RoLiq;
        const double CLiq = p.CLiq, CSol = p.CSol, CMush = p.CMush, Lc = p.Lc;
        const double LambdaLiq = p.LambdaLiq, LambdaSol = p.LambdaSol;
        const bool fixed = p.FixCMush != 0;
        const double k = p.Kdist, T0 = T0Casting;
        for (int i = Rows.First; i <= Rows.Last; i += Rows.Stride) {
            const double* tt = t.State.T.Row(i);
            const double* fs = t.State.Fs.Row(i);
            double* ro = t.State.Ro.Row(i);
            double* ce = t.State.Ceff.Row(i);
            double* la = t.State.Lambda.Row(i);
            if (!known) {
                for (int j = -M; j <= M; ++j) {
                    const double T = tt[j], Fs = fs[j];
                    if (T < TSol)
                        ro[j] = RoSol;
                    if (T > TLiq)
                        ro[j] = RoLiq;
                    if (TSol <= T && T <= TLiq)
                        ro[j] = (1 - Fs) * RoLiq + Fs * RoSol;
                }
                continue;
            }
            int latent = 0;
            for (int j = -M; j <= M; ++j) {
                const double T = tt[j], Fs = fs[j];
                const double roMix = (1 - Fs) * RoLiq + Fs * RoSol;
                ro[j] = (TSol <= T) & (T <= TLiq) ? roMix
                        : T > TLiq                ? RoLiq
                        : T < TSol                ? RoSol
                                                  : ro[j];
                const bool solid = T <= lower, liquid = T >= upper;
                const bool mush = (upper > T) & (T > lower);
                const double laMix = (1 - Fs) * LambdaLiq + Fs * LambdaSol;
                la[j] = solid ? LambdaSol : mush ? laMix : liquid ? LambdaLiq : la[j];
                ce[j] = solid ? CSol : (mush & fixed) ? CMush : liquid ? CLiq : ce[j];
                latent |= mush & !fixed;
            }
            if (!latent)
                continue;
            for (int j = -M; j <= M; ++j) {
                const double T = tt[j], Fs = fs[j];
                if (upper > T && T > lower) {
                    // Formed here, not ahead of the loop: with no two-phase
                    // node these divisions must not run (and raise flags).
                    const double dFs =
                        model == 0 ? 1 / (TLiq - TSol)
                                   : std::pow((T0 - TLiq) / (T0 - T), (2 - k) / (1 - k)) /
                                         (1 - k) / (T0 - TLiq);
                    ce[j] = (1 - Fs) * CLiq + Fs * CSol + Lc * dFs;
                }
            }
        }
    }
};

void TTask::RunParallel(bool Temperature, bool Material) {
    if (Temperature && !TDMA)
        TDMA = std::make_unique<TTDMA>();
    if (Material)
        CalcMushBounds();
    const int N = Cross.NXLast, M = Cross.NYLast;
    TStepFaults faults;
    auto job = [&](int part, int parts) {
        const TLineShare cols = LineShare(-M, M, part, parts);
        std::feclearexcept(FPFaults);
        if (Temperature) {
            TFastStep::RowSweeps(*this, LineShare(-N, N, part, parts));
            // The columns need every row's sweep along j.
            PartsBarrier(parts);
            TFastStep::ColumnSweeps(*this, cols);
            faults.Note(spTemperature);
        }
        if (Material) {
            // Each row's material reads that row's new temperatures, which
            // every column's sweep wrote.
            if (Temperature)
                PartsBarrier(parts);
            if (!faults.Any.load(std::memory_order_relaxed)) {
                const TLineShare rows = InterleavedShare(-N, N, part, parts);
                if (!TFastStep::SolidFractionLines(*this, rows))
                    faults.NoteUnstable();
                faults.Note(spSolidFraction);
                TFastStep::PropertiesLines(*this, rows);
                faults.Note(spProperties);
            }
        }
    };
    RunParts(StepTeam(2 * N + 1, 2 * M + 1), job);
    faults.ThrowFirst(Material);
}

void TTask::CalcTemperature() { RunParallel(true, false); }

void TTask::CalcMaterial() { RunParallel(false, true); }

void TTask::CalcStep() {
    RunParallel(true, true);
    CalcFluxesAndShells();
}

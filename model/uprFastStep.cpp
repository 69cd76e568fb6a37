// The computation step arranged for speed and spread over threads.  Every
// value it writes is, bit for bit, the value of the straightforward step
// (CalcTemperatureStraight, CalcSolidFraction, CalcProperties,
// CalcBoundFluxes): each value comes from the same operations on the same
// operands in the same order, only the order in which independent values are
// formed changes, and a value that many nodes form from the same operands
// (the conductance between two liquid or two solid nodes) is formed once.
//
// Threads (model/uprStepThreads): each thread has a run of rows for the
// time coefficients and the sweeps along j, a run of columns for the sweeps
// along i, and a run of nodes in row order for the material model and the
// boundary fluxes of its face nodes (LineShare, UnitShare, NodeShares and the
// note beside them say how).  A line is solved by one thread from its first
// node to its last, so its recurrence is that of the single-thread step.
// Each thread clears and tests its own floating-point flags around its share
// of each part, because the flags belong to the thread that raised them.

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "data/uprInitData.h"
#include "model/uprCoolGrid.h"
#include "model/uprResearchTools.h"
#include "model/uprStepChecks.h"
#include "model/uprStepThreads.h"

// The step's loops are built for the portable instruction set, for AVX2 and
// for AVX-512 with its byte lanes (x86-64-v4), chosen at run time by the
// processor.  Wider vectors compute the same IEEE operations on more elements
// at once (no fused multiply-add: -ffp-contract=off), so every clone gives the
// same bits.  The sweeps have one body for AVX-512 and one, cloned, for the
// rest (see WideVectors).  The sanitizers' build has no clones.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZARN_X86_GCC 1
#else
#define ZARN_X86_GCC 0
#endif
#if ZARN_X86_GCC && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define ZARN_CLONES 1
#define ZARN_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#define ZARN_NARROW_CLONES __attribute__((target_clones("avx2", "default")))
#define ZARN_WIDE_VECTORS __attribute__((target("arch=x86-64-v4")))
#else
#define ZARN_CLONES 0
#define ZARN_VECTOR_CLONES
#define ZARN_NARROW_CLONES
#define ZARN_WIDE_VECTORS
#endif

namespace {

enum TStepPart { spTemperature, spSolidFraction, spProperties, spFluxes, StepPartCount };

// The form of the sweeps' packs that SetStepPacks asked for.
std::atomic<TStepPacks> StepPacks{TStepPacks::Auto};

// Whether the processor has AVX-512 with its byte lanes (x86-64-v4).
bool WideProcessor() {
#if ZARN_X86_GCC
    static const bool wide = __builtin_cpu_supports("x86-64-v4");
    return wide;
#else
    return false;
#endif
}

// What the threads of one step found, gathered for the thread that throws.
struct TStepFaults {
    std::atomic<int> Raised[StepPartCount] = {};
    std::atomic<bool> Unstable{false};

    // Tests this thread's flags after its share of Part and clears them for the next.
    void Note(TStepPart Part) {
        const int raised = std::fetestexcept(FPFaults);
        if (raised != 0) {
            Raised[Part].fetch_or(raised, std::memory_order_relaxed);
            std::feclearexcept(FPFaults);
        }
    }
    void NoteUnstable() { Unstable.store(true, std::memory_order_relaxed); }
    // Whether a part before the fluxes failed: the single-thread step would
    // have stopped before them.
    bool BeforeFluxes() const {
        return Unstable.load() || Raised[spTemperature].load() || Raised[spSolidFraction].load() ||
               Raised[spProperties].load();
    }
    // The error the single-thread step would raise first: parts in step order,
    // and within the solid fraction the run guard before the flags (the guard
    // stops that part before its flags are tested).
    void ThrowFirst(const TTask& Task, bool Material, bool Fluxes) const {
        if (const int r = Raised[spTemperature].load())
            ThrowComputationFault("температурного поля", r);
        if (!Material)
            return;
        if (Unstable.load())
            Task.ThrowOutOfRange();
        if (const int r = Raised[spSolidFraction].load())
            ThrowComputationFault("доли твердой фазы", r);
        if (const int r = Raised[spProperties].load())
            ThrowComputationFault("теплофизических свойств", r);
        if (!Fluxes)
            return;
        if (const int r = Raised[spFluxes].load())
            ThrowComputationFault("тепловых потоков на поверхности", r);
    }
};

// Eight doubles side by side, for the sweeps: the lanes are eight rows (or
// columns), so the chain of dependent divisions along a row runs for eight
// rows per instruction.  A pack of eight comes in two forms, chosen by the
// processor at run time (see WideVectors): V8, GCC's generic vector of
// eight, one register with AVX-512; and V4x2, two vectors of four, for AVX2
// and the portable set.  GCC keeps a generic vector wider than the
// registers in memory and copies it lane by lane, so the code written for
// V8 ran three times slower with AVX2 than the same code on two halves.
// Both forms compute the same IEEE operations per lane (no fused
// multiply-add: -ffp-contract=off), so every form and every instruction set
// gives the same bits.
using V8 = double __attribute__((vector_size(64)));
// The helpers taking and returning packs are always inlined, so the argument
// passing that -Wpsabi warns about for clones without AVX-512 never happens.
#pragma GCC diagnostic ignored "-Wpsabi"
using V8Index = long long __attribute__((vector_size(64)));  // lanes to shuffle, bits
using V4 = double __attribute__((vector_size(32)));
using V4Index = long long __attribute__((vector_size(32)));

// Two vectors of four: lanes 0..3 and 4..7.  A pair is copied half by
// half, as two vectors: GCC moves a whole struct in pieces of 16 bytes,
// which a load of 32 then waits for.
template <class Half>
struct TPackPair {
    using HalfType = Half;
    Half h[2];
    TPackPair() = default;
    [[gnu::always_inline]] TPackPair(const Half& Lo, const Half& Hi) : h{Lo, Hi} {}
    [[gnu::always_inline]] TPackPair(const TPackPair& o) : h{o.h[0], o.h[1]} {}
    [[gnu::always_inline]] TPackPair& operator=(const TPackPair& o) {
        h[0] = o.h[0];
        h[1] = o.h[1];
        return *this;
    }
};
using V4x2 = TPackPair<V4>;
using V4x2Index = TPackPair<V4Index>;

#define ZARN_PAIR_OP(op)                                                                         \
    template <class H>                                                                           \
    [[gnu::always_inline]] inline TPackPair<H> operator op(const TPackPair<H>& a, const TPackPair<H>& b) { \
        return TPackPair<H>(a.h[0] op b.h[0], a.h[1] op b.h[1]);                                 \
    }                                                                                            \
    template <class H>                                                                           \
    [[gnu::always_inline]] inline TPackPair<H>& operator op##=(TPackPair<H>& a, const TPackPair<H>& b) { \
        return a = a op b;                                                                       \
    }
ZARN_PAIR_OP(+)
ZARN_PAIR_OP(-)
ZARN_PAIR_OP(*)
ZARN_PAIR_OP(/)
ZARN_PAIR_OP(^)
ZARN_PAIR_OP(|)
#undef ZARN_PAIR_OP

template <class P>
constexpr bool IsPair = std::is_same_v<P, V4x2> || std::is_same_v<P, V4x2Index>;

// The bits of a pack: the index type of the same lanes.
template <class P>
struct TPackBits;
template <>
struct TPackBits<V8> {
    using Type = V8Index;
};
template <>
struct TPackBits<V4x2> {
    using Type = V4x2Index;
};
template <class P>
using PackBits = typename TPackBits<P>::Type;

// Eight doubles (or their bits) from memory into a pack, and back.  The
// halves go as vectors of their own: a copy of the whole pair would move in
// pieces of 16 bytes, which a load of 32 then waits for.
template <class V>
[[gnu::always_inline]] inline V LoadVector(const void* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
template <class P, class E>
[[gnu::always_inline]] inline P Load8(const E* p) {
    static_assert(sizeof(P) == 8 * sizeof *p);
    if constexpr (IsPair<P>) {
        using Half = typename P::HalfType;
        return P(LoadVector<Half>(p), LoadVector<Half>(p + 4));
    } else {
        return LoadVector<P>(p);
    }
}
// The halves are stored through vector types that may alias their elements
// at any alignment: stored by memcpy from the pair, a half went through the
// general registers eight bytes at a time.
using V4Store = double __attribute__((vector_size(32), aligned(8), may_alias));
using V4IndexStore = long long __attribute__((vector_size(32), aligned(8), may_alias));
[[gnu::always_inline]] inline void StoreHalf(double* p, const V4& v) { *reinterpret_cast<V4Store*>(p) = v; }
template <class E>
[[gnu::always_inline]] inline void StoreHalf(E* p, const V4Index& v) {
    static_assert(sizeof(E) == sizeof(long long));
    *reinterpret_cast<V4IndexStore*>(p) = v;
}
template <class P, class E>
[[gnu::always_inline]] inline void Store8(E* p, const P& v) {
    static_assert(sizeof v == 8 * sizeof *p);
    if constexpr (IsPair<P>) {
        StoreHalf(p, v.h[0]);
        StoreHalf(p + 4, v.h[1]);
    } else {
        __builtin_memcpy(p, &v, sizeof v);
    }
}

template <class P>
[[gnu::always_inline]] inline P Splat(double x) {
    alignas(64) const double lanes[8] = {x, x, x, x, x, x, x, x};
    return Load8<P>(lanes);
}

[[gnu::always_inline]] inline V8Index Bits(const V8& v) {
    V8Index bits;
    __builtin_memcpy(&bits, &v, sizeof bits);
    return bits;
}
// A cast between vectors of one size keeps the bits.
[[gnu::always_inline]] inline V4x2Index Bits(const V4x2& v) {
    return V4x2Index((V4Index)v.h[0], (V4Index)v.h[1]);
}

// True when every lane of X is zero.
[[gnu::always_inline]] inline bool AllZero(V8Index X) {
    X |= __builtin_shuffle(X, V8Index{4, 5, 6, 7, 0, 1, 2, 3});
    X |= __builtin_shuffle(X, V8Index{2, 3, 0, 1, 6, 7, 4, 5});
    X |= __builtin_shuffle(X, V8Index{1, 0, 3, 2, 5, 4, 7, 6});
    return X[0] == 0;
}
[[gnu::always_inline]] inline bool AllZero(const V4x2Index& X) {
    V4Index x = X.h[0] | X.h[1];
    x |= __builtin_shuffle(x, V4Index{2, 3, 0, 1});
    x |= __builtin_shuffle(x, V4Index{1, 0, 3, 2});
    return x[0] == 0;
}

// Stores the eight values V at Field, unless Field holds them already, bit
// for bit: when threads share the step, even a store of the same value takes
// the line from the cores that have read it (see SolidFractionLines).
template <class P>
[[gnu::always_inline]] inline void StoreChanged(double* Field, const P& V) {
    if (!AllZero(Bits(V) ^ Bits(Load8<P>(Field))))
        Store8(Field, V);
}

// Selects by bits for the material loops: Pick(Mask(c), a, b) is c ? a : b.
// Written so, a loop of selects has no branch in it and the compiler
// vectorizes it for every instruction set; the ?: of the tests became
// branches for all but the widest vectors.
[[gnu::always_inline]] inline int64_t Mask(bool c) { return -int64_t(c); }
[[gnu::always_inline]] inline double Pick(int64_t m, double a, double b) {
    uint64_t ua, ub;
    __builtin_memcpy(&ua, &a, sizeof ua);
    __builtin_memcpy(&ub, &b, sizeof ub);
    const uint64_t r = (ua & uint64_t(m)) | (ub & ~uint64_t(m));
    double d;
    __builtin_memcpy(&d, &r, sizeof d);
    return d;
}

// Transposes the 8 x 8 block r: afterwards r[c][k] is what r[k][c] was.
[[gnu::always_inline]] inline void Transpose8(V8 r[8]) {
    V8 t[8], u[8];
    for (int k = 0; k < 8; k += 2) {
        t[k] = __builtin_shuffle(r[k], r[k + 1], V8Index{0, 8, 2, 10, 4, 12, 6, 14});
        t[k + 1] = __builtin_shuffle(r[k], r[k + 1], V8Index{1, 9, 3, 11, 5, 13, 7, 15});
    }
    for (int k = 0; k < 8; k += 4)
        for (int h = 0; h < 2; ++h) {
            u[k + h] = __builtin_shuffle(t[k + h], t[k + h + 2], V8Index{0, 1, 8, 9, 4, 5, 12, 13});
            u[k + h + 2] = __builtin_shuffle(t[k + h], t[k + h + 2], V8Index{2, 3, 10, 11, 6, 7, 14, 15});
        }
    for (int k = 0; k < 4; ++k) {
        r[k] = __builtin_shuffle(u[k], u[k + 4], V8Index{0, 1, 2, 3, 8, 9, 10, 11});
        r[k + 4] = __builtin_shuffle(u[k], u[k + 4], V8Index{4, 5, 6, 7, 12, 13, 14, 15});
    }
}
// The same on halves: each quarter of four rows by four columns is
// transposed on its own and lands in the mirrored quarter.
[[gnu::always_inline]] inline void Transpose8(V4x2 r[8]) {
    V4x2 in[8];
    for (int k = 0; k < 8; ++k)
        for (int half = 0; half < 2; ++half)
            in[k].h[half] = r[k].h[half];
    for (int R = 0; R < 2; ++R)
        for (int C = 0; C < 2; ++C) {
            const V4 r0 = in[4 * R].h[C], r1 = in[4 * R + 1].h[C], r2 = in[4 * R + 2].h[C],
                     r3 = in[4 * R + 3].h[C];
            const V4 t0 = __builtin_shuffle(r0, r1, V4Index{0, 4, 2, 6});
            const V4 t1 = __builtin_shuffle(r0, r1, V4Index{1, 5, 3, 7});
            const V4 t2 = __builtin_shuffle(r2, r3, V4Index{0, 4, 2, 6});
            const V4 t3 = __builtin_shuffle(r2, r3, V4Index{1, 5, 3, 7});
            r[4 * C].h[R] = __builtin_shuffle(t0, t2, V4Index{0, 1, 4, 5});
            r[4 * C + 1].h[R] = __builtin_shuffle(t1, t3, V4Index{0, 1, 4, 5});
            r[4 * C + 2].h[R] = __builtin_shuffle(t0, t2, V4Index{2, 3, 6, 7});
            r[4 * C + 3].h[R] = __builtin_shuffle(t1, t3, V4Index{2, 3, 6, 7});
        }
}

// Conductances known for the step: where both neighbours of eight nodes at
// once have exactly the liquid, or exactly the solid, conductivity (as the
// properties give every node outside the two-phase zone, so most of the
// section), a sweep stores the conductance formed once from that value and
// skips its divisions.  Only equal bits count, so the value stored is the
// value the nodes' own operations give; when forming the two values raises
// a flag they are not used, so the flags are those the nodes themselves
// raise.
struct TKnownConductances {
    // The liquid and the solid conductivity's bits and conductance, each in
    // eight lanes for the tests and stores of a pack: a scalar mixed into a
    // pack would be widened inside the loops.
    alignas(64) long long Bits[2][8] = {};
    alignas(64) double Value[2][8] = {};
    bool On = false;

    // Formed before the step's shares; clears the flags it raises.
    template <class Op>
    static TKnownConductances Of(double LambdaLiq, double LambdaSol, Op op) {
        TKnownConductances k;
        const double lambda[2] = {LambdaLiq, LambdaSol};
        for (int n = 0; n < 2; ++n) {
            const double value = op(lambda[n], lambda[n]);
            for (int lane = 0; lane < 8; ++lane) {
                __builtin_memcpy(&k.Bits[n][lane], &lambda[n], sizeof lambda[n]);
                k.Value[n][lane] = value;
            }
        }
        k.On = std::fetestexcept(FPFaults) == 0;
        std::feclearexcept(FPFaults);
        return k;
    }
    template <class P>
    [[gnu::always_inline]] PackBits<P> BitsOf(int n) const {
        return Load8<PackBits<P>>(Bits[n]);
    }
};

// Compute() for eight nodes, or K's value n where IsKnown(n) finds that
// both operands of all eight have exactly K's conductivity n.
template <class P, class IsKnown, class Compute>
[[gnu::always_inline]] inline P KnownOr(const TKnownConductances& K, IsKnown isKnown, Compute compute) {
    if (K.On)
        for (int n = 0; n < 2; ++n)
            if (isKnown(n))
                return Load8<P>(K.Value[n]);
    return compute();
}

// Out[j] = Op(A[j], B[j]) for j = j0..j1, eight nodes at a time through
// KnownOr.
template <class P, class Op>
[[gnu::always_inline]] inline void KnownOrLine(const TKnownConductances& K, const double* A, const double* B,
                                               double* Out, int j0, int j1, Op op) {
    int j = j0;
    for (; j + 7 <= j1; j += 8) {
        const P a = Load8<P>(A + j), b = Load8<P>(B + j);
        const auto isKnown = [&](int n) [[gnu::always_inline]] {
            return AllZero((Bits(a) ^ K.BitsOf<P>(n)) | (Bits(b) ^ K.BitsOf<P>(n)));
        };
        Store8(Out + j, KnownOr<P>(K, isKnown, [&]() [[gnu::always_inline]] { return op(a, b); }));
    }
    for (; j <= j1; ++j)
        Out[j] = op(A[j], B[j]);
}

// Asks for the cache lines of Line[j0..j1] before they are needed.
[[gnu::always_inline]] inline void PrefetchPiece(const double* Line, int j0, int j1) {
    for (int j = j0; j < j1; j += 8)
        __builtin_prefetch(Line + j);
    __builtin_prefetch(Line + j1);
}

// The conductance between two neighbours along a line with node step H, as
// the scheme writes it (x * 0.5 is x / 2 exactly); Next is the conductivity
// of the node further along the line.  For a pack the constants are held
// in eight lanes each: the same operations per lane.
struct TConductance {
    double H;
    alignas(64) double HLanes[8];
    alignas(64) static constexpr double HalfLanes[8] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    explicit TConductance(double H) : H(H) {
        for (double& lane : HLanes)
            lane = H;
    }
    [[gnu::always_inline]] double operator()(double Next, double Own) const { return (Next + Own) * 0.5 / H / H; }
    template <class P>
    [[gnu::always_inline]] P operator()(const P& Next, const P& Own) const {
        const P h = Load8<P>(HLanes);
        return (Next + Own) * Load8<P>(HalfLanes) / h / h;
    }
};

// What the temperature step knows before it starts: the conductances along
// i and along j between two liquid and between two solid nodes.
struct TKnownValues {
    TKnownConductances AlongI, AlongJ;

    explicit TKnownValues(const TTask& t)
        : AlongI(TKnownConductances::Of(t.Phys.LambdaLiq, t.Phys.LambdaSol, TConductance(t.Cross.HX))),
          AlongJ(TKnownConductances::Of(t.Phys.LambdaLiq, t.Phys.LambdaSol, TConductance(t.Cross.HY))) {}
};

// Lines of Blocks x 8 rows turned on their side: V[j + 150] holds the
// rows' values at column j, one lane per row.
template <int Blocks, class P>
struct TRowLanes {
    alignas(64) double V[NodeSpan][8 * Blocks];
    [[gnu::always_inline]] P Get(int j, int b) { return Load8<P>(V[j + 150] + 8 * b); }
    [[gnu::always_inline]] void Put(int j, int b, const P& v) { Store8(V[j + 150] + 8 * b, v); }
};

// Eight columns of Blocks x 8 rows turned on their side: Col(c) holds the
// rows' values at the chunk's column c, one lane per row.  The sweeps along
// j turn their rows a chunk at a time and use each chunk at once, while it is
// in the first-level cache.
template <int Blocks, class P>
struct TLaneChunk {
    alignas(64) double V[8][8 * Blocks];
    [[gnu::always_inline]] double* Col(int c) { return V[c]; }
    [[gnu::always_inline]] P Get(int c, int b) { return Load8<P>(V[c] + 8 * b); }
    [[gnu::always_inline]] void Put(int c, int b, const P& v) { Store8(V[c] + 8 * b, v); }
};

// Reads the rows Rows[0..8 Blocks) at the N (1..8) columns J..J + N - 1 into
// Chunk.  Mark(b, r) sees the eight rows of block b at eight columns as they
// are read (r[k] is row 8 b + k), MarkOne(c, b) the block's rows at column
// c of a chunk of fewer than eight.
template <int Blocks, class P, class Mark, class MarkOne>
[[gnu::always_inline]] inline void ToChunk(const double* const* Rows, int J, int N,
                                           TLaneChunk<Blocks, P>& Chunk, Mark mark, MarkOne markOne) {
    if (N == 8) {
        for (int b = 0; b < Blocks; ++b) {
            P r[8];
            for (int k = 0; k < 8; ++k)
                r[k] = Load8<P>(Rows[8 * b + k] + J);
            mark(b, r);
            Transpose8(r);
            for (int c = 0; c < 8; ++c)
                Chunk.Put(c, b, r[c]);
        }
        return;
    }
    for (int c = 0; c < N; ++c) {
        for (int r = 0; r < 8 * Blocks; ++r)
            Chunk.Col(c)[r] = Rows[r][J + c];
        for (int b = 0; b < Blocks; ++b)
            markOne(c, b);
    }
}

template <int Blocks, class P>
[[gnu::always_inline]] inline void ToChunk(const double* const* Rows, int J, int N, TLaneChunk<Blocks, P>& Chunk) {
    ToChunk(Rows, J, N, Chunk, [](int, const P*) {}, [](int, int) {});
}

// ToChunk for the conductivities, which also finds where they are known:
// afterwards Off[n][b][c] is zero exactly when every lane of block b at the
// chunk's column c has the bits of K's conductivity n.  The test runs on the
// rows as they are read, before they are turned, where it takes no shuffles.
template <int Blocks, class P>
[[gnu::always_inline]] inline void ToChunkKnown(const double* const* Rows, int J, int N,
                                                TLaneChunk<Blocks, P>& Chunk, const TKnownConductances& K,
                                                int64_t (&Off)[2][Blocks][8]) {
    auto mark = [&](int b, const P* r) [[gnu::always_inline]] {
        for (int n = 0; n < 2; ++n) {
            const PackBits<P> known = K.BitsOf<P>(n);
            PackBits<P> off = Bits(r[0]) ^ known;
            for (int k = 1; k < 8; ++k)
                off |= Bits(r[k]) ^ known;
            Store8(&Off[n][b][0], off);
        }
    };
    auto markOne = [&](int c, int b) [[gnu::always_inline]] {
        for (int n = 0; n < 2; ++n) {
            int64_t off = 0;
            for (int k = 0; k < 8; ++k) {
                int64_t bits;
                __builtin_memcpy(&bits, &Rows[8 * b + k][J + c], sizeof bits);
                off |= bits ^ K.Bits[n][0];
            }
            Off[n][b][c] = off;
        }
    };
    ToChunk(Rows, J, N, Chunk, mark, markOne);
}

// Writes Chunk, the N (1..8) columns J..J + N - 1, back into the first Count
// of the rows Rows.
template <int Blocks, class P>
[[gnu::always_inline]] inline void FromChunk(TLaneChunk<Blocks, P>& Chunk, int J, int N, double* const* Rows,
                                             int Count) {
    if (N == 8) {
        for (int b = 0; b < Blocks; ++b) {
            P r[8];
            for (int c = 0; c < 8; ++c)
                r[c] = Chunk.Get(c, b);
            Transpose8(r);
            for (int k = 0; k < 8 && 8 * b + k < Count; ++k)
                Store8(Rows[8 * b + k] + J, r[k]);
        }
        return;
    }
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < Count; ++r)
            Rows[r][J + c] = Chunk.Col(c)[r];
}

// A thread's list of two-phase nodes, in the task's storage.
struct TMushList {
    TMushNode* Nodes;
    double* Work;  // one value per listed node
    std::size_t Count = 0;
};

// The working lines of the sweeps along j for Blocks x 8 rows: the sweep
// coefficients over the whole rows, and the chunks of the conductivities
// (this one and the next: a conductance needs the column after its own),
// temperatures, time coefficients and solution.
template <int Blocks, class P>
struct TRowSweepLanes {
    TRowLanes<Blocks, P> Alpha, Beta;
    TLaneChunk<Blocks, P> Lambda[2], T, D, W;
    alignas(64) int64_t Off[2][2][Blocks][8];  // of ToChunkKnown, for each chunk of Lambda
};

// A thread's run of the nodes of a (2N + 1) x (2M + 1) field in row order:
// node k is row -N + k / (2M + 1), column -M + k % (2M + 1).  Its rows are
// FirstRow..LastRow, and in row i the columns FirstColumn(i)..LastColumn(i).
struct TNodeRun {
    int First, Last;  // empty when First > Last
    int N, M;
    int Cols() const { return 2 * M + 1; }
    int FirstRow() const { return First > Last ? 1 : -N + First / Cols(); }
    int LastRow() const { return First > Last ? 0 : -N + Last / Cols(); }
    int FirstColumn(int i) const { return i == FirstRow() ? -M + First % Cols() : -M; }
    int LastColumn(int i) const { return i == LastRow() ? -M + Last % Cols() : M; }
};

// What the material model of a two-phase node costs against that of another
// node, for the weights of NodeShares: its two calls of pow and its
// divisions take about as long as the selects of 20 others when the
// threads share the step (measured with 8 threads at 5 m, the fresh step
// and 299 x 299: a node's selects then read a temperature another thread
// has just formed, but leave unchanged properties unwritten; 10, right
// while every property was written, now left the runs with two-phase nodes
// the last to finish).
constexpr long TwoPhaseWeight = 20;

}  // namespace

struct TFastStep {
    // Whether Share is every line from -Last to Last: the thread has the
    // part of the step to itself.
    static bool Whole(TLineShare Share, int Last) { return Share.First == -Last && Share.Last == Last; }

    // The time coefficients of the nodes of row I.  KeepSame: eight
    // coefficients that keep their bits are not written (see
    // SolidFractionLines: the sweeps along i of other threads read them).
    template <class P>
    [[gnu::always_inline]] static inline void TimeCoefficients(TTask& t, int I, bool KeepSame) {
        const int M = t.Cross.NYLast;
        const double halfDt = 0.5 * AxisState.TimeStep;
        const double* __restrict ro = t.State.Ro.Row(I);
        const double* __restrict ce = t.State.Ceff.Row(I);
        double* __restrict d = t.D_.Row(I);
        int j = -M;
        if (KeepSame) {
            const P h = Splat<P>(halfDt);
            for (; j + 7 <= M; j += 8)
                StoreChanged(d + j, Load8<P>(ro + j) * Load8<P>(ce + j) / h);
        }
        for (; j <= M; ++j)
            d[j] = ro[j] * ce[j] / halfDt;
    }

    // The sweeps along j of Count (1..8 Blocks) rows from I0 on, side by
    // side, from State.T into W_.  A lane past Count repeats the last row:
    // it computes that row's values again (raising no other flag) and is not
    // written back.  Each lane's chain is that of its row: the conductance
    // between j and j + 1 is the B of node j and the A of node j + 1 (the
    // same value formed once).  The forward sweep turns the rows eight
    // columns at a time and forms each column's conductance and sweep
    // coefficients at once, and the backward sweep turns the solution back
    // eight columns at a time; only the sweep coefficients go through lines
    // as long as the rows.
    template <int Blocks, class P>
    [[gnu::always_inline]] static inline void RowBlock(TTask& t, int I0, int Count,
                                                       const TKnownConductances& Known, bool Shared,
                                                       TRowSweepLanes<Blocks, P>& s) {
        const int M = t.Cross.NYLast;
        const double HY = t.Cross.HY;
        const TConductance conductance(HY);
        TTaskState& S = t.State;
        constexpr int Lanes = 8 * Blocks;
        const double* lRows[Lanes];
        const double* tRows[Lanes];
        const double* dRows[Lanes];
        double* wRows[Lanes];
        alignas(64) double beta0[Lanes], mu2[Lanes], tLast[Lanes];
        for (int r = 0; r < Lanes; ++r) {
            const int i = I0 + std::min(r, Count - 1);
            lRows[r] = S.Lambda.Row(i);
            tRows[r] = S.T.Row(i);
            dRows[r] = t.D_.Row(i);
            wRows[r] = t.W_.Row(i);
            beta0[r] = -S.Q[fNF][i] * HY / lRows[r][-M];
            mu2[r] = -S.Q[fNH][i] * HY / lRows[r][M];
            // The last node takes its neighbour's value from before the solve.
            tLast[r] = tRows[r][M - 1];
        }
        // The rows' time coefficients, formed here so that they are still
        // in the cache when they are turned.
        for (int r = 0; r < Count; ++r)
            TimeCoefficients<P>(t, I0 + r, Shared);
        // Chunk q holds the columns -M + 8 q on, eight or the last few.
        const int chunks = (2 * M + 1 + 7) / 8;
        const auto width = [M](int q) { return std::min(8, M + M + 1 - 8 * q); };
        ToChunkKnown(lRows, -M, width(0), s.Lambda[0], Known, s.Off[0]);
        // gA: the conductance before the column (set at -M).
        P alpha[Blocks], beta[Blocks], gA[Blocks];
        for (int b = 0; b < Blocks; ++b) {
            gA[b] = Splat<P>(0);
            alpha[b] = Splat<P>(1);
            beta[b] = Load8<P>(beta0 + 8 * b);
            s.Alpha.Put(-M + 1, b, alpha[b]);
            s.Beta.Put(-M + 1, b, beta[b]);
        }
        for (int q = 0; q < chunks; ++q) {
            const int j = -M + 8 * q, n = width(q);
            const int here = q & 1, next = here ^ 1;
            if (q + 1 < chunks)
                ToChunkKnown(lRows, j + 8, width(q + 1), s.Lambda[next], Known, s.Off[next]);
            ToChunk(tRows, j, n, s.T);
            ToChunk(dRows, j, n, s.D);
            for (int c = 0; c < n && j + c <= M - 1; ++c) {
                const int k = j + c;
                // The conductance between k and k + 1 (the next chunk's first
                // column when c is the last), known where the marks of
                // ToChunkKnown find both columns known.
                const int c1 = c + 1 < 8 ? c + 1 : 0, at1 = c + 1 < 8 ? here : next;
                for (int b = 0; b < Blocks; ++b) {
                    const auto isKnown = [&](int m) [[gnu::always_inline]] {
                        return (s.Off[here][m][b][c] | s.Off[at1][m][b][c1]) == 0;
                    };
                    const auto compute = [&]() [[gnu::always_inline]] {
                        return conductance(s.Lambda[at1].Get(c1, b), s.Lambda[here].Get(c, b));
                    };
                    const P B = KnownOr<P>(Known, isKnown, compute);
                    if (k > -M) {
                        const P A = gA[b];
                        const P d = s.D.Get(c, b);
                        const P C = A + B + d;
                        const P F = s.T.Get(c, b) * d;
                        const P D = C - A * alpha[b];
                        alpha[b] = B / D;
                        beta[b] = (A * beta[b] + F) / D;
                        s.Alpha.Put(k + 1, b, alpha[b]);
                        s.Beta.Put(k + 1, b, beta[b]);
                    }
                    gA[b] = B;
                }
            }
        }
        // The solution goes from the last node back, and each chunk of it is
        // turned back into the rows as soon as it is whole.
        P w[Blocks];
        for (int b = 0; b < Blocks; ++b)
            w[b] = Splat<P>(1) * Load8<P>(tLast + 8 * b) + Load8<P>(mu2 + 8 * b);
        for (int q = chunks - 1; q >= 0; --q) {
            const int j = -M + 8 * q, n = width(q);
            for (int c = n - 1; c >= 0; --c) {
                const int k = j + c;
                for (int b = 0; b < Blocks; ++b) {
                    if (k < M)
                        w[b] = s.Alpha.Get(k + 1, b) * w[b] + s.Beta.Get(k + 1, b);
                    s.W.Put(c, b, w[b]);
                }
            }
            FromChunk(s.W, j, n, wRows, Count);
        }
    }

    // The sweeps along j for the rows Rows, 16 rows at a time (two chains of
    // divisions in flight), then 8 at a time.  Rows short of the whole field
    // are a share of a team.
    template <class P>
    [[gnu::always_inline]] static inline void RowSweepsOf(TTask& t, TLineShare Rows, const TKnownValues& Known) {
        const bool shared = !Whole(Rows, t.Cross.NXLast);
        TRowSweepLanes<2, P> lanes;
        TRowSweepLanes<1, P> lanes1;
        int i = Rows.First;
        for (; Rows.Last - i + 1 > 8; i += 16)
            RowBlock<2>(t, i, std::min(16, Rows.Last - i + 1), Known.AlongJ, shared, lanes);
        if (i <= Rows.Last)
            RowBlock<1>(t, i, Rows.Last - i + 1, Known.AlongJ, shared, lanes1);
    }

    // Whether the sweeps take packs of eight in one register (V8) or in two
    // halves (V4x2): by SetStepPacks, else by the processor.
    static bool WideVectors() {
        switch (StepPacks.load(std::memory_order_relaxed)) {
            case TStepPacks::Halves:
                return false;
            case TStepPacks::Wide:
                return WidePacksRunHere();
            case TStepPacks::Auto:
                break;
        }
        return WideProcessor();
    }

    ZARN_WIDE_VECTORS static void RowSweepsWide(TTask& t, TLineShare Rows, const TKnownValues& Known) {
        RowSweepsOf<V8>(t, Rows, Known);
    }
    ZARN_NARROW_CLONES static void RowSweepsNarrow(TTask& t, TLineShare Rows, const TKnownValues& Known) {
        RowSweepsOf<V4x2>(t, Rows, Known);
    }
    static void RowSweeps(TTask& t, TLineShare Rows, const TKnownValues& Known) {
        (WideVectors() ? RowSweepsWide : RowSweepsNarrow)(t, Rows, Known);
    }

    ZARN_WIDE_VECTORS static void ColumnSweepsWide(TTask& t, TLineShare Cols, const TKnownValues& Known) {
        ColumnSweepsOf<V8>(t, Cols, Known);
    }
    ZARN_NARROW_CLONES static void ColumnSweepsNarrow(TTask& t, TLineShare Cols, const TKnownValues& Known) {
        ColumnSweepsOf<V4x2>(t, Cols, Known);
    }
    // A thread that shares the columns with others sweeps its run of them
    // in strips of ColumnStrip columns, each from the first row to the last
    // and back before the next: the sweep coefficients of a strip are read
    // back while they are still in the core's own cache, and the rows'
    // pieces it reads were written by other cores a moment before.  Swept
    // whole, the runs took a fifth to a third longer on 2 and 4 threads and
    // a tenth to a fifth longer on 8 (AMD EPYC, Zen 3).  A thread alone
    // sweeps whole rows, which the processor's prefetch follows: in strips
    // its step took a twentieth to a tenth longer.  The columns are
    // independent, so the order in which they are swept changes no bit.
    static constexpr int ColumnStrip = 2 * WorkLineNodes;
    static void ColumnSweeps(TTask& t, TLineShare Cols, const TKnownValues& Known) {
        const auto sweep = WideVectors() ? ColumnSweepsWide : ColumnSweepsNarrow;
        const int strip = Whole(Cols, t.Cross.NYLast) ? Cols.Last - Cols.First + 1 : ColumnStrip;
        for (int j = Cols.First; j <= Cols.Last; j += strip)
            sweep(t, {j, std::min(Cols.Last, j + strip - 1)}, Known);
    }

    // How many rows ahead the sweeps along i ask for the lines they read,
    // when other threads sweep the other columns.  A thread's piece of a row
    // is a few cache lines, which the threads of the rows wrote a moment
    // before; the processor's own prefetch does not see such pieces coming,
    // and without asking, the sweeps along i of 8 threads took a quarter
    // longer.  A thread alone finds its lines in its own cache.
    static constexpr int PrefetchRows = 8;

    // The sweep along i for the columns Cols, side by side, from W_ into
    // State.T: the inner loops run along contiguous memory, one column per
    // element.  The conductance between rows i and i + 1 is the B of row i
    // and the A of row i + 1.
    template <class P>
    [[gnu::always_inline]] static inline void ColumnSweepsOf(TTask& t, TLineShare Cols, const TKnownValues& Known) {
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
        const TKnownConductances& known = Known.AlongI;
        const TConductance conductance(HX);
        const bool shared = !Whole(Cols, t.Cross.NYLast);
        // The sweep coefficients of a strip, kept on the thread's own stack
        // when other threads share the columns: the lines of the task's
        // fields would be fetched from the shared cache for every strip
        // before they are written (on 8 threads the step on 299 x 299 nodes
        // took a seventh longer so, and on the default grid a twentieth).
        // A thread alone keeps them in the task's fields.  Where they are
        // kept changes no operation.
        struct TStripCoefficients {
            alignas(64) double Alpha[NodeSpan][ColumnStrip];
            alignas(64) double Beta[NodeSpan][ColumnStrip];
        };
        TStripCoefficients local;
        const bool onStack = shared && j1 - j0 < ColumnStrip;
        const auto alphaRow = [&](int i) {
            return onStack ? local.Alpha[i - NodeLo] - j0 : t.Alpha_.Row(i);
        };
        const auto betaRow = [&](int i) {
            return onStack ? local.Beta[i - NodeLo] - j0 : t.Beta_.Row(i);
        };
        // The rows' pieces the forward sweep reads at row i.
        const auto prefetchRow = [&](int i) {
            PrefetchPiece(S.Lambda.Row(i + 1), j0, j1);
            PrefetchPiece(t.W_.Row(i), j0, j1);
            PrefetchPiece(t.D_.Row(i), j0, j1);
        };
        if (shared)
            for (int i = -N + 1; i <= std::min(N - 1, -N + PrefetchRows); ++i)
                prefetchRow(i);
        {
            const double* l = S.Lambda.Row(-N);
            const double* qwl = &S.Q[fWL][0];
            double* a = alphaRow(-N + 1);
            double* b = betaRow(-N + 1);
            for (int j = j0; j <= j1; ++j) {
                a[j] = 1;
                b[j] = -qwl[j] * HX / l[j];
            }
            KnownOrLine<P>(known, S.Lambda.Row(-N + 1), l, GPrev, j0, j1, conductance);
        }
        for (int i = -N + 1; i <= N - 1; ++i) {
            if (shared)
                prefetchRow(std::min(i + PrefetchRows, N - 1));
            KnownOrLine<P>(known, S.Lambda.Row(i + 1), S.Lambda.Row(i), GNext, j0, j1, conductance);
            const double* w = t.W_.Row(i);
            const double* d = t.D_.Row(i);
            const double* a = alphaRow(i);
            const double* b = betaRow(i);
            double* aNext = alphaRow(i + 1);
            double* bNext = betaRow(i + 1);
            for (int j = j0; j <= j1; ++j) {
                const double A = GPrev[j];
                const double B = GNext[j];
                const double C = A + B + d[j];
                const double F = w[j] * d[j];
                const double D = C - A * a[j];
                aNext[j] = B / D;
                bNext[j] = (A * b[j] + F) / D;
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
            const double* a = alphaRow(i + 1);
            const double* b = betaRow(i + 1);
            const double* tNext = S.T.Row(i + 1);
            double* tt = S.T.Row(i);
            for (int j = j0; j <= j1; ++j)
                tt[j] = a[j] * tNext[j] + b[j];
        }
    }

    // The solid fraction and the properties of the nodes of Run that lie
    // outside the two-phase zone, with the run guard; false when a
    // temperature lies outside the physical range.  One pass of selects per
    // line (MaterialBySelect) sets them and marks the two-phase nodes, which
    // are listed; only the listed nodes call pow, with the same operands
    // and the same divisions, and PropertiesLines finishes their
    // properties.  RowCounts[i + N] gets the number of listed nodes of row i.
    //
    // Shared: other threads share the step.  Then a store takes its cache
    // line from every core that has read it, even a store of the value the
    // line already holds, and the next step's sweeps read the properties
    // on other cores; a liquid or solid node's properties stay the same
    // from step to step, so eight values that keep their bits are left
    // unwritten (MaterialBySelect's KeepSame), which changes no bit; the
    // sweeps along j do the same with the time coefficients.  On 8 threads
    // the two made the step a tenth to a sixth shorter (AMD EPYC, Zen 3); a
    // thread alone keeps its lines in its own cache, and there the
    // comparisons made its step longer, so it writes every value.
    ZARN_VECTOR_CLONES static bool SolidFractionLines(TTask& t, TNodeRun Run, TMushList& Mush,
                                                      int* RowCounts, bool Shared) {
        const double low = t.TGuardLow, high = t.TGuardHigh;
        const int model = SolidFracModel;
        const bool known = model == 0 || model == 1;
        const TMaterialConstants c = MaterialConstants(t);
        const double T0 = T0Casting, TLiq = t.Phys.TLiq, k = t.Phys.Kdist;
        Mush.Count = 0;
        // The two-phase marks of one row (all bits set for a node of the
        // zone), read eight at a time when the row's nodes are listed; past
        // the row's last column of the run they are zero or an earlier
        // row's.  Marks as wide as the values keep the loop of selects at
        // the values' vector width.
        alignas(64) int64_t flags[NodeSpan + 8] = {};
        bool outside = false;
        for (int i = Run.FirstRow(); i <= Run.LastRow(); ++i) {
            const int j0 = Run.FirstColumn(i), j1 = Run.LastColumn(i);
            const double* tt = t.State.T.Row(i);
            if (!known) {
                for (int j = j0; j <= j1; ++j)
                    outside |= !InPhysicalRange(tt[j], low, high);
                continue;
            }
            bool mush = false;
            MaterialBySelect(tt, t.State.Fs.Row(i), t.State.Ro.Row(i), t.State.Ceff.Row(i),
                             t.State.Lambda.Row(i), flags + 150, j0, j1, low, high, c, Shared, outside,
                             mush);
            if (mush) {
                const std::size_t before = Mush.Count;
                MushNodes(flags + 150, i, j0, j1, Mush);
                RowCounts[i + Run.N] += int(Mush.Count - before);
            }
        }
        const TMushNode* nodes = Mush.Nodes;
        const std::size_t count = Mush.Count;
        if (model == 0) {
            for (std::size_t m = 0; m < count; ++m)
                t.State.Fs(nodes[m].I, nodes[m].J) = 0.5;
        } else if (count > 0) {
            // In three passes, so that the divisions of many nodes are in
            // flight together instead of each waiting on a call of pow.
            double* x = Mush.Work;
            // The temperatures are gathered first, so that the divisions
            // run along a contiguous line, in vectors.
            for (std::size_t m = 0; m < count; ++m)
                x[m] = t.State.T(nodes[m].I, nodes[m].J);
            for (std::size_t m = 0; m < count; ++m)
                x[m] = (T0 - x[m]) / (T0 - TLiq);
            const double e = 1 / (k - 1);
            for (std::size_t m = 0; m < count; ++m)
                x[m] = std::pow(x[m], e);
            for (std::size_t m = 0; m < count; ++m)
                t.State.Fs(nodes[m].I, nodes[m].J) = 1 - x[m];
        }
        return !outside;
    }

    // Appends the two-phase nodes of row I, columns j0..j1, marked in Flags,
    // to Mush: eight marks at a time, skipping eights with none, and without
    // a branch per node (the zone's edge is where a branch guesses wrong).
    // Marks past j1 only make an eight be looked at.
    static void MushNodes(const int64_t* Flags, int I, int j0, int j1, TMushList& Mush) {
        TMushNode* nodes = Mush.Nodes;
        std::size_t n = Mush.Count;
        for (int j = j0; j <= j1; j += 8) {
            if (AllZero(Load8<V4x2Index>(Flags + j)))
                continue;
            for (int q = j; q < j + 8 && q <= j1; ++q) {
                nodes[n] = {int16_t(I), int16_t(q)};
                n += std::size_t(Flags[q] & 1);
            }
        }
        Mush.Count = n;
    }

    struct TMaterialConstants {
        double upper, lower, TSol, TLiq, RoSol, RoLiq, CLiq, CSol, CMush, LambdaLiq, LambdaSol;
    };
    static TMaterialConstants MaterialConstants(const TTask& t) {
        const TDataPhys& p = t.Phys;
        return {TMushUpper, TMushLower, p.TSol,  p.TLiq,      p.RoSol,    p.RoLiq,
                p.CLiq,     p.CSol,     p.CMush, p.LambdaLiq, p.LambdaSol};
    }

    // The selects of one line, without a branch (a function of its own, so
    // that its pointers stay known not to alias).  A step that goes on has
    // passed the run guard, so every temperature it selects by is finite,
    // and for a finite temperature the tests of CalcSolidFraction,
    // CalcDensity, CalcCeff and CalcLambda, where the later one decides,
    // come to: solid (T <= TMushLower) first, else liquid (T >= TMushUpper),
    // else two-phase; the density above TLiq liquid, else below TSol solid,
    // else the mixture.  The two-phase nodes are marked in Flags (indexed
    // by j) and given their solid fraction, density, conductivity and
    // capacity with latent heat by SolidFractionLines and PropertiesLines
    // afterwards: here they take the liquid's solid fraction and
    // conductivity and the fixed two-phase capacity.  The density's mixture
    // is formed for every node and kept only where the test asks for it:
    // with the solid fractions 0 or 1 it is finite and raises no flag; a
    // two-phase node's is formed again from its new solid fraction.  Sets
    // Mush when there is a two-phase node.  After a step that fails the
    // guard the fields are not used (the run stops).  KeepSame: the nodes
    // go eight at a time, and a field whose eight values keep their bits is
    // left unwritten (see SolidFractionLines).
    [[gnu::noinline]] ZARN_VECTOR_CLONES static void MaterialBySelect(
        const double* __restrict tt, double* __restrict fs, double* __restrict ro,
        double* __restrict ce, double* __restrict la, int64_t* __restrict Flags, int j0, int j1,
        double low, double high, TMaterialConstants c, bool KeepSame, bool& Outside, bool& Mush) {
        const double upper = c.upper, lower = c.lower, TSol = c.TSol, TLiq = c.TLiq;
        const double RoSol = c.RoSol, RoLiq = c.RoLiq, CLiq = c.CLiq, CSol = c.CSol,
                     CMush = c.CMush;
        const double LambdaLiq = c.LambdaLiq, LambdaSol = c.LambdaSol;
        int64_t outside = 0, mush = 0;
        const auto node = [&](int j, double& Fs, double& Ro, double& La, double& Ce) {
            const double T = tt[j];
            // InPhysicalRange (NaN fails both).
            outside |= ~(Mask(T >= low) & Mask(T <= high));
            const int64_t solid = Mask(T <= lower), liquid = Mask(T >= upper);
            const int64_t zone = ~(solid | liquid);
            mush |= zone;
            Flags[j] = zone;
            Fs = Pick(solid, 1.0, 0.0);
            const double roMix = (1 - Fs) * RoLiq + Fs * RoSol;
            Ro = Pick(Mask(T > TLiq), RoLiq, Pick(Mask(T < TSol), RoSol, roMix));
            La = Pick(solid, LambdaSol, LambdaLiq);
            Ce = Pick(solid, CSol, Pick(liquid, CLiq, CMush));
        };
        int j = j0;
        if (KeepSame) {
            for (; j + 7 <= j1; j += 8) {
                alignas(64) double nfs[8], nro[8], nla[8], nce[8];
                for (int q = 0; q < 8; ++q)
                    node(j + q, nfs[q], nro[q], nla[q], nce[q]);
                StoreChanged(fs + j, Load8<V4x2>(nfs));
                StoreChanged(ro + j, Load8<V4x2>(nro));
                StoreChanged(la + j, Load8<V4x2>(nla));
                StoreChanged(ce + j, Load8<V4x2>(nce));
            }
        }
        for (; j <= j1; ++j)
            node(j, fs[j], ro[j], la[j], ce[j]);
        Outside |= outside != 0;
        Mush = mush != 0;
    }

    // The properties of the two-phase nodes SolidFractionLines listed, from
    // their new solid fractions (the same tests on the same temperatures):
    // the density by SetDensity and the conductivity by the test of
    // CalcLambda, the capacity with latent heat by CalcCeff, which calls
    // pow.  For the other forms of the solid fraction, the density of every
    // node of Run by SetDensity.
    ZARN_VECTOR_CLONES static void PropertiesLines(TTask& t, TNodeRun Run, const TMushList& Mush) {
        const TDataPhys& p = t.Phys;
        const int model = SolidFracModel;
        const bool known = model == 0 || model == 1;
        const double TSol = p.TSol, TLiq = p.TLiq;
        if (!known) {
            for (int i = Run.FirstRow(); i <= Run.LastRow(); ++i) {
                const int j0 = Run.FirstColumn(i), j1 = Run.LastColumn(i);
                const double* tt = t.State.T.Row(i);
                const double* fs = t.State.Fs.Row(i);
                double* ro = t.State.Ro.Row(i);
                for (int j = j0; j <= j1; ++j)
                    SetDensity(p, tt[j], fs[j], ro[j]);
            }
            return;
        }
        const TMushNode* nodes = Mush.Nodes;
        const std::size_t count = Mush.Count;
        for (std::size_t m = 0; m < count; ++m) {
            const TMushNode n = nodes[m];
            const double Fs = t.State.Fs(n.I, n.J);
            SetDensity(p, t.State.T(n.I, n.J), Fs, t.State.Ro(n.I, n.J));
            t.State.Lambda(n.I, n.J) = MushLambda(p, Fs);
        }
        // The divisions are formed only when there is a two-phase node: with
        // none they must not run (and raise flags).
        if (p.FixCMush != 0 || count == 0)
            return;
        const double k = p.Kdist, T0 = T0Casting;
        double* dFs = Mush.Work;
        if (model == 0) {
            for (std::size_t m = 0; m < count; ++m)
                dFs[m] = 1 / (TLiq - TSol);
        } else {
            // In three passes, as in SolidFractionLines.
            for (std::size_t m = 0; m < count; ++m)
                dFs[m] = t.State.T(nodes[m].I, nodes[m].J);
            for (std::size_t m = 0; m < count; ++m)
                dFs[m] = (T0 - TLiq) / (T0 - dFs[m]);
            const double e = (2 - k) / (1 - k);
            for (std::size_t m = 0; m < count; ++m)
                dFs[m] = std::pow(dFs[m], e);
            for (std::size_t m = 0; m < count; ++m)
                dFs[m] = dFs[m] / (1 - k) / (T0 - TLiq);
        }
        for (std::size_t m = 0; m < count; ++m) {
            const TMushNode n = nodes[m];
            t.State.Ceff(n.I, n.J) = MushCeff(p, t.State.Fs(n.I, n.J), dFs[m]);
        }
    }

    // The boundary fluxes of the face nodes in Run, into Q, each under the
    // segment Segs[face]: a thread forms those of the nodes whose
    // temperatures its material model has just read.
    static void FluxesOfRun(const TTask& t, const TNodeRun& Run, const TBoundSeg* const* Segs,
                            TFaceFlux* Q) {
        const int N = Run.N, M = Run.M;
        for (int i = Run.FirstRow(); i <= Run.LastRow(); ++i) {
            const int j0 = Run.FirstColumn(i), j1 = Run.LastColumn(i);
            if (i == -N)
                for (int j = j0; j <= j1; ++j)
                    Q[fWL][j] = t.FaceFlux(fWL, *Segs[fWL], j);
            if (i == N)
                for (int j = j0; j <= j1; ++j)
                    Q[fWR][j] = t.FaceFlux(fWR, *Segs[fWR], j);
            if (j0 == -M)
                Q[fNF][i] = t.FaceFlux(fNF, *Segs[fNF], i);
            if (j1 == M)
                Q[fNH][i] = t.FaceFlux(fNH, *Segs[fNH], i);
        }
    }

    // Where each of Parts threads starts its run of the material model
    // (Starts[0..Parts]), weighted by the two-phase nodes the last one found
    // in each row: the zone changes little from one step to the next.  The
    // fields do not depend on the runs.
    static void MaterialShares(const TTask& t, int Parts, int* Starts) {
        const int rows = 2 * t.Cross.NXLast + 1, cols = 2 * t.Cross.NYLast + 1;
        long weights[NodeSpan];
        for (int r = 0; r < rows; ++r) {
            long mush = 0;
            for (int p = 0; p < t.MushRowsParts_; ++p)
                mush += t.MushRows_[p][r];
            weights[r] = cols + TwoPhaseWeight * mush;
        }
        NodeShares(weights, rows, cols, Parts, Starts);
    }
};

void TTask::RunParallel(bool Temperature, bool Material, bool Fluxes) {
    if (Material)
        CalcMushBounds();
    const int N = Cross.NXLast, M = Cross.NYLast;
    TStepFaults faults;
    // Formed once for all threads; the threads clear their flags after it.
    const TKnownValues known(*this);
    const int team = StepTeam(2 * N + 1, 2 * M + 1);
    int starts[MaxStepThreads + 1];
    if (Material) {
        TFastStep::MaterialShares(*this, team, starts);
        MushRowsParts_ = team;
    }
    // The segments that cool the faces at this step, chosen before the
    // threads start, and the profile's coefficients they read.
    int32_t segIdx[FaceCount];
    const TBoundSeg* segs[FaceCount];
    if (Fluxes) {
        SetProfile(FluxProfileK);
        for (int face = 0; face < FaceCount; ++face) {
            segIdx[face] = FluxSegment(face);
            segs[face] = &FaceSegs(face)[segIdx[face]];
        }
    }
    auto job = [&](int part, int parts) {
        std::feclearexcept(FPFaults);
        if (Temperature) {
            // A row's sweep along j reads only its own row's time
            // coefficients, which it forms first.
            TFastStep::RowSweeps(*this, LineShare(-N, N, part, parts), known);
            // The columns need every row's sweep along j.
            PartsBarrier(parts);
            TFastStep::ColumnSweeps(*this, UnitShare(-M, M, part, parts, WorkLineNodes, NodeLo), known);
            faults.Note(spTemperature);
            // The material model of a node reads the temperatures of the
            // columns of its row, which other threads have formed.
            if (Material)
                PartsBarrier(parts);
        }
        // After a fault in the temperature step the single-thread step
        // stops: every thread knows of it here, past the barrier, and the
        // temperature fault is the one reported.  Only that fault is asked
        // for: a fault another thread has meanwhile met in its own share of
        // the material model must not make this thread skip its share, or
        // which fault is reported would depend on the threads' timing.
        if (Material && faults.Raised[spTemperature].load(std::memory_order_relaxed) == 0) {
            const TNodeRun run{starts[part], starts[part + 1] - 1, N, M};
            TMushList mush{MushNodes_ + run.First, MushWork_ + run.First};
            int* rowCounts = MushRows_[part];
            std::fill(rowCounts, rowCounts + 2 * N + 1, 0);
            if (!TFastStep::SolidFractionLines(*this, run, mush, rowCounts, parts > 1))
                faults.NoteUnstable();
            faults.Note(spSolidFraction);
            TFastStep::PropertiesLines(*this, run, mush);
            faults.Note(spProperties);
            if (Fluxes) {
                TFastStep::FluxesOfRun(*this, run, segs, QNext_);
                faults.Note(spFluxes);
            }
        }
    };
    const auto started = std::chrono::steady_clock::now();
    RunParts(team, job);
    // Only whole steps are compared when the team is chosen by speed.
    if (Temperature && Material)
        NoteStepTime(team, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    // The fluxes and segments become the state's as the single-thread step
    // writes them: unless a part before them failed.
    if (Fluxes && !faults.BeforeFluxes()) {
        for (int face = 0; face < FaceCount; ++face) {
            State.SegIdx[face] = segIdx[face];
            const int last = FaceLast(face);
            std::copy(&QNext_[face][-last], &QNext_[face][last] + 1, &State.Q[face][-last]);
        }
        MeetMedia();
    }
    faults.ThrowFirst(*this, Material, Fluxes);
}

void SetStepPacks(TStepPacks Packs) { StepPacks.store(Packs, std::memory_order_relaxed); }

bool WidePacksRunHere() {
#if ZARN_CLONES
    return WideProcessor();
#else
    return true;
#endif
}

void TTask::CalcTemperature() { RunParallel(true, false, false); }

void TTask::CalcMaterial() { RunParallel(false, true, false); }

void TTask::CalcStep() {
    RunParallel(true, true, true);
    CalcShells();
}

/*
 * Collects the points of the graph lines from successive task states. AddSeriesPoints does two
 * kinds of work: time series gain a point at the task's Z, while profiles across the section are
 * cleared and rebuilt for the current state. Calls_ and Every_ decide which calls add time points,
 * and Thin halves the time series when they fill, doubling the stride. Revision rises when
 * existing points are removed or shifted, but not on a plain append.
 */
#include "model/uprGrSeries.h"

#include <algorithm>
#include <utility>

#include "data/uprConv.h"

namespace {

// Rows of the table below match TGrSeriesId by position, so a new identifier needs its row at the
// same place. A missing row would still compile, leaving a null Title for the constructor to
// assign to a std::string.
struct TSeriesLook {
    const char* Title;
    TRgb Colour;
    int Width;
};

// Titles are used as they stand, blanks included.
const TSeriesLook SeriesLooks[GrSeriesCount] = {
    {"Температура-ликвидус", {128, 128, 128}, 1},
    {"Температура-солидус", {128, 0, 255}, 1},
    {"Температура на оси", {255, 0, 128}, 2},
    {"Температура внутри заготовки (широкая грань)", {128, 128, 255}, 3},
    {"Температура внутри заготовки (узкая грань)", {0, 0, 255}, 2},
    {"Температура поверхности (WL)", {255, 0, 0}, 3},
    {"T (WR)", {64, 128, 128}, 1},
    {"Температура поверхности (NH)", {128, 0, 128}, 2},
    {"T (NF)", {64, 0, 128}, 2},
    {"Температура в углах", {64, 128, 128}, 1},
    {"Температура стенки кристаллизатора", {255, 128, 0}, 2},
    {"Тепл.поток (WL)", {255, 128, 64}, 3},
    {"Тепловой поток (WR)", {128, 64, 0}, 2},
    {"Тепл.поток (NF)", {128, 0, 128}, 1},
    {"Тепловой поток (NH)", {255, 0, 128}, 2},
    {"Интегральный тепловой поток в кристаллизаторе", {255, 0, 128}, 1},
    {"ДТФ=100%  ", {0, 0, 255}, 3},
    {"ДТФ=100% (узкая грань)", {64, 128, 128}, 2},
    {"ДТФ=5%  ", {255, 0, 255}, 2},
    {"ДТФ=0% (узкая грань)", {128, 0, 128}, 2},
    {"ДТФ=50% ", {0, 128, 255}, 1},
    {"ДТФ=50% (узкая грань)", {128, 128, 255}, 1},
    {"по закону квадратного корня", {0, 0, 128}, 1},
    {"Коэффициент теплопроводности", {128, 0, 64}, 2},
    {"Коэффициент   теплоемкости", {0, 0, 128}, 2},
    {"Плотность", {0, 128, 0}, 2},
    {"Поперечное распределение температуры", {255, 0, 128}, 2},
    {"Температура-ликвидус", {128, 0, 128}, 1},
    {"Температура-солидус", {128, 0, 255}, 1},
    {"Линия ликвидуса", {128, 0, 128}, 1},
    {"Линия солидуса", {128, 0, 255}, 1},
    {"", {255, 128, 0}, 2},
    {"ДТФ=99%", {64, 0, 128}, 1},
    {"ДТФ=95%  ", {128, 0, 0}, 1},
    {"Скорость вытягивания заготовки", {0, 0, 255}, 2},
    {"Распределение тепл.потока по узкой грани", {255, 128, 0}, 1},
    {"Распределение тепл.потока по широкой грани", {128, 0, 64}, 1},
};


}  // namespace

void TGrSeries::Clear() {
    if (!X.empty())
        ++Revision;
    X.clear();
    Y.clear();
}

void TGrSeries::Add(double PX, double PY) {
    // The usual case: X does not go back, so the point is appended and Revision stays as it is.
    if (X.empty() || !(PX < X.back())) {
        X.push_back(PX);
        Y.push_back(PY);
        return;
    }
    // Adding X = 2 to {1, 2, 2, 5} gives index 3, after the equal values. Y takes the same index,
    // which keeps the two vectors paired.
    const auto at = std::upper_bound(X.begin(), X.end(), PX) - X.begin();
    X.insert(X.begin() + at, PX);
    Y.insert(Y.begin() + at, PY);
    ++Revision;
}

TGrSeriesSet::TGrSeriesSet() {
    for (int k = 0; k < GrSeriesCount; ++k) {
        Series_[k].Title = SeriesLooks[k].Title;
        Series_[k].Colour = SeriesLooks[k].Colour;
        Series_[k].Width = SeriesLooks[k].Width;
    }
}

void TGrSeriesSet::ClearAll() {
    for (TGrSeries& s : Series_)
        s.Clear();
    // The stride is reset with the points; otherwise the emptied series would go on at the thinned
    // density.
    TakeEveryPoint();
}

void TGrSeriesSet::AddTimePoint(TGrSeries& S, double X, double Y) {
    // An exact zero marks the start of a run, so repeated points at zero leave just the latest.
    if (X == 0.0)
        S.Clear();
    S.Add(X, Y);
}

void TGrSeriesSet::FillLevelLine(TGrSeries& S, const TDataCross& Cross, double Y) {
    S.Clear();
    // Cross.X is indexed from the centre, negative indices included: NXLast = 2 gives five points,
    // -2 to 2.
    for (int i = -Cross.NXLast; i <= Cross.NXLast; ++i)
        S.Add(1000 * Cross.X[i], Y);
}

void TGrSeriesSet::FillCrossProfile(TGrSeries& S, const TDataCross& Cross, const TNodeField& Field,
                                    int J, double Scale, double Offset) {
    S.Clear();
    for (int i = -Cross.NXLast; i <= Cross.NXLast; ++i)
        S.Add(1000 * Cross.X[i], Field(i, J) * Scale + Offset);
}

void TGrSeriesSet::FillFluxProfile(TGrSeries& S, const TDataCross& Cross, const TFaceFlux& Q) {
    S.Clear();
    for (int i = -Cross.NXLast; i <= Cross.NXLast; ++i)
        S.Add(1000 * Cross.X[i], Q[i] * 1e-6);
}

void TGrSeriesSet::AddSeriesPoints(const TTask& Task, double DrawRateMS) {
    const TTaskState& st = Task.State;
    const double Z = st.Pos.Z;
    const int N = Task.Cross.NXLast;
    const int M = Task.Cross.NYLast;
    const TNodeField& T = st.T;
    auto& s = Series_;
    // This must precede the stride test: with Calls_ back at 0 the call is sure to add its points,
    // and AddTimePoint then empties the old run. Otherwise a start falling between strides would
    // be skipped.
    if (Z == 0.0)
        TakeEveryPoint();
    // The call number is tested before it is incremented, so with Every_ = 4 calls 0, 4 and 8 add
    // points.
    if (Calls_++ % Every_ == 0) {
        // The series that gain a point, with its value.
        const std::pair<TGrSeriesId, double> points[] = {
            {srTliq, KToC(Task.Phys.TLiq)},       {srTsol, KToC(Task.Phys.TSol)},
            {srTAxis, KToC(T(0, 0))},             {srTSurfNH, KToC(T(0, +M))},
            {srTSurfNF, KToC(T(0, -M))},          {srTSurfWL, KToC(T(-N, 0))},
            {srTSurfWR, KToC(T(+N, 0))},          {srTCorner, KToC(T(+N, +M))},
            {srQSurfNH, st.Q[fNH][0] * 1e-6},     {srQSurfNF, st.Q[fNF][0] * 1e-6},
            {srQSurfWL, st.Q[fWL][0] * 1e-6},     {srQSurfWR, st.Q[fWR][0] * 1e-6},
            {srLLiqW, st.ShellX.LLiq * 1000},     {srL50W, st.ShellX.L50 * 1000},
            {srL95W, st.ShellX.L95 * 1000},       {SrKTime, Task.ShellSqrt * 1000},
            {srDrawRate, DrawRateMS * 60},
        };
        for (const auto& [id, y] : points)
            AddTimePoint(s[id], Z, y);
        // The listed series grow together, so the count of one stands for all of them. On the
        // first filling, calls 0 to 262143 have added 262144 points; thinning keeps the 131072
        // from even calls, and call 262144, also even, adds the next one.
        if (s[srTAxis].Count() >= MaxTimePoints) {
            // Point k was added at call k * Every_: the even ones stay, and
            // the next call that adds one is the next multiple of twice that.
            for (const auto& point : points)
                Thin(s[point.first]);
            Every_ *= 2;
        }
    }
    // The profiles are outside the stride test and follow the current state on every call.
    FillCrossProfile(s[srLambdaHor], Task.Cross, st.Lambda, 0, 1, 0);
    FillCrossProfile(s[srCeffHor], Task.Cross, st.Ceff, 0, 1, 0);
    FillCrossProfile(s[srRoeffHor], Task.Cross, st.Ro, 0, 1, 0);
    // Passing KToC(0) as the offset relies on the conversion being a plain shift; a conversion
    // that also scaled would need its factor in Scale.
    FillCrossProfile(s[srTAxisHor], Task.Cross, st.T, 0, 1, KToC(0));
    FillLevelLine(s[srTliqHor], Task.Cross, KToC(Task.Phys.TLiq));
    FillLevelLine(s[srTSolHor], Task.Cross, KToC(Task.Phys.TSol));
    FillFluxProfile(s[srQNgrad], Task.Cross, st.Q[fNH]);
}

// Compacts in place: kept never exceeds k, so no point is overwritten before it is read. Five
// points keep indices 0, 2 and 4, moved to 0, 1 and 2; the first point always stays and X remains
// ascending.
void TGrSeriesSet::Thin(TGrSeries& S) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < S.Count(); k += 2, ++kept) {
        S.X[kept] = S.X[k];
        S.Y[kept] = S.Y[k];
    }
    S.X.resize(kept);
    S.Y.resize(kept);
    ++S.Revision;
}

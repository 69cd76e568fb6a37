#pragma once
// The points of every graph line, collected as a task advances: 37 series in
// plain vectors, filled from the task state at every view refresh.  Charts
// draw from them; nothing here knows a chart.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/uprResearchTools.h"

// The series, in the holder's order.
enum TGrSeriesId : int {
    srTliq, srTsol, srTAxis, srTBulkW, srTBulkN, srTSurfWL, srTSurfWR, srTSurfNH, srTSurfNF,
    srTCorner, srTWall, srQSurfWL, srQSurfWR, srQSurfNF, srQSurfNH, srQint, srLSolW, srLSolN,
    srLLiqW, srLLiqN, srL50W, srL50N, SrKTime, srLambdaHor, srCeffHor, srRoeffHor, srTAxisHor,
    srTliqHor, srTSolHor, srXTLiq, srXTSol, srL90W, srL99W, srL95W, srDrawRate, srQNgrad,
    srQWgrad,
    GrSeriesCount
};

struct TRgb {
    uint8_t R, G, B;
    bool operator==(const TRgb&) const = default;
};

// One line: its legend title, colour and width, and its points with X kept
// ascending (a point is inserted after those of equal or smaller X).
struct TGrSeries {
    std::string Title;
    TRgb Colour{};
    int Width = 1;
    std::vector<double> X, Y;
    // Grows whenever points are removed or inserted before the end, so that a
    // chart showing the series knows that appending the new tail is not enough.
    uint64_t Revision = 0;

    size_t Count() const { return X.size(); }
    void Clear();
    void Add(double PX, double PY);
};

class TGrSeriesSet {
public:
    TGrSeriesSet();

    TGrSeries& operator[](TGrSeriesId Id) { return Series_[Id]; }
    const TGrSeries& operator[](TGrSeriesId Id) const { return Series_[Id]; }

    // One point of every time series at the task's Z (a point at Z = 0 first
    // empties the series) and the profiles across the thickness rebuilt.
    // DrawRateMS is the casting speed, m/s.  A run that stops only on the
    // user's command goes on for ever: once the time series hold
    // MaxTimePoints points, every second one is dropped and from then on
    // only every second call adds one, so that they cover the whole run, at
    // half the density, in bounded memory (and so on, each time they fill).
    void AddSeriesPoints(const TTask& Task, double DrawRateMS);
    static constexpr std::size_t MaxTimePoints = std::size_t(1) << 18;
    // Empties every series.
    void ClearAll();

    static void AddTimePoint(TGrSeries& S, double X, double Y);
    static void FillLevelLine(TGrSeries& S, const TDataCross& Cross, double Y);
    static void FillCrossProfile(TGrSeries& S, const TDataCross& Cross, const TNodeField& Field,
                                 int J, double Scale, double Offset);
    static void FillFluxProfile(TGrSeries& S, const TDataCross& Cross, const TFaceFlux& Q);

private:
    // Keeps every second point of S.
    static void Thin(TGrSeries& S);
    // Empty time series take every call's point again.
    void TakeEveryPoint() {
        Calls_ = 0;
        Every_ = 1;
    }

    std::array<TGrSeries, GrSeriesCount> Series_;
    // The calls since the series started, and every how many a time point is
    // added.
    uint64_t Calls_ = 0;
    uint64_t Every_ = 1;
};

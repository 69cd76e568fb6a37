#pragma once
// The nine graph kinds and the registry of their windows: each kind's window
// is built the first time the user picks it and is kept for the rest of the
// program, so a kind has at most one window.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "data/uprArray.h"
#include "data/uprDataCross.h"
#include "data/uprDataPhys.h"
#include "model/uprGrSeries.h"

class TfmGrChart;

constexpr int gkTVert = 1;
constexpr int gkQVert = 2;
constexpr int gkKinVert = 3;
constexpr int gkLambHor = 4;
constexpr int gkCeffHor = 5;
constexpr int gkRoeffHor = 6;
constexpr int gkTAxisHor = 7;
constexpr int gkDrawRate = 8;
constexpr int gkQGrads = 9;

// The title of each kind: the window's caption, its chart title and the key
// by which the registry finds the window.
extern const TRangeArray<const char*, 1, 9> GraphTitles;

// What a kind's window shows: its series in attach order, the axis titles and
// the fixed ranges (X the bottom axis, Y the left one).
struct TGraphKind {
    std::string Title;
    std::vector<TGrSeriesId> Series;
    std::string XTitle, YTitle;
    double XMin, XMax, YMin, YMax;
};

// The kind's table entry with the ranges that depend on the section and the
// steel; nothing for a kind outside 1..9.  A range whose bounds would be equal
// (the heat capacity with a fixed two-phase capacity, where the latent heat is
// 0) is replaced by one that shows the curve.
std::optional<TGraphKind> GraphKindOf(int Kind, const TDataCross& Cross, const TDataPhys& Phys);

// The graph windows in the order they were built.
extern std::vector<QPointer<TfmGrChart>> GraphForms;

// Shows the chooser; on OK builds the chosen kind's window if there is none
// and shows it at (280, 80) (GraphFormPlace).
void ChooseGraph();
// The chooser alone: the kind chosen with OK, or 0.
int AskGraphKind();
// Builds the window of kind 1..9 if there is none and shows it at (280, 80)
// (GraphFormPlace).
void OpenGraph(int Kind);
// Builds, sets up and registers the window of kind 1..9 (other kinds: nothing).
void BuildGraph(int Kind);
TfmGrChart* CreateGraphForm(const QString& Title);
TfmGrChart* FindGraphForm(const QString& Title);
void ShowGraphForm(const QString& Title);
// Where a graph window whose frame is Outer large goes on a screen whose free
// area is Area: at (280, 80), moved left and up only as far as its frame needs
// to stay inside the area, and never past the area's left or top edge.  At
// 1024 x 768 the window's frame (822 px wide) would reach 78 px past the
// screen's right edge there, with the end of the chart and of its legend.
QPoint GraphFormPlace(const QRect& Area, const QSize& Outer);

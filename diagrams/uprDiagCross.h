#pragma once
// The cross-section of the strand: one coloured cell per node of the task's
// grid, for the temperature or the solid-fraction field, with millimetre
// rulers along the top and the left edge and the two symmetry axes; and what
// the cross-section window's point read-out needs (aimer, hit test, pixel to
// distance).

#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>

#include "diagrams/uprDiagFields.h"

class QWidget;
class ImageView;
struct TDataCross;

// One ruler of the cross-section (a working record of DrawRulers).
struct ARulerGrid {
    double MajorMM = 0;  // major step, mm: a quarter of the section size along the ruler
    int MinorPx = 0;     // pixels per minor step (a quarter of a major step)
    int MajorPx = 0;     // pixels per major step
    int Offset = 10;     // distance of the ruler line from the section
    int MinorTick = 8;
    int MajorTick = 18;
    int Gap = 3;         // between a long tick and its label
    int TextX = 0, TextY = 0;
    QString Text;
    int StartX = 0, StartY = 0;
};

// The steps of a ruler along a section of half length HalfLength (m) drawn
// over Span pixels; a step that rounds to 0 px stays 0.
ARulerGrid CrossRulerSteps(double HalfLength, int Span);
// The label of the long tick at pixel K of a ruler: its distance in whole mm.
QString CrossRulerLabel(const ARulerGrid& R, int K);
// Every how many long ticks (1, 2 or 4, so that both ends keep theirs) a
// label stands, when a label with its space takes Room pixels along the
// ruler: on a thin section the labels of every tick would run into each
// other.
int CrossRulerLabelEvery(const ARulerGrid& R, int Room);
// The label of the full side.
QString CrossRulerSideLabel(const ARulerGrid& R);
// Whether even the first and the last labels would run into each other: then
// the only label is the full side, written at the ruler's end (on such a
// ruler the rounded step may put the fourth long tick short of the end, or
// past it).
bool CrossRulerOnlySide(const ARulerGrid& R, int Span, int Room);
// Whether pixel K of a ruler of Span pixels carries a long tick: every major
// step up to the fourth, the full side (on a ruler of very few pixels the
// rounded step would fit a fifth time, past the side); where only the side
// is labelled, the ruler's end stands for the fourth step.
bool CrossRulerLongTick(const ARulerGrid& R, int K, int Span, int Room);
// Whether the long tick at K of a ruler of Span pixels carries its label: one
// of every CrossRulerLabelEvery, none when only the side is labelled.
bool CrossRulerLabelled(const ARulerGrid& R, int K, int Span, int Room);
// What the long tick at K of a ruler of Span pixels has written beside it:
// its label, the full side where only that is written, or nothing.
QString CrossRulerTickText(const ARulerGrid& R, int K, int Span, int Room);

class TCrossDiagram : public TFieldsDiagram {
public:
    uint8_t PointMode = 0;  // point read-out on (1) or off (0)
    int FGridLeft = 0, FGridTop = 0, FGridRight = 0, FGridBottom = 0;

    // The grid the section is drawn by: FCross when set, else the task's.
    const TDataCross* FCross = nullptr;

    virtual void ShowTemperature(ImageView& Image, ImageView& LegendImage);
    virtual void ShowSolidFraction(ImageView& Image, ImageView& LegendImage);
    virtual void RedrawTemperature(ImageView& Image);
    virtual void RedrawSolidFraction(ImageView& Image);
    virtual void FitImage(ImageView& Image);
    virtual void DrawRulers(Canvas& Image);
    virtual void DrawAxes(Canvas& Image);
    virtual void DrawAimer(Canvas& Image);
    virtual void CenterOn(QWidget* Control, QPoint P);
    virtual bool HitTest(QPoint P);
    virtual double PixelToX(int Px);
    virtual double PixelToY(int Py);

    const TDataCross* Grid() const;

private:
    void Show(uint8_t Kind, ImageView& Image, ImageView& LegendImage);
    void Redraw(uint8_t Kind, ImageView& Image);
};

extern std::unique_ptr<TCrossDiagram> CrossDiagram;

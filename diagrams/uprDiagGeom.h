#pragma once
// The root of the diagram family: the pixel geometry of the strand path, the
// strip and the cross grid with the primitives that paint bands and cells;
// the machine part pictures; the pacing along the axis and the off-screen
// field pictures.

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ImageView.h"

using TColor = QColor;
using TPointLine = std::array<QPoint, 301>;

// Highest node count of a cross line or a strip (the arrays hold n + 2 points).
constexpr int MaxLineNodes = 299;

class TCastingDiagram {
public:
    virtual ~TCastingDiagram() = default;

    // Path geometry
    int FStepS = 0;      // ds: path advance per step
    int FNodeStep = 0;   // dx: spacing of the cross-line nodes
    int FNodes = 0;      // n: node intervals on each side of the axis
    int FHalfWidth = 0;  // n * dx
    int FX0 = 0, FY0 = 0;
    uint8_t FKind = 0;   // 0 vertical path; 1 vertical part, quarter arc, horizontal part
    int FL1 = 0;         // length of the vertical part
    int FL2 = 0;         // path length at the end of the arc
    int FR = 0;          // arc radius
    int FCX = 0, FCY = 0;  // arc centre
    int FS = 0;          // current path length
    int FSDrawn = 0;     // path length drawn so far
    QPoint FAxisCur;
    QPoint FAxisPrev;
    TPointLine FPrevRight{}, FCurRight{}, FPrevLeft{}, FCurLeft{};
    uint8_t FSegment = 0;  // 0 vertical, 1 arc, 2 horizontal
    double FAngle = 0;
    // Strip
    int FStripDY = 0;
    QPoint FStripCur;
    int FStripX0 = 0, FStripY0 = 0;
    QPoint FStripPrev;
    int FStripStep = 0;
    int FStripCount = 0;
    TPointLine FPrevA{}, FCurA{}, FPrevB{}, FCurB{};
    // Cross grid
    int FGridX0 = 0, FGridY0 = 0;
    int FCellW = 0, FCellH = 0;
    int FGridNX = 0, FGridNY = 0;

    virtual void Setup() {}
    virtual void SetAxisGeometry(int X0, int Y0, int DS, int DX, int N, uint8_t Kind, int L1, int R);
    virtual void SetStripGeometry(int Spacing, int DY, int Count, int X0, int Y0);
    virtual void SetCrossGrid(int X0, int Y0, int CellW, int NX, int CellH, int NY);
    virtual void FillImage(Canvas& Image, const TColor& Colour);
    virtual void ResetPosition();
    virtual void ResetAxis();
    virtual void ResetStrip();
    virtual TColor CellColour(int I, int J, uint8_t Kind);
    virtual void DrawAxisCell(int P, int I, int Row, uint8_t KindLeft, uint8_t KindRight, Canvas& Image);
    virtual void DrawAxisBand(int Row, uint8_t KindLeft, uint8_t KindRight, Canvas& Image);
    virtual void DrawStripCell(int P, int A, int J, uint8_t KindRight, uint8_t KindLeft, Canvas& Image);
    virtual void DrawStripBand(int A, uint8_t KindRight, uint8_t KindLeft, Canvas& Image);
    virtual void DrawCrossCell(int I, int J, int CellW, int CellH, uint8_t Kind, Canvas& Image);
    virtual void DrawCrossSection(uint8_t Kind, Canvas& Image);
    virtual void DrawAxisLine(Canvas& Image);
    virtual void DrawStripLine(Canvas& Image);
    virtual void DrawStep(uint8_t Kind, Canvas& Image);
    virtual uint8_t GetSegment(int S);
    virtual double GetAngle(int S, uint8_t Segment);
    virtual int CosShift(int A, int B, double Angle);
    virtual int SinShift(int A, int B, double Angle);
    virtual void UpdateAxisPoint();
    virtual void StepPosition();
    virtual void UpdateCrossLine(int S, uint8_t Segment);
    virtual void Advance();
    virtual void AdvanceStrip();
    virtual QPoint PointAt(int S);

private:
    // The band's cells in drawing order with their colours; the pixels of
    // the cells are found once for all the pictures a step draws the band in.
    bool FillBand(const std::vector<QPoint>& Corners, Canvas& Image);
    std::vector<QPoint> FBandCorners;
    std::vector<QColor> FBandColours;
    CellRaster FBandCells;
};

struct AVesselPic {
    int H = 0, W1 = 0, W2 = 0, T = 0, NL = 0, NW = 0, YB = 0, XC = 0, HM = 0, SW = 0, YS = 0;
    TColor MetalColour{0, 0, 0};
};

struct AMouldPic {
    int M0 = 0, M1 = 0, M2 = 0, M3 = 0, M4 = 0, M5 = 0;
};

struct ARollerPic {
    int Radius = 0;
    int Position = 0;
    TColor Colour{0, 0, 0};
};

struct ACutterPic {
    int T0 = 0, T1 = 0, T2 = 0, T3 = 0, T4 = 0, T5 = 0;
};

struct ABilletPic {
    TColor Colour{0, 0, 0};
    int X = 0, Y = 0, Gap = 0, Length = 0;
};

constexpr int MaxRollers = 20;

class TZARNDiagram : public TCastingDiagram {
public:
    AVesselPic FLadle;
    AVesselPic FTundish;
    AMouldPic FMouldPic;
    int FRollerCount = 0;
    std::array<ARollerPic, MaxRollers + 1> FRollers{};  // 1..20; entry 0 unused
    ACutterPic FCutter;
    ABilletPic FBillet;

    virtual void SetLadle() {}
    virtual void SetTundish() {}
    virtual void SetMould() {}
    virtual void SetRollers() {}
    virtual void SetCutter() {}
    virtual void SetBillet() {}
    virtual void DrawLadle(Canvas& Image);
    virtual void DrawTundish(Canvas& Image);
    virtual void DrawMould(Canvas& Image);
    // Index 1..FRollerCount; any other index draws nothing.
    virtual void DrawRollerPair(Canvas& Image, int Index);
    virtual void DrawCutter(Canvas& Image);
    virtual void DrawBillet(Canvas& Image);

protected:
    void DrawVessel(Canvas& Image, const AVesselPic& V);
};

class TDynDiag : public TZARNDiagram {
public:
    double FZPos = 0;   // axis distance, m, at which the next step is due
    double FZStep = 0;  // axis distance, m, one step stands for

    void SetZStep(double Value) { FZStep = Value; }
    void ResetZ() { FZPos = 0; }
    void AdvanceZ() { FZPos = FZPos + FZStep; }
};

// One hidden field picture.
struct AImage {
    explicit AImage(int W, int H) : Image(W, H) {}
    Canvas Image;
    uint8_t Kind = 0;
    QString Name;
};

class TDFieldsCollection : public TDynDiag {
public:
    // The visible picture; not owned (its window holds it).
    QPointer<ImageView> FBaseImage;
    // The hidden pictures in the order they were added; absent before the
    // first AddImage.  Owned by the diagram and freed with it.
    std::unique_ptr<std::vector<std::unique_ptr<AImage>>> FImages;

    virtual void SetBaseImage(ImageView* Image);
    virtual void AddImage(uint8_t Kind, const QString& Name);
    virtual void DrawAllImages();
    virtual void ShowImage(const QString& Name);
    virtual AImage* FindImage(const QString& Name);
};

/*
 * Paints a sketch of a casting machine by moving a strand step by step down, round a bend and out
 * to the right. Animate stores the canvas, since Setup takes its sizes from it, then alternates
 * DrawStep and Advance until FS reaches FPathLength, and finishes with the cutter and billets.
 * Within Setup the axis geometry comes before the vessels, which read FX0 and FY0, and the mould
 * before the rollers, which start from M1.
 */
#include "diagrams/uprDiagSheme.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/uprConv.h"
#include "diagrams/uprAdjust.h"
#include "diagrams/uprDiagFields.h"
#include "platform/uprLook.h"

namespace {
const TColor MetalOrange(255, 102, 0);
const TColor ShellRed(204, 0, 0);
}  // namespace

int TSchemeDiagram::ScaleSize(int A) { return ScaleY(A); }

void TSchemeDiagram::Setup() {
    const int w = FImage ? FImage->Width() : 0;
    const int h = FImage ? FImage->Height() : 0;
    const int x0 = Round32(0.05 * w);
    const int y0 = Round32(0.4 * h);
    const int n = std::max(ScaleSize(10), 8);
    // Fits the bend to the height so that the horizontal strand's lower edge ends 16 px above the
    // bottom: h = 600 and n = 10 give y0 = 240, r = 134 and a path of 710 px.
    const int r = h - n - y0 - 216;
    FPathLength = Round32(200 + r * std::numbers::pi / 2 + 300);
    SetAxisGeometry(x0, y0, 1, 1, n, 1, 200, r);
    SetLadle();
    SetTundish();
    SetMould();
    SetRollers();
    SetCutter();
    SetBillet();
}

void TSchemeDiagram::SetLadle() {
    FLadle = AVesselPic{100, 60, 60, 6, 50, 6, FY0 - 150, FX0 + 20, 80, 6, FY0 - 50, MetalOrange};
}

void TSchemeDiagram::SetTundish() {
    FTundish = AVesselPic{45, 40, 20, 4, 25, 4, FY0 - 30, FX0, 30, 4, FY0, MetalOrange};
}

void TSchemeDiagram::SetMould() {
    FMouldPic.M0 = 40;
    FMouldPic.M1 = 32;
    FMouldPic.M2 = 4;
    FMouldPic.M3 = 3;
    FMouldPic.M4 = 4;
}

void TSchemeDiagram::SetRollers() {
    FRollerCount = 14;
    // Positions are path lengths that DrawStep compares with FS for equality, which works because
    // the path advances 1 px per step. They run 52, 72, 92, 112, then 162 to 462, then 542, 622
    // and 702.
    int pos = FMouldPic.M1 + 20;
    for (int i = 1; i <= FRollerCount; ++i) {
        if (i > 1)
            pos += i <= 4 ? 20 : i <= 11 ? 50 : 80;
        FRollers[i].Radius = 7;
        FRollers[i].Colour = Look::PartGray;
        FRollers[i].Position = pos;
    }
}

void TSchemeDiagram::SetCutter() {
    FCutter.T1 = ScaleSize(25);
    FCutter.T2 = ScaleSize(14);
    FCutter.T5 = ScaleSize(5);
}

void TSchemeDiagram::SetBillet() {
    FBillet.Colour = TColor(190, 0, 0);
    FBillet.Length = 150;
}

void TSchemeDiagram::Clear() {
    if (FImage)
        FillImage(*FImage, Look::Silver);
    ResetAxis();
}

TColor TSchemeDiagram::CellColour(int I, int, uint8_t) {
    const int w = FNodes * FNodeStep;
    // The core narrows with the square root of the path: w = 10, FPathLength = 710 and FS = 178
    // leave 5 px each side. The factor 1.1 stretches the curve slightly beyond the path end.
    const double denom = std::sqrt(1.1 * FPathLength * FStepS);
    const double k = denom > 0 ? w / denom : 0.0;
    int core = w - Round32(std::sqrt(static_cast<double>(std::max(FS, 0))) * k);
    if (core < 3)
        core = 0;
    return core > std::abs(I) * FNodeStep ? MetalOrange : ShellRed;
}

void TSchemeDiagram::DrawStep(uint8_t, Canvas& Image) {
    if (FS == 0) {
        DrawMould(Image);
        DrawTundish(Image);
        DrawLadle(Image);
    }
    DrawAxisBand(0, fkScheme, fkScheme, Image);
    for (int i = 1; i <= FRollerCount; ++i)
        if (FRollers[i].Position == FS)
            DrawRollerPair(Image, i);
}

void TSchemeDiagram::Animate(Canvas& Image, const std::function<void()>& Pump,
                             const std::function<bool()>& Stop) {
    FImage = &Image;
    Setup();
    Clear();
    if (FR < 0)
        return;
    while (FS < FPathLength) {
        if (Pump)
            Pump();
        else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (Stop && Stop())
            return;
        DrawStep(fkScheme, *FImage);
        Advance();
    }
    DrawCutter(*FImage);
    DrawBillet(*FImage);
    // Moves 200 px on, 50 more than the billet length, before each further billet.
    FAxisCur.rx() += 200;
    DrawBillet(*FImage);
    FAxisCur.rx() += 200;
    DrawBillet(*FImage);
}

void AnimateScheme(QImage& Image, const std::function<void()>& Pump,
                   const std::function<bool()>& Stop) {
    Canvas canvas(&Image);
    TSchemeDiagram scheme;
    scheme.Animate(canvas, Pump, Stop);
}

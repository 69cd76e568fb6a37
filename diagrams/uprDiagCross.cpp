/*
 * Draws the cross-section's field with millimetre rulers and centre axes, and turns picture pixels
 * back into section coordinates. Show does the full drawing: it sets the grid, sizes the picture
 * from it and paints the section, rulers and axes. Redraw repaints only the section and axes, so
 * it needs the geometry a Show has left. The same geometry serves HitTest and the pixel
 * conversions. The CrossRuler functions decide from the pixel steps and the room a label needs
 * which ticks are long and which carry a number.
 */
#include "diagrams/uprDiagCross.h"

#include <algorithm>

#include <QWidget>

#include "data/uprConf.h"
#include "data/uprConv.h"
#include "diagrams/uprDiagChooser.h"
#include "model/uprResearchTools.h"
#include "platform/ImageView.h"
#include "platform/uprLook.h"

std::unique_ptr<TCrossDiagram> CrossDiagram;

ARulerGrid CrossRulerSteps(double HalfLength, int Span) {
    ARulerGrid r;
    const double size = static_cast<double>(RoundHalfEven(2000 * HalfLength));
    r.MajorMM = 2000 * HalfLength / 4;
    if (size > 0) {
        r.MajorPx = Round32(Span * r.MajorMM / size);
        r.MinorPx = Round32(Span * (r.MajorMM / 4) / size);
    }
    return r;
}

namespace {

// The label of the long tick Steps major steps from the ruler's start.
QString StepsLabel(const ARulerGrid& R, int Steps) {
    // Rounding comes after the multiplication, so no error builds up along the ruler: four steps
    // of 40.3 mm read 161, not 160.
    return QString::number(Round32(static_cast<double>(Steps) * R.MajorMM));
}

}  // namespace

QString CrossRulerLabel(const ARulerGrid& R, int K) {
    if (R.MajorPx <= 0)
        return QString();
    return StepsLabel(R, K / R.MajorPx);
}

// Thins the labels until neighbours fit. With a step of 20 px and a room of 35 px, one step is too
// narrow and two give 40, so every second tick is labelled. The fallback of 4 leaves just the
// ruler's two ends.
int CrossRulerLabelEvery(const ARulerGrid& R, int Room) {
    for (const int every : {1, 2})
        if (every * R.MajorPx >= Room)
            return every;
    return 4;
}

bool CrossRulerOnlySide(const ARulerGrid& R, int Span, int Room) {
    // A ruler too short for a step of a whole pixel still gives the side.
    if (R.MajorPx <= 0)
        return R.MajorMM > 0;
    // The position of the last long tick the ruler can hold. With a span of 30 and a step of 8 it
    // is 24; if a label needs 28 px, even the first and last labels would collide, and only the
    // side is written.
    const int last = std::min(Span - Span % R.MajorPx, 4 * R.MajorPx);
    return last < Room;
}

bool CrossRulerLongTick(const ARulerGrid& R, int K, int Span, int Room) {
    // Where only the side is labelled, its tick at the ruler's end stands for
    // the fourth step's, which the rounded step puts a pixel or two off it.
    if (CrossRulerOnlySide(R, Span, Room))
        return K == Span || (R.MajorPx > 0 && K % R.MajorPx == 0 && K / R.MajorPx < 4);
    // The test for a positive step stands first, so the remainder and the quotient never divide by
    // zero.
    return R.MajorPx > 0 && K % R.MajorPx == 0 && K / R.MajorPx <= 4;
}

QString CrossRulerSideLabel(const ARulerGrid& R) { return StepsLabel(R, 4); }

bool CrossRulerLabelled(const ARulerGrid& R, int K, int Span, int Room) {
    if (!CrossRulerLongTick(R, K, Span, Room) || CrossRulerOnlySide(R, Span, Room))
        return false;
    // The step is positive here, since a long tick without the side-only case requires it. With a
    // step of 20 and every second tick labelled, K = 40 is step 2 and gets a number, K = 60 is
    // step 3 and does not.
    return K / R.MajorPx % CrossRulerLabelEvery(R, Room) == 0;
}

// An empty string tells DrawRulers to leave the tick without a label.
QString CrossRulerTickText(const ARulerGrid& R, int K, int Span, int Room) {
    if (CrossRulerOnlySide(R, Span, Room))
        return K == Span ? CrossRulerSideLabel(R) : QString();
    return CrossRulerLabelled(R, K, Span, Room) ? CrossRulerLabel(R, K) : QString();
}

// A grid set in FCross takes precedence over the task's own. The result is borrowed and may be
// null, so callers have to check it.
const TDataCross* TCrossDiagram::Grid() const {
    if (FCross)
        return FCross;
    return Task ? &Task->Cross : nullptr;
}

// The order matters: the picture's size follows from the grid, the background fill would wipe out
// anything drawn earlier, and the axes must lie on top of the section.
void TCrossDiagram::Show(uint8_t Kind, ImageView& Image, ImageView& LegendImage) {
    DrawLegend(LegendImage.Picture, Kind);
    LegendImage.Refresh();
    const TDataCross* g = Grid();
    // NX nodes bound NX - 1 cells, so 21 nodes give 20. Without a grid both counts are 0.
    const int nx = g ? g->NX - 1 : 0, ny = g ? g->NY - 1 : 0;
    SetCrossGrid(0, 0, CrossCellW, nx, CrossCellH, ny);
    FitImage(Image);
    Canvas& c = Image.Picture;
    FillImage(c, Look::DiagramBack);
    DrawCrossSection(Kind, c);
    DrawRulers(c);
    DrawAxes(c);
    Image.Refresh();
}

// Neither clears the background nor touches the rulers, which lie outside the section. The axes
// are drawn again because the section is painted over them.
void TCrossDiagram::Redraw(uint8_t Kind, ImageView& Image) {
    DrawCrossSection(Kind, Image.Picture);
    DrawAxes(Image.Picture);
    Image.update();
}

void TCrossDiagram::ShowTemperature(ImageView& Image, ImageView& LegendImage) {
    Show(fkTemperature, Image, LegendImage);
}

void TCrossDiagram::ShowSolidFraction(ImageView& Image, ImageView& LegendImage) {
    Show(fkSolidFraction, Image, LegendImage);
}

void TCrossDiagram::RedrawTemperature(ImageView& Image) { Redraw(fkTemperature, Image); }

void TCrossDiagram::RedrawSolidFraction(ImageView& Image) { Redraw(fkSolidFraction, Image); }

// Puts the centre 60 px beyond half the section, which leaves 60 px left and above for the rulers
// and 120 px right and below. A half of 100 px gives a centre at 160, a section from 60 to 260 and
// a width of 380.
void TCrossDiagram::FitImage(ImageView& Image) {
    FGridX0 = FCellW * FGridNX + 60;
    FGridY0 = FCellH * FGridNY + 60;
    Image.move(0, 0);
    Image.Picture.BrushColor = Look::DiagramBack;
    Image.SetPictureSize(2 * FGridX0 + 60, 2 * FGridY0 + 60);
}

void TCrossDiagram::DrawRulers(Canvas& Image) {
    const TDataCross* g = Grid();
    const double lx = g ? g->LXHalf : 0.0, ly = g ? g->LYHalf : 0.0;
    Image.SetPen(Look::Navy, TPenStyle::Solid, 1);
    Image.SetFont(Image.FontName, 8, Look::Navy, false);
    Image.BrushStyle = TBrushStyle::Clear;
    const int th = Image.TextHeight(QStringLiteral("0"));

    // Along the thickness, above the section.  A tick class whose pixel step
    // came out as 0 (a section of fewer than 5 cells on a half) is left out,
    // but for the side's tick at the ruler's end.
    {
        const int span = 2 * FGridNX * FCellW;
        ARulerGrid r = CrossRulerSteps(lx, span);
        r.StartX = FGridX0 - FGridNX * FCellW;
        r.StartY = FGridY0 - FGridNY * FCellH - r.Offset;
        Image.Line(r.StartX, r.StartY, r.StartX + span, r.StartY);
        // The widest label is the largest number, the full side.
        const int room = Image.TextWidth(CrossRulerSideLabel(r)) + Image.TextWidth(QStringLiteral("0"));
        for (int k = 0; k <= span; ++k) {
            const int x = r.StartX + k - 1;
            if (r.MinorPx > 0 && k % r.MinorPx == 0)
                Image.Line(x, r.StartY, x, r.StartY - r.MinorTick);
            if (CrossRulerLongTick(r, k, span, room)) {
                Image.Line(x, r.StartY, x, r.StartY - r.MajorTick);
                r.Text = CrossRulerTickText(r, k, span, room);
                if (r.Text.isEmpty())
                    continue;
                r.TextX = r.StartX + k - Round32(Image.TextWidth(r.Text) * 0.5);
                r.TextY = r.StartY - r.MajorTick - r.Gap - th;
                Image.TextOut(r.TextX, r.TextY, r.Text);
            }
        }
        const int x = r.StartX + span + Image.TextWidth(QStringLiteral("22"));
        const int y = r.StartY - r.MajorTick - r.Gap - th;
        Image.TextOut(x, y, QStringLiteral("мм"));
        Image.TextOut(x, y - (th + 3), QStringLiteral("X,"));
    }
    // Along the width, left of the section.
    {
        const int span = 2 * FGridNY * FCellH;
        ARulerGrid r = CrossRulerSteps(ly, span);
        r.StartX = FGridX0 - FGridNX * FCellW - r.Offset;
        r.StartY = FGridY0 - FGridNY * FCellH;
        Image.Line(r.StartX, r.StartY, r.StartX, r.StartY + span);
        // Labels stack vertically here, so the room is a line's height plus a small gap instead of
        // a text width.
        const int room = th + 2;
        for (int k = 0; k <= span; ++k) {
            const int y = r.StartY + k;
            if (r.MinorPx > 0 && k % r.MinorPx == 0)
                Image.Line(r.StartX, y, r.StartX - r.MinorTick, y);
            if (CrossRulerLongTick(r, k, span, room)) {
                Image.Line(r.StartX, y, r.StartX - r.MajorTick, y);
                r.Text = CrossRulerTickText(r, k, span, room);
                if (r.Text.isEmpty())
                    continue;
                r.TextX = r.StartX - r.MajorTick - r.Gap - Image.TextWidth(r.Text);
                r.TextY = y - Round32(th * 0.5);
                Image.TextOut(r.TextX, r.TextY, r.Text);
            }
        }
        const int x = r.StartX - r.MajorTick - r.Gap - Image.TextWidth(QStringLiteral("мм"));
        const int y = r.StartY - 2 * th;
        Image.TextOut(x, y, QStringLiteral("мм"));
        Image.TextOut(x, y - (th + 3), QStringLiteral("Y,"));
    }
    // The labels were written with a clear brush; later drawing on this canvas gets the solid one
    // back.
    Image.BrushStyle = TBrushStyle::Solid;
}

void TCrossDiagram::DrawAxes(Canvas& Image) {
    Image.SetPen(Look::Navy, TPenStyle::Solid, 1);
    Image.Line(FGridX0, FGridY0 - FGridNY * FCellH, FGridX0, FGridY0 + FGridNY * FCellH);
    Image.Line(FGridX0 - FGridNX * FCellW, FGridY0, FGridX0 + FGridNX * FCellW, FGridY0);
}

void TCrossDiagram::DrawAimer(Canvas& Image) {
    DrawAimerShape(Image, Look::Gray);
}

void TCrossDiagram::CenterOn(QWidget* Control, QPoint P) { CentreControlOn(Control, P); }

// Also stores the section's edges in the members as a side effect. Points on the edges count as
// hits.
bool TCrossDiagram::HitTest(QPoint P) {
    FGridLeft = FGridX0 - FGridNX * FCellW;
    FGridTop = FGridY0 - FGridNY * FCellH;
    FGridRight = FGridX0 + FGridNX * FCellW;
    FGridBottom = FGridY0 + FGridNY * FCellH;
    return FGridLeft <= P.x() && P.x() <= FGridRight && FGridTop <= P.y() && P.y() <= FGridBottom;
}

// Measured from the centre, so pixels left of it give negative values, in the unit of LXHalf. With
// the centre at 160, a half span of 100 px and LXHalf = 0.125, pixel 210 gives 0.0625. Nothing is
// clamped; a pixel outside the section gives a value beyond the half side.
double TCrossDiagram::PixelToX(int Px) {
    const TDataCross* g = Grid();
    const int span = FGridNX * FCellW;
    if (!g || span == 0)
        return 0;
    const double f = static_cast<double>(Px - FGridX0) / span;
    return f * g->LXHalf;
}

// Follows the picture's direction: values grow downwards from the centre. No grid or an empty span
// gives 0 instead of a division by zero.
double TCrossDiagram::PixelToY(int Py) {
    const TDataCross* g = Grid();
    const int span = FGridNY * FCellH;
    if (!g || span == 0)
        return 0;
    const double f = static_cast<double>(Py - FGridY0) / span;
    return f * g->LYHalf;
}

/*
 * Builds and paints the section of the strand along the machine path, one path step at a time.
 * Setup fixes the pixel scale first, because the mould, ruler and marks are all measured with it,
 * and then attaches the window's picture and chooser if there is a window. Start rewinds the
 * moving points to their start values. DrawStep paints at the current points and AdvanceAll moves
 * them on, with the ruler and marks derived from the axis point after that point has moved.
 */
#include "diagrams/uprDiagWork.h"

#include <QComboBox>
#include <QWidget>
#include <cmath>

#include "data/uprConf.h"
#include "data/uprConv.h"
#include "data/uprDataAxis.h"
#include "data/uprInitData.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/uprDiagChooser.h"
#include "model/uprResearchTools.h"
#include "platform/uprLook.h"

std::unique_ptr<TXZDiagram> XZDiagram;

// Multiplies the step by ten until it is whole: 0.25 gives 0.25, 2.5, 25 and so 2 decimals. A step
// that is not finite gets 0.
int RulerDecimals(double Step) {
    if (!std::isfinite(Step))
        return 0;
    const double a = std::abs(Step);
    double scale = 1;
    for (int d = 0; d <= 6; ++d, scale *= 10) {
        const double v = a * scale;
        // The tolerance absorbs binary rounding, and it grows with v so that large scaled steps
        // still count as whole.
        if (std::abs(v - std::nearbyint(v)) <= 1e-9 * std::max(1.0, v))
            return d;
    }
    // Steps such as 1/3 never come out whole and are cut at six decimals.
    return 6;
}

std::string RulerLabel(double Z, double Step) {
    // The decimals come on top of four digits before the separator: with
    // four significant digits in all, 100,45 m would read 100,50.
    const int decimals = RulerDecimals(Step);
    return FormatFixed(Z, 4 + decimals, decimals);
}

// A cross-section set on the diagram wins over the task's own. The result is null when there is
// neither, so callers must test it.
const TDataCross* TXZDiagram::Grid() const {
    if (FCross)
        return FCross;
    return Task ? &Task->Cross : nullptr;
}

double TXZDiagram::CurrentZ() const {
    const TTaskState* s = CurrentState();
    return s ? s->Pos.Z : 0.0;
}

// Rounds to whole z steps before scaling, so lengths are multiples of FStepS: 1.03 m at FZStep
// 0.05 and FStepS 2 is 21 steps, 42 px.
int TXZDiagram::MetresToPixels(double X) { return Round32(X / FZStep) * FStepS; }

void TXZDiagram::Setup() {
    TFieldsDiagram::Setup();
    // The z step and FStepS must be set before the first MetresToPixels call below, which divides
    // by the one and multiplies by the other.
    SetZStep(AxisState.ZStepCopy >= OutStep ? AxisState.ZStepCopy : OutStep);
    FStepS = Diagdz;
    // A nonzero radius selects kind 1, which also gets the wide picture instead of the tall one.
    const uint8_t kind = AxRadius != 0 ? 1 : 0;
    const TDataCross* grid = Grid();
    const int nx = grid ? grid->NXLast : 0;
    SetAxisGeometry(Diagdx * nx + 200, 40, Diagdz, Diagdx, nx, kind, MetresToPixels(AxVert),
                    MetresToPixels(AxRadius));
    SetMould();
    SetRollers();
    // Needs SetMould first, as M5 is part of the offset. With 20 nodes of 3 px it is 60 + 24 + 15
    // + 3 = 102 px from the axis.
    InitRuler(FRuler, FNodes * FNodeStep + FMouldPic.M5 + 5 * FNodeStep + 3);
    InitMarks();

    FWindow = fmDiagWork;
    if (FWindow) {
        ImageView* im = FWindow->ImCutXZ;
        im->move(15, 15);
        if (kind == 1)
            im->SetPictureSize(1900, 900);
        else
            im->SetPictureSize(900, 1900);
        im->Picture.BrushColor = Look::DiagramBack;
        SetBaseImage(im);
        SetComboBox(FWindow->CBFields);
    }
    AddFieldImages();
}

void TXZDiagram::SetMould() {
    // M0 and M1 follow the path scale, while M2 to M4 are fixed pixels whose sum, 24, moves the
    // ruler outward.
    FMouldPic.M0 = MetresToPixels(Mould.Length);
    FMouldPic.M1 = MetresToPixels(Mould.WorkLength);
    FMouldPic.M2 = 8;
    FMouldPic.M3 = 8;
    FMouldPic.M4 = 8;
    FMouldPic.M5 = FMouldPic.M2 + FMouldPic.M3 + FMouldPic.M4;
}

// Relies on the start points that Setup computed, and can be called again to rewind the diagram.
void TXZDiagram::Start() {
    FDrawnPos = TAxisPoint{};
    ResetZ();
    ResetAxis();
    ResetRuler(FRuler);
    for (int k = 1; k <= 3; ++k)
        ResetMark(FMarks[k]);
    if (FWindow)
        DrawLegends(*FWindow->ImTInd, *FWindow->ImKsiInd);
    else
        ResetScale();
    SelectFirstField(FCombo);
    SelectField();
}

// The axis advances before the ruler and marks, which read FAxisCur and FAngle; the other way
// round they would trail one step behind the strand.
void TXZDiagram::AdvanceAll() {
    AdvanceZ();
    Advance();
    AdvanceRuler(FRuler);
    for (int k = 1; k <= 3; ++k)
        AdvanceMark(FMarks[k]);
}

void TXZDiagram::DrawStep(uint8_t Kind, Canvas& Image) {
    // The mould and the thickness dimension do not move with the path, so they are drawn on the
    // first step only.
    if (FS == 0) {
        DrawMould(Image);
        DrawThicknessDim(Image);
    }
    if (Kind == fkTemperature || Kind == fkSolidFraction)
        DrawAxisBand(0, Kind, Kind, Image);
    else if (Kind == fkBoth)
        DrawAxisBand(0, fkSolidFraction, fkTemperature, Image);  // outer half: solid fraction
    // Drawn after the band, which would otherwise paint over it.
    DrawAxisLine(Image);
    DrawRulerStep(Image, FRuler);
}

void TXZDiagram::DrawThicknessDim(Canvas& Image) {
    const int ds = FStepS;
    const int xl = FX0 - FNodes * FNodeStep - 1;
    const int xr = FX0 + FNodes * FNodeStep;
    Image.Line(xl, FY0 - ds, xl, FY0 - 14 * ds);
    Image.Line(xr, FY0 - ds, xr, FY0 - 14 * ds);
    const int y = FY0 - 7 * ds;
    Image.Line(xl, y, xr, y);
    // The sign of c turns the arrow: the tip is at x and the base at x - c, so a negative c puts
    // the base to the right and the tip points left.
    auto drawArrow = [&](int x, int yy, int c) {
        const int half = Round32(std::abs(c) / 2.0);
        const QPoint q[3] = {{x, yy}, {x - c, yy - half}, {x - c, yy + half}};
        Image.Polygon(q, 3);
    };
    drawArrow(xl, y, -2 * ds);
    drawArrow(xr, y, 2 * ds);
    const TDataCross* grid = Grid();
    const double lx = grid ? grid->LXHalf : 0.0;
    // LXHalf is half the thickness in metres, hence 2000: 0.125 becomes 250 мм.
    const QString text = QStringLiteral(" %1 мм ").arg(Round32(2000 * lx));
    Image.SetFont(QStringLiteral("MS Sans Serif"), 8, Look::Black, false);
    Image.SetBrush(Look::DiagramBack, TBrushStyle::Solid);
    Image.TextOut(FX0 - Round32(Image.TextWidth(text) / 2.0), y - Round32(Image.TextHeight(text) / 2.0),
                  text);
}

void TXZDiagram::InitRuler(ARulerLine& R, int Offset) {
    R.Offset = Offset;
    // Each tick class is rounded to whole steps by itself. With RulStep 1, FZStep 0.05 and FStepS
    // 2 they are 40, 4 and 8 px; with FZStep 0.3 the minor one rounds to 0.
    R.MajorPx = Round32(RulStep / FZStep) * FStepS;
    R.MinorPx = Round32(0.1 * RulStep / FZStep) * FStepS;
    R.MediumPx = Round32(0.2 * RulStep / FZStep) * FStepS;
    R.StartX = FX0 - Offset;
    R.StartY = FY0;
}

void TXZDiagram::ResetRuler(ARulerLine& R) {
    R.PrevX = R.CurX = R.StartX;
    R.PrevY = R.CurY = R.StartY;
    // Forgetting the last label keeps a new run's first labels from being judged against the
    // previous run's.
    R.LastLabel = QRect();
    R.LastText.clear();
}

void TXZDiagram::AdvanceRuler(ARulerLine& R) {
    R.PrevX = R.CurX;
    R.PrevY = R.CurY;
    // Computed from the axis point, not from the previous ruler point, so pixel rounding does not
    // add up along the path.
    R.CurX = CosShift(FAxisCur.x(), -R.Offset, FAngle);
    R.CurY = SinShift(FAxisCur.y(), R.Offset, FAngle);
}

void TXZDiagram::DrawTick(Canvas& Image, const ARulerLine& R, int Len) {
    Image.Line(R.CurX, R.CurY, CosShift(R.CurX, -Len, FAngle), SinShift(R.CurY, Len, FAngle));
}

void TXZDiagram::DrawTickLabel(Canvas& Image, ARulerLine& R, const QString& Text, int Len) {
    Image.SetFont(Image.FontName, 10, Look::Black, true);
    const int d = Len + 2;
    const int w = Image.TextWidth(Text), h = Image.TextHeight(Text);
    QPoint at;
    // Segment 0 puts the label left of the tick, segment 1 ends it at the tick's slanted end, and
    // later segments centre it below.
    switch (FSegment) {
        case 0:
            at = QPoint(R.CurX - d - w, R.CurY - Round32(h * 0.5));
            break;
        case 1:
            at = QPoint(CosShift(R.CurX, -d, FAngle) - w, SinShift(R.CurY, d, FAngle));
            break;
        default:
            at = QPoint(R.CurX - Round32(w * 0.5), R.CurY + d);
            break;
    }
    // A ruler step of few pixels, or long ticks crowded where the path bends,
    // would write the labels over each other into one unreadable smear; a
    // label keeps a blank's room from the one before it.  Every picture of
    // the step draws the same label at the same place: the first decides,
    // the others find it as the last label.
    const QRect box(at, QSize(w, h));
    const bool decided = box == R.LastLabel && Text == R.LastText;
    const int gap = Image.TextWidth(QStringLiteral(" "));
    // With a 4 px blank and a last label covering x 60 to 99, a label at the same height starting
    // at 103 is dropped and one at 104 is written.
    if (!decided && box.adjusted(-gap, 0, gap, 0).intersects(R.LastLabel))
        return;
    Image.BrushStyle = TBrushStyle::Clear;
    Image.TextOut(at.x(), at.y(), Text);
    Image.BrushStyle = TBrushStyle::Solid;
    // Only written labels are remembered, so a dropped one does not block the next.
    R.LastLabel = box;
    R.LastText = Text;
}

void TXZDiagram::DrawRulerStep(Canvas& Image, ARulerLine& R) {
    Image.Line(R.PrevX, R.PrevY, R.CurX, R.CurY);
    if (FS == 0) {
        const QString caption = QStringLiteral("z,м");
        Image.SetFont(Image.FontName, 10, Look::Black, true);
        Image.BrushStyle = TBrushStyle::Clear;
        Image.TextOut(R.StartX - 2 * Image.TextWidth(caption), R.StartY - 2 * Image.TextHeight(QStringLiteral("0")),
                      caption);
        Image.BrushStyle = TBrushStyle::Solid;
    }
    // A tick class whose pixel step came out as 0 is left out.
    if (R.MinorPx != 0 && FS % R.MinorPx == 0)
        DrawTick(Image, R, 6);
    // Ticks of several classes share a point and the longer covers the shorter: with 4, 8 and 40
    // px, FS = 40 draws all three.
    if (R.MediumPx != 0 && FS % R.MediumPx == 0)
        DrawTick(Image, R, 12);
    if (R.MajorPx != 0 && FS % R.MajorPx == 0) {
        DrawTick(Image, R, 20);
        DrawTickLabel(Image, R, QString::fromStdString(RulerLabel(CurrentZ(), RulStep)), 20);
    }
}

// Must follow InitRuler. With a strand half-width of 60 and a ruler offset of 102, the first mark
// runs from 65 to 100, two pixels short of the ruler.
void TXZDiagram::InitMarks() {
    AMarkLine& m1 = FMarks[1];
    AMarkLine& m2 = FMarks[2];
    AMarkLine& m3 = FMarks[3];
    m1.Offset = FNodes * FNodeStep + 5;
    m1.Length = FRuler.Offset - m1.Offset - 2;
    m1.Flag1 = 0;
    m1.Flag2 = 0;
    m2.Offset = FRuler.Offset + 45;
    m2.Length = 60;
    m2.Flag1 = 1;
    m2.Flag2 = 0;
    m3.Offset = m2.Offset + 60;
    m3.Length = 25;
    m3.Flag1 = 0;
    m3.Flag2 = 1;
    for (int k = 1; k <= 3; ++k) {
        AMarkLine& m = FMarks[k];
        m.Start1 = QPoint(FX0 - m.Offset, FY0);
        m.Start2 = QPoint(m.Start1.x() - m.Length, FY0);
    }
}

void TXZDiagram::ResetMark(AMarkLine& M) {
    M.Prev1 = M.Cur1 = M.Start1;
    M.Prev2 = M.Cur2 = M.Start2;
}

void TXZDiagram::DrawMarkStep(Canvas&, AMarkLine&) {}

void TXZDiagram::AdvanceMark(AMarkLine& M) {
    M.Prev1 = M.Cur1;
    M.Prev2 = M.Cur2;
    M.Cur1 = QPoint(CosShift(FAxisCur.x(), -M.Offset, FAngle), SinShift(FAxisCur.y(), M.Offset, FAngle));
    // The far end is measured from the new Cur1, so Cur1 has to be set first.
    M.Cur2 = QPoint(CosShift(M.Cur1.x(), -M.Length, FAngle), SinShift(M.Cur1.y(), M.Length, FAngle));
}

void TXZDiagram::DrawAimer(ImageView& Image) {
    const int size = Diagdz == 1 ? 33 : 55;
    Image.SetPictureSize(size, size);
    Canvas& c = Image.Picture;
    DrawAimerShape(c, Look::Blue);
    Image.Refresh();
}

void TXZDiagram::CenterOn(QWidget* Control, QPoint P) { CentreControlOn(Control, P); }

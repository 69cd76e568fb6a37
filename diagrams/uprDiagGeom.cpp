/*
 * Holds the geometry by which the diagrams draw a casting as it moves on. The set methods store
 * sizes, the reset methods lay out the starting lines, and each advance keeps the current cross
 * line as the previous one before computing the next; a band is the row of quadrilaterals between
 * the two. The axis may run straight down, round a quarter circle and then level, chosen by the
 * distance FS. Machine parts are placed from the same axis, and the last section keeps one picture
 * per field. Sizes must be set before a reset, and a band drawn before the next advance.
 */
#include "diagrams/uprDiagGeom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/uprConv.h"
#include "platform/uprLook.h"

namespace {

// The reset loops write points up to index N + 1, so this limit also bounds the highest index used
// in the point arrays.
int ClampNodes(int N) { return std::clamp(N, 0, MaxLineNodes); }

}  // namespace

// ---------------------------------------------------------------- TCastingDiagram

void TCastingDiagram::SetAxisGeometry(int X0, int Y0, int DS, int DX, int N, uint8_t Kind, int L1,
                                      int R) {
    // For kind 1, FL1 is where the straight part ends and FL2 where the arc ends. With L1 = 100
    // and R = 200 the quarter arc is 314 px and FL2 is 414; with X0 = 50 and Y0 = 10 the arc's
    // centre is (250, 110). Other kinds leave these fields alone, as GetSegment then answers 0 for
    // any distance.
    FStepS = DS;
    FNodeStep = DX;
    FNodes = ClampNodes(N);
    FHalfWidth = FNodes * DX;
    FX0 = X0;
    FY0 = Y0;
    FKind = Kind;
    if (Kind == 1) {
        FL1 = L1;
        FR = R;
        const long double quarter = static_cast<long double>(R) * (std::numbers::pi_v<long double> / 2);
        FL2 = L1 + static_cast<int>(std::nearbyint(quarter));
        FCX = X0 + R;
        FCY = Y0 + L1;
    }
}

void TCastingDiagram::SetStripGeometry(int Spacing, int DY, int Count, int X0, int Y0) {
    // Stored values do not move the lines: ResetStrip has to follow.
    FStripStep = Spacing;
    FStripDY = DY;
    FStripCount = ClampNodes(Count);
    FStripX0 = X0;
    FStripY0 = Y0;
}

// NX and NY are cells on one side of the axis. They are not clamped like the node counts, since no
// point array is indexed by them.
void TCastingDiagram::SetCrossGrid(int X0, int Y0, int CellW, int NX, int CellH, int NY) {
    FGridX0 = X0;
    FGridY0 = Y0;
    FCellW = CellW;
    FGridNX = NX;
    FCellH = CellH;
    FGridNY = NY;
}

void TCastingDiagram::FillImage(Canvas& Image, const TColor& Colour) {
    // The colour stays set in the brush afterwards, and AddImage relies on the base picture's
    // brush colour for its background.
    Image.BrushColor = Colour;
    Image.FillRect(Image.ClientRect());
}

void TCastingDiagram::ResetPosition() {
    FS = 0;
    FSDrawn = 0;
    // Uses the segment bounds, so SetAxisGeometry has to come first.
    FSegment = GetSegment(0);
}

void TCastingDiagram::ResetAxis() {
    FAxisCur = QPoint(FX0, FY0);
    FAxisPrev = FAxisCur;
    // Points 0 and up run outward from the axis, right and left mirrored. Point FNodes + 1 lies
    // one step beyond the width.
    for (int i = 0; i <= FNodes + 1; ++i) {
        FCurRight[i] = QPoint(FX0 + i * FNodeStep, FY0);
        FCurLeft[i] = QPoint(FX0 - i * FNodeStep, FY0);
    }
    // With both lines equal, a band drawn before the first advance has no height.
    FPrevRight = FCurRight;
    FPrevLeft = FCurLeft;
}

void TCastingDiagram::ResetStrip() {
    FStripCur = QPoint(FStripX0, FStripY0);
    FStripPrev = FStripCur;
    // Line A runs to the left and line B to the right. The extra point is needed: DrawStripBand
    // also fills a cell at node FStripCount, whose outer corner is point FStripCount + 1.
    for (int i = 0; i <= FStripCount + 1; ++i) {
        FCurA[i] = QPoint(FStripCur.x() - i * FStripStep, FStripCur.y());
        FCurB[i] = QPoint(FStripCur.x() + i * FStripStep, FStripCur.y());
    }
    FPrevA = FCurA;
    FPrevB = FCurB;
}

// Black unless a derived diagram overrides it, as TFieldsDiagram does.
TColor TCastingDiagram::CellColour(int, int, uint8_t) { return TColor(0, 0, 0); }

namespace {

// Fills the quadrilateral between points P and P + 1 of the previous and the
// current cross line in Colour.
void FillQuad(Canvas& Image, const TColor& Colour, const TPointLine& Prev, const TPointLine& Cur,
              int P) {
    Image.BrushColor = Colour;
    // The corners go round the cell: out along the previous line and back along the current one.
    // In another order the sides would cross.
    const QPoint q[4] = {Prev[P], Prev[P + 1], Cur[P + 1], Cur[P]};
    Image.Polygon(q, 4);
}

// The corners FillQuad fills, added to Corners.
void AddQuad(std::vector<QPoint>& Corners, const TPointLine& Prev, const TPointLine& Cur, int P) {
    // The same corner order as in FillQuad, four per cell, which is the count FillBand passes on.
    Corners.insert(Corners.end(), {Prev[P], Prev[P + 1], Cur[P + 1], Cur[P]});
}

}  // namespace

void TCastingDiagram::DrawAxisCell(int P, int I, int Row, uint8_t KindLeft, uint8_t KindRight,
                                   Canvas& Image) {
    Image.PenStyle = TPenStyle::Clear;
    if (P >= 0 && P + 1 < static_cast<int>(FCurLeft.size())) {
        if (KindLeft != 0)
            FillQuad(Image, CellColour(-I, Row, KindLeft), FPrevLeft, FCurLeft, P);
        if (KindRight != 0)
            FillQuad(Image, CellColour(I, Row, KindRight), FPrevRight, FCurRight, P);
    }
    Image.PenStyle = TPenStyle::Solid;
}

void TCastingDiagram::DrawAxisBand(int Row, uint8_t KindLeft, uint8_t KindRight, Canvas& Image) {
    // The cells as DrawAxisCell fills them, left then right at each node.
    if (KindLeft != 0 && KindRight != 0 && Image.BrushStyle == TBrushStyle::Solid) {
        // All cells are collected and filled in one call. If a half is left out, the brush is not
        // solid or FillBand declines, the loop at the end fills them one by one.
        FBandCorners.clear();
        FBandColours.clear();
        // The second condition repeats the bound that DrawAxisCell checks for P.
        for (int i = 0; i <= FNodes - 1 && i + 1 < static_cast<int>(FCurLeft.size()); ++i) {
            AddQuad(FBandCorners, FPrevLeft, FCurLeft, i);
            FBandColours.push_back(CellColour(-i, Row, KindLeft));
            AddQuad(FBandCorners, FPrevRight, FCurRight, i);
            FBandColours.push_back(CellColour(i, Row, KindRight));
        }
        if (FillBand(FBandCorners, Image))
            return;
    }
    for (int i = 0; i <= FNodes - 1; ++i)
        DrawAxisCell(i, i, Row, KindLeft, KindRight, Image);
}

bool TCastingDiagram::FillBand(const std::vector<QPoint>& Corners, Canvas& Image) {
    const int cells = static_cast<int>(FBandColours.size());
    // Four corners are read for each colour, so the two vectors must have been filled in step.
    FBandCells.Set(Corners.data(), cells, 4, Image.Image().size());
    if (!Image.FillCells(FBandCells, FBandColours.data()))
        return false;
    // The pen and brush as the cell by cell fill leaves them.
    if (cells > 0) {
        Image.BrushColor = FBandColours.back();
        Image.PenStyle = TPenStyle::Solid;
    }
    return true;
}

// Unlike the axis cell, both halves use the same node (A, J); what may differ between them is the
// kind.
void TCastingDiagram::DrawStripCell(int P, int A, int J, uint8_t KindRight, uint8_t KindLeft,
                                    Canvas& Image) {
    Image.PenStyle = TPenStyle::Clear;
    if (P >= 0 && P + 1 < static_cast<int>(FCurA.size())) {
        if (KindRight != 0)
            FillQuad(Image, CellColour(A, J, KindRight), FPrevB, FCurB, P);
        if (KindLeft != 0)
            FillQuad(Image, CellColour(A, J, KindLeft), FPrevA, FCurA, P);
    }
    Image.PenStyle = TPenStyle::Solid;
}

void TCastingDiagram::DrawStripBand(int A, uint8_t KindRight, uint8_t KindLeft, Canvas& Image) {
    // The cells as DrawStripCell fills them, right then left at each node.
    if (KindLeft != 0 && KindRight != 0 && Image.BrushStyle == TBrushStyle::Solid) {
        FBandCorners.clear();
        FBandColours.clear();
        // Node FStripCount is included, so a count of 3 gives four cells on each side, while the
        // axis band stops at FNodes - 1.
        for (int j = 0; j <= FStripCount && j + 1 < static_cast<int>(FCurA.size()); ++j) {
            AddQuad(FBandCorners, FPrevB, FCurB, j);
            FBandColours.push_back(CellColour(A, j, KindRight));
            AddQuad(FBandCorners, FPrevA, FCurA, j);
            FBandColours.push_back(CellColour(A, j, KindLeft));
        }
        if (FillBand(FBandCorners, Image))
            return;
    }
    for (int j = 0; j <= FStripCount; ++j)
        DrawStripCell(j, A, j, KindRight, KindLeft, Image);
}

void TCastingDiagram::DrawCrossCell(int I, int J, int CellW, int CellH, uint8_t Kind, Canvas& Image) {
    if (Kind == 0)
        return;
    Image.BrushColor = CellColour(I, J, Kind);
    // j grows upward: the cell covers the rows Y0 - (J+1)H + 1 .. Y0 - JH.
    Image.FillRect(FGridX0 + I * CellW, FGridY0 - (J + 1) * CellH + 1, FGridX0 + (I + 1) * CellW,
                   FGridY0 - J * CellH + 1);
}

void TCastingDiagram::DrawCrossSection(uint8_t Kind, Canvas& Image) {
    // Runs from -N to N with the axis node included: 10 and 4 cells on a half give 21 * 9 = 189
    // cells.
    for (int i = -FGridNX; i <= FGridNX; ++i)
        for (int j = -FGridNY; j <= FGridNY; ++j)
            DrawCrossCell(i, j, FCellW, FCellH, Kind, Image);
}

void TCastingDiagram::DrawAxisLine(Canvas& Image) {
    Image.SetPen(Look::Navy, TPenStyle::Solid, 1);
    // Covers the piece of axis passed in the last advance, so repeated steps make up the whole
    // line.
    Image.Line(FAxisPrev, FAxisCur);
}

void TCastingDiagram::DrawStripLine(Canvas& Image) {
    Image.SetPen(Look::Navy, TPenStyle::Solid, 1);
    Image.Line(FStripPrev, FStripCur);
}

void TCastingDiagram::DrawStep(uint8_t, Canvas&) {}

// 0 is the straight part, 1 the arc, 2 the level part. A bound belongs to the part before it: with
// FL1 = 100 and FL2 = 414, 100 gives 0, 101 and 414 give 1, and 415 gives 2.
uint8_t TCastingDiagram::GetSegment(int S) {
    if (FKind != 1)
        return 0;
    if (S <= FL1)
        return 0;
    if (S <= FL2)
        return 1;
    return 2;
}

double TCastingDiagram::GetAngle(int S, uint8_t Segment) {
    switch (Segment) {
        case 1:
            // Arc length over radius gives radians: 157 px into an arc of radius 200 is 0.785,
            // about half of the turn.
            return FR != 0 ? static_cast<double>(S - FL1) / FR : 0.0;
        case 2:
            return std::numbers::pi / 2;
        default:
            return 0;
    }
}

// The cosine is taken without its sign, so the sign of B alone decides the direction: A = 250, B =
// -200 at angle 0 gives 50. SinShift works the same way.
int TCastingDiagram::CosShift(int A, int B, double Angle) {
    return A + Round32(std::abs(std::cos(Angle)) * B);
}

int TCastingDiagram::SinShift(int A, int B, double Angle) {
    return A + Round32(std::abs(std::sin(Angle)) * B);
}

void TCastingDiagram::UpdateAxisPoint() {
    // Moves the axis point alone. UpdateCrossLine shifts FAxisPrev too, so calling both in one
    // step would leave an axis piece of no length.
    FAxisPrev = FAxisCur;
    FAxisCur = PointAt(FS);
}

void TCastingDiagram::StepPosition() {
    FS = FS + FStepS;
    FSDrawn = FS;
    // The order matters: the segment follows from the new distance, and the angle from both.
    FSegment = GetSegment(FS);
    FAngle = GetAngle(FS, FSegment);
}

void TCastingDiagram::UpdateCrossLine(int S, uint8_t Segment) {
    // The old line is saved before any point changes, since the next band is filled between the
    // two.
    FAxisPrev = FAxisCur;
    FPrevRight = FCurRight;
    FPrevLeft = FCurLeft;
    const int last = FNodes + 1;
    switch (Segment) {
        case 0:
            // On the straight part the line stays level, so x is kept and only y moves.
            FAxisCur.setY(S + FY0);
            for (int i = 0; i <= last; ++i) {
                FCurRight[i].setY(FAxisCur.y());
                FCurLeft[i].setY(FAxisCur.y());
            }
            break;
        case 1: {
            const double t = FAngle;
            // The point circles (FCX, FCY): at angle 0 it is FR to the left, where the straight
            // part ends, and at a quarter turn FR below, where the level part starts.
            FAxisCur = QPoint(CosShift(FCX, -FR, t), SinShift(FCY, FR, t));
            const int ax = FAxisCur.x(), ay = FAxisCur.y();
            for (int i = 0; i <= last; ++i) {
                const int d = i * FNodeStep;
                // Right points move toward the arc's centre and left points away from it. The line
                // turns from level at angle 0 to upright at a quarter turn, with the right half on
                // top.
                FCurRight[i] = QPoint(CosShift(ax, d, t), SinShift(ay, -d, t));
                FCurLeft[i] = QPoint(CosShift(ax, -d, t), SinShift(ay, d, t));
            }
            break;
        }
        case 2:
            // The line now stands upright, so y is kept and only x moves.
            FAxisCur.setX(S - FL2 + FCX);
            for (int i = 0; i <= last; ++i) {
                FCurRight[i].setX(FAxisCur.x());
                FCurLeft[i].setX(FAxisCur.x());
            }
            break;
        default:
            break;
    }
}

void TCastingDiagram::Advance() {
    // Must come first: UpdateCrossLine takes the new distance and segment and reads FAngle.
    StepPosition();
    UpdateCrossLine(FS, FSegment);
}

void TCastingDiagram::AdvanceStrip() {
    // The strip runs straight down, so its points keep their x and take the new y.
    FStripPrev = FStripCur;
    FStripCur.setY(FStripCur.y() + FStripDY);
    FPrevA = FCurA;
    FPrevB = FCurB;
    for (int i = 0; i <= FStripCount + 1; ++i) {
        FCurA[i].setY(FStripCur.y());
        FCurB[i].setY(FStripCur.y());
    }
}

QPoint TCastingDiagram::PointAt(int S) {
    // Works out the segment and angle for any S by itself and leaves the current position alone,
    // so it can place parts elsewhere on the axis.
    switch (GetSegment(S)) {
        case 1: {
            const double t = GetAngle(S, 1);
            return QPoint(CosShift(FCX, -FR, t), SinShift(FCY, FR, t));
        }
        case 2:
            return QPoint(S - FL2 + FCX, FCY + FR);
        default:
            return QPoint(FX0, FY0 + S);
    }
}

// ---------------------------------------------------------------- TZARNDiagram

void TZARNDiagram::DrawVessel(Canvas& Image, const AVesselPic& V) {
    // The wall narrows evenly from W1 at the top to W2 at the bottom; k is how much narrower it is
    // at the metal's surface. H = 100, HM = 80, W1 = 60 and W2 = 50 give 20 * 10 / 100 = 2, so the
    // metal reaches 58 from the axis there.
    const double k = V.H != 0 ? static_cast<double>(V.H - V.HM) * (V.W1 - V.W2) / V.H : 0.0;
    const int rk = Round32(k);
    const QPoint wall[8] = {{V.XC - V.W1 - V.T, V.YB - V.H - V.T}, {V.XC - V.W1, V.YB - V.H - V.T},
                            {V.XC - V.W2, V.YB - V.T},             {V.XC - V.NW, V.YB - V.T},
                            {V.XC - V.NW, V.YB - V.T + V.NL},      {V.XC - V.NW - V.T, V.YB - V.T + V.NL},
                            {V.XC - V.NW - V.T, V.YB},             {V.XC - V.W2 - V.T, V.YB}};
    const QPoint metal[6] = {{V.XC, V.YB - V.T - V.HM}, {V.XC - V.W1 + rk, V.YB - V.T - V.HM},
                             {V.XC - V.W2, V.YB - V.T}, {V.XC - V.NW, V.YB - V.T},
                             {V.XC - V.SW, V.YS},       {V.XC, V.YS}};
    // The metal is filled without an outline, and the wall, with one, is painted after it.
    auto draw = [&](const QPoint* m, const QPoint* w) {
        Image.SetBrush(V.MetalColour, TBrushStyle::Solid);
        Image.PenStyle = TPenStyle::Clear;
        Image.Polygon(m, 6);
        Image.PenStyle = TPenStyle::Solid;
        Image.BrushColor = Look::PartGray;
        Image.Polygon(w, 8);
    };
    draw(metal, wall);
    QPoint mWall[8], mMetal[6];
    // The right half mirrors the left about XC: for XC = 200, x = 140 becomes 260, and points on
    // the axis stay put.
    for (int i = 0; i < 8; ++i)
        mWall[i] = QPoint(2 * V.XC - wall[i].x(), wall[i].y());
    for (int i = 0; i < 6; ++i)
        mMetal[i] = QPoint(2 * V.XC - metal[i].x(), metal[i].y());
    draw(mMetal, mWall);
    Image.BrushStyle = TBrushStyle::Solid;
}

void TZARNDiagram::DrawLadle(Canvas& Image) { DrawVessel(Image, FLadle); }

void TZARNDiagram::DrawTundish(Canvas& Image) { DrawVessel(Image, FTundish); }

void TZARNDiagram::DrawMould(Canvas& Image) {
    const AMouldPic& m = FMouldPic;
    // The walls begin M0 - M1 above the start of the axis and end M1 below it: M0 = 50 and M1 = 40
    // give 10 px above and 40 below.
    const int top = FY0 - (m.M0 - m.M1);
    const int bottom = top + m.M0;
    auto layer = [&](int a, int b, const TColor& c) {
        Image.PenColor = Look::Navy;
        Image.PenStyle = TPenStyle::Solid;
        Image.SetBrush(c, TBrushStyle::Solid);
        const QPoint q[4] = {{a, top}, {b, top}, {b, bottom}, {a, bottom}};
        Image.Polygon(q, 4);
    };
    // Clears the outermost point of the cross line, FNodes + 1 steps out, by 2 px.
    const int edge = (FNodes + 1) * FNodeStep + 2;
    const int x1 = FX0 + edge, x2 = x1 + m.M2 + 1, x3 = x2 + m.M3 + 1;
    layer(x1, x1 + m.M2, Look::PartGray);
    layer(x2, x2 + m.M3, Look::Aqua);
    layer(x3, x3 + m.M4, Look::PartGray);
    // These three hold x positions too: the layers to the left of the axis, counted outward like
    // x1 to x3.
    const int y1 = FX0 - edge, y2 = y1 - m.M2 - 1, y3 = y2 - m.M3 - 1;
    layer(y1 - m.M2, y1, Look::PartGray);
    layer(y2 - m.M3, y2, Look::Aqua);
    layer(y3 - m.M4, y3, Look::PartGray);
}

void TZARNDiagram::DrawRollerPair(Canvas& Image, int Index) {
    // Rollers are numbered from 1. An index outside the count or the array's limit draws nothing.
    if (Index < 1 || Index > std::min(FRollerCount, MaxRollers))
        return;
    const ARollerPic& roller = FRollers[Index];
    const int r = roller.Radius;
    // Half the strand's width plus the radius and 1 px, so the circle stays just outside the
    // strand.
    const int d = FNodes * FNodeStep + r + 1;
    // The angle is taken with the segment of the current position, while PointAt finds the
    // roller's own. The two agree when the strand's current position is in the same segment as the
    // roller.
    const double t = GetAngle(roller.Position, FSegment);
    const QPoint p = PointAt(roller.Position);
    const QPoint c1(CosShift(p.x(), -d, t), SinShift(p.y(), d, t));
    const QPoint c2(CosShift(p.x(), d, t), SinShift(p.y(), -d, t));
    Image.SetBrush(roller.Colour, TBrushStyle::Solid);
    Image.Ellipse(c1.x() - r, c1.y() - r, c1.x() + r, c1.y() + r);
    Image.Ellipse(c2.x() - r, c2.y() - r, c2.x() + r, c2.y() + r);
}

void TZARNDiagram::DrawCutter(Canvas& Image) {
    ACutterPic& c = FCutter;
    // The tip follows the axis point, T5 above the strand's upper edge, and is written back to the
    // record.
    c.T3 = FAxisCur.x();
    c.T4 = FAxisCur.y() - (FNodes * FNodeStep + c.T5);
    const int f = c.T1 - c.T2;
    const int a = Round32(f / 2.0);
    // The point is a triangle with equal sides f: f = 20 gives a half width of 10 and a height of
    // 17.
    const int b = Round32(std::sin(std::numbers::pi / 3) * f);
    const QPoint q[5] = {{c.T3, c.T4},
                         {c.T3 + a, c.T4 - b},
                         {c.T3 + a, c.T4 - c.T1},
                         {c.T3 - a, c.T4 - c.T1},
                         {c.T3 - a, c.T4 - b}};
    Image.SetBrush(Look::PartGray, TBrushStyle::Solid);
    Image.Polygon(q, 5);
}

void TZARNDiagram::DrawBillet(Canvas& Image) {
    ABilletPic& b = FBillet;
    b.X = FAxisCur.x();
    const int ay = FAxisCur.y(), w = FNodes * FNodeStep;
    const int left = b.X + 15, right = b.X + 15 + b.Length;
    const QPoint q[4] = {{left, ay - w}, {right, ay - w}, {right, ay + w}, {left, ay + w}};
    Image.SetBrush(b.Colour, TBrushStyle::Solid);
    Image.Polygon(q, 4);
    // The wheels touch the billet's lower edge and reach the picture's bottom
    // edge; a billet at or below that edge gets none.
    const int h = Round32((Image.Height() - (ay + w)) / 2.0);
    if (h <= 0)
        return;
    Image.SetBrush(Look::PartGray, TBrushStyle::Solid);
    const int quarter = Round32(b.Length / 4.0);
    const int cy = ay + w + h;
    const int c1 = left + quarter, c2 = right - quarter;
    Image.Ellipse(c1 - h, cy - h, c1 + h, cy + h);
    Image.Ellipse(c2 - h, cy - h, c2 + h, cy + h);
}

// ---------------------------------------------------------------- TDFieldsCollection

void TDFieldsCollection::SetBaseImage(ImageView* Image) { FBaseImage = Image; }

void TDFieldsCollection::AddImage(uint8_t Kind, const QString& Name) {
    if (!FBaseImage)
        return;
    const Canvas& base = FBaseImage->Picture;
    auto rec = std::make_unique<AImage>(base.Width(), base.Height());
    // The new picture takes the size and the current brush colour of the base picture, so the base
    // must have both before this call.
    FillImage(rec->Image, base.BrushColor);
    rec->Kind = Kind;
    rec->Name = Name;
    // The list is made with the first picture; until then FImages is null, which the other methods
    // take as no pictures.
    if (!FImages)
        FImages = std::make_unique<std::vector<std::unique_ptr<AImage>>>();
    FImages->push_back(std::move(rec));
}

void TDFieldsCollection::DrawAllImages() {
    if (!FImages)
        return;
    // Every picture gets the same band in its own kind, so the position must not change until the
    // loop is done.
    for (auto& rec : *FImages)
        DrawStep(rec->Kind, rec->Image);
}

void TDFieldsCollection::ShowImage(const QString& Name) {
    AImage* r = FindImage(Name);
    if (r == nullptr || !FBaseImage)
        return;
    // The stored picture is copied, not lent: later bands have to be drawn into both to keep them
    // alike.
    FBaseImage->Picture.Assign(r->Image);
    FBaseImage->Refresh();
}

AImage* TDFieldsCollection::FindImage(const QString& Name) {
    if (!FImages)
        return nullptr;
    // The first of several equal names is returned. The list keeps ownership, so the pointer is
    // good until the list is cleared.
    for (auto& rec : *FImages)
        if (rec->Name == Name)
            return rec.get();
    return nullptr;
}

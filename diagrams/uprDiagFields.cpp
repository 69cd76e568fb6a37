/*
 * Turns temperature and solid-fraction values into colours, paints the matching legends, and
 * drives the diagrams that grow by one band per step. Temperature cells and temperature legend
 * labels read one shared scale, copied from the settings when a legend is drawn or ResetScale is
 * called, so changed settings reach the cell colours only then. For a band diagram the chooser is
 * set first, since adding a field picture also adds its entry there; each step then paints the
 * visible picture and the hidden ones before moving on.
 */
#include "diagrams/uprDiagFields.h"

#include <cmath>

#include "data/uprConf.h"
#include "data/uprConv.h"
#include "model/uprResearchTools.h"
#include "diagrams/uprDiagChooser.h"
#include "platform/ImageView.h"
#include "platform/uprLook.h"

const std::array<TColor, 11> TempColours = {
    TColor(0, 0, 0),       TColor(0, 95, 190),    TColor(97, 137, 255), TColor(167, 167, 255),
    TColor(204, 204, 255), TColor(255, 205, 248), TColor(255, 184, 149), TColor(253, 160, 37),
    TColor(255, 102, 0),   TColor(255, 51, 0),    TColor(255, 255, 0)};

const std::array<TColor, 12> SolidColours = {
    TColor(0, 0, 0),       TColor(201, 255, 255), TColor(103, 255, 251), TColor(0, 236, 230),
    TColor(0, 186, 182),   TColor(0, 152, 141),   TColor(0, 112, 134),   TColor(0, 165, 198),
    TColor(194, 194, 194), TColor(169, 169, 169), TColor(135, 135, 135), TColor(70, 70, 70)};

// The settings are constant-initialised, so they are set before these copies.
double ScaleTMin = TMin;
double ScaleTMax = TMax;

// D becomes a rounded percentage sorted into steps of ten: 0.20 gives (20 - 1) / 10 + 1 = class 2,
// and 0.21 gives class 3. 91 to 99 is class 10; from 100 up the solid fraction has its own class
// 11, while the temperature stays in 10. The result indexes the colour tables directly.
int ColourClass(double D, uint8_t Kind) {
    const int top = Kind == fkSolidFraction ? 11 : 10;
    if (!std::isfinite(D))
        return 1;
    const double scaled = 100 * D;
    // Huge values are settled before rounding, as they could exceed the range of an int.
    if (scaled > 1e6)
        return top;
    if (scaled < -1e6)
        return 1;
    const int r = Round32(scaled);
    if (r <= 10)
        return 1;
    if (r <= 90)
        return (r - 1) / 10 + 1;
    if (r <= 99)
        return 10;
    return top;
}

QString LegendLabel(uint8_t Kind, int N) {
    if (Kind == fkTemperature) {
        if (N == 0)
            return QString::number(Round32(ScaleTMin));
        if (N >= 10)
            return QString::number(Round32(ScaleTMax));
        // On a scale of 600 to 1600, N = 3 gives 1000 / 100 * 3 * 10 + 600 = 900.
        return QString::number(Round32((ScaleTMax - ScaleTMin) / 100 * N * 10 + ScaleTMin));
    }
    if (N >= 11)
        return QStringLiteral("100");
    // Class 10 of the solid fraction ends at 99, because 100 is a class of its own.
    if (N == 10)
        return QStringLiteral("99");
    return QString::number(10 * N);
}

const TTaskState* TFieldsDiagram::CurrentState() const {
    if (FState)
        return FState;
    return Task ? &Task->ShownState() : nullptr;
}

TColor TFieldsDiagram::CellColour(int I, int J, uint8_t Kind) {
    const TTaskState* s = CurrentState();
    // Without a state, or for a node outside NodeLo..NodeHi, the colour is that of the lowest
    // class and the field is not read.
    if (s == nullptr || I < NodeLo || I > NodeHi || J < NodeLo || J > NodeHi)
        return Kind == fkSolidFraction ? SolidColours[1] : TempColours[1];
    if (Kind == fkSolidFraction)
        return SolidColours[ColourClass(s->Fs(I, J), fkSolidFraction)];
    const double tc = KToC(s->T(I, J));
    // On a scale of 600 to 1600, 1150 degrees gives 0.55, which is class 6.
    const double d = (tc - ScaleTMin) / (ScaleTMax - ScaleTMin);
    return TempColours[ColourClass(d, fkTemperature)];
}

void TFieldsDiagram::DrawLegend(Canvas& Image, uint8_t Kind) {
    if (Kind != fkTemperature && Kind != fkSolidFraction)
        return;
    Image.SetFont(Image.FontName, 6, Look::Black, true);
    Image.SetPen(Look::Navy, TPenStyle::Solid, 1);
    // Measured after the font is set, since the title and label positions depend on it.
    const int lineH = Image.TextHeight(QStringLiteral("1"));
    const int top = 2 * lineH;
    Image.SetBrush(Look::Silver, TBrushStyle::Solid);
    Image.FillRect(Image.ClientRect());
    const bool temp = Kind == fkTemperature;
    const int count = temp ? 10 : 11;
    Image.TextOut(17, top - 2 * lineH, temp ? QStringLiteral("T, °C") : QStringLiteral("ДТФ, %"));
    // Must come before the loop: LegendLabel reads the scale.
    ResetScale();
    for (int n = count; n >= 1; --n) {
        Image.BrushColor = temp ? TempColours[n] : SolidColours[n];
        const QString label = LegendLabel(Kind, n);
        // The highest class is on top and each box is 15 px high: with 10 boxes, box 10 starts at
        // top and box 1 at top + 135.
        const int y = top + (count - n) * 15;
        Image.Rectangle(2, y, 17, y + 15);
        // A clear brush keeps the label from painting a background; it is made solid again so that
        // the next box is filled.
        Image.BrushStyle = TBrushStyle::Clear;
        Image.TextOut(22, y - Round32(Image.TextHeight(label) / 2.0), label);
        Image.BrushStyle = TBrushStyle::Solid;
    }
    Image.BrushStyle = TBrushStyle::Clear;
    Image.TextOut(22, top + count * 15 - Round32(lineH / 2.0), LegendLabel(Kind, 0));
    Image.BrushStyle = TBrushStyle::Solid;
}

void TFieldsDiagram::DrawLegends(ImageView& Temperature, ImageView& SolidFraction) {
    DrawLegend(Temperature.Picture, fkTemperature);
    DrawLegend(SolidFraction.Picture, fkSolidFraction);
    Temperature.Refresh();
    SolidFraction.Refresh();
}

void TFieldsDiagram::ResetScale() {
    ScaleTMin = TMin;
    ScaleTMax = TMax;
}

void TFieldsDiagram::DrawAimerShape(Canvas& Image, const TColor& Lines) {
    FillImage(Image, Look::Silver);
    const int w = Image.Width(), h = Image.Height();
    Image.SetPen(Look::Blue, TPenStyle::Solid, 2);
    Image.Ellipse(Round32(0.25 * w), Round32(0.25 * h), Round32(0.75 * w), Round32(0.75 * h));
    Image.SetPen(Lines, TPenStyle::Solid, 1);
    const int cx = Round32(0.5 * w), cy = Round32(0.5 * h);
    Image.Line(cx, h, cx, cy);
    Image.Line(0, cy, Round32(0.4 * w), cy);
    Image.Line(cx, 0, cx, Round32(0.4 * h));
    Image.Line(w, cy, Round32(0.6 * w), cy);
}

const std::array<QString, 4> FieldKindNames = {
    QString(), QStringLiteral("ТЕМПЕРАТУРА"), QStringLiteral("КИНЕТИКА ЗАТВЕРДЕВАНИЯ"),
    QStringLiteral("ТЕМПЕРАТУРА И КИНЕТИКА ЗАТВЕРДЕВАНИЯ")};

void TBandDiagram::AddImage(uint8_t Kind, const QString& Name) {
    TFieldsDiagram::AddImage(Kind, Name);
    AddToChooser(FCombo, Name);
}

void TBandDiagram::AddFieldImages() {
    if (FImages)
        FImages->clear();
    // k serves both as the field kind and as the index of its name, so the order of FieldKindNames
    // must follow the fk constants.
    for (int k = 1; k <= 3; ++k)
        AddImage(static_cast<uint8_t>(k), FieldKindNames[k]);
}

void TBandDiagram::Step() {
    const TTaskState* s = CurrentState();
    // Taken before drawing, so that a saved picture's caption can name the position of the last
    // band.
    FDrawnPos = s ? s->Pos : TAxisPoint{};
    if (FBaseImage)
        DrawStep(FieldsKind, FBaseImage->Picture);
    if (FImages)
        DrawAllImages();
    // Moves on only after all pictures have the band, as they share one geometry.
    AdvanceAll();
    // Only the new band and what was drawn with it is painted on screen anew.
    if (FBaseImage)
        FBaseImage->RefreshDrawn();
}

void TBandDiagram::SetComboBox(QComboBox* Combo) {
    FCombo = Combo;
    ClearChooser(FCombo);
}

void TBandDiagram::ReadKind() {
    // A result of 0 leaves the previous kind in force.
    if (const uint8_t kind = ChosenKind(FCombo, FieldKindNames))
        FieldsKind = kind;
}

void TBandDiagram::SelectField() {
    ReadKind();
    if (FCombo)
        ShowImage(FCombo->currentText());
}

#pragma once
// Field kinds, the two colour tables with the class boundaries that map a
// field value to a colour, and the diagram that colours the task's fields and
// draws their legends.

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

#include "data/uprDataAxis.h"
#include "diagrams/uprDiagGeom.h"

struct TTaskState;
struct TDataCross;
class ImageView;

constexpr uint8_t fkNone = 0;           // draw nothing
constexpr uint8_t fkTemperature = 1;    // temperature
constexpr uint8_t fkSolidFraction = 2;  // solid fraction
constexpr uint8_t fkBoth = 3;           // temperature on one half, solid fraction on the other
constexpr uint8_t fkScheme = 4;         // the machine scheme's own colouring

// Indexed 1..10 and 1..11; entry 0 is unused.
extern const std::array<TColor, 11> TempColours;
extern const std::array<TColor, 12> SolidColours;

// The temperature scale, degrees C, that CellColour uses; every legend takes
// it anew from the settings TMin and TMax, and it starts at them.
extern double ScaleTMin;
extern double ScaleTMax;

// Colour class 1..10 (kind 1) or 1..11 (kind 2) of a scaled value d (0 at the
// bottom of the scale, 1 at its top).  Below the scale: class 1; above it: the
// top class; a non-finite value: class 1.
int ColourClass(double D, uint8_t Kind);

// The label at the top edge of legend box N (the class's upper bound); N = 0
// gives the label under the lowest box.
QString LegendLabel(uint8_t Kind, int N);

class TFieldsDiagram : public TDFieldsCollection {
public:
    // The state whose fields are coloured: FState when set, else what the
    // current task shows (its state, or after a failed step the state of the
    // last refresh).
    const TTaskState* FState = nullptr;
    const TTaskState* CurrentState() const;

    TColor CellColour(int I, int J, uint8_t Kind) override;
    virtual void DrawLegend(Canvas& Image, uint8_t Kind);
    // Both legends of a window, shown anew (they set the scale).
    void DrawLegends(ImageView& Temperature, ImageView& SolidFraction);
    // An aimer over the whole picture: a blue ring and four cross lines in
    // Lines, on silver (the key colour) so that what is under it shows.
    void DrawAimerShape(Canvas& Image, const TColor& Lines);
    // The scale from the settings, for a diagram without legends.
    static void ResetScale();
};

// Indexed 1..3; entry 0 is empty.  The field chooser's texts and the names of
// the field pictures.
extern const std::array<QString, 4> FieldKindNames;

// A diagram that paints one band per step into a picture for each field kind
// and shows the kind its window's chooser names: the longitudinal and the
// broad-face sections.
class TBandDiagram : public TFieldsDiagram {
public:
    QPointer<QComboBox> FCombo;  // not owned
    uint8_t FieldsKind = 0;

    // The grid the diagram is laid out by: FCross when set, else the task's.
    const TDataCross* FCross = nullptr;

    void AddImage(uint8_t Kind, const QString& Name) override;
    // The pictures of the three field kinds, anew (and their chooser entries).
    void AddFieldImages();

    // The position of the state the last band was drawn from (zero before
    // the first band).
    TAxisPoint FDrawnPos{};

    // One band into the shown picture and every field picture, then on.
    virtual void Step();
    virtual void AdvanceAll() {}
    virtual void SetComboBox(QComboBox* Combo);
    virtual void ReadKind();
    virtual void SelectField();
};

/*
 * Paints a lengthwise strip of the temperature and solid-fraction fields into the picture of the
 * fmDiagYZ window. Setup has to come before Start: it fixes the row step and the strip geometry
 * and binds the window, and Start then rewinds the position and selects a field. From there
 * DrawStep paints one row and AdvanceAll moves position and strip on together.
 */
#include "diagrams/uprDiagYZ.h"


#include "data/uprConf.h"
#include "data/uprDataAxis.h"
#include "diagrams/ufmDiagYZ.h"
#include "diagrams/uprDiagChooser.h"
#include "model/uprResearchTools.h"
#include "platform/uprLook.h"

std::unique_ptr<TYZDiagram> YZDiagram;

void TYZDiagram::Setup() {
    TFieldsDiagram::Setup();
    // The larger step wins: ZStepCopy 0.01 with OutStep 0.05 gives 0.05.
    SetZStep(AxisState.ZStepCopy >= OutStep ? AxisState.ZStepCopy : OutStep);
    const TDataCross* grid = FCross ? FCross : (Task ? &Task->Cross : nullptr);
    SetStripGeometry(1, 1, grid ? grid->NYLast : 0, 200, 20);
    SetMould();
    FWindow = fmDiagYZ;
    if (FWindow) {
        ImageView* im = FWindow->ImCutYZ;
        im->move(15, 15);
        im->Picture.BrushColor = Look::DiagramBack;
        im->SetPictureSize(500, 2800);
        FillImage(im->Picture, Look::DiagramBack);
        im->Refresh();
        SetBaseImage(im);
        SetComboBox(FWindow->CBFields);
    }
    AddFieldImages();
}

void TYZDiagram::Start() {
    ResetZ();
    ResetStrip();
    if (FWindow)
        DrawLegends(*FWindow->ImTInd, *FWindow->ImKsiInd);
    else
        ResetScale();
    SelectFirstField(FCombo);
    SelectField();
}

void TYZDiagram::AdvanceAll() {
    AdvanceZ();
    AdvanceStrip();
}

void TYZDiagram::DrawStep(uint8_t Kind, Canvas& Image) {
    if (Kind == fkTemperature || Kind == fkSolidFraction)
        DrawStripBand(0, Kind, Kind, Image);
    else if (Kind == fkBoth)
        DrawStripBand(0, fkSolidFraction, fkTemperature, Image);  // left half: temperature
    DrawStripLine(Image);
}

#pragma once
// The longitudinal section of the strand along the machine path: the plane
// j = 0 of the temperature and solid-fraction fields, painted band by band as
// the task advances, with the mould, a thickness dimension and a z ruler.

#include <QComboBox>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "diagrams/uprDiagFields.h"

class QWidget;
class TfmDiagWork;
struct TDataCross;

// One ruler along the path (pixels of the picture).
struct ARulerLine {
    int32_t Offset = 0;  // distance from the path axis on the outer side
    int32_t StartX = 0, StartY = 0;
    int32_t PrevX = 0, PrevY = 0;
    int32_t CurX = 0, CurY = 0;
    int32_t MajorPx = 0;   // path pixels per ruler step: long ticks with labels
    int32_t MinorPx = 0;   // per 0.1 ruler step: short ticks
    int32_t MediumPx = 0;  // per 0.2 ruler step: medium ticks
    QRect LastLabel;       // where the last label was written, and its text
    QString LastText;
};

// A line that moves with the path (kept up to date; nothing draws it).
struct AMarkLine {
    int32_t Offset = 0, Length = 0;
    QPoint Start1, Start2, Prev1, Prev2, Cur1, Cur2;
    uint8_t Flag1 = 0, Flag2 = 0;
};

// Decimals a ruler label needs to show the ruler step RulStep exactly (at most 6).
int RulerDecimals(double Step);
// The label of a long tick at distance Z (m) on a ruler of step Step (m):
// whole metres to 4 digits, or as many decimals as the step has.
std::string RulerLabel(double Z, double Step);

class TXZDiagram : public TBandDiagram {
public:
    ARulerLine FRuler;
    std::array<AMarkLine, 4> FMarks{};  // 1..3
    uint8_t SectionMode = 0;

    void Setup() override;
    void DrawStep(uint8_t Kind, Canvas& Image) override;
    void SetMould() override;

    virtual void Start();
    void AdvanceAll() override;
    virtual int MetresToPixels(double X);
    virtual void DrawThicknessDim(Canvas& Image);
    virtual void InitRuler(ARulerLine& R, int Offset);
    virtual void ResetRuler(ARulerLine& R);
    virtual void DrawRulerStep(Canvas& Image, ARulerLine& R);
    virtual void AdvanceRuler(ARulerLine& R);
    virtual void InitMarks();
    virtual void ResetMark(AMarkLine& M);
    virtual void DrawMarkStep(Canvas& Image, AMarkLine& M);
    virtual void AdvanceMark(AMarkLine& M);
    virtual void DrawAimer(ImageView& Image);
    virtual void CenterOn(QWidget* Control, QPoint P);

    // The window whose pictures and chooser the diagram draws into (the
    // global fmDiagWork at Setup).
    QPointer<TfmDiagWork> FWindow;

private:
    void DrawTick(Canvas& Image, const ARulerLine& R, int Len);
    // Writes a long tick's label, unless it would run into the label before
    // it: the tick stays, unlabelled.
    void DrawTickLabel(Canvas& Image, ARulerLine& R, const QString& Text, int Len);
    const TDataCross* Grid() const;
    double CurrentZ() const;
};

extern std::unique_ptr<TXZDiagram> XZDiagram;

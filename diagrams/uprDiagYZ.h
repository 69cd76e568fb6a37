#pragma once
// The section of the strand parallel to the broad faces: the mid-plane i = 0
// of the temperature and solid-fraction fields across the width, painted as a
// straight strip that grows downward by one row per diagram step.

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "diagrams/uprDiagFields.h"

class TfmDiagYZ;
struct TDataCross;

// Indexed 1..3; entry 0 is empty.  The same texts as the longitudinal
// diagram's field names.
extern const std::array<QString, 4> YZFieldKindNames;

class TYZDiagram : public TFieldsDiagram {
public:
    QPointer<QComboBox> FCombo;  // not owned
    uint8_t FieldsKind = 0;

    // The grid the strip is laid out by: FCross when set, else the task's.
    const TDataCross* FCross = nullptr;

    void Setup() override;
    void DrawStep(uint8_t Kind, Canvas& Image) override;
    void SetMould() override {}
    void AddImage(uint8_t Kind, const QString& Name) override;

    virtual void Start();
    virtual void Step();
    virtual void AdvanceAll();
    virtual void SetComboBox(QComboBox* Combo);
    virtual void ReadKind();
    virtual void SelectField();

    // The window whose picture, chooser and legends the diagram draws into
    // (the global fmDiagYZ at Setup).
    QPointer<TfmDiagYZ> FWindow;
};

extern std::unique_ptr<TYZDiagram> YZDiagram;

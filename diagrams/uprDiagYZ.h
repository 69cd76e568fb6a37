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

class TYZDiagram : public TBandDiagram {
public:

    void Setup() override;
    void DrawStep(uint8_t Kind, Canvas& Image) override;
    void SetMould() override {}

    virtual void Start();
    void AdvanceAll() override;

    // The window whose picture, chooser and legends the diagram draws into
    // (the global fmDiagYZ at Setup).
    QPointer<TfmDiagYZ> FWindow;
};

extern std::unique_ptr<TYZDiagram> YZDiagram;

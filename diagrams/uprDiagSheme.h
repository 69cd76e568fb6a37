#pragma once
// The animated machine scheme on the main window's background.

#include <functional>

#include "diagrams/uprDiagGeom.h"

class QImage;

// The sketch of the casting machine: mould, tundish and ladle, then the strand
// band by band with a narrowing liquid core and roller pairs, at the end the
// cutter and three cut billets.
class TSchemeDiagram : public TZARNDiagram {
public:
    Canvas* FImage = nullptr;  // not owned
    int FPathLength = 0;       // path length to animate, px

    void Setup() override;
    TColor CellColour(int I, int J, uint8_t Kind) override;
    void DrawStep(uint8_t Kind, Canvas& Image) override;
    void SetLadle() override;
    void SetTundish() override;
    void SetMould() override;
    void SetRollers() override;
    void SetCutter() override;
    void SetBillet() override;
    virtual void Clear();
    // Draws the whole scheme into Image, calling Pump before every band.  A
    // picture too low for the bend (the radius would be negative) is only
    // cleared.  Without a Pump, pending events are processed without user input.
    // Stop, when given, is asked after every pump: when it answers true the
    // drawing ends where it is (the picture it was sized for has gone stale).
    virtual void Animate(Canvas& Image, const std::function<void()>& Pump = {},
                         const std::function<bool()>& Stop = {});

    // The screen-height scaling of the scheme's sizes (ScaleY of the primary screen).
    virtual int ScaleSize(int A);
};

// Draws the machine scheme into Image band by band, calling Pump before every
// band (it repaints the image's widget and processes events without user input)
// and ending early once Stop answers true.
void AnimateScheme(QImage& Image, const std::function<void()>& Pump,
                   const std::function<bool()>& Stop = {});

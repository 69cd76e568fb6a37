#pragma once
// Colours and fonts shared by every window.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

namespace Look {

inline const QColor Navy(0, 0, 128);
inline const QColor Blue(0, 0, 255);
inline const QColor Gray(128, 128, 128);
inline const QColor Silver(192, 192, 192);
inline const QColor Aqua(0, 255, 255);
inline const QColor White(255, 255, 255);
inline const QColor Black(0, 0, 0);
inline const QColor PartGray(178, 178, 178);     // machine parts
inline const QColor DiagramBack(180, 220, 255);  // diagrams, scroll boxes, headers, main window
inline const QColor WindowBack(223, 231, 237);   // tool windows

// Sets the text colour Role of a palette for enabled controls; disabled ones
// show their text grey, as the platform shows its own disabled controls.
void SetTextColour(QPalette& Palette, QPalette::ColorRole Role, const QColor& Colour);

// Point size as pixels at 96 dpi (8 pt = 11 px, 10 pt = 13 px), halves to even.
int PointsToPixels(int Points);

// A font by its original family name and point size, mapped to the fonts this
// system ships: Arial to Liberation Sans, Tahoma and MS Sans Serif to DejaVu
// Sans Condensed (the installed face closest to their widths).
QFont Font(const QString& Family, int Points, bool Bold = false);

// The family a font of the original name maps to.
QString MapFamily(const QString& Family);

}  // namespace Look

#pragma once
// What the field diagrams and their windows share: the field chooser (a
// drop-down list of the field kind names) and centring a control on a point.

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

class QComboBox;
class QWidget;

// A flat blue drop-down list with white bold text at the given place.
QComboBox* MakeFieldChooser(QWidget* Parent, int X, int Y, int W, int H);
// Empties the chooser, adds a name, selects the first name: none of these
// reports a change of the selection.
void ClearChooser(QComboBox* Combo);
void AddToChooser(QComboBox* Combo, const QString& Name);
void SelectFirstField(QComboBox* Combo);
// The kind 1..3 whose name (compared exactly) the chooser shows; 0 for a
// text that is none of them or no chooser.
uint8_t ChosenKind(const QComboBox* Combo, const std::array<QString, 4>& Names);
// Moves Control so that its centre (width and height halved, halves to
// even) stands at P.
void CentreControlOn(QWidget* Control, QPoint P);

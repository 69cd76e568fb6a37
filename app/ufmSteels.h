#pragma once
// The steel chemistry window: the contents of ten elements, from which the
// liquidus and solidus temperatures and the impurity distribution coefficient
// are computed and written into the input window on every edit.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>

class QTableWidget;

// The background of a content cell outside 0..100 %.
extern const QColor BadContentColour;

// Contents last read from the table, mass %, in the order C, Si, Mn, S, P, Cr,
// Ni, Al, Mo, V.
extern std::array<double, 10> SteelChemistry;
// Liquidus coefficients, degrees C per mass %, in the element order above:
// set 0 for carbon groups 1 and 2, set 1 for group 3, set 2 for group 4.
extern const double LiquidusCoefficients[3][10];

// Carbon group 1..4 of SteelChemistry's carbon content.
int CarbonGroup();
double CalcLiquidus();  // degrees C
double CalcSolidus();   // degrees C
// The distribution coefficient the carbon content gives.
double CalcKdist();

class TfmSteels : public QWidget {
    Q_OBJECT
public:
    explicit TfmSteels(QWidget* Owner = nullptr);

    QTableWidget* Grid() const { return sgChemia; }
    void SetDefaultChemistry();
    // Reads column 1 into SteelChemistry; false, with nothing stored, when a
    // cell is not a number or not a content of 0 to 100 %.  Such a content is
    // marked in BadContentColour.
    bool ReadChemistry();
    // The table's edit action: a cell's text changed while being edited.
    void sgChemiaSetEditText(int Row, int Col);

    // Shows the window beside Window, whose modality then does not block it.
    void ShowBeside(QWidget* Window);
    // Window is going: the chemistry window returns to its owner, hidden.
    void ReturnFrom(QWidget* Window);

private:
    QTableWidget* sgChemia = nullptr;
    QPointer<QWidget> FHome;
    bool FHomeKnown = false;
};

extern QPointer<TfmSteels> fmSteels;

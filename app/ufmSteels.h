#pragma once
// The steel chemistry window: the contents of ten elements, from which the
// liquidus and solidus temperatures and the impurity distribution coefficient
// are computed and written into the input window on every edit.  While a
// content is wrong, nothing is computed and the input window shows what it
// showed before the cell's edit began.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <string>

class QLabel;
class QTableWidget;
class TfmData;

// The background of a content cell that is not a number of 0 to 100 %.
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
    ~TfmSteels() override;

    QTableWidget* Grid() const { return sgChemia; }
    void SetDefaultChemistry();
    // Reads column 1 into SteelChemistry; false, with nothing stored, when a
    // cell is not a number (an empty or unfinished one included) or not a
    // content of 0 to 100 %.  Such a cell is marked in BadContentColour with
    // its reason as tooltip, and the hint below the table names it.
    bool ReadChemistry();
    // The table's edit action: a cell's text changed while being edited.  A
    // valid table's results are written into the input window; while a
    // content is wrong, the input window shows again what it showed before.
    void sgChemiaSetEditText(int Row, int Col);
    // A cell editor opens and closes: the results written while it is open
    // are taken back if the table is left wrong.
    void CellEditBegins();
    void CellEditEnds();
    // The hint naming the wrong contents; hidden while the table is valid.
    QLabel* Hint() const { return lbCheck; }

    // Shows the window beside Window, whose modality then does not block it.
    void ShowBeside(QWidget* Window);
    // Window is closing or going: the chemistry window, which writes into
    // it, returns to its owner, hidden.
    void ReturnFrom(QWidget* Window);

private:
    // The input window's three result texts, in the order liquidus, solidus,
    // distribution coefficient.
    using Results = std::array<std::string, 3>;
    static Results ResultsOf(const TfmData* Data);
    // Takes the results Data shows as those of a complete valid table.
    void Remember(TfmData* Data);
    // Data shows again the remembered results, in each field this window
    // wrote last (a field the user has typed into since is left alone).
    void Restore(TfmData* Data);

    QTableWidget* sgChemia = nullptr;
    QLabel* lbCheck = nullptr;
    bool FValid = true;    // the table was valid when last read
    bool FEditing = false;  // a cell editor is open
    QPointer<TfmData> FResultsOf;  // the input window FBefore and FWritten belong to
    Results FBefore;
    Results FWritten;
    QPointer<QWidget> FHome;
    bool FHomeKnown = false;
};

extern QPointer<TfmSteels> fmSteels;

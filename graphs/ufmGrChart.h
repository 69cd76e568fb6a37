#pragma once
// The window of one graph: the chart of its kind's series, edits for the range
// and label step of both axes, the value table, black-and-white and colour
// pictures and the save group.  Its series live in the series holder; the
// window draws their points when it is shown and whenever the holder asks it
// to while it is visible.

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/uprGrSeries.h"

class QCustomPlot;
class QCPAxis;
class QCPGraph;
class QCPTextElement;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QFrame;
class QShowEvent;

// What a save dialog is asked: its title (empty: the platform's default), the
// filter in the file dialog's form and the extension a name without one gets.
struct TSaveDialogRequest {
    QString Title;
    QString Filter;
    QString DefaultExt;
    bool Picture;  // the picture dialog, with its preview; else the plain one (the workbook)
};
// Returns the chosen file name, or an empty text when the user cancels.
using TSaveDialogFn = std::function<QString(QWidget* Parent, const TSaveDialogRequest& Request)>;

class TfmGrChart : public QWidget {
    Q_OBJECT
public:
    explicit TfmGrChart(QWidget* Owner = nullptr);
    // The window's size with the frame a window manager draws around it.
    static constexpr QSize OuterSize{822, 678};

    // The colour chart series i had when the graph was built.
    std::array<QColor, 17> FSeriesColors{};

    // The save dialog of every graph window; tests replace it.
    static TSaveDialogFn SaveDialog;
    // The file dialog that SaveDialog opens unless replaced.
    static QString RunFileDialog(QWidget* Parent, const TSaveDialogRequest& Request);

    void SetChartTitle(const QString& Text);
    // Borrows the holder's series: the chart shows it from now on.
    void AddSeries(TGrSeriesId Id);
    void SetAxes(const QString& XTitle, const QString& YTitle, bool XAuto, bool YAuto, double XMin,
                 double XMax, double YMin, double YMax);
    void SaveSeriesColors();
    void FormShow();

    void EdHorzMinChange();
    void EdHorzMaxChange();
    void edHorzIncChange();
    void EdVertMinChange();
    void EdVertMaxChange();
    void edVertIncChange();

    void ShowTable();
    void HideTable();
    // A new task has begun: the table keeps no row of the previous task.
    void TaskReplaced();
    void RadioButton1Click();
    void RadioButton2Click();

    void btSaveClick();
    void SaveToBitmap();
    void SaveToMetafile();
    void SaveToJpeg();
    void SaveToExcel();

    // Hands the series' new points to the chart and redraws it.
    void RedrawSeries();
    // The value table by column, row 0 the header row.
    std::vector<std::vector<std::string>> TableCells() const;
    QString TableCell(int Col, int Row) const;
    int TableRowCount() const;
    // An axis as the window keeps it: the bounds and the label step (0: the
    // chart picks the steps).
    struct TAxisState {
        double Minimum = 0, Maximum = 0, Increment = 0;
        bool Automatic = true;
        QString Title;
    };
    TAxisState Horz, Vert;
    int SeriesCount() const { return int(Plots_.size()); }
    // The colour series i is drawn in now.
    QColor SeriesColour(int I) const;
    // The chart's background colour.
    QColor ChartColour() const;

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit *EdVertMin = nullptr, *EdVertMax = nullptr, *edVertInc = nullptr;
    QLineEdit *EdHorzMin = nullptr, *EdHorzMax = nullptr, *edHorzInc = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton *rbSaveToBmp = nullptr, *rbSaveToWMF = nullptr, *rbSaveToJPG = nullptr,
                 *rbSaveToXls = nullptr;
    QPushButton* btSave = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPushButton *btShowTable = nullptr, *btHideTable = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QFrame* Panel1 = nullptr;
    QCustomPlot* Chart1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // Fills the value table from the series of this moment.
    void FillTable();
    // Leaves the value table empty, as a window shown anew has it.
    void EmptyTable();

    struct TPlot {
        TGrSeriesId Id;
        QCPGraph* Graph;
        uint64_t Revision;
        size_t Count;
    };
    std::vector<TPlot> Plots_;
    QCPTextElement* Title_ = nullptr;

    void ApplyAxis(QCPAxis* Axis, const TAxisState& State);
    void MinChanged(QLineEdit* Edit, TAxisState& State, QCPAxis* Axis);
    void MaxChanged(QLineEdit* Edit, TAxisState& State, QCPAxis* Axis);
    void IncChanged(QLineEdit* Edit, TAxisState& State, QCPAxis* Axis);
    void SetGridColour(const QColor& Colour);
    void ArrangeLegend();
    // The file name the user chose, with the default extension added when it
    // has none; empty when the dialog was cancelled.
    QString AskFileName(const TSaveDialogRequest& Request);

    QString PictureDialogTitle_;
    QColor ChartBack_;
};

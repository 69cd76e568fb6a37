#pragma once
// The cross-section window: the task's current cross-section as a
// temperature field and as a solid-fraction field, each with its legend, the
// point read-out on the temperature picture and saving either picture.

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "data/uprDataAxis.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class ClickLabel;
class ImageView;
class TPanel;

class TfmDiagCross : public QWidget {
    Q_OBJECT
public:
    explicit TfmDiagCross(QWidget* Owner = nullptr);

    // The picked point: its node and its distances from the axes, m
    // (x positive to the right, y positive downward).
    int32_t FPointI = 0;
    int32_t FPointJ = 0;
    // The position of the section the fields show, as of their last drawing.
    TAxisPoint FDrawnPos{};
    double FPointX = 0;
    double FPointY = 0;

    QLabel* lbName = nullptr;
    QLabel* lbZ_1 = nullptr;
    QLabel* lbZ_2 = nullptr;
    QLabel* lbTemper = nullptr;
    QLabel* lbKSI = nullptr;
    QScrollArea* sbTemper = nullptr;
    QWidget* sbTemperContents = nullptr;
    ImageView* imTemper = nullptr;
    ImageView* imPointAimer = nullptr;
    QPlainTextEdit* mmPointAimer = nullptr;
    ImageView* imIndT = nullptr;
    QScrollArea* sbKSI = nullptr;
    QWidget* sbKSIContents = nullptr;
    ImageView* imKSI = nullptr;
    ImageView* imIndKSI = nullptr;
    QLabel* lbPointHelp = nullptr;
    QWidget* Shape1 = nullptr;
    ClickLabel* lbPointView = nullptr;
    ClickLabel* lbCrossInfo = nullptr;
    ClickLabel* lbSave = nullptr;
    ClickLabel* lbClose = nullptr;
    TPanel* pnSave = nullptr;
    QToolButton* bbSaveTempr = nullptr;
    ClickLabel* lbSaveTempr = nullptr;
    QToolButton* bbSaveKSI = nullptr;
    ClickLabel* lbSaveKSI = nullptr;
    ImageView* imSave = nullptr;

    // Draws both fields for the task's current grid and state (legends,
    // rulers, axes) and turns the point view off: what showing the window does.
    void ShowFields();
    // Redraws the cells and the read-outs from the current state; the first
    // refresh after a new task draws everything for its grid.
    void RefreshView();
    // A new task has replaced the one shown.
    void TaskReplaced();
    void PointViewOn();
    void PointViewOff();
    // P in the coordinates of imTemper.
    void ShowPointData(QPoint P);
    void UpdatePointMemo();
    // A click at P on the temperature picture (its coordinates).
    void PickPoint(QPoint P);
    void SaveDiagram(const QString& Title, const QString& Caption, ImageView* Diagram,
                     ImageView* Indicator);

    void lbPointViewClick();
    void lbCrossInfoClick();
    void lbSaveClick();
    void lbSaveTemprClick();
    void lbSaveKSIClick();
    void lbCloseClick();

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowZ();
    bool ShowsTaskGrid() const;
    static void FitContents(QWidget* Contents, const ImageView* Image);
    bool FTaskReplaced = false;
};

extern QPointer<TfmDiagCross> fmDiagCross;

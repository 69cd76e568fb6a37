#pragma once
// What the results viewer asks of the desktop program's windows.

#include <QFileDialog>
#include <QString>
#include <functional>

#include "model/uprMngView.h"

class TViewWindows : public IViewWindows {
public:
    // The open dialog; tests replace it.  Returns the chosen name or an
    // empty one.
    std::function<QString(QFileDialog& Dialog)> OpenDialog;

    TViewWindows();

    std::string AskResultsFile() override;
    void RecreateLongitudinal() override;
    void ShowViewPanel(const std::string& FileName) override;
    void ShowLongitudinal() override;
    void StartDiagramReplay(int Kind) override;
    bool DiagramReplayStep() override;
    void PumpEvents() override;
    void ClearSeries() override;
    void AddSeriesPoints() override;
    void RefreshGraphs() override;
    void ShowGraphKind(int Kind) override;
};

// The one implementation the program uses.
TViewWindows& AppViewWindows();

// Puts Lbl's left edge at CenterX less half its width, halves to even.
class QLabel;
void CenterLabel(QLabel& Lbl, int CenterX);

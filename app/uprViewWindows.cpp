/*
 * Carries out the results viewer's requests on the desktop windows: it asks for a file, replays
 * the longitudinal diagram record by record and feeds the graphs. A replay begins with
 * StartDiagramReplay, which prepares the diagram and its ruler, and continues with one
 * DiagramReplayStep per record. The windows are reached through global pointers that may be null,
 * so most methods do nothing when theirs is absent.
 */
#include "app/uprViewWindows.h"

#include <QCoreApplication>
#include <QLabel>

#include "app/ufmMain.h"
#include "data/uprConv.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/uprDiagWork.h"
#include "diagrams/uprTaskDiagrams.h"
#include "graphs/ufmGrSeries.h"
#include "graphs/uprGrafics.h"
#include "model/uprResearchTools.h"
#include "platform/ImageView.h"
#include "platform/ZarnApplication.h"
#include "platform/uprLook.h"

TViewWindows& AppViewWindows() {
    static TViewWindows windows;
    return windows;
}

// With CenterX 100, a width of 25 gives 12.5, rounded to 12, so the left edge is at 88; a width of
// 27 gives 13.5, rounded to 14, and 86. The vertical position stays.
void CenterLabel(QLabel& Lbl, int CenterX) {
    Lbl.move(CenterX - Round32(Lbl.width() / 2.0), Lbl.y());
}

TViewWindows::TViewWindows() {
    // Cancelling yields an empty name, which AskResultsFile also returns when there is no main
    // window.
    OpenDialog = [](QFileDialog& Dialog) {
        const int result = Dialog.exec();
        ZarnApplication::Reactivate(fmMain);
        if (result != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return QString();
        return Dialog.selectedFiles().front();
    };
}

std::string TViewWindows::AskResultsFile() {
    if (!fmMain)
        return {};
    QFileDialog& dialog = *fmMain->OpenDialog1;
    dialog.setWindowTitle(QStringLiteral("Выберите файл задачи для просмотра"));
    dialog.setNameFilter(QStringLiteral("Файлы данных (*.DAT)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return OpenDialog(dialog).toStdString();
}

void TViewWindows::RecreateLongitudinal() {
    XZDiagram = std::make_unique<TXZDiagram>();
    ReplaceDiagWork(fmMain);
}

void TViewWindows::ShowViewPanel(const std::string& FileName) {
    if (fmMain)
        fmMain->ShowViewPanel(QString::fromStdString(FileName));
}

void TViewWindows::ShowLongitudinal() {
    if (!fmDiagWork)
        return;
    fmDiagWork->show();
    fmDiagWork->raise();
}

void TViewWindows::StartDiagramReplay(int Kind) {
    // Must come first: XZDiagram and fmDiagWork are dereferenced below without a test.
    StartLongitudinal(fmMain);
    if (XZDiagram->FCombo) {
        // Kind counts from 1 and the combo box from 0, so Kind 1 selects entry 0.
        XZDiagram->FCombo->setCurrentIndex(Kind - 1);
        XZDiagram->SelectField();
    }
    TfmDiagWork& w = *fmDiagWork;
    // The ruler's overlay lies over the strand's picture in the section
    // view: all silver, the colour its display leaves out, but the ruler.
    w.imRulCentr->setGeometry(w.ImCutXZ->geometry());
    w.imRulCentr->Picture.SetBrush(Look::Silver);
    w.imRulCentr->SetPictureSize(w.ImCutXZ->width(), w.ImCutXZ->height());
    w.imRulCentr->Picture.FillRect(w.imRulCentr->Picture.ClientRect());
    w.imRulCentr->hide();
    XZDiagram->InitRuler(w.FRulCentr, 0);
    XZDiagram->ResetRuler(w.FRulCentr);
}

bool TViewWindows::DiagramReplayStep() {
    // The window and the diagram are looked up afresh at every record: the
    // messages pumped between records may have replaced them.
    if (!fmDiagWork || !XZDiagram || XZDiagram->FWindow != fmDiagWork)
        return false;
    TfmDiagWork& w = *fmDiagWork;
    // The ruler is drawn before AdvanceRuler moves its state on for the next record.
    XZDiagram->DrawRulerStep(w.imRulCentr->Picture, w.FRulCentr);
    XZDiagram->Step();
    XZDiagram->AdvanceRuler(w.FRulCentr);
    w.imRulCentr->Refresh();
    return true;
}

void TViewWindows::PumpEvents() { QCoreApplication::processEvents(); }

void TViewWindows::ClearSeries() {
    if (fmGrSeries)
        fmGrSeries->ClearSeries();
}

void TViewWindows::AddSeriesPoints() {
    // Needs a live Task whenever the series window exists. Redrawing is left to RefreshGraphs.
    if (fmGrSeries)
        fmGrSeries->Data.AddSeriesPoints(*Task, DrawRate);
}

void TViewWindows::RefreshGraphs() {
    if (fmGrSeries)
        fmGrSeries->RedrawVisibleGraphs();
}

void TViewWindows::ShowGraphKind(int Kind) { OpenGraph(Kind); }

#include "diagrams/uprTaskDiagrams.h"

#include <limits>

#include "diagrams/ufmDiagWork.h"
#include "diagrams/uprDiagWork.h"

void StartTaskDiagrams(QWidget* Owner) {
    // The window may be the one whose event started the task: it is hidden
    // and released once that event has returned.
    if (fmDiagWork) {
        TfmDiagWork* old = fmDiagWork;
        old->hide();
        old->deleteLater();
        fmDiagWork = nullptr;
    }
    fmDiagWork = new TfmDiagWork(Owner);
    XZDiagram = std::make_unique<TXZDiagram>();
    XZDiagram->Setup();
    XZDiagram->Start();
}

double TaskDiagramMark() {
    if (!XZDiagram)
        return std::numeric_limits<double>::max();
    return XZDiagram->FZPos;
}

void StepTaskDiagrams() {
    if (XZDiagram)
        XZDiagram->Step();
}

#include "diagrams/uprTaskDiagrams.h"

#include <limits>

#include "diagrams/ufmDiagWork.h"
#include "diagrams/uprDiagWork.h"

void StartTaskDiagrams() {
    // The window may be the one whose event started the task: it is hidden
    // and released once that event has returned.
    QWidget* owner = nullptr;
    if (fmDiagWork) {
        owner = fmDiagWork->parentWidget();
        TfmDiagWork* old = fmDiagWork;
        old->hide();
        old->deleteLater();
        fmDiagWork = nullptr;
    }
    fmDiagWork = new TfmDiagWork(owner);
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

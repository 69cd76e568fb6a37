#include "diagrams/uprTaskDiagrams.h"

#include <limits>

#include "diagrams/ufmDiagCross.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/ufmDiagYZ.h"
#include "diagrams/uprDiagWork.h"
#include "diagrams/uprDiagYZ.h"

void ReplaceDiagWork(QWidget* Owner) {
    // The window may be the one whose event led here: it is hidden and
    // released once that event has returned.
    if (fmDiagWork) {
        TfmDiagWork* old = fmDiagWork;
        old->hide();
        old->deleteLater();
        fmDiagWork = nullptr;
    }
    fmDiagWork = new TfmDiagWork(Owner);
}

void StartLongitudinal(QWidget* Owner) {
    ReplaceDiagWork(Owner);
    XZDiagram = std::make_unique<TXZDiagram>();
    XZDiagram->Setup();
    XZDiagram->Start();
}

void StartTaskDiagrams(QWidget* Owner) {
    StartLongitudinal(Owner);
    // The broad-face diagram's pictures go with the diagram they belong to.
    YZDiagram = std::make_unique<TYZDiagram>();
    YZDiagram->Setup();
    YZDiagram->Start();
    if (fmDiagYZ)
        fmDiagYZ->TaskReplaced();
    if (fmDiagCross)
        fmDiagCross->TaskReplaced();
}

double TaskDiagramMark() {
    if (!XZDiagram)
        return std::numeric_limits<double>::max();
    return XZDiagram->FZPos;
}

void StepTaskDiagrams() {
    if (XZDiagram)
        XZDiagram->Step();
    if (YZDiagram)
        YZDiagram->Step();
}

#include "diagrams/ufmDiagCross.h"

#include "platform/uprControls.h"
#include "platform/uprLook.h"

QPointer<TfmDiagCross> fmDiagCross;

TfmDiagCross::TfmDiagCross(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    // Outer size 1001 x 624 with the window frame.
    resize(1001 - 8, 624 - 27);
    SetBackColour(this, Look::WindowBack);
    setWindowTitle(QStringLiteral("Поперечное сечение"));
}

void TfmDiagCross::RefreshView() {}

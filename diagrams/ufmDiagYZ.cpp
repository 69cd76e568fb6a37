#include "diagrams/ufmDiagYZ.h"

QPointer<TfmDiagYZ> fmDiagYZ;

TfmDiagYZ::TfmDiagYZ(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    // Outer size 994 x 636 with the window frame; the system's window colour.
    resize(994 - 8, 636 - 27);
    setWindowTitle(QStringLiteral("Сечение, параллельное широкой грани"));
}

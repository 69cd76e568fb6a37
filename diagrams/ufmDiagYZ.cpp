#include "diagrams/ufmDiagYZ.h"

QPointer<TfmDiagYZ> fmDiagYZ;

TfmDiagYZ::TfmDiagYZ(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

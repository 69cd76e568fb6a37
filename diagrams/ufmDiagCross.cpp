#include "diagrams/ufmDiagCross.h"

QPointer<TfmDiagCross> fmDiagCross;

TfmDiagCross::TfmDiagCross(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

void TfmDiagCross::RefreshView() {}

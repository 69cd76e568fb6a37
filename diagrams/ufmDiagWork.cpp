#include "diagrams/ufmDiagWork.h"

QPointer<TfmDiagWork> fmDiagWork;

TfmDiagWork::TfmDiagWork(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

#include "app/ufmSteels.h"

QPointer<TfmSteels> fmSteels;

TfmSteels::TfmSteels(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

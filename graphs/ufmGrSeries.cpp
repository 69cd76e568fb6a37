#include "graphs/ufmGrSeries.h"

QPointer<TfmGrSeries> fmGrSeries;

// The holder is never shown.
TfmGrSeries::TfmGrSeries(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

void TfmGrSeries::AddSeriesPoints() {}

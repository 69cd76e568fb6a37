#include "graphs/ufmGrSeries.h"

QPointer<TfmGrSeries> fmGrSeries;

TfmGrSeries::TfmGrSeries(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

void TfmGrSeries::AddSeriesPoints() {}

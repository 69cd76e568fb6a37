#include "graphs/ufmContrRes.h"

QPointer<TfmContrRes> fmContrRes;

TfmContrRes::TfmContrRes(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

void TfmContrRes::PanRunViewRefresh() {}

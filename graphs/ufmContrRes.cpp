#include "graphs/ufmContrRes.h"

#include "platform/uprControls.h"
#include "platform/uprLook.h"

QPointer<TfmContrRes> fmContrRes;

TfmContrRes::TfmContrRes(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    // Outer size 1003 x 661 at (12, 38) with the window frame.
    setGeometry(12 + 4, 38 + 23, 1003 - 8, 661 - 27);
    SetBackColour(this, Look::WindowBack);
    setWindowTitle(QStringLiteral("Контрольные параметры"));
}

void TfmContrRes::PanRunViewRefresh() {}

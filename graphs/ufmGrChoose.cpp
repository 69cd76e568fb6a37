#include "graphs/ufmGrChoose.h"

#include "platform/uprControls.h"
#include "platform/uprLook.h"

QPointer<TfmGrChoose> fmGrChoose;

TfmGrChoose::TfmGrChoose(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    // Outer size 406 x 568 at (346, 92) with the window frame.
    setGeometry(346 + 4, 92 + 23, 406 - 8, 568 - 27);
    SetBackColour(this, Look::WindowBack);
    setWindowTitle(QStringLiteral("Выберите график"));
}

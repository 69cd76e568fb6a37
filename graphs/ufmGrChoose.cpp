#include "graphs/ufmGrChoose.h"

QPointer<TfmGrChoose> fmGrChoose;

TfmGrChoose::TfmGrChoose(QWidget* Owner) : QDialog(Owner) {}

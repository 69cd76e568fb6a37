#include "app/ufmData.h"

#include "data/uprDataSet.h"

QPointer<TfmData> fmData;

TfmData::TfmData(QWidget* Owner) : QDialog(Owner) {}

TfmData::~TfmData() = default;

void TfmData::ReadInputs() {
    GetData = std::make_unique<TGetData>();
    GetData->SetDefaultData();
    InitTimeStep(ZStep, DrawRate);
}

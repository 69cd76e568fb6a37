#pragma once
// The graph chooser.

#include <QDialog>
#include <QPointer>

class TfmGrChoose : public QDialog {
    Q_OBJECT
public:
    explicit TfmGrChoose(QWidget* Owner = nullptr);
    // The chosen graph kind.
    int FSelected = 0;
};

extern QPointer<TfmGrChoose> fmGrChoose;

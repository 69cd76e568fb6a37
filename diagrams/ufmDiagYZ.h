#pragma once
// The broad-face section window.

#include <QPointer>
#include <QWidget>

class TfmDiagYZ : public QWidget {
    Q_OBJECT
public:
    explicit TfmDiagYZ(QWidget* Owner = nullptr);
};

extern QPointer<TfmDiagYZ> fmDiagYZ;

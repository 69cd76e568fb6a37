#pragma once
// The steel chemistry window.

#include <QPointer>
#include <QWidget>

class TfmSteels : public QWidget {
    Q_OBJECT
public:
    explicit TfmSteels(QWidget* Owner = nullptr);
};

extern QPointer<TfmSteels> fmSteels;

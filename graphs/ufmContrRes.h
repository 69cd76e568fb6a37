#pragma once
// The control parameters window.

#include <QPointer>
#include <QWidget>

class TfmContrRes : public QWidget {
    Q_OBJECT
public:
    explicit TfmContrRes(QWidget* Owner = nullptr);
    // Shows the task's elapsed time and distance.
    void PanRunViewRefresh();
};

extern QPointer<TfmContrRes> fmContrRes;

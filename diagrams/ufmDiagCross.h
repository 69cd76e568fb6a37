#pragma once
// The cross-section window.

#include <QPointer>
#include <QWidget>

class TfmDiagCross : public QWidget {
    Q_OBJECT
public:
    explicit TfmDiagCross(QWidget* Owner = nullptr);
    // Redraws the field pictures and read-outs from the current state.
    void RefreshView();
};

extern QPointer<TfmDiagCross> fmDiagCross;

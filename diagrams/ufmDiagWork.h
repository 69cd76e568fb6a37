#pragma once
// The longitudinal section window.

#include <QPointer>
#include <QWidget>

class TfmDiagWork : public QWidget {
    Q_OBJECT
public:
    explicit TfmDiagWork(QWidget* Owner = nullptr);
};

extern QPointer<TfmDiagWork> fmDiagWork;

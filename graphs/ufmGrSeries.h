#pragma once
// The hidden series holder that collects the graph points as a task advances.

#include <QPointer>
#include <QWidget>

class TfmGrSeries : public QWidget {
    Q_OBJECT
public:
    explicit TfmGrSeries(QWidget* Owner = nullptr);
    // Appends the current state to every series (a point at Z = 0 first clears them).
    void AddSeriesPoints();
};

extern QPointer<TfmGrSeries> fmGrSeries;

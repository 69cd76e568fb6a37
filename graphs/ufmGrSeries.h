#pragma once
// The hidden series holder that collects the graph points as a task advances
// and has the visible graph windows redraw them.

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "model/uprGrSeries.h"

class TfmGrSeries : public QWidget {
    Q_OBJECT
public:
    explicit TfmGrSeries(QWidget* Owner = nullptr);

    // The points of every series.
    TGrSeriesSet Data;

    // Appends the current task's state to every series (a point at Z = 0
    // first clears them) and redraws the visible graph windows.
    void AddSeriesPoints();
    // The first points of a new task: AddSeriesPoints, and no graph window's
    // value table keeps a row of the previous task.
    void StartTaskSeries();
    // Empties every series and the windows that show them.
    void ClearSeries();

    // Redraws the visible graph windows from the series now.  Hidden windows
    // take their points when they are shown.
    void RedrawVisibleGraphs();
    // Redraws the visible graph windows, at most as often as leaves most of
    // the time to the computation: a redraw that comes too soon after the
    // previous one is made a little later with the points of that moment.
    void ScheduleRedraw();
    // Whether a paced redraw is waiting.
    bool RedrawPending() const { return Pending_.isActive(); }

    // The shortest time between two paced redraws, ms.
    static constexpr int MinRedrawGapMs = 60;
    // A paced redraw waits this many times as long as the previous one took.
    static constexpr int RedrawGapFactor = 12;

private:
    QTimer Pending_;
    QElapsedTimer Clock_;
    qint64 NextAllowed_ = 0;
};

extern QPointer<TfmGrSeries> fmGrSeries;

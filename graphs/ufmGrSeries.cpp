/*
 * Adds the running task's points to the series and paces how often the visible graph windows
 * redraw from them. AddSeriesPoints appends, then ScheduleRedraw redraws at once or arms the
 * single-shot timer. Each redraw times itself to set NextAllowed_, which holds back the next paced
 * one.
 */
#include "graphs/ufmGrSeries.h"

#include <algorithm>

#include "data/uprInitData.h"
#include "graphs/ufmGrChart.h"
#include "graphs/uprGrafics.h"
#include "model/uprResearchTools.h"

QPointer<TfmGrSeries> fmGrSeries;

// The holder is never shown.
TfmGrSeries::TfmGrSeries(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    Pending_.setSingleShot(true);
    connect(&Pending_, &QTimer::timeout, this, [this] { RedrawVisibleGraphs(); });
    Clock_.start();
}

void TfmGrSeries::AddSeriesPoints() {
    if (!Task)
        return;
    Data.AddSeriesPoints(*Task, DrawRate);
    ScheduleRedraw();
}

void TfmGrSeries::StartTaskSeries() {
    AddSeriesPoints();
    for (const QPointer<TfmGrChart>& w : GraphForms)
        if (w)
            w->TaskReplaced();
}

void TfmGrSeries::ClearSeries() {
    Data.ClearAll();
    RedrawVisibleGraphs();
}

void TfmGrSeries::RedrawVisibleGraphs() {
    Pending_.stop();
    const qint64 start = Clock_.elapsed();
    for (const QPointer<TfmGrChart>& w : GraphForms)
        if (w && w->isVisible())
            w->RedrawSeries();
    const qint64 end = Clock_.elapsed();
    // After a 20 ms redraw the gap is 12 * 20 = 240 ms; after a 2 ms one the product is 24, so the
    // minimum of 60 holds.
    NextAllowed_ = end + std::max<qint64>(MinRedrawGapMs, RedrawGapFactor * (end - start));
}

void TfmGrSeries::ScheduleRedraw() {
    if (Pending_.isActive())
        return;
    if (std::none_of(GraphForms.begin(), GraphForms.end(),
                     [](const QPointer<TfmGrChart>& w) { return w && w->isVisible(); }))
        return;
    const qint64 wait = NextAllowed_ - Clock_.elapsed();
    if (wait <= 0)
        RedrawVisibleGraphs();
    else
        Pending_.start(int(std::min<qint64>(wait, 1000)));
}

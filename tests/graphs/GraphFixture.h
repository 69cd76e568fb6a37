#pragma once
// The graph windows' tests: the program's application object, a default task
// with the series holder, the chooser and the control window, and the graph
// windows built through the registry.

#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "app/AppFixture.h"
#include "data/uprConv.h"
#include "graphs/ufmGrChart.h"
#include "graphs/uprGrafics.h"
#include "model/TaskFixture.h"

class GraphFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        fmGrSeries = new TfmGrSeries();
        fmGrChoose = new TfmGrChoose();
        fmContrRes = new TfmContrRes();
        StartDefaultTask(25, 40);
        fmGrSeries->AddSeriesPoints();
        SavedDialog = TfmGrChart::SaveDialog;
    }
    void TearDown() override {
        TfmGrChart::SaveDialog = SavedDialog;
        delete fmContrRes.data();
        delete fmGrChoose.data();
        delete fmGrSeries.data();  // with the graph windows
        GraphForms.clear();
        Task.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the task on by Refreshes view refreshes of 20 steps each.
    void Advance(int Refreshes) {
        for (int r = 0; r < Refreshes; ++r) {
            Step(*Task, 20);
            fmGrSeries->AddSeriesPoints();
        }
    }

    // The kind's window, built and shown as the chooser's OK does.
    TfmGrChart* Open(int Kind) {
        const QString title = QString::fromUtf8(GraphTitles[Kind]);
        if (!FindGraphForm(title))
            BuildGraph(Kind);
        ShowGraphForm(title);
        QCoreApplication::processEvents();
        return FindGraphForm(title);
    }

    static QString Cell(TfmGrChart* W, int Col, int Row) { return W->TableCell(Col, Row); }

    TSaveDialogFn SavedDialog;
};

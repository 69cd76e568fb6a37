/*
 * Turns a graph kind into a chart window and finds that window again by its title. ChooseGraph
 * hands the chooser's answer to OpenGraph, which calls BuildGraph when FindGraphForm finds nothing
 * and then has ShowGraphForm place the window. GraphForms holds guarded pointers that turn null
 * when a window is deleted, so each walk over it tests its entries.
 */
#include "graphs/uprGrafics.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "graphs/ufmGrChart.h"
#include "graphs/ufmGrChoose.h"
#include "graphs/ufmGrSeries.h"
#include "model/uprResearchTools.h"
#include "platform/WindowOwner.h"

const TRangeArray<const char*, 1, 9> GraphTitles = {{
    "Температуры (динамика)",
    "Тепловой поток",
    "Кинетика затвердевания",
    "Коэффициент теплопроводности",
    "Коэффициент теплоемкости",
    "Плотность",
    "Поперечное распределение температуры",
    "Скорость вытягивания заготовки",
    "Распределение теплового потока",
}};

std::vector<QPointer<TfmGrChart>> GraphForms;

// Starts from a plot across the section, with X from -half to half and both Y bounds 0; each case
// then sets only what differs.
std::optional<TGraphKind> GraphKindOf(int Kind, const TDataCross& Cross, const TDataPhys& Phys) {
    if (!GraphTitles.InRange(Kind))
        return std::nullopt;
    // Metres to millimetres: a LXHalf of 0.15 gives an X axis from -150 to 150.
    const double half = 1000 * Cross.LXHalf;
    TGraphKind k{GraphTitles[Kind], {}, "x,мм", "", -half, half, 0, 0};
    switch (Kind) {
    case gkTVert:
        k.Series = {srTAxis, srTSurfNH, srTSurfNF, srTSurfWL, srTSurfWR, srTCorner, srTliq, srTsol};
        k.XTitle = "z,м", k.XMin = 0, k.XMax = 20;
        k.YTitle = "T,°С", k.YMax = 1600;
        break;
    case gkQVert:
        k.Series = {srQSurfNF, srQSurfNH, srQSurfWL, srQSurfWR};
        k.XTitle = "z,м", k.XMin = 0, k.XMax = 20;
        k.YTitle = "q*1e-6, Вт/м2", k.YMax = 3.5;
        break;
    case gkKinVert:
        k.Series = {srLLiqW, srL50W, srL95W, SrKTime};
        k.XTitle = "z,м", k.XMin = 0, k.XMax = 20;
        // The added 1 keeps this range open even when half is 0.
        k.YTitle = "x, мм", k.YMax = half + 1;
        break;
    case gkLambHor:
        k.Series = {srLambdaHor};
        k.YTitle = "Lambda, Вт/(мК)", k.YMax = 1.1 * Phys.LambdaLiq;
        break;
    case gkCeffHor:
        k.Series = {srCeffHor};
        k.YTitle = "Cэфф, Дж/(кгК)", k.YMax = 1.1 * Phys.Lc;
        // With a fixed two-phase capacity the latent heat is 0: the curve then
        // runs between the capacities of the three states.
        if (!(k.YMax > k.YMin))
            k.YMax = 1.1 * std::max({Phys.CLiq, Phys.CSol, Phys.CMush});
        break;
    case gkRoeffHor:
        k.Series = {srRoeffHor};
        k.YTitle = "Ro, кг/м3", k.YMin = 0.5 * Phys.RoSol, k.YMax = 1.1 * Phys.RoSol;
        break;
    case gkTAxisHor:
        k.Series = {srTAxisHor, srTliqHor, srTSolHor};
        k.YTitle = "T,°С", k.YMax = 1600;
        break;
    case gkDrawRate:
        k.Series = {srDrawRate};
        k.XTitle = "z,м", k.XMin = 0, k.XMax = 20;
        k.YTitle = "V, м/мин", k.YMax = 2;
        break;
    case gkQGrads:
        k.Series = {srQNgrad, srQWgrad};
        k.YTitle = "q*1e-6, Вт/м2", k.YMax = 3.5;
        break;
    }
    // Whatever is left empty still shows a unit around its value.
    for (auto [lo, hi] : {std::pair{&k.XMin, &k.XMax}, std::pair{&k.YMin, &k.YMax}})
        if (!(*hi > *lo)) {
            // lo and hi point into k, so the old bound is copied before it is overwritten: 0..0
            // becomes -1..1.
            const double mid = *lo;
            *lo = mid - 1;
            *hi = mid + 1;
        }
    return k;
}

// Does not look for a window with the same title: the caller does that first, as OpenGraph does. A
// second one would stay hidden behind the first in FindGraphForm.
TfmGrChart* CreateGraphForm(const QString& Title) {
    // The windows belong to the series holder, which lives until the end of
    // the program; a window released with it leaves an empty entry behind.
    std::erase_if(GraphForms, [](const QPointer<TfmGrChart>& w) { return w.isNull(); });
    auto* w = new TfmGrChart(fmGrSeries);
    w->setWindowTitle(Title);
    GraphForms.push_back(w);
    return w;
}

// The caption is the key, so a window whose title is changed is no longer found and OpenGraph
// would build another.
TfmGrChart* FindGraphForm(const QString& Title) {
    for (const QPointer<TfmGrChart>& w : GraphForms)
        if (w && w->windowTitle() == Title)
            return w;
    return nullptr;
}

QPoint GraphFormPlace(const QRect& Area, const QSize& Outer) {
    // QRect::right() is left + width - 1, hence the + 1. On an area 1024 wide from 0, a frame of
    // 822 gives min(280, 1024 - 822) = 202. For a frame wider than the area the outer max keeps
    // the left edge in view.
    const int x = std::max(Area.left(), std::min(280, Area.right() + 1 - Outer.width()));
    const int y = std::max(Area.top(), std::min(80, Area.bottom() + 1 - Outer.height()));
    return {x, y};
}

void ShowGraphForm(const QString& Title) {
    TfmGrChart* w = FindGraphForm(Title);
    if (!w)
        return;
    // The screen that holds (280, 80).
    QScreen* screen = QGuiApplication::screenAt(QPoint(280, 80));
    // screenAt gives null when no screen contains the point.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Before a window manager has framed the window its frame is taken as
    // the layout's outer size.
    const QSize outer = w->frameGeometry().size().expandedTo(TfmGrChart::OuterSize);
    w->move(screen ? GraphFormPlace(screen->availableGeometry(), outer) : QPoint(280, 80));
    ShowInFront(w);
}

void BuildGraph(int Kind) {
    // Without a task default records serve. The ranges are fixed here: OpenGraph does not form
    // them again for a window that already exists.
    const TDataCross cross = Task ? Task->Cross : TDataCross{};
    const TDataPhys phys = Task ? Task->Phys : TDataPhys{};
    const std::optional<TGraphKind> kind = GraphKindOf(Kind, cross, phys);
    if (!kind)
        return;
    const QString title = QString::fromStdString(kind->Title);
    TfmGrChart* w = CreateGraphForm(title);
    w->SetChartTitle(title);
    for (TGrSeriesId id : kind->Series)
        w->AddSeries(id);
    w->SetAxes(QString::fromStdString(kind->XTitle), QString::fromStdString(kind->YTitle), false,
               false, kind->XMin, kind->XMax, kind->YMin, kind->YMax);
    w->SaveSeriesColors();
}

int AskGraphKind() {
    // exec() runs its own event loop, in which the dialog can be destroyed; the guarded copy is
    // therefore tested again before FSelected is read.
    const QPointer<TfmGrChoose> chooser = fmGrChoose;
    if (!chooser || chooser->exec() != QDialog::Accepted || !chooser)
        return 0;
    // "Показать" before any pick closes with OK and no kind.
    return GraphTitles.InRange(chooser->FSelected) ? chooser->FSelected : 0;
}

void OpenGraph(int Kind) {
    if (!GraphTitles.InRange(Kind))
        return;
    const QString title = QString::fromUtf8(GraphTitles[Kind]);
    if (!FindGraphForm(title))
        BuildGraph(Kind);
    ShowGraphForm(title);
}

// A cancelled chooser yields 0, which OpenGraph ignores.
void ChooseGraph() { OpenGraph(AskGraphKind()); }

// The graph kinds, the chooser and the registry, and the graph window: axis
// edits, value table, colour modes and the redraw during a run.

#include "GraphFixture.h"

#include "app/uprRunViews.h"
#include "graphs/uprGrExport.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QStringList SeriesNames(TfmGrChart* W) {
    QStringList names;
    for (int i = 0; i < W->Chart1->graphCount(); ++i)
        names << W->Chart1->graph(i)->name();
    return names;
}

QStringList EditTexts(TfmGrChart* W) {
    return {W->EdHorzMin->text(), W->EdHorzMax->text(), W->edHorzInc->text(),
            W->EdVertMin->text(), W->EdVertMax->text(), W->edVertInc->text()};
}

class GraphWindows : public GraphFixture {};

// Where a graph window shows on the tests' screen (offscreen, 800 px wide:
// narrower than the window, which starts at its left edge).
QPoint PlaceOnThisScreen() {
    return GraphFormPlace(QGuiApplication::primaryScreen()->availableGeometry(),
                          TfmGrChart::OuterSize);
}

TEST(GraphWindowPlace, At280And80UnlessTheFrameWouldLeaveTheScreen) {
    const QSize outer = TfmGrChart::OuterSize;  // 822 x 678
    const struct {
        QRect Area;
        QPoint Place;
    } cases[] = {
        {{0, 0, 1600, 1000}, {280, 80}},
        {{0, 0, 1102, 758}, {280, 80}},    // just room for it
        {{0, 0, 1024, 768}, {202, 80}},    // moved left, the right edge on the screen's
        {{0, 0, 1024, 700}, {202, 22}},    // and up
        {{0, 0, 800, 600}, {0, 0}},        // too small: the title bar stays on the screen
        {{0, 30, 1600, 1000}, {280, 80}},  // a panel above the free area
        {{0, 100, 1600, 1000}, {280, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3 x %4")
                         .arg(c.Area.x())
                         .arg(c.Area.y())
                         .arg(c.Area.width())
                         .arg(c.Area.height())
                         .toStdString());
        EXPECT_EQ(GraphFormPlace(c.Area, outer), c.Place);
    }
}

TEST_F(GraphWindows, EachKindShowsItsSeriesTitlesAndRanges) {
    const struct {
        int Kind;
        const char* Title;
        QStringList Series;
        const char *XTitle, *YTitle;
        QStringList Edits;  // X min, max, step, Y min, max, step as first shown
    } kinds[] = {
        {gkTVert, "Температуры (динамика)",
         {"Температура на оси", "Температура поверхности (NH)", "T (NF)",
          "Температура поверхности (WL)", "T (WR)", "Температура в углах", "Температура-ликвидус",
          "Температура-солидус"},
         "z,м", "T,°С", {"0,00", "20,00", "2,00", "0,00", "1600,00", "160,00"}},
        {gkQVert, "Тепловой поток",
         {"Тепл.поток (NF)", "Тепловой поток (NH)", "Тепл.поток (WL)", "Тепловой поток (WR)"},
         "z,м", "q*1e-6, Вт/м2", {"0,00", "20,00", "2,00", "0,00", "3,50", "0,35"}},
        {gkKinVert, "Кинетика затвердевания",
         {"ДТФ=5%  ", "ДТФ=50% ", "ДТФ=95%  ", "по закону квадратного корня"}, "z,м", "x, мм",
         {"0,00", "20,00", "2,00", "0,00", "126,00", "12,60"}},
        {gkLambHor, "Коэффициент теплопроводности", {"Коэффициент теплопроводности"}, "x,мм",
         "Lambda, Вт/(мК)", {"-125,00", "125,00", "25,00", "0,00", "280,50", "28,05"}},
        {gkCeffHor, "Коэффициент теплоемкости", {"Коэффициент   теплоемкости"}, "x,мм",
         "Cэфф, Дж/(кгК)", {"-125,00", "125,00", "25,00", "0,00", "2,992E5", "29920,00"}},
        {gkRoeffHor, "Плотность", {"Плотность"}, "x,мм", "Ro, кг/м3",
         {"-125,00", "125,00", "25,00", "3850,00", "8470,00", "462,00"}},
        {gkTAxisHor, "Поперечное распределение температуры",
         {"Поперечное распределение температуры", "Температура-ликвидус", "Температура-солидус"},
         "x,мм", "T,°С", {"-125,00", "125,00", "25,00", "0,00", "1600,00", "160,00"}},
        {gkDrawRate, "Скорость вытягивания заготовки", {"Скорость вытягивания заготовки"}, "z,м",
         "V, м/мин", {"0,00", "20,00", "2,00", "0,00", "2,00", "0,20"}},
        {gkQGrads, "Распределение теплового потока",
         {"Распределение тепл.потока по узкой грани", "Распределение тепл.потока по широкой грани"},
         "x,мм", "q*1e-6, Вт/м2", {"-125,00", "125,00", "25,00", "0,00", "3,50", "0,35"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Title);
        TfmGrChart* w = Open(k.Kind);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k.Title));
        EXPECT_EQ(w->pos(), PlaceOnThisScreen());
        EXPECT_EQ(SeriesNames(w), k.Series);
        EXPECT_EQ(w->Chart1->xAxis->label(), QString::fromUtf8(k.XTitle));
        EXPECT_EQ(w->Chart1->yAxis->label(), QString::fromUtf8(k.YTitle));
        EXPECT_EQ(EditTexts(w), k.Edits);
        // The axes take the values the edits show.
        EXPECT_DOUBLE_EQ(w->Chart1->xAxis->range().lower, *TryStrToFloat(k.Edits[0].toStdString()));
        EXPECT_DOUBLE_EQ(w->Chart1->yAxis->range().upper, *TryStrToFloat(k.Edits[4].toStdString()));
        EXPECT_EQ(w->size(), QSize(822 - 8, 678 - 27));
        w->close();
    }
    EXPECT_EQ(GraphForms.size(), 9u);
    EXPECT_FALSE(GraphKindOf(0, Task->Cross, Task->Phys));
    EXPECT_FALSE(GraphKindOf(10, Task->Cross, Task->Phys));
}

TEST_F(GraphWindows, HeatCapacityOfAFixedTwoPhaseCapacityGetsARangeThatShowsTheCurve) {
    GetData->SetMushProps(1, 5000, 0, 0.75);
    Task = std::make_unique<TTask>();
    GetData->PutToTask();
    Task->Start();
    Advance(30);
    ASSERT_EQ(Task->Phys.Lc, 0);
    const TGraphKind k = *GraphKindOf(gkCeffHor, Task->Cross, Task->Phys);
    EXPECT_EQ(k.YMin, 0);
    const TGrSeries& s = fmGrSeries->Data[srCeffHor];
    ASSERT_FALSE(s.Y.empty());
    EXPECT_GT(k.YMax, *std::max_element(s.Y.begin(), s.Y.end()));
    EXPECT_DOUBLE_EQ(k.YMax, 1.1 * 5000);
}

TEST_F(GraphWindows, ChooserPicksAKindAndTheRegistryKeepsOneWindowPerKind) {
    TfmGrChoose& c = *fmGrChoose;
    // "Показать" before any pick opens nothing.
    {
        ModalWatcher ok([&](QWidget*) { Click(c.lbShowGraph); });
        ChooseGraph();
        EXPECT_EQ(ok.Seen, 1);
    }
    EXPECT_TRUE(GraphForms.empty());

    // A click selects (blue), "Отмена" opens nothing but keeps the pick.
    {
        ModalWatcher cancel([&](QWidget*) {
            Click(c.lbRoeffHorGraf);
            Click(c.lbCancel);
        });
        ChooseGraph();
    }
    EXPECT_EQ(c.FSelected, 6);
    for (int p = 0; p < 9; ++p)
        EXPECT_EQ(c.FChoices[size_t(p)]->palette().color(QPalette::Window),
                  p == 5 ? QColor(0, 0, 255) : QColor(0, 0, 128));
    EXPECT_TRUE(GraphForms.empty());

    // "Показать" repeats the pick; a second choice of the kind moves the one
    // window back to its place.
    for (int round = 0; round < 2; ++round) {
        ModalWatcher ok([&](QWidget*) { Click(c.lbShowGraph); });
        ChooseGraph();
        ASSERT_EQ(GraphForms.size(), 1u);
        EXPECT_TRUE(GraphForms[0]->isVisible());
        EXPECT_EQ(GraphForms[0]->windowTitle(), QStringLiteral("Плотность"));
        EXPECT_EQ(GraphForms[0]->pos(), PlaceOnThisScreen());
        GraphForms[0]->move(10, 10);
    }

    // A double click picks and closes with OK at once.
    {
        ModalWatcher dbl([&](QWidget*) {
            QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(c.lbDrawRate, &e);
        });
        ChooseGraph();
    }
    EXPECT_EQ(c.FSelected, 8);
    ASSERT_EQ(GraphForms.size(), 2u);
    EXPECT_EQ(GraphForms[1]->windowTitle(), QStringLiteral("Скорость вытягивания заготовки"));
}

TEST_F(GraphWindows, AxisEditsTakeOnlyNumbersThatKeepTheAxisUpright) {
    TfmGrChart* w = Open(gkTAxisHor);
    auto type = [](QLineEdit* e, const QString& text) {
        e->clear();
        for (QChar ch : text)
            e->insert(QString(ch));
    };
    // Typing a negative minimum one key at a time: "-" is not a number yet.
    std::vector<double> seen;
    QObject::connect(w->EdHorzMin, &QLineEdit::textChanged,
                     [&] { seen.push_back(w->Horz.Minimum); });
    type(w->EdHorzMin, QStringLiteral("-100"));
    EXPECT_EQ(seen, (std::vector<double>{-125, -125, -1, -10, -100}));
    EXPECT_EQ(w->EdHorzMin->text(), QStringLiteral("-100"));
    EXPECT_DOUBLE_EQ(w->Chart1->xAxis->range().lower, -100);

    // The maximum digit by digit: 1, 16, 160, 1600, each above the minimum.
    type(w->EdVertMax, QStringLiteral("1600"));
    EXPECT_EQ(w->Vert.Maximum, 1600);
    type(w->EdVertMin, QStringLiteral("2000"));  // not below the maximum: ignored
    EXPECT_EQ(w->Vert.Minimum, 200);               // "200" was taken on the way
    EXPECT_EQ(w->EdVertMin->text(), QStringLiteral("2000"));
    type(w->EdVertMax, QStringLiteral("150"));   // 1 and 15 are not above 200
    EXPECT_EQ(w->Vert.Maximum, 1600);
    EXPECT_EQ(w->Chart1->yAxis->range().upper, 1600);

    // A bound the chart cannot draw is not taken either (the axis would show
    // another range than the window keeps); what was typed on the way is.
    const struct {
        QLineEdit* Edit;
        const char* Text;
        double Min, Max;
    } beyond[] = {{w->EdVertMax, "1E260", 0, 1E26},
                  {w->EdVertMin, "-1E260", -1E26, 1600},
                  {w->EdVertMax, "1E-300", 0, 1E-30}};
    for (const auto& b : beyond) {
        type(w->EdVertMax, QStringLiteral("1600"));
        type(w->EdVertMin, QStringLiteral("0"));
        type(b.Edit, QString::fromUtf8(b.Text));
        EXPECT_EQ(w->Vert.Minimum, b.Min) << b.Text;
        EXPECT_EQ(w->Vert.Maximum, b.Max) << b.Text;
        EXPECT_EQ(w->Chart1->yAxis->range().lower, b.Min) << b.Text;
        EXPECT_EQ(w->Chart1->yAxis->range().upper, b.Max) << b.Text;
    }
    type(w->EdVertMax, QStringLiteral("1600"));
    type(w->EdVertMin, QStringLiteral("200"));

    // Label steps: 0 is taken, a step as long as the range is not, nor "1,".
    type(w->edVertInc, QStringLiteral("0"));
    EXPECT_EQ(w->Vert.Increment, 0);
    type(w->edVertInc, QStringLiteral("1400"));
    EXPECT_EQ(w->Vert.Increment, 140);
    w->edVertInc->setText(QStringLiteral("-50"));
    EXPECT_EQ(w->Vert.Increment, 50);
    w->edVertInc->setText(QString());
    EXPECT_EQ(w->Vert.Increment, 50);
    // A step the range has since become too short for, or one so small that
    // the steps per label overflow: the axis keeps labels.
    const auto labelsWithin = [&](double Lo, double Hi) {
        w->Chart1->replot();
        int inside = 0;
        for (const double tick : w->Chart1->yAxis->tickVector())
            inside += tick >= Lo && tick <= Hi;
        return inside;
    };
    type(w->EdVertMax, QStringLiteral("230"));
    EXPECT_GE(labelsWithin(200, 230), 2);
    type(w->EdVertMax, QStringLiteral("1600"));
    type(w->edVertInc, QStringLiteral("1E-320"));
    EXPECT_GE(labelsWithin(200, 1600), 2);
    type(w->edVertInc, QStringLiteral("50"));

    // Reopening shows the bounds the axes keep, rounded as the edits show them.
    w->close();
    w = Open(gkTAxisHor);
    EXPECT_EQ(EditTexts(w), (QStringList{"-100,00", "125,00", "25,00", "200,00", "1600,00", "50,00"}));
}

// Neighbouring labels of the bottom axis X do not overlap: between their
// ticks there is room for half of each.
void ExpectLabelsApart(const QCPAxis* X) {
    const QVector<double> ticks = X->tickVector();
    const QVector<QString> labels = X->tickVectorLabels();
    const QFontMetrics fm(X->tickLabelFont());
    for (int i = 1; i < ticks.size(); ++i) {
        const double room = X->coordToPixel(ticks[i]) - X->coordToPixel(ticks[i - 1]);
        const double half = (fm.horizontalAdvance(labels[i - 1]) + fm.horizontalAdvance(labels[i])) / 2.0;
        EXPECT_GT(room, half) << labels[i - 1].toStdString() << " " << labels[i].toStdString();
    }
}

// A label step too short for the axis is lengthened to a multiple of it
// whose labels still fit side by side on the bottom axis, also for wide
// ranges and for steps that are not round numbers.
TEST_F(GraphWindows, BottomAxisLabelsThinnedFromAShortStepDoNotOverlap) {
    TfmGrChart* w = Open(gkKinVert);
    const struct {
        const char *Max, *Step;
    } cases[] = {{"1E40", "2"}, {"100", "0,0007"}, {"60", "0,7"}, {"20", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Max) + " / " + c.Step);
        w->EdHorzMin->setText(QStringLiteral("0"));
        w->EdHorzMax->setText(QString::fromUtf8(c.Max));
        w->edHorzInc->setText(QString::fromUtf8(c.Step));
        w->Chart1->replot();
        ASSERT_GE(w->Chart1->xAxis->tickVector().size(), 2);
        ExpectLabelsApart(w->Chart1->xAxis);
    }
}

// A range narrow beside its bounds: the labels take the digits that tell
// them apart; long labels (those, or in exponent form) stand fewer along the
// bottom axis, so that they do not overlap.
TEST_F(GraphWindows, LabelsOfANarrowRangeDifferAndDoNotOverlap) {
    TfmGrChart* w = Open(gkTAxisHor);
    const struct {
        const char *Min, *Max, *Step;
    } cases[] = {{"124,9999", "125", "0"},       {"124,9999", "125", "0,00001"},
                 {"1512,99", "1513,01", "0"},    {"-1000000", "-999999,99", "0"},
                 {"100000", "100000,0001", "0"}, {"1E24", "1E25", "0"},
                 {"1E-30", "1E-29", "0"},        {"99999", "100001", "0"},
                 {"-125", "125", "25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Min) + " .. " + c.Max + " / " + c.Step);
        for (QLineEdit* e : {w->EdHorzMin, w->EdVertMin})
            e->setText(QStringLiteral("-1E9"));
        for (QLineEdit* e : {w->EdHorzMax, w->EdVertMax})
            e->setText(QString::fromUtf8(c.Max));
        for (QLineEdit* e : {w->EdHorzMin, w->EdVertMin})
            e->setText(QString::fromUtf8(c.Min));
        for (QLineEdit* e : {w->edHorzInc, w->edVertInc})
            e->setText(QString::fromUtf8(c.Step));
        w->Chart1->replot();
        for (QCPAxis* a : {w->Chart1->xAxis, w->Chart1->yAxis}) {
            const QVector<double> ticks = a->tickVector();
            const QVector<QString> labels = a->tickVectorLabels();
            ASSERT_GE(labels.size(), 2);
            for (int i = 1; i < labels.size(); ++i)
                EXPECT_NE(labels[i - 1], labels[i]) << labels[i].toStdString();
            // Each label reads back as its tick, also where the step has
            // more digits than its first (0,25: 100000,25, not 100000,3).
            const double step = ticks[1] - ticks[0];
            for (int i = 0; i < labels.size(); ++i)
                EXPECT_NEAR(TryStrToFloat(labels[i].toStdString()).value_or(NAN), ticks[i],
                            1e-6 * step + 1e-15 * std::fabs(ticks[i]))
                    << labels[i].toStdString();
        }
        ExpectLabelsApart(w->Chart1->xAxis);
    }
    // An ordinary range keeps its short labels.
    EXPECT_EQ(w->Chart1->xAxis->tickVectorLabels().first(), QStringLiteral("-125"));
    // Labels that fit keep the step typed, however many characters they
    // hold together: the default tenths of the widest strand's section.
    w->EdHorzMax->setText(QStringLiteral("1499,5"));
    w->EdHorzMin->setText(QStringLiteral("-1499,5"));
    w->edHorzInc->setText(QStringLiteral("299,9"));
    w->Chart1->replot();
    EXPECT_EQ(w->Chart1->xAxis->tickVector().size(), 11) << w->Chart1->xAxis->axisRect()->width();
}

// The bottom axis' labels are thinned against the axis' length as the chart
// lays it out in the same drawing, whose labels then fit the axis and stay
// as they are when it is drawn again: a chart never laid out before (here
// drawn first into a bitmap), and a bottom axis shortened by the left axis'
// labels grown in the same change.
TEST_F(GraphWindows, BottomAxisLabelsFitTheAxisOfTheSameDrawing) {
    auto fit = [](TfmGrChart* w) {
        QCPAxis* x = w->Chart1->xAxis;
        (void)ChartBitmap(*w->Chart1);
        const QVector<double> ticks = x->tickVector();
        ExpectLabelsApart(x);
        EXPECT_GE(ticks.size(), 2);
        (void)ChartBitmap(*w->Chart1);
        EXPECT_EQ(x->tickVector(), ticks);
    };
    BuildGraph(gkTAxisHor);
    const QString title = QString::fromUtf8(GraphTitles[gkTAxisHor]);
    TfmGrChart* w = FindGraphForm(title);
    w->SetAxes(QStringLiteral("x,мм"), QStringLiteral("T,°С"), false, false, 124.9999, 125, 0, 1600);
    {
        SCOPED_TRACE("never laid out before");
        fit(w);
    }
    w = Open(gkTAxisHor);
    // Eleven labels at the default tenths of a 2999,9 mm section fit the
    // axis beside the short labels 0 .. 1600, not beside longer ones.
    w->EdHorzMax->setText(QStringLiteral("1499,95"));
    w->EdHorzMin->setText(QStringLiteral("-1499,95"));
    w->edHorzInc->setText(QStringLiteral("299,99"));
    w->Chart1->replot();
    ASSERT_EQ(w->Chart1->xAxis->tickVector().size(), 11);
    w->EdVertMax->setText(QStringLiteral("123456,02"));
    w->EdVertMin->setText(QStringLiteral("123456,01"));
    {
        SCOPED_TRACE("left labels grown");
        fit(w);
    }
}

TEST_F(GraphWindows, ValueTableHeadersAndCellsAreTakenFromTheSeriesWhenShown) {
    Advance(3);
    TfmGrChart* w = Open(gkTVert);
    EXPECT_FALSE(w->StringGrid1->isVisible());
    EXPECT_FALSE(w->rbSaveToXls->isEnabled());
    EXPECT_EQ(w->rbSaveToXls->text(), QStringLiteral("Как таблицу Excel (*.xlsx)"));
    w->ShowTable();
    EXPECT_TRUE(w->StringGrid1->isVisible());
    EXPECT_TRUE(w->btHideTable->isVisible());
    EXPECT_TRUE(w->rbSaveToXls->isEnabled());
    ASSERT_EQ(w->StringGrid1->columnCount(), 9);
    ASSERT_EQ(w->TableRowCount(), 5);
    EXPECT_EQ(Cell(w, 0, 0), QStringLiteral("z,м"));
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Cell(w, k, 0), QStringLiteral(" T,°С - %1 ").arg(k));
    const TGrSeries& axis = fmGrSeries->Data[srTAxis];
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Cell(w, 0, p + 1), QString::fromStdString(FormatFixed(axis.X[size_t(p)], 5, 3)));
        EXPECT_EQ(Cell(w, 1, p + 1), QString::fromStdString(FormatFixed(axis.Y[size_t(p)], 5, 2)));
    }
    EXPECT_EQ(Cell(w, 0, 2), QStringLiteral("0,020"));
    EXPECT_EQ(Cell(w, 7, 1), QStringLiteral("1513,00"));
    const int width0 = w->StringGrid1->columnWidth(0);
    EXPECT_EQ(width0, QFontMetrics(w->font()).horizontalAdvance(QStringLiteral("000000000")));

    // Shown again while shown: nothing changes; hidden and shown: refilled.
    Advance(2);
    w->ShowTable();
    EXPECT_EQ(w->TableRowCount(), 5);
    w->HideTable();
    EXPECT_FALSE(w->rbSaveToXls->isEnabled());
    w->ShowTable();
    EXPECT_EQ(w->TableRowCount(), 7);

    // A new task: no row of the previous one is left.
    w->HideTable();
    StartDefaultTask(25, 40);
    fmGrSeries->AddSeriesPoints();
    w->ShowTable();
    EXPECT_EQ(w->TableRowCount(), 2);

    // One series: no number in the header.  Kind 9: the wide-face column
    // has its header and no values.
    TfmGrChart* speed = Open(gkDrawRate);
    speed->ShowTable();
    EXPECT_EQ(Cell(speed, 1, 0), QStringLiteral(" V, м/мин "));
    EXPECT_EQ(Cell(speed, 1, 1), QStringLiteral("1,00"));
    TfmGrChart* flux = Open(gkQGrads);
    flux->ShowTable();
    EXPECT_EQ(flux->TableRowCount(), 1 + 2 * Task->Cross.NXLast + 1);
    EXPECT_EQ(Cell(flux, 2, 0), QStringLiteral(" q*1e-6, Вт/м2 - 2 "));
    EXPECT_EQ(Cell(flux, 2, 1), QString());
    EXPECT_EQ(Cell(flux, 0, 1), QStringLiteral("-125,000"));

    // Closing and reopening: the table is hidden and back to 2 x 2.
    flux->close();
    flux = Open(gkQGrads);
    EXPECT_FALSE(flux->StringGrid1->isVisible());
    EXPECT_EQ(flux->TableRowCount(), 2);
    EXPECT_EQ(flux->StringGrid1->columnCount(), 2);
}

// A table shown or hidden over the previous task, its workbook choice still in
// force: the next task's first points leave none of the old rows in it.
TEST_F(GraphWindows, ANewTaskLeavesNoRowOfThePreviousTaskInAValueTable) {
    Advance(3);
    TfmGrChart* shown = Open(gkTVert);
    shown->ShowTable();
    ASSERT_EQ(shown->TableRowCount(), 5);
    TfmGrChart* hidden = Open(gkDrawRate);
    hidden->ShowTable();
    hidden->rbSaveToXls->setChecked(true);
    hidden->HideTable();
    ASSERT_EQ(hidden->TableRowCount(), 5);

    StartDefaultTask(25, 40);
    MainRunViews().AddSeriesPoints();

    EXPECT_TRUE(shown->StringGrid1->isVisible());
    EXPECT_TRUE(shown->rbSaveToXls->isEnabled());
    ASSERT_EQ(shown->TableRowCount(), 2);
    EXPECT_EQ(Cell(shown, 0, 0), QStringLiteral("z,м"));
    EXPECT_EQ(Cell(shown, 0, 1), QStringLiteral("0,000"));
    EXPECT_EQ(Cell(shown, 1, 1), QString::fromStdString(FormatFixed(fmGrSeries->Data[srTAxis].Y[0], 5, 2)));

    EXPECT_FALSE(hidden->StringGrid1->isVisible());
    EXPECT_EQ(hidden->TableRowCount(), 2);
    EXPECT_EQ(hidden->StringGrid1->columnCount(), 2);
    EXPECT_EQ(Cell(hidden, 0, 1), QString());
    EXPECT_EQ(Cell(hidden, 1, 1), QString());
}

TEST_F(GraphWindows, BlackAndWhiteUntilTheWindowIsShownAgainInColour) {
    TfmGrChart* w = Open(gkTVert);
    const QColor window(223, 231, 237);
    EXPECT_TRUE(w->RadioButton2->isChecked());
    EXPECT_EQ(w->ChartColour(), window);
    EXPECT_EQ(w->SeriesColour(0), QColor(255, 0, 128));
    EXPECT_EQ(w->SeriesColour(3), QColor(255, 0, 0));
    EXPECT_EQ(w->Chart1->xAxis->grid()->pen().color(), QColor(128, 128, 128));

    w->RadioButton1->setChecked(true);
    for (int i = 0; i < w->SeriesCount(); ++i)
        EXPECT_EQ(w->SeriesColour(i), QColor(0, 0, 0));
    EXPECT_EQ(w->ChartColour(), QColor(255, 255, 255));
    EXPECT_EQ(w->Chart1->yAxis->grid()->pen().color(), QColor(0, 0, 0));
    EXPECT_EQ(w->Chart1->xAxis->tickPen().color(), QColor(0, 0, 0));

    w->close();
    w = Open(gkTVert);
    EXPECT_TRUE(w->RadioButton2->isChecked());
    EXPECT_EQ(w->ChartColour(), window);
    EXPECT_EQ(w->SeriesColour(3), QColor(255, 0, 0));
    EXPECT_EQ(w->Chart1->yAxis->grid()->pen().color(), QColor(128, 128, 128));
}

TEST_F(GraphWindows, VisibleWindowsAreRedrawnDuringTheRunHiddenOnesWhenShown) {
    TfmGrChart* shown = Open(gkTAxisHor);
    TfmGrChart* hidden = Open(gkTVert);
    hidden->close();
    EXPECT_EQ(hidden->Chart1->graph(0)->dataCount(), 1);
    Advance(5);
    // The points reach the visible chart at the latest with the paced redraw,
    // which waits longer after a slow redraw (up to a second on a loaded
    // machine).
    EXPECT_TRUE(SpinUntil([] { return !fmGrSeries->RedrawPending(); }));
    const TGrSeries& t = fmGrSeries->Data[srTAxisHor];
    ASSERT_EQ(shown->Chart1->graph(0)->dataCount(), int(t.Count()));
    EXPECT_EQ(shown->Chart1->graph(0)->data()->at(24)->value, t.Y[24]);
    EXPECT_EQ(hidden->Chart1->graph(0)->dataCount(), 1);

    hidden = Open(gkTVert);
    EXPECT_EQ(hidden->Chart1->graph(0)->dataCount(), 6);
    // A new task: the time series restart in the open window.
    StartDefaultTask(25, 40);
    fmGrSeries->AddSeriesPoints();
    fmGrSeries->RedrawVisibleGraphs();
    EXPECT_EQ(hidden->Chart1->graph(0)->dataCount(), 1);
    fmGrSeries->ClearSeries();
    EXPECT_EQ(hidden->Chart1->graph(0)->dataCount(), 0);
    EXPECT_EQ(shown->Chart1->graph(0)->dataCount(), 0);
}

}  // namespace

#include "graphs/ufmGrChart.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <cmath>
#include <qcustomplot.h>

#include "data/uprConv.h"
#include "data/uprInitData.h"
#include "graphs/ufmGrSeries.h"
#include "graphs/uprGrExport.h"
#include "model/uprResearchTools.h"
#include "platform/FileDialogs.h"
#include "platform/ZarnApplication.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"
#include "platform/uprSaveFiles.h"

namespace {

// The chart's texts.  Their glyphs are hinted as on an unscaled screen also
// when the screen is scaled (Qt's own choice there is no hinting), so that
// the chart's pictures, drawn from these fonts, are the same whatever the
// screen's scale factor or font resolution.
QFont ChartFont(int Pixels) {
    QFont font = PixelFont(QStringLiteral("Arial"), Pixels, true);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// Tick labels with the program's number texts; a label step of its own (0:
// the chart's choice).  Too many labels for the axis' length are thinned to
// multiples of the step, as the labels would overlap otherwise: 1, 2 or 5
// times a power of ten, so that the labels stay as short as the step's own
// (2 thinned on a range of 1E40 labels 1E39, 2E39, not 8,33333E38).
class TStepTicker : public QCPAxisTicker {
public:
    double Step = 0;
    // The axis whose labels stand side by side (the bottom axis), for their
    // widths; none for labels that stand one above another.
    const QCPAxis* SideBySide = nullptr;

    // Whether the labels were thinned against another length of the axis
    // than it now has: the chart sets its labels up before it lays the axes
    // out, so against the length of the layout before (none before the first).
    bool JudgedAnotherWidth() const { return SideBySide && Judged_ != SideBySide->axisRect()->width(); }

protected:
    double getTickStep(const QCPRange& Range) override {
        // Labels of a range narrow beside its bounds (124,9999 .. 125) need
        // more digits than six to tell them apart.  Along the bottom axis,
        // where labels stand side by side, long labels (those, or 1,5E24)
        // take more room, so fewer of them stand, until neighbours no longer
        // overlap.
        const int count = mTickCount;
        if (SideBySide)
            Judged_ = SideBySide->axisRect()->width();
        double step = StepFor(Range);
        while (mTickCount > 1 && !LabelsFit(Range, step)) {
            --mTickCount;
            step = StepFor(Range);
        }
        mTickCount = count;
        Digits_ = LabelDigits(Range, step);
        return step;
    }
    QString getTickLabel(double Tick, const QLocale&, QChar, int) override {
        return QString::fromStdString(FormatGeneral(AtZero(Tick), Digits_));
    }

private:
    int Digits_ = 6;
    // The axis' length in pixels that the labels were last thinned against.
    int Judged_ = -1;

    // A tick at zero computed as a sum of steps may be a rounding error away.
    double AtZero(double Tick) const {
        return std::fabs(Tick) < 1e-9 * std::max(std::fabs(Step), 1e-300) ? 0 : Tick;
    }

    // The significant digits that write the labels Step apart on Range
    // exactly, down to the step's own last digit (a step of 0,0025 on
    // 1512,99 .. 1513,01 labels 1512,9925, not 1512,993): six at least, at
    // most what a double holds.
    static int LabelDigits(const QCPRange& Range, double Step) {
        const double largest = std::max(std::fabs(Range.lower), std::fabs(Range.upper));
        if (!(Step > 0) || !(largest > 0) || !std::isfinite(largest / Step))
            return 6;
        const double lead = std::floor(std::log10(Step));
        int own = 1;  // the step's significant digits: 2,5 has two, 299,9 four
        for (; own < 15; ++own) {
            const double scaled = Step / std::pow(10.0, lead - own + 1);
            if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * scaled)
                break;
        }
        const double digits = std::floor(std::log10(largest)) - lead + own;
        return int(std::clamp(digits, 6.0, 15.0));
    }

    // Whether the labels at Step on Range stand apart along the bottom axis:
    // between two neighbours' centres there is room for half of each and the
    // width of a digit, on the axis' length of the last layout.  Before the
    // axis has been laid out it has no length, and every step fits.
    bool LabelsFit(const QCPRange& Range, double Step) {
        if (!SideBySide || !(Step > 0) || Range.size() / Step > 1000)
            return true;
        const int width = Judged_;
        if (width <= 0)
            return true;
        const double room = width * (Step / Range.size());
        const QFontMetrics metrics(SideBySide->tickLabelFont());
        const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
        const int digits = LabelDigits(Range, Step);
        int previous = -1;
        for (const double tick : createTickVector(Step, Range)) {
            if (!(tick >= Range.lower && tick <= Range.upper))
                continue;
            const int label = metrics.horizontalAdvance(QString::fromStdString(FormatGeneral(AtZero(tick), digits)));
            if (previous >= 0 && room < (previous + label) / 2.0 + gap)
                return false;
            previous = label;
        }
        return true;
    }

    double StepFor(const QCPRange& Range) {
        // A step longer than the range (taken while the range was wider)
        // would leave the axis without a single label: the chart's own
        // steps stand in until the range holds it again.
        if (!(Step > 0) || Step > Range.size())
            return QCPAxisTicker::getTickStep(Range);
        const double exact = Range.size() / (tickCount() + 1e-10);
        if (exact < Step)
            return Step;
        // A step so small that the count of steps per label overflows
        // (1E-320 on a range of 100) would leave no label either.
        const double ratio = exact / Step;
        if (!std::isfinite(ratio))
            return QCPAxisTicker::getTickStep(Range);
        const double power = std::pow(10.0, std::floor(std::log10(ratio)));
        const double lead = ratio / power;
        const double steps = power * (lead <= 1 ? 1 : lead <= 2 ? 2 : lead <= 5 ? 5 : 10);
        if (!std::isfinite(steps) || !std::isfinite(steps * Step))
            return QCPAxisTicker::getTickStep(Range);
        return steps * Step;
    }
};

QColor ToColour(TRgb C) { return QColor(C.R, C.G, C.B); }

QLabel* NavyLabel(QWidget* Parent, const QString& Text, int Left, int Top) {
    QLabel* l = MakeHeading(Parent, Text, Left, Top, QStringLiteral("MS Sans Serif"),
                            Look::PointsToPixels(8));
    SetTextColour(l, Look::Navy);
    return l;
}

QGroupBox* NavyGroup(QWidget* Parent, const QString& Text, int Left, int Top, int Width,
                     int Height) {
    auto* g = new QGroupBox(Text, Parent);
    g->setGeometry(Left, Top, Width, Height);
    g->setStyleSheet(QStringLiteral(
        "QGroupBox { font-weight: bold; color: rgb(0,0,128); border: 1px solid rgb(160,160,160);"
        " margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
    return g;
}

QString Fixed(double V, int P, int D) { return QString::fromStdString(FormatFixed(V, P, D)); }

}  // namespace

// A replaceable hook shared by all chart windows: AskFileName calls whatever it holds and takes an
// empty hook as a cancelled dialog.
TSaveDialogFn TfmGrChart::SaveDialog = &TfmGrChart::RunFileDialog;

QString TfmGrChart::RunFileDialog(QWidget* Parent, const TSaveDialogRequest& Request) {
    TSaveFileDialog dialog(Parent, Request.Title);
    ShowTypesByName(dialog);
    OpenInLastFolder(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(Request.Filter);
    dialog.setDefaultSuffix(Request.DefaultExt);
    if (Request.Picture)
        ShowPicturePreview(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.ChosenFile();
}

TfmGrChart::TfmGrChart(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    // A fixed layout: OuterSize less the window frame.
    setFixedSize(OuterSize.width() - 8, OuterSize.height() - 27);
    setFont(Look::Font(QStringLiteral("MS Sans Serif"), 8));
    SetBackColour(this, Look::WindowBack);

    // The groups left of the chart's panel (at 217) are 213 pixels wide: the
    // widest caption of the save group, "Как растровый файл (*.bmp)", takes
    // 201 pixels from its button's left edge in the fallback fonts and would
    // run into the border of a narrower group.
    const int groupWidth = 213;
    GroupBox1 = NavyGroup(this, QStringLiteral("Г р а н и ц ы     г р а ф и к а"), 0, 8, groupWidth, 265);
    // One axis' block: its caption, then minimum, maximum and label step with
    // their labels (the vertical axis from Top 17, the horizontal one from 153).
    auto axisEdits = [&](const QString& Caption, int Top, int EditTop, QLineEdit*& Min,
                         QLineEdit*& Max, QLineEdit*& Inc) {
        NavyLabel(GroupBox1, Caption, 8, Top);
        auto edit = [&](int At) {
            auto* e = new QLineEdit(GroupBox1);
            e->setGeometry(88, At, 97, 21);
            return e;
        };
        Min = edit(EditTop);
        NavyLabel(GroupBox1, QStringLiteral("Минимум"), 16, EditTop + 5);
        Max = edit(EditTop + 24);
        NavyLabel(GroupBox1, QStringLiteral("Максимум"), 16, EditTop + 29);
        Inc = edit(EditTop + 56);
        auto* step = NavyLabel(GroupBox1, QStringLiteral("Цена деления"), 16, EditTop + 53);
        step->setGeometry(16, EditTop + 53, 73, 32);
        step->setWordWrap(true);
        step->setAlignment(Qt::AlignCenter);
    };
    axisEdits(QStringLiteral("Вертикальная  ось"), 17, 44, EdVertMin, EdVertMax, edVertInc);
    axisEdits(QStringLiteral("Горизонтальная  ось"), 153, 172, EdHorzMin, EdHorzMax, edHorzInc);
    connect(EdHorzMin, &QLineEdit::textChanged, this, [this] { EdHorzMinChange(); });
    connect(EdHorzMax, &QLineEdit::textChanged, this, [this] { EdHorzMaxChange(); });
    connect(edHorzInc, &QLineEdit::textChanged, this, [this] { edHorzIncChange(); });
    connect(EdVertMin, &QLineEdit::textChanged, this, [this] { EdVertMinChange(); });
    connect(EdVertMax, &QLineEdit::textChanged, this, [this] { EdVertMaxChange(); });
    connect(edVertInc, &QLineEdit::textChanged, this, [this] { edVertIncChange(); });

    GroupBox3 = NavyGroup(this, QStringLiteral("С о х р а н и т ь    г р а ф и к"), 0, 304, groupWidth, 169);
    auto radio = [&](QWidget* Parent, const QString& Text, int Left, int Top, int Width) {
        auto* r = new QRadioButton(Text, Parent);
        r->setGeometry(Left, Top, Width, 17);
        return r;
    };
    // The format buttons reach up to the group's right border.
    const int formatWidth = groupWidth - 1 - 8;
    rbSaveToBmp = radio(GroupBox3, QStringLiteral("Как растровый файл (*.bmp)"), 8, 24, formatWidth);
    rbSaveToWMF = radio(GroupBox3, QStringLiteral("Как метафайл (*.wmf)"), 8, 51, formatWidth);
    rbSaveToJPG = radio(GroupBox3, QStringLiteral("Как файл JPEG (*.jpg)"), 8, 77, formatWidth);
    rbSaveToXls = radio(GroupBox3, QStringLiteral("Как таблицу Excel (*.xlsx)"), 8, 104, formatWidth);
    rbSaveToWMF->setChecked(true);
    rbSaveToXls->setEnabled(false);
    btSave = new QPushButton(QStringLiteral("Сохранить"), GroupBox3);
    btSave->setGeometry(64, 136, 75, 25);
    connect(btSave, &QPushButton::clicked, this, [this] { RunGuarded([&] { btSaveClick(); }); });

    GroupBox2 = NavyGroup(this, QString(), 0, 480, groupWidth, 73);
    btShowTable = new QPushButton(QStringLiteral("В виде таблицы"), GroupBox2);
    btShowTable->setGeometry(24, 16, 153, 25);
    btHideTable = new QPushButton(QStringLiteral("Скрыть таблицу"), GroupBox2);
    btHideTable->setGeometry(24, 40, 153, 25);
    for (QPushButton* b : {btShowTable, btHideTable}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    connect(btShowTable, &QPushButton::clicked, this, [this] { ShowTable(); });
    connect(btHideTable, &QPushButton::clicked, this, [this] { HideTable(); });

    GroupBox4 = NavyGroup(this, QStringLiteral("Изображение"), 0, 560, groupWidth, 89);
    RadioButton1 = radio(GroupBox4, QStringLiteral("Черно-белое"), 16, 24, 150);
    RadioButton2 = radio(GroupBox4, QStringLiteral("Цветное"), 16, 56, 150);
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2Click();
    });

    Panel1 = new QFrame(this);
    Panel1->setGeometry(217, 0, 592, 649);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setLineWidth(1);

    Chart1 = new QCustomPlot(Panel1);
    Chart1->setGeometry(1, 1, 590, 456);
    Chart1->setNotAntialiasedElements(QCP::aePlottables | QCP::aeGrid | QCP::aeAxes |
                                      QCP::aeLegend | QCP::aeSubGrid);
    Chart1->setPlottingHint(QCP::phFastPolylines, true);
    Title_ = new QCPTextElement(Chart1, QString(), ChartFont(16));
    Title_->setTextColor(Look::Blue);
    Chart1->plotLayout()->insertRow(0);
    Chart1->plotLayout()->addElement(0, 0, Title_);
    Chart1->axisRect()->setBackground(Qt::white);
    for (QCPAxis* a : {Chart1->xAxis, Chart1->yAxis}) {
        a->setTickLabelFont(ChartFont(11));
        a->setLabelFont(ChartFont(12));
        a->setTickLabelColor(Look::Black);
        a->setLabelColor(Look::Black);
        auto ticker = QSharedPointer<TStepTicker>::create();
        ticker->setTickCount(12);
        if (a == Chart1->xAxis) {
            ticker->SideBySide = a;
            // Labels thinned against another length of the bottom axis than
            // this layout gave it (at the first layout, or when the left
            // axis' labels grew or shrank) are set up and laid out once more
            // before anything is drawn, on the screen and in every picture.
            connect(Chart1, &QCustomPlot::afterLayout, this, [this, ticker] {
                if (!ticker->JudgedAnotherWidth())
                    return;
                for (const auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                                         QCPLayoutElement::upLayout})
                    Chart1->plotLayout()->update(phase);
            });
        }
        a->setTicker(ticker);
        a->setRange(0, 1);
    }
    Chart1->legend->setVisible(true);
    Chart1->legend->setFont(ChartFont(12));
    Chart1->legend->setTextColor(Look::Black);
    Chart1->legend->setBrush(Qt::white);
    Chart1->axisRect()->insetLayout()->take(Chart1->legend);
    // The legend's frame is drawn on its outer rectangle, whose right and
    // bottom lines would fall past what the chart draws (one pixel right of
    // it, two below: the chart leaves its last row to the background): its
    // cell keeps it inside there.
    auto* legendCell = new QCPLayoutGrid;
    Chart1->plotLayout()->addElement(2, 0, legendCell);
    legendCell->setMargins(QMargins(0, 0, 1, 2));
    legendCell->addElement(0, 0, Chart1->legend);
    Chart1->plotLayout()->setRowStretchFactor(2, 0.001);
    Chart1->plotLayout()->setRowStretchFactor(0, 0.001);

    StringGrid1 = new QTableWidget(Panel1);
    StringGrid1->setGeometry(1, 649 - 1 - 120, 590, 120);
    // The header row is the table's header: it stays while the rows scroll.
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    SetBackColour(StringGrid1, Look::White);
    StringGrid1->hide();
    btHideTable->hide();
}

void TfmGrChart::SetChartTitle(const QString& Text) { Title_->setText(Text); }

// Title, colour and width are copied now, so later changes to them in the series do not reach the
// curve. Without fmGrSeries no curve is added.
void TfmGrChart::AddSeries(TGrSeriesId Id) {
    if (!fmGrSeries)
        return;
    const TGrSeries& s = fmGrSeries->Data[Id];
    QCPGraph* g = Chart1->addGraph();
    g->setName(QString::fromStdString(s.Title));
    g->setPen(QPen(ToColour(s.Colour), s.Width));
    g->setLineStyle(QCPGraph::lsLine);
    g->setScatterStyle(QCPScatterStyle::ssNone);
    g->setAntialiased(false);
    // Unless the series' own revision is all ones, the first RedrawSeries finds a mismatch and
    // loads every point.
    Plots_.push_back({Id, g, ~uint64_t(0), 0});
    ArrangeLegend();
}

void TfmGrChart::ArrangeLegend() {
    // As many entries in a row as fit in the chart's width.
    QFontMetrics fm(Chart1->legend->font());
    int widest = 0;
    for (const TPlot& p : Plots_)
        widest = std::max(widest, fm.horizontalAdvance(p.Graph->name()));
    // The widest name sets the width for all entries: name, icon and 20 pixels for the gaps.
    const int item = widest + Chart1->legend->iconSize().width() + 20;
    // At a chart width of 590, entries of 180 pixels give 570 / 180 = 3 in a row. The clamp keeps
    // at least one for very long names and at most four for short ones.
    const int perRow = std::clamp((Chart1->width() - 20) / std::max(item, 1), 1, 4);
    Chart1->legend->setWrap(perRow);
    // Fills a row up to the wrap count before starting the next; true rearranges the entries
    // already there.
    Chart1->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
}

// Passes the state to the plot without redrawing, so the callers replot. An empty or reversed
// range is not passed on, and the axis then keeps its former one.
void TfmGrChart::ApplyAxis(QCPAxis* Axis, const TAxisState& State) {
    Axis->setLabel(State.Title);
    if (State.Maximum > State.Minimum)
        Axis->setRange(State.Minimum, State.Maximum);
    if (auto t = Axis->ticker().dynamicCast<TStepTicker>())
        t->Step = State.Increment;
}

// For an axis with Auto set, the given bounds are ignored and the former ones stay; label step and
// title are renewed either way.
void TfmGrChart::SetAxes(const QString& XTitle, const QString& YTitle, bool XAuto, bool YAuto,
                         double XMin, double XMax, double YMin, double YMax) {
    auto set = [](TAxisState& A, const QString& Title, bool Auto, double Min, double Max) {
        A.Automatic = Auto;
        if (!Auto) {
            // The maximum first, so that a range above 0 .. 0 is taken; a bound
            // beyond the other one is refused.
            if (Max >= A.Minimum)
                A.Maximum = Max;
            // Going from 0 .. 1 to 5 .. 20, the maximum 20 is taken first and then 5 fits below
            // it. In the other order 5 would be refused against the old maximum 1.
            if (Min <= A.Maximum)
                A.Minimum = Min;
        }
        // Ten steps over the range: 0 .. 50 gives 5.
        A.Increment = std::fabs((A.Maximum - A.Minimum) / 10);
        A.Title = Title;
    };
    set(Horz, XTitle, XAuto, XMin, XMax);
    set(Vert, YTitle, YAuto, YMin, YMax);
    ApplyAxis(Chart1->xAxis, Horz);
    ApplyAxis(Chart1->yAxis, Vert);
    // A queued replot runs from the event loop, and several requests before then merge into one.
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

// Keeps the present pen colours for RadioButton2Click. After the monochrome mode they would all be
// black, so the call belongs before it. FSeriesColors is not enlarged here; curves beyond its size
// are not stored.
void TfmGrChart::SaveSeriesColors() {
    for (size_t i = 0; i < Plots_.size() && i < FSeriesColors.size(); ++i)
        FSeriesColors[i] = Plots_[i].Graph->pen().color();
}

// An index out of range, negative ones included, makes at() throw.
QColor TfmGrChart::SeriesColour(int I) const { return Plots_.at(size_t(I)).Graph->pen().color(); }

QColor TfmGrChart::ChartColour() const { return ChartBack_; }

void TfmGrChart::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // Restoring a minimised window is a spontaneous event and leaves table, edits and colours as
    // they are.
    if (!Event->spontaneous())
        FormShow();
}

void TfmGrChart::FormShow() {
    SetBackColour(this, Look::WindowBack);
    StringGrid1->hide();
    EmptyTable();
    HideTable();
    // Selecting the colour mode runs it unless it is in force already.
    RadioButton2->setChecked(true);
    EdHorzMin->setText(Fixed(Horz.Minimum, 5, 2));
    EdHorzMax->setText(Fixed(Horz.Maximum, 5, 2));
    edHorzInc->setText(Fixed(Horz.Increment, 5, 2));
    EdVertMin->setText(Fixed(Vert.Minimum, 5, 2));
    EdVertMax->setText(Fixed(Vert.Maximum, 5, 2));
    edVertInc->setText(Fixed(Vert.Increment, 5, 2));
    RedrawSeries();
}

void TfmGrChart::MinChanged(QLineEdit* Edit, TAxisState& State, QCPAxis* Axis) {
    // A text that does not read as a number yet ("-", "1,", empty) changes
    // nothing: the user is still typing.
    // Nor does a bound the chart cannot draw (one beyond about ±1E250, a
    // range wider than that or narrower than about 1E-280, bounds whose
    // ratio overflows): the axis would keep its old range while the edits
    // showed the new one.
    const std::optional<double> v = TryStrToFloat(Edit->text().toStdString());
    if (!v || !(*v < State.Maximum) || !QCPRange::validRange(*v, State.Maximum))
        return;
    State.Automatic = false;
    State.Minimum = *v;
    ApplyAxis(Axis, State);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TfmGrChart::MaxChanged(QLineEdit* Edit, TAxisState& State, QCPAxis* Axis) {
    const std::optional<double> v = TryStrToFloat(Edit->text().toStdString());
    if (!v || !(*v > State.Minimum) || !QCPRange::validRange(State.Minimum, *v))
        return;
    State.Automatic = false;
    State.Maximum = *v;
    ApplyAxis(Axis, State);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TfmGrChart::IncChanged(QLineEdit* Edit, TAxisState& State, QCPAxis* Axis) {
    const std::optional<double> v = TryStrToFloat(Edit->text().toStdString());
    // The step must be smaller than the range. The sign is dropped, so -2 counts as 2, and 0 is
    // accepted, which gives the choice of step back to the chart.
    if (!v || !(std::fabs(*v) < std::fabs(State.Maximum - State.Minimum)))
        return;
    State.Increment = std::fabs(*v);
    ApplyAxis(Axis, State);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TfmGrChart::EdHorzMinChange() { MinChanged(EdHorzMin, Horz, Chart1->xAxis); }
void TfmGrChart::EdHorzMaxChange() { MaxChanged(EdHorzMax, Horz, Chart1->xAxis); }
void TfmGrChart::edHorzIncChange() { IncChanged(edHorzInc, Horz, Chart1->xAxis); }
void TfmGrChart::EdVertMinChange() { MinChanged(EdVertMin, Vert, Chart1->yAxis); }
void TfmGrChart::EdVertMaxChange() { MaxChanged(EdVertMax, Vert, Chart1->yAxis); }
void TfmGrChart::edVertIncChange() { IncChanged(edVertInc, Vert, Chart1->yAxis); }

void TfmGrChart::ShowTable() {
    if (StringGrid1->isVisible())
        return;
    FillTable();
    StringGrid1->show();
    btHideTable->show();
    rbSaveToXls->setEnabled(true);
}

// A shown table is filled afresh from the new task's series, so that it and the
// chart above it tell of one task.  A hidden one is emptied: a workbook choice
// still in force then writes nothing of the previous task.
void TfmGrChart::TaskReplaced() {
    if (!StringGrid1->isHidden())
        FillTable();
    else
        EmptyTable();
}

// The empty table of a window shown anew: the header row and one row of two
// columns, without text.
void TfmGrChart::EmptyTable() {
    StringGrid1->clear();
    StringGrid1->setRowCount(1);
    StringGrid1->setColumnCount(2);
}

void TfmGrChart::FillTable() {
    QTableWidget& g = *StringGrid1;
    const QFontMetrics fm(font());
    QString s = QStringLiteral("  ") + Horz.Title + QStringLiteral("  ");
    if (s.size() < 9)
        s = QStringLiteral("000000000");
    const int n = SeriesCount();
    size_t rows = 0;
    for (const TPlot& p : Plots_)
        rows = std::max(rows, fmGrSeries ? fmGrSeries->Data[p.Id].Count() : 0);
    // The table is built afresh from the series of this moment; row 0 of the
    // table is the header.
    g.clear();
    g.setColumnCount(n + 1);
    g.setRowCount(int(std::max<size_t>(rows, 1)));
    g.setColumnWidth(0, fm.horizontalAdvance(s));
    auto put = [&](int Col, int Row, const QString& Text) {
        auto* item = new QTableWidgetItem(Text);
        if (Row == 0)
            g.setHorizontalHeaderItem(Col, item);
        else
            g.setItem(Row - 1, Col, item);
    };
    put(0, 0, Horz.Title);
    for (int k = 1; k <= n; ++k) {
        g.setColumnWidth(k, fm.horizontalAdvance(QStringLiteral("00000000000")));
        QString h = Vert.Title;
        if (n > 1)
            h += QStringLiteral(" - ") + QString::number(k);
        put(k, 0, QStringLiteral(" ") + h + QStringLiteral(" "));
    }
    for (int k = 0; k < n && fmGrSeries; ++k) {
        const TGrSeries& s = fmGrSeries->Data[Plots_[size_t(k)].Id];
        for (size_t p = 0; p < s.Count(); ++p) {
            if (k == 0)
                put(0, int(p) + 1, Fixed(s.X[p], 5, 3));
            put(k + 1, int(p) + 1, Fixed(s.Y[p], 5, 2));
        }
    }
}

// Only hides: the cells keep their contents until the next ShowTable or FormShow.
void TfmGrChart::HideTable() {
    StringGrid1->hide();
    btHideTable->hide();
    rbSaveToXls->setEnabled(false);
}

// Counts the header as a row, which matches the row numbers of TableCell.
int TfmGrChart::TableRowCount() const { return StringGrid1->rowCount() + 1; }

QString TfmGrChart::TableCell(int Col, int Row) const {
    const QTableWidgetItem* item = Row == 0 ? StringGrid1->horizontalHeaderItem(Col)
                                            : StringGrid1->item(Row - 1, Col);
    // Cells that were never filled have no item and read as empty text.
    return item ? item->text() : QString();
}

// Indexed by column first and then row, with the header texts in row 0. All columns have equal
// length.
std::vector<std::vector<std::string>> TfmGrChart::TableCells() const {
    const int cols = StringGrid1->columnCount(), rows = TableRowCount();
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(cols));
    for (auto& column : cells)
        column.resize(size_t(rows));
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            cells[size_t(c)][size_t(r)] = TableCell(c, r).toStdString();
    return cells;
}

void TfmGrChart::SetGridColour(const QColor& Colour) {
    for (QCPAxis* a : {Chart1->yAxis, Chart1->xAxis}) {
        a->grid()->setPen(QPen(Colour, 1, Qt::DotLine));
        // Without a pen of its own the line at zero is drawn like the other grid lines.
        a->grid()->setZeroLinePen(Qt::NoPen);
        a->setTickPen(QPen(Colour));
        a->setSubTickPen(QPen(Colour));
    }
}

void TfmGrChart::RadioButton1Click() {
    for (const TPlot& p : Plots_) {
        // Changes a copy of the pen, so the line keeps its width and style and only the colour
        // goes.
        QPen pen = p.Graph->pen();
        pen.setColor(Look::Black);
        p.Graph->setPen(pen);
    }
    ChartBack_ = Look::White;
    Chart1->setBackground(QBrush(ChartBack_));
    Title_->setTextColor(Look::Black);
    SetGridColour(Look::Black);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TfmGrChart::RadioButton2Click() {
    // Stops at the shorter list: a curve with no stored colour keeps the pen it has.
    for (size_t i = 0; i < Plots_.size() && i < FSeriesColors.size(); ++i) {
        QPen pen = Plots_[i].Graph->pen();
        pen.setColor(FSeriesColors[i]);
        Plots_[i].Graph->setPen(pen);
    }
    ChartBack_ = Panel1->palette().color(QPalette::Window);
    Chart1->setBackground(QBrush(ChartBack_));
    Title_->setTextColor(Look::Blue);
    SetGridColour(Look::Gray);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

// Brings each curve up to date with its series. A series whose revision and count are both
// unchanged costs nothing, which keeps frequent calls cheap.
void TfmGrChart::RedrawSeries() {
    if (!fmGrSeries)
        return;
    for (TPlot& p : Plots_) {
        const TGrSeries& s = fmGrSeries->Data[p.Id];
        if (s.Revision == p.Revision && s.Count() == p.Count)
            continue;
        // Under the same revision a longer series has only grown at its end. From 100 to 130
        // points, just 100 .. 129 are copied; a new revision or a smaller count reloads the whole
        // curve.
        const bool tail = s.Revision == p.Revision && s.Count() > p.Count;
        const size_t from = tail ? p.Count : 0;
        QVector<QCPGraphData> points(qsizetype(s.Count() - from));
        for (size_t k = from; k < s.Count(); ++k)
            points[qsizetype(k - from)] = QCPGraphData(s.X[k], s.Y[k]);
        // The true tells the plot that the points are sorted by X already, so it skips sorting.
        // The series must therefore supply them in ascending order, across the join with the
        // earlier points too.
        if (tail)
            p.Graph->data()->add(points, true);
        else
            p.Graph->data()->set(points, true);
        p.Revision = s.Revision;
        p.Count = s.Count();
    }
    // Draws at once instead of waiting for the event loop, so the plot is current when this
    // returns.
    Chart1->replot(QCustomPlot::rpImmediateRefresh);
}

// An empty result means that the user cancelled, and the save methods then leave without writing.
QString TfmGrChart::AskFileName(const TSaveDialogRequest& Request) {
    QString name = SaveDialog ? SaveDialog(this, Request) : QString();
    if (name.isEmpty())
        return {};
    // Covers hooks that return a bare name: "curve" becomes "curve.bmp", while "curve.v2" has a
    // suffix already and stays.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + Request.DefaultExt;
    return name;
}

// The four buttons share one group box and exclude each other, so one click makes one kind of
// file.
void TfmGrChart::btSaveClick() {
    if (rbSaveToBmp->isChecked())
        SaveToBitmap();
    if (rbSaveToWMF->isChecked())
        SaveToMetafile();
    if (rbSaveToJPG->isChecked())
        SaveToJpeg();
    // A workbook choice made while the table was shown stays in force.
    if (rbSaveToXls->isChecked())
        SaveToExcel();
}

void TfmGrChart::SaveToBitmap() {
    const QString name = AskFileName(
        {PictureDialogTitle_, QStringLiteral("Файлы BMP (*.bmp)"), QStringLiteral("bmp"), true});
    if (name.isEmpty())
        return;
    RedrawSeries();
    SaveImageAsBmp(ChartBitmap(*Chart1), name);
}

void TfmGrChart::SaveToMetafile() {
    const QString name = AskFileName(
        {PictureDialogTitle_, QStringLiteral("MetaFiles (*.wmf)"), QStringLiteral("wmf"), true});
    if (name.isEmpty())
        return;
    RedrawSeries();
    WriteFileAtomically(name, ChartMetafile(*Chart1));
}

void TfmGrChart::SaveToJpeg() {
    PictureDialogTitle_ = QStringLiteral("Сохранить график");
    const QString name = AskFileName(
        {PictureDialogTitle_, QStringLiteral("Файлы JPEG (*.jpg)"), QStringLiteral("jpg"), true});
    if (name.isEmpty())
        return;
    RedrawSeries();
    const TDataCross cross = Task ? Task->Cross : TDataCross{};
    SaveImageAsJpeg(ChartJpegPicture(*Chart1, ChartColour(), cross, DrawRate), name);
}

void TfmGrChart::SaveToExcel() {
    const QString name = AskFileName(
        {QString(), QStringLiteral("Файлы Excel (*.xlsx)"), QStringLiteral("xlsx"), false});
    if (name.isEmpty())
        return;
    SaveTableAsXlsx(TableCells(), name);
}

#include "app/ufmSteels.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cmath>
#include <memory>

#include "app/ufmData.h"
#include "data/uprConv.h"
#include "platform/ClickLabel.h"
#include "platform/LiveCellDelegate.h"
#include "platform/uprLook.h"

QPointer<TfmSteels> fmSteels;

const QColor BadContentColour(255, 192, 192);

// Contents in percent, indexed 0 to 9 in the order of Names and of table rows 1 to 10. All zero
// until ReadChemistry first accepts a whole table.
std::array<double, 10> SteelChemistry{};

const double LiquidusCoefficients[3][10] = {
    // C    Si   Mn   S   P   Cr   Ni   Al   Mo   V
    {80, 14, 4, 35, 35, 35, 1.4, 2.6, 3.4, 1.2},   // carbon groups 1 and 2
    {65, 13, 4.8, 30, 30, 1.5, 4.3, 0, 0, 0},      // group 3
    {7, 7.6, 4.9, 38, 34, 1.3, 3.1, 3.6, 0, 0},    // group 4
};

// Upper bounds are inclusive: 0.25 is still group 2, while 0.26 is group 3.
int CarbonGroup() {
    const double c = SteelChemistry[0];
    if (c <= 0.08)
        return 1;
    if (c <= 0.25)
        return 2;
    if (c <= 0.45)
        return 3;
    return 4;
}

double CalcLiquidus() {
    const int group = CarbonGroup();
    // Groups 1 and 2 share row 0, group 3 takes row 1 and group 4 row 2. The default 0.41 % C
    // gives group 3, where the sum is about 34.09 and the result about 1504.9.
    const double* k = LiquidusCoefficients[group <= 2 ? 0 : group - 2];
    double sum = 0;
    for (int e = 0; e < 10; ++e)
        sum += k[e] * SteelChemistry[static_cast<size_t>(e)];
    return 1539 - sum;
}

double CalcSolidus() {
    const auto& s = SteelChemistry;
    // Indices 7 (Al) and 9 (V) are skipped because they have no term in this formula. Silicon
    // enters twice, linearly and squared. The default contents give 1527 - 91.05, about 1435.9.
    const double C = s[0], Si = s[1], Mn = s[2], S = s[3], P = s[4], Cr = s[5], Ni = s[6], Mo = s[8];
    return 1527 - (177 * C + 18.85 * Si + 0.8 * Si * Si + 7 * Mn + 170 * S + 450 * P + 1.85 * Cr +
                   5.3 * Ni + 3.5 * Mo);
}

// A step, not a slope: exactly 0.5 % C still gives 0.75.
double CalcKdist() { return SteelChemistry[0] <= 0.5 ? 0.75 : 0.62; }

namespace {

const char* Names[10] = {"Углерод {C}",  "Кремний {Si}", "Марганец {Mn}", "Сера {S}",
                         "Фосфор {P}",   "Хром {Cr}",    "Никель {Ni}",   "Алюминий {Al}",
                         "Молибден {Mo}", "Ванадий {V}"};
const double Defaults[10] = {0.41, 0.27, 0.58, 0.012, 0.015, 0.08, 0.05, 0, 0.02, 0};
const char* ResultFields[3] = {"edTLiq", "edTSol", "edKdist"};

// Element K's symbol (0 C, 1 Si, ...), as its name gives it in braces.
QString Symbol(int K) {
    const QString name = QString::fromUtf8(Names[K]);
    const qsizetype open = name.indexOf(u'{');
    return name.mid(open + 1, name.indexOf(u'}') - open - 1);
}

// The input window that takes the results: one taking a new task's inputs.
TfmData* ResultsWindow() { return fmData && !fmData->FInfoMode ? fmData.data() : nullptr; }

// Every keystroke in a cell editor writes the cell and runs the table's edit
// action; the window learns when an editor opens and closes.  The header row
// is drawn in the window colour.  The window forgets itself when it goes: an
// editor open then is closed while the window is half destroyed.
class ChemiaDelegate : public LiveCellDelegate {
public:
    ChemiaDelegate(TfmSteels* Window, QTableWidget* Grid)
        : ChemiaDelegate(std::make_shared<TfmSteels*>(Window), Grid) {}

    void Forget() { *Window_ = nullptr; }

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override {
        if (*Window_)
            (*Window_)->CellEditBegins();
        return LiveCellDelegate::createEditor(Parent, Option, Index);
    }
    void destroyEditor(QWidget* Editor, const QModelIndex& Index) const override {
        if (*Window_)
            (*Window_)->CellEditEnds();
        LiveCellDelegate::destroyEditor(Editor, Index);
    }

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        if (Index.row() == 0)
            PaintPlainCell(P, Option.rect, Index.data().toString(), Grid_->font(), Look::WindowBack, Look::Navy);
        else
            QStyledItemDelegate::paint(P, Option, Index);
    }

private:
    ChemiaDelegate(std::shared_ptr<TfmSteels*> Window, QTableWidget* Grid)
        : LiveCellDelegate(Grid,
                           [Window](int Row, int Col) {
                               if (*Window)
                                   (*Window)->sgChemiaSetEditText(Row, Col);
                           }),
          Window_(std::move(Window)) {}

    std::shared_ptr<TfmSteels*> Window_;
};

}  // namespace

TfmSteels::TfmSteels(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    setWindowTitle("Группы стали");
    resize(477, 603);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Look::WindowBack);
    setPalette(p);

    auto* heading = new QLabel("Химический состав стали", this);
    heading->setObjectName("lbAir1");
    QFont hf = Look::Font("Tahoma", 12, true);
    hf.setUnderline(true);
    heading->setFont(hf);
    QPalette np = heading->palette();
    np.setColor(QPalette::WindowText, Look::Navy);
    heading->setPalette(np);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(8, 8, 461, 28);

    sgChemia = new QTableWidget(11, 2, this);
    sgChemia->setObjectName("sgChemia");
    sgChemia->horizontalHeader()->hide();
    sgChemia->verticalHeader()->hide();
    sgChemia->verticalHeader()->setDefaultSectionSize(32);
    sgChemia->setColumnWidth(0, 229);
    sgChemia->setColumnWidth(1, 129);
    sgChemia->setFont(Look::Font("MS Sans Serif", 10, true));
    QPalette gp = sgChemia->palette();
    gp.setColor(QPalette::Text, Look::Navy);
    sgChemia->setPalette(gp);
    sgChemia->setGeometry(56, 44, 362, 356);
    auto* delegate = new ChemiaDelegate(this, sgChemia);
    sgChemia->setItemDelegate(delegate);
    sgChemia->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const char* headers[] = {"Химический элемент", "%"};
    for (int c = 0; c < 2; ++c) {
        auto* item = new QTableWidgetItem(headers[c]);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        sgChemia->setItem(0, c, item);
    }
    for (int r = 1; r <= 10; ++r) {
        sgChemia->setItem(r, 0, new QTableWidgetItem(Names[r - 1]));
        sgChemia->setItem(r, 1, new QTableWidgetItem);
    }
    // The keyboard starts in carbon's content, where typing is meant to go,
    // and keeps off the header row.
    delegate->KeepCurrentCellOffFixedCells(1, 0, 1, 1);

    auto* note = new QLabel("При изменении данных по химсоставу в таблице будут автоматически "
                            "пересчитаны значения теплофизических параметров (см. окно Исходные данные)",
                            this);
    note->setObjectName("Label1");
    note->setWordWrap(true);
    note->setFont(Look::Font("Tahoma", 10, true));
    note->setPalette(np);
    note->setGeometry(24, 402, 429, 50);

    // Says which contents are wrong and that the results were not recomputed.
    lbCheck = new QLabel(this);
    lbCheck->setObjectName("lbCheck");
    lbCheck->setWordWrap(true);
    lbCheck->setFont(Look::Font("Tahoma", 10, true));
    QPalette cp = lbCheck->palette();
    cp.setColor(QPalette::WindowText, QColor(176, 0, 0));
    lbCheck->setPalette(cp);
    lbCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbCheck->setGeometry(24, 452, 429, 66);
    lbCheck->hide();

    auto* close = new ClickLabel("Закрыть", this);
    close->setObjectName("lbClose");
    close->setFont(Look::Font("Arial", 12, true));
    close->SetButtonLook(Look::Navy, Look::White);
    close->setAlignment(Qt::AlignCenter);
    close->setGeometry(158, 520, 161, 46);
    connect(close, &ClickLabel::clicked, this, &QWidget::close);

    SetDefaultChemistry();
}

TfmSteels::~TfmSteels() {
    if (auto* delegate = dynamic_cast<ChemiaDelegate*>(sgChemia->itemDelegate()))
        delegate->Forget();
}

// Changes only the cell texts; SteelChemistry keeps its values until ReadChemistry is called.
void TfmSteels::SetDefaultChemistry() {
    for (int r = 1; r <= 10; ++r)
        sgChemia->item(r, 1)->setText(QString::fromStdString(FormatGeneral(Defaults[r - 1], 3)));
}

bool TfmSteels::ReadChemistry() {
    std::array<double, 10> read{};
    QStringList wrong;
    for (int r = 1; r <= 10; ++r) {
        QTableWidgetItem* item = sgChemia->item(r, 1);
        // Read as the input window reads its numbers: nothing for a text that
        // is not one (also "1E" or "-" on their way to one).
        const auto v = TryStrToFloat(item ? item->text().toStdString() : std::string());
        // A content is a mass fraction: 0 to 100 %.
        const bool inRange = v && *v >= 0 && *v <= 100;
        QString why;
        if (!v)
            why = "Не число: нужно содержание от 0 до 100 %";
        else if (!inRange)
            why = "Вне пределов: содержание должно быть от 0 до 100 %";
        if (item) {
            item->setBackground(inRange ? QBrush() : QBrush(BadContentColour));
            item->setToolTip(why);
        }
        // The cell's open editor covers it; it shows the mark as well.
        if (auto* editor = qobject_cast<QLineEdit*>(sgChemia->indexWidget(sgChemia->model()->index(r, 1)))) {
            QPalette ep = editor->parentWidget()->palette();
            if (!inRange)
                ep.setColor(QPalette::Base, BadContentColour);
            editor->setPalette(ep);
            editor->setToolTip(why);
        }
        if (inRange)
            read[static_cast<size_t>(r - 1)] = *v;
        else
            wrong << Symbol(r - 1);
    }
    FValid = wrong.isEmpty();
    if (FValid) {
        SteelChemistry = read;
        lbCheck->hide();
    } else {
        lbCheck->setText(QString("Неверное содержание: %1 (нужно число от 0 до 100 %). Значения "
                                 "теплофизических параметров не пересчитаны: в окне Исходные данные "
                                 "остались те, что были до ввода.")
                             .arg(wrong.join(", ")));
        lbCheck->show();
    }
    return FValid;
}

TfmSteels::Results TfmSteels::ResultsOf(const TfmData* Data) {
    Results r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = Data->Text(ResultFields[i]);
    return r;
}

void TfmSteels::Remember(TfmData* Data) {
    FResultsOf = Data;
    FBefore = ResultsOf(Data);
    FWritten = FBefore;
}

void TfmSteels::Restore(TfmData* Data) {
    for (size_t i = 0; i < FBefore.size(); ++i)
        if (Data->Text(ResultFields[i]) == FWritten[i])
            Data->SetText(ResultFields[i], FBefore[i]);
    FWritten = FBefore;
}

void TfmSteels::CellEditBegins() {
    FEditing = true;
    // What the input window shows now stands for the table as it is.
    if (TfmData* data = ResultsWindow(); FValid && data)
        Remember(data);
}

void TfmSteels::CellEditEnds() {
    FEditing = false;
    // A valid table left by the editor is complete: its results stand.
    if (TfmData* data = ResultsWindow(); FValid && data && FResultsOf == data)
        Remember(data);
}

void TfmSteels::sgChemiaSetEditText(int Row, int Col) {
    QTableWidgetItem* item = sgChemia->item(Row, Col);
    // An emptied name changes nothing; an emptied content is wrong like any
    // other text that is not a number.
    if (!item || (Col != 1 && item->text().isEmpty()))
        return;
    const bool valid = ReadChemistry();
    // Only a window taking a new task's inputs receives the results, and only
    // numbers it can take.
    TfmData* data = ResultsWindow();
    if (!data)
        return;
    if (FResultsOf != data)
        Remember(data);  // nothing written into this window yet
    // While the table is wrong, the results of the cell's earlier keystrokes
    // belong to no table the user meant: the input window shows again what it
    // showed before the edit.
    if (!valid) {
        Restore(data);
        return;
    }
    const double liq = CalcLiquidus(), sol = CalcSolidus(), kdist = CalcKdist();
    if (!std::isfinite(liq) || !std::isfinite(sol)) {
        Restore(data);
        return;
    }
    const Results texts{FormatGeneral(liq, 5), FormatGeneral(sol, 5), FormatGeneral(kdist, 5)};
    for (size_t i = 0; i < texts.size(); ++i)
        data->SetText(ResultFields[i], texts[i]);
    FWritten = texts;
    // An edit made other than through a cell editor is complete at once.
    if (!FEditing)
        Remember(data);
}

// Makes the given window the owner and brings this one to the front. The first owner replaced is
// remembered once in FHome, so passing through several windows does not overwrite it.
void TfmSteels::ShowBeside(QWidget* Window) {
    if (parentWidget() != Window) {
        if (!FHomeKnown) {
            FHome = parentWidget();
            FHomeKnown = true;
        }
        // setParent hides the widget and can lose its position, so the position is saved before
        // and restored after, and show() must follow.
        const QPoint at = pos();
        setParent(Window, Qt::Window);
        move(at);
    }
    show();
    raise();
    activateWindow();
}

// Does nothing unless the given window is the current owner. Qt deletes children along with their
// parent, so this has to run before that window is destroyed if this one is to survive it.
void TfmSteels::ReturnFrom(QWidget* Window) {
    if (parentWidget() != Window)
        return;
    hide();
    setParent(FHome, Qt::Window);
}

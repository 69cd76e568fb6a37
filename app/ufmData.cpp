#include "app/ufmData.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <QApplication>
#include <QGuiApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ufmSteels.h"
#include "data/uprConf.h"
#include "data/uprConv.h"
#include "data/uprDataSet.h"
#include "data/uprDataSetIO.h"
#include "data/uprErrors.h"
#include "data/uprInputChecks.h"
#include "model/uprResearchTools.h"
#include "platform/ClickLabel.h"
#include "platform/LiveCellDelegate.h"
#include "platform/SpinEdit.h"
#include "platform/uprLook.h"

// Cleared by QPointer when the window is destroyed, so a null test is enough before use.
QPointer<TfmData> fmData;

// While the window is edited for a new task, its actions run on the window's
// own copy of the input records: the copy is put into the globals for the
// action and taken out again afterwards, so the globals stay as they were.
class TfmData::TRecordsScope {
public:
    explicit TRecordsScope(TfmData& W) : W_(W) {
        if (W_.FScopeDepth++ == 0 && W_.FEdit) {
            Outside_ = TInputRecords::CaptureOnHeap();
            W_.FEdit->Apply();
        }
    }
    ~TRecordsScope() {
        if (--W_.FScopeDepth == 0 && Outside_) {
            W_.FEdit->Take();
            // The speed-law coefficients are the one input that keeps the
            // values last entered, whether or not a task starts from this window.
            for (int i = 1; i <= MaxMouldSections; ++i) {
                Outside_->Mould.Sections[i].K1 = W_.FEdit->Mould.Sections[i].K1;
                Outside_->Mould.Sections[i].K2 = W_.FEdit->Mould.Sections[i].K2;
            }
            Outside_->Apply();
        }
    }
    TRecordsScope(const TRecordsScope&) = delete;
    TRecordsScope& operator=(const TRecordsScope&) = delete;

private:
    TfmData& W_;
    std::unique_ptr<TInputRecords> Outside_;
};

namespace {

// The sub-items of the tables of contents, in the order of their blocks and
// of their targets in the data panels.
const struct {
    int Id;
    const char* Label;
    const char* Target;
} SubItems[] = {
    {1, "lbCAxConf", "gbConstr"},       {1, "lbCbvDrawRate", "gbDrawRate"},
    {1, "lbCCrossSize", "gbCrossSize"}, {2, "lbCdTPhase", "lbdTPhase"},
    {2, "lbCRoeff", "lbRoeff"},         {2, "lbCCeff", "lbCeff"},
    {2, "lbCLambdaeff", "lbLambdaeff"}, {2, "lbCKdist", "lbKdist"},
    {3, "lbCT0", "gbMenisk"},           {3, "lbCMould", "gbMould"},
    {3, "lbCWater", "gbSpray"},         {3, "lbCAir", "gbAir"},
    {4, "lbCGrids", "lbGrids"},         {4, "lbCConfDiag", "lbConfDiag"},
    {4, "lbCStopCondition", "lbStopCondition"},
};

// The first sub-item of block Id: its target stands at the top of the block.
const auto& FirstSubItem(int Id) {
    return *std::find_if(std::begin(SubItems), std::end(SubItems), [Id](const auto& s) { return s.Id == Id; });
}

// The first field of Within, in the Tab order, whose top lies at or below Top
// (in Within's coordinates) and that takes what is typed: shown, enabled and a
// Tab stop.  A row of tabs takes no typing and is passed over.
QWidget* FirstField(QWidget* Within, int Top = std::numeric_limits<int>::min()) {
    for (QWidget* w = Within->nextInFocusChain(); w && w != Within; w = w->nextInFocusChain())
        if (Within->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QTabBar*>(w) && !qobject_cast<QTabWidget*>(w) &&
            w->mapTo(Within, QPoint(0, 0)).y() >= Top)
            return w;
    return nullptr;
}

// Gives Field the keyboard as Tab does: a text field's text is selected, so
// that what is typed replaces it.  With the caret left at its end, a length of
// 5 typed for a zone of 0,2 m read 0,25 and went through.  The text is
// selected here, not left to the focus reason: a window that is not active
// gets the focus-in only when it is activated, for a reason that selects
// nothing.
void TakeKeyboard(QWidget* Field) {
    Field->setFocus(Qt::TabFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(Field->window()->focusWidget()))
        e->selectAll();
}

// A scroll box that does not scroll by keys: they reach it only from a field
// that did not take them (Up and Down in a text field), and scrolling then
// took the field being typed in out of view, with the keyboard still in it.
class TKeylessBox : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent* Event) override { Event->ignore(); }
};

// The data box, which leaves showing the field the Tab key moves to to the
// window (TfmData::focusNextPrevChild): a scroll box shows it only when the
// keyboard comes from one of its own fields.
class TDataBox : public TKeylessBox {
public:
    using TKeylessBox::TKeylessBox;

protected:
    bool focusNextPrevChild(bool Next) override { return QWidget::focusNextPrevChild(Next); }
};

// Typing lands only in a field that shows.  The mouse wheel and the scroll
// bars scroll the data box, and a grid its rows, and leave the keyboard
// where it is: a key then went unseen into the field, or the cell editor,
// scrolled away (a «9» replaced section 1's length under the mould grid's
// lower rows).  A key the field takes first brings it back into view, as Tab
// does; a field in view stays where it is.
class TTypingInSight : public QObject {
public:
    explicit TTypingInSight(QScrollArea* Box) : QObject(Box), Box_(Box) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress || !TakenByField(*static_cast<QKeyEvent*>(Event)))
            return false;
        auto* field = qobject_cast<QWidget*>(Watched);
        if (!field || field != QApplication::focusWidget() || !Box_->isAncestorOf(field))
            return false;
        // A grid, or a cell editor in its rows: the grid's current cell is
        // what the key acts on.  The grids of the box hold their header row
        // over the top of their rows: a cell shows below it.  The grid
        // scrolls a cell out of sight into the middle of its rows.
        QTableView* grid = qobject_cast<QTableView*>(field);
        if (QWidget* parent = field->parentWidget(); !grid && parent)
            if (auto* view = qobject_cast<QTableView*>(parent->parentWidget()); view && parent == view->viewport())
                grid = view;
        if (grid && grid->currentIndex().isValid()) {
            const QModelIndex current = grid->currentIndex();
            const QRect below = grid->viewport()->rect().adjusted(0, grid->rowHeight(0), 0, 0);
            if (!below.contains(grid->visualRect(current)))
                grid->scrollTo(current, QAbstractItemView::PositionAtCenter);
            if (!InView(grid->viewport(), grid->visualRect(current)))
                ShowCellInBoxes(grid, current);
        } else if (!InView(field, field->rect())) {
            Box_->ensureWidgetVisible(field);
        }
        return false;
    }

private:
    // The keys that act on the field: those that type a character, the
    // editing and moving keys, and the Ctrl shortcuts (paste, undo, select
    // all).  Keys that go to the window (Tab, Enter, Escape, the function
    // keys) and those that act on nothing in it (modifiers, lock keys, Print,
    // Pause, the volume and media keys) leave the box where it stands.
    static bool TakenByField(const QKeyEvent& Key) {
        for (const QChar c : Key.text())
            if (c.isPrint())
                return true;
        const int k = Key.key();
        if ((Key.modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
            return true;
        switch (k) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Insert:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Space:
        case Qt::Key_Menu:
            return true;
        default:
            return false;
        }
    }
    // Whether Rect of W lies wholly in the box's view.
    bool InView(QWidget* W, const QRect& Rect) const {
        const QRect at(W->mapTo(Box_->viewport(), Rect.topLeft()), Rect.size());
        return Box_->viewport()->rect().contains(at);
    }

    QScrollArea* Box_;
};

// Gives a widget a plain background. Other widgets than radio buttons take it from the palette,
// which shows just when automatic filling is on.
void SetBack(QWidget* W, const QColor& C) {
    if (qobject_cast<QRadioButton*>(W)) {
        // The style paints radio buttons itself: their colour comes by style
        // sheet, with the platform's white indicator centred in the button
        // so that it shows on the dark selector colours.
        W->setStyleSheet(
            QString("QRadioButton { background-color: %1; padding-left: 3px; }"
                    "QRadioButton::indicator { width: 11px; height: 11px; border-radius: 7px;"
                    " border: 2px solid rgb(128,128,128); background-color: white; }"
                    "QRadioButton::indicator:checked { background-color: qradialgradient("
                    "cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 black, stop:0.45 black,"
                    " stop:0.55 white, stop:1 white); }"
                    "QRadioButton::indicator:disabled { background-color: rgb(192,192,192); }")
                .arg(C.name()));
        return;
    }
    W->setAutoFillBackground(true);
    QPalette p = W->palette();
    p.setColor(QPalette::Window, C);
    W->setPalette(p);
}

QFrame* BlueBar(QWidget* Parent, int X, int Y, int W, int H) {
    auto* f = new QFrame(Parent);
    f->setGeometry(X, Y, W, H);
    SetBack(f, Look::Blue);
    return f;
}

// The small pictures of the import/export buttons: the defaults (a page with
// a return arrow), a workbook opened from a folder, a workbook saved.
QPixmap PanelGlyph(int Kind) {
    // Draws on a transparent 14 by 14 pixmap. Kind 0 is the page, 1 the yellow grid and 2 the
    // green grid with a navy arrow head on top.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Look::Navy);
    if (Kind == 0) {
        p.setBrush(Look::White);
        p.drawRect(1, 0, 10, 13);
        p.drawLine(3, 4, 9, 4);
        p.drawLine(3, 7, 9, 7);
        p.setPen(QPen(Look::Blue, 2));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this starts at the top and covers three quarters of the circle.
        p.drawArc(5, 6, 8, 7, 90 * 16, 270 * 16);
    } else {
        p.setBrush(Kind == 1 ? QColor(255, 204, 0) : QColor(0, 128, 0));
        p.drawRect(0, 2, 13, 11);
        p.setPen(Look::White);
        // Columns fall at 4, 8 and 12, and the rows of the next loop at 6 and 10, which keeps the
        // lines inside the 13 by 11 frame.
        for (int x = 4; x < 13; x += 4)
            p.drawLine(x, 3, x, 12);
        for (int y = 6; y < 13; y += 4)
            p.drawLine(1, y, 12, y);
        if (Kind == 2) {
            p.setPen(Look::Navy);
            p.setBrush(Look::Navy);
            p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(13, 0), QPoint(11, 3)}));
        }
    }
    return pm;
}

// Both conversions use UTF-8, so Cyrillic text passes unchanged between Qt strings and the
// standard strings of the input mover.
std::string Std(const QString& S) { return S.toStdString(); }
QString Q(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

TfmData::TfmData(QWidget* Owner) : QDialog(Owner) {
    setWindowTitle("Исходные данные");
    setFont(Look::Font("MS Sans Serif", 8));
    setGeometry(12, 38, 1003, 661);
    SetBack(this, Look::WindowBack);

    // The client area scrolls when the window is smaller than its contents.
    // It takes no focus: a click on a label button ("Начать счет") would
    // give it the focus, and the field being typed in, left, would correct
    // its text before the window is read.
    auto* outer = new TKeylessBox(this);
    outer->setFrameShape(QFrame::NoFrame);
    outer->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outer);
    auto* client = new QWidget;
    client->setFixedSize(995, 630);
    SetBack(client, Look::WindowBack);
    outer->setWidget(client);
    SetBack(outer->viewport(), Look::WindowBack);

    auto* title = new QLabel("ИСХОДНЫЕ ПАРАМЕТРЫ ЗАДАЧИ", client);
    title->setObjectName("lbTitle");
    title->setFont(Look::Font("Tahoma", 20, true));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, Look::Blue);
    title->setPalette(tp);
    title->setAlignment(Qt::AlignCenter);
    // Centred over the design's 470 pixels, as wide as the mapped font needs.
    const int titleW = std::max(470, title->sizeHint().width());
    title->setGeometry(288 + 235 - titleW / 2, 0, titleW, 33);

    // Selector row.
    struct Sel {
        const char* Rb;
        int RbX;
        const char* Lb;
        int LbW;
        const char* Caption;
    } sels[] = {
        {"rbGeom", 155, "lbGeom", 178, "Геометрические и конструктивные параметры"},
        {"rbPhys", 363, "lbPhys", 170, "Теплофизические  параметры заготовки"},
        {"rbCool", 563, "lbCool", 162, "Условия  охлаждения  заготовки"},
        {"rbNum", 755, "lbNum", 162, "Параметры вычислительного эксперимента"},
    };
    auto* selectors = new QButtonGroup(this);
    for (int k = 0; k < 4; ++k) {
        const Sel& s = sels[k];
        const int top = k == 0 ? 42 : 43;
        auto* rb = new QRadioButton(client);
        rb->setObjectName(s.Rb);
        rb->setFocusPolicy(Qt::NoFocus);
        rb->setGeometry(s.RbX, top, 20, 46);
        SetBack(rb, Look::Navy);
        selectors->addButton(rb);
        auto* lb = new ClickLabel(s.Caption, client);
        lb->setObjectName(s.Lb);
        lb->setFont(Look::Font("MS Sans Serif", 8, true));
        lb->SetButtonLook(Look::Navy, Look::White);
        lb->setAlignment(Qt::AlignCenter);
        lb->setWordWrap(true);
        lb->setGeometry(s.RbX + 20, top, s.LbW, 46);
        if (k < 3)
            BlueBar(client, s.RbX + 20 + s.LbW + 5, 40, 5, 50);
    }
    BlueBar(client, 8, 104, 977, 5);

    lbCurrHeader = new QLabel(client);
    lbCurrHeader->setObjectName("lbCurrHeader");
    QFont hf = Look::Font("Tahoma", 14, true);
    hf.setUnderline(true);
    lbCurrHeader->setFont(hf);
    lbCurrHeader->setAlignment(Qt::AlignCenter);
    lbCurrHeader->setWordWrap(true);
    lbCurrHeader->setGeometry(272, 112, 713, 40);
    QPalette hp = lbCurrHeader->palette();
    hp.setColor(QPalette::WindowText, Look::Navy);
    lbCurrHeader->setPalette(hp);

    // The two boxes take no focus either, for the same reason: a click on a
    // contents item, a counter's arrow or the box's background would take
    // the keyboard from the field being typed in.
    SBCData = new QScrollArea(client);
    SBCData->setObjectName("SBCData");
    SBCData->setFocusPolicy(Qt::NoFocus);
    SBCData->setFrameShape(QFrame::NoFrame);
    SBCData->setGeometry(8, 160, 250, 401);
    FContentsHolder = new QWidget;
    SBCData->setWidget(FContentsHolder);

    SBData = new TDataBox(client);
    SBData->setObjectName("SBData");
    SBData->setFocusPolicy(Qt::NoFocus);
    SBData->setGeometry(272, 160, 713, 401);
    FDataHolder = new QWidget;
    SBData->setWidget(FDataHolder);
    new TTypingInSight(SBData);

    BlueBar(client, 8, 568, 977, 5);
    const QFont bf = Look::Font("Arial", 12, true);
    struct Btn {
        const char* Name;
        const char* Caption;
        int X, W;
    } btns[] = {{"lbOK", "Начать счет", 216, 153},
                {"lbDataTrans", "Импорт/Экспорт данных", 424, 153},
                {"lbClose", "Закрыть", 624, 161}};
    for (const Btn& b : btns) {
        auto* l = new ClickLabel(b.Caption, client);
        l->setObjectName(b.Name);
        l->setFont(bf);
        l->SetButtonLook(Look::Navy, Look::White);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setGeometry(b.X, 579, b.W, 46);
    }

    // The import/export panel, hidden until asked for.
    auto* panel = new QFrame(client);
    Panel2 = panel;
    panel->setObjectName("Panel2");
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    SetBack(panel, Look::WindowBack);
    panel->installEventFilter(this);
    panel->setGeometry(368, 440, 254, 142);
    struct Item {
        const char* Glyph;
        const char* Label;
        const char* Caption;
    } items[] = {
        {"bbDefData", "lbDefData", "          Установить значения параметров  по умолчанию"},
        {"bbLoadData", "lbLoadData", "      Извлечь данные из файла (*.xls)"},
        {"bbSaveToExcel", "Label5", "    Сохранить данные  в виде Excel-файла (*.xls)"},
    };
    for (int k = 0; k < 3; ++k) {
        const int top = 4 + 46 * k;
        auto* glyph = new ClickLabel(QString(), panel);
        glyph->setObjectName(items[k].Glyph);
        glyph->setFrameShape(QFrame::Panel);
        glyph->setFrameShadow(QFrame::Raised);
        glyph->setGeometry(4, top + 9, 18, 18);
        glyph->setPixmap(PanelGlyph(k));
        glyph->setAlignment(Qt::AlignCenter);
        auto* l = new ClickLabel(items[k].Caption, panel);
        l->setObjectName(items[k].Label);
        l->setFont(Look::Font("MS Sans Serif", 8, true));
        l->SetButtonLook(Look::Navy, Look::White);
        l->setWordWrap(true);
        l->setContentsMargins(22, 0, 0, 0);  // room for the glyph at its left
        l->setGeometry(4, top, 246, 37);
        glyph->raise();
        if (k < 2)
            BlueBar(panel, 4, top + 40, 246, 3);
    }
    panel->hide();
    BuildSprayPanels(client);

    FActiveColor = Look::Blue;
    FInactiveColor = Look::Navy;
    SetBack(SBData->viewport(), Look::DiagramBack);
    SetBack(SBCData->viewport(), Look::DiagramBack);
    SetBack(FDataHolder, Look::DiagramBack);
    SetBack(FContentsHolder, Look::DiagramBack);
    SetBack(lbCurrHeader, Look::DiagramBack);

    CreateBlocks();
    RegisterControls();
    WireControls();
}

// Tells the steels window that this window is going away. The pointer is null when that window was
// destroyed first, as happens at the program's end.
TfmData::~TfmData() {
    if (fmSteels)
        fmSteels->ReturnFrom(this);
}

// Replaces the input window by a fresh one. The old window is hidden now but deleted later from
// the event loop, so a handler of that window still on the stack can finish. fmData already points
// to the new window by then.
TfmData* TfmData::Renew(QWidget* Owner) {
    if (fmData) {
        // Hidden, the old window closes a chemistry window shown beside it
        // at once, not when it is released, which waits for the event loop.
        fmData->hide();
        fmData->deleteLater();
    }
    fmData = new TfmData(Owner);
    return fmData;
}

// Adds one block and sizes its panels. Blocks must be added in the order of their Ids, 1 to 4,
// because other methods reach block Id as FBlocks[Id - 1].
void TfmData::AddDataBlock(int Id, const QString& Title, QWidget* DataPanel, QWidget* ContentsPanel,
                           QRadioButton* RadioButton, ClickLabel* SelectorLabel) {
    auto b = std::make_unique<TDataBlock>();
    b->Id = Id;
    b->Title = Title;
    b->DataPanel = DataPanel;
    b->ContentsPanel = ContentsPanel;
    b->RadioButton = RadioButton;
    b->SelectorLabel = SelectorLabel;
    // Panels are widened and heightened to their box, never made smaller.
    auto fit = [](QWidget* Panel, QScrollArea* Box) {
        // A panel of 600 by 900 in the box of 713 by 401 becomes 713 by 900: the background fills
        // the box and the extra height scrolls.
        Panel->resize(std::max(Panel->width(), Box->width()), std::max(Panel->height(), Box->height()));
        Panel->move(0, 0);
    };
    fit(DataPanel, SBData);
    fit(ContentsPanel, SBCData);
    SetBack(DataPanel, Look::DiagramBack);
    SetBack(ContentsPanel, Look::DiagramBack);
    FBlocks.push_back(std::move(b));
}

// Fills the name table from the widgets that exist at this moment; one created later is not found
// by name. When two widgets share a name, the first one found keeps it.
void TfmData::RegisterControls() {
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !FControls.contains(w->objectName()))
            FControls.insert(w->objectName(), w);
}

// Gives null for an unknown name. The public accessors below check for that, but many callers here
// use the result directly, so a renamed control must be renamed in their lists as well.
QWidget* TfmData::Control(const QString& Name) const { return FControls.value(Name, nullptr); }

void TfmData::WireControls() {
    static const QStringList blockRadios = {"rbGeom", "rbPhys", "rbCool", "rbNum"};
    for (auto it = FControls.cbegin(); it != FControls.cend(); ++it) {
        const QString name = it.key();
        QWidget* w = it.value();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textChanged, this, [this, name] { OnChanged(name); });
        else if (auto* s = qobject_cast<SpinEdit*>(w))
            connect(s, &SpinEdit::changed, this, [this, name] { OnChanged(name); });
        else if (auto* rb = qobject_cast<QRadioButton*>(w); rb && !blockRadios.contains(name))
            connect(rb, &QRadioButton::toggled, this, [this, name](bool On) {
                if (On)
                    OnChanged(name);
            });
    }
    // Radio groups: each group its own.
    const QList<QStringList> groups = {{"rbVert", "rbRad", "rbCurv"},
                                       {"rbFixCMush", "rbCalcCMush"},
                                       {"rbStopCustom", "rbStopTsol", "rbStopMould"}};
    // Tab into a group stops on its selected button.  Qt hands the group's
    // tab stop only to the button that last had the focus, so a group never
    // entered, or one whose selection the filling of the window changed, gave
    // the keyboard to an unselected button ("Вертикальная" beside the
    // selected radial machine, also when the window opened), where Space or
    // an arrow changed the selection and the type cleared R and LV.
    for (const QStringList& g : groups) {
        auto* bg = new QButtonGroup(this);
        for (const QString& n : g)
            bg->addButton(Control<QRadioButton>(n));
        const auto tabToSelected = [bg] {
            QAbstractButton* selected = bg->checkedButton();
            if (!selected)
                return;  // none selected: each stays a tab stop
            for (QAbstractButton* b : bg->buttons())
                b->setFocusPolicy(b == selected ? Qt::StrongFocus : Qt::ClickFocus);
        };
        tabToSelected();
        connect(bg, &QButtonGroup::buttonToggled, this, [tabToSelected](QAbstractButton*, bool On) {
            if (On)
                tabToSelected();
        });
    }

    // Block selectors: the radio button acts when it becomes selected, the
    // label on every click.
    for (int id = 1; id <= 4; ++id) {
        TDataBlock* b = FBlocks[static_cast<size_t>(id - 1)].get();
        connect(b->RadioButton, &QRadioButton::toggled, this, [this, id](bool On) {
            if (On)
                SelectBlock(id);
        });
        connect(b->SelectorLabel, &ClickLabel::clicked, this, [this, id] { SelectBlock(id); });
    }
    // Sub-items of the tables of contents.
    for (const auto& s : SubItems) {
        auto* l = Control<ClickLabel>(s.Label);
        const int id = s.Id;
        const QString target = s.Target;
        connect(l, &ClickLabel::clicked, this, [this, id, l, target] { SubItemClick(id, l, target); });
    }
    // A face or zone tab chosen with the mouse takes the keyboard into its
    // page's first field, as a chosen block does.  Left where it was, the
    // keyboard could stand in a field the box had scrolled away from (the
    // mould's water temperature, after a click on the contents' water-cooling
    // item), and what was typed for the chosen zone went there unseen.
    for (const char* name : {"PageControl1", "pgcSpNH", "pgcSpWL"}) {
        auto* pages = Control<QTabWidget>(name);
        connect(pages, &QTabWidget::tabBarClicked, this, [this, pages](int Index) {
            if (Index < 0)
                return;
            pages->setCurrentIndex(Index);  // the bar shows it only after this signal
            if (QWidget* w = FirstField(pages->widget(Index))) {
                TakeKeyboard(w);
                SBData->ensureWidgetVisible(w, 0, 0);
            }
        });
    }

    // Pictures act as their radio buttons.
    const char* pics[][2] = {{"imVert", "rbVert"}, {"imRad", "rbRad"}, {"imCurv", "rbCurv"}};
    for (const auto& p : pics) {
        const std::string rb = p[1];
        connect(Control<ClickLabel>(p[0]), &ClickLabel::clicked, this, [this, rb] { Select(rb); });
    }

    connect(Control<ClickLabel>("lbOK"), &ClickLabel::clicked, this, &TfmData::lbOKClick);
    connect(Control<ClickLabel>("lbClose"), &ClickLabel::clicked, this, &TfmData::lbCloseClick);
    connect(Control<ClickLabel>("lbDataTrans"), &ClickLabel::clicked, this, &TfmData::lbDataTransClick);
    for (const char* n : {"bbDefData", "lbDefData"})
        connect(Control<ClickLabel>(n), &ClickLabel::clicked, this, &TfmData::bbDefDataClick);
    // Reading and writing workbooks is not available: the two items stand
    // greyed out, a click on them does nothing and leaves the panel open.
    for (const char* n : {"bbLoadData", "lbLoadData", "bbSaveToExcel", "Label5"})
        Control(n)->setEnabled(false);
    connect(Control<ClickLabel>("lbSteels"), &ClickLabel::clicked, this, &TfmData::lbSteelsClick);
    connect(Control<ClickLabel>("lbCngDrawRate"), &ClickLabel::clicked, this, &TfmData::lbCngDrawRateClick);
    connect(Control<ClickLabel>("lbSetCngDR"), &ClickLabel::clicked, this, &TfmData::EndDrawRateChange);
    connect(Control<ClickLabel>("lbCancelCngDR"), &ClickLabel::clicked, this, &TfmData::EndDrawRateChange);
}

// The data box shows the field of its own that the Tab key moves to, from
// wherever the keyboard comes: from no field, or from none of the box (as in
// information mode after a block without a free field was chosen), the
// keyboard would otherwise go to a field out of view, such as a row of zone
// tabs far down the block.  When the keyboard leaves a field because the
// field is being hidden (a zone tab chosen with the mouse hides the page
// holding the field being typed in), the box stays where it is: the widget
// next in the Tab order is then a field far down the block, and scrolling to
// it would take the page just chosen out of view.
bool TfmData::focusNextPrevChild(bool Next) {
    const QWidget* from = focusWidget();
    const bool fromHidden = from && !from->isVisible();
    const bool moved = QDialog::focusNextPrevChild(Next);
    if (QWidget* to = focusWidget(); moved && !fromHidden && to && SBData->isAncestorOf(to))
        SBData->ensureWidgetVisible(to);
    return moved;
}

// A click on the import/export panel outside its buttons closes it.
bool TfmData::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Panel2 && Event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(Event);
        // The position is the panel's own. The bars between the items are children as well, so a
        // click on a bar leaves the panel open.
        if (m->button() == Qt::LeftButton && !Panel2->childAt(m->position().toPoint()))
            Panel2->hide();
    }
    return QDialog::eventFilter(Watched, Event);
}

// Picks the input mover for an action: the window's own copy while a new task is edited, otherwise
// the shared GetData, which is created on first need. Callers get a reference, so they must not
// hold it across a reset of FEditData.
TGetData& TfmData::Data() {
    if (FEditData)
        return *FEditData;
    if (!GetData)
        GetData = std::make_unique<TGetData>();
    return *GetData;
}

// ---------------------------------------------------------------------------
// Showing and modes

void TfmData::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (!Event->spontaneous()) {
        KeepOnScreen();
        FitPending_ = FrameMargins().isNull();
        FormShow();
    }
}

void TfmData::moveEvent(QMoveEvent* Event) {
    QDialog::moveEvent(Event);
    FitOnceFramed();
}

void TfmData::resizeEvent(QResizeEvent* Event) {
    QDialog::resizeEvent(Event);
    FitOnceFramed();
}

// The window manager's frame arrives with a move or a resize after the
// window is shown: the window is fitted to the screen again for it.
void TfmData::FitOnceFramed() {
    if (FitPending_ && !FrameMargins().isNull()) {
        FitPending_ = false;
        KeepOnScreen();
    }
}

// The margins of the frame the window manager draws round Window (none yet
// before it has framed it, and none without a window manager).
static QMargins FrameMarginsOf(const QWidget* Window) {
    const QRect frame = Window->frameGeometry(), client = Window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QMargins TfmData::FrameMargins() const { return FrameMarginsOf(this); }

// The window opens at its design place and size, which a small (or scaled)
// screen may not hold: the buttons at the bottom would lie below the screen's
// edge, out of reach.  The window is then made as small as the screen's free
// area and moved inside it; its client area scrolls.
void TfmData::KeepOnScreen() {
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the window manager has framed the window, its frame is taken as
    // the main window's (the window is fitted again when its own arrives).
    QMargins margins = FrameMargins();
    if (margins.isNull() && parentWidget())
        margins = FrameMarginsOf(parentWidget()->window());
    const QRect room = area.marginsRemoved(margins);
    if (room.contains(geometry()) || room.isEmpty())
        return;
    const int w = std::min(width(), room.width());
    const int h = std::min(height(), room.height());
    const int x = std::clamp(geometry().left(), room.left(), room.right() + 1 - w);
    const int y = std::clamp(geometry().top(), room.top(), room.bottom() + 1 - h);
    setGeometry(x, y, w, h);
}

// The chemistry window shown beside this window writes its results into it:
// it closes with it.  Left on the screen it would write into a closed window
// (the next one is filled anew), and under a window manager it could fall
// behind the main window, or, beside a window a new one replaces, be blocked
// by the new one's modality.
void TfmData::hideEvent(QHideEvent* Event) {
    QDialog::hideEvent(Event);
    if (!Event->spontaneous() && fmSteels)
        fmSteels->ReturnFrom(this);
}

void TfmData::FormShow() {
    if (FKeepInputs && FEdit && FEditData) {
        FKeepInputs = false;
        return;
    }
    FKeepInputs = false;
    SetEditMode();
    if (FInfoMode && Task) {
        // The task's grid and steel, the rest from the records it was built from.
        FEdit.reset();
        FEditData.reset();
        TGetData& d = Data();
        d.GetFromTask();
        d.ShowData(*this);
    } else {
        // A new task (or no task to show): the defaults, in the window's own copy.
        FEdit = TInputRecords::CaptureOnHeap();
        FEditData = std::make_unique<TGetData>();
        TRecordsScope scope(*this);
        FEditData->SetDefaultData();
        FEditData->ShowData(*this);
    }
    if (FInfoMode)
        SetInfoMode();
    GoToDataBlock(1);
}

// Opens the input groups and shows the buttons of an editable window. FormShow calls it at the
// start of a refill in both modes, and SetInfoMode then locks on top of it.
void TfmData::SetEditMode() {
    auto en = [this](const char* n, bool on) { Control(n)->setEnabled(on); };
    en("gbConstr", true);
    en("gbDrawRate", true);
    en("edDrawRate", true);
    Control("lbCngDrawRate")->hide();
    en("gbCrossSize", true);
    en("pnPhys", true);
    en("gbMenisk", true);
    en("gbMould1", true);
    en("gbMould2", true);
    sgMouldScKoefs->setEditTriggers(QAbstractItemView::AllEditTriggers);
    en("gbSpray1", true);
    for (const char* n : {"lbSetwdSCalc", "lbSetnrSCalc"})
        Control(n)->setVisible(true);
    // SetInfoMode turns these labels into close buttons, so their cancel caption is put back here.
    for (const char* n : {"lbCncwdSCalc", "lbCncnrSCalc"}) {
        Control(n)->setVisible(true);
        Control<QLabel>(n)->setText("Отменить изменения");
    }
    en("gbAir", true);
    en("pnNum", true);
    Control("lbOK")->show();
    Control("lbDataTrans")->show();
}

// Locks the window to show a running task. The speed group stays enabled although its field is
// locked, and the change button appears so that the field can be opened for a while.
void TfmData::SetInfoMode() {
    auto en = [this](const char* n, bool on) { Control(n)->setEnabled(on); };
    en("gbConstr", false);
    en("gbDrawRate", true);
    en("edDrawRate", false);
    Control("lbCngDrawRate")->show();
    en("gbCrossSize", false);
    en("pnPhys", false);
    en("gbMenisk", false);
    en("gbMould1", false);
    en("gbMould2", false);
    // The calibration coefficients and the check box lie outside both inner
    // groups; they are locked with them.  The grid stays readable with its
    // cell editing off.
    for (const char* n : {"edkkr1", "edkkr2", "cbSlowing"})
        en(n, false);
    sgMouldScKoefs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The spray counts and widths are made read-only instead of disabled, so they keep their
    // normal look and their text can still be selected.
    Control<SpinEdit>("seSpCount_NH")->SetReadOnly(true);
    Control<SpinEdit>("seSpCount_WL")->SetReadOnly(true);
    Control<QLineEdit>("edSpTW_NH")->setReadOnly(true);
    Control<QLineEdit>("edSpTW_WL")->setReadOnly(true);
    for (const char* pages : {"pgcSpNH", "pgcSpWL"}) {
        auto* tw = Control<QTabWidget>(pages);
        for (int i = 0; i < tw->count(); ++i)
            tw->widget(i)->setEnabled(false);  // the tabs still switch pages
    }
    for (const char* n : {"lbSetwdSCalc", "lbSetnrSCalc"})
        Control(n)->setVisible(false);
    // There is nothing to cancel when nothing can be edited, so these labels say that they close.
    for (const char* n : {"lbCncwdSCalc", "lbCncnrSCalc"}) {
        Control(n)->setVisible(true);
        Control<QLabel>(n)->setText("Закрыть");
    }
    en("gbAir", false);
    en("pnNum", false);
    Control("lbOK")->hide();
    Control("lbDataTrans")->hide();
    Panel2->hide();
}

void TfmData::GoToDataBlock(int Id) {
    auto colour = [](QWidget* W, const QColor& C) {
        if (auto* cl = qobject_cast<ClickLabel*>(W))
            cl->SetButtonLook(C, Look::White);
        else
            SetBack(W, C);
    };
    // The chosen block is shown before the others are hidden: a field being
    // typed in that is hidden hands the keyboard to the next field shown,
    // which is then one of the chosen block's.  Hidden first, it would find
    // none and keep the keyboard, taking what is typed next unseen.
    for (const auto& b : FBlocks) {
        if (b->Id != Id)
            continue;
        b->DataPanel->show();
        FDataHolder->resize(b->DataPanel->size());
        SBData->verticalScrollBar()->setValue(0);
        SBData->horizontalScrollBar()->setValue(0);
        b->DataPanel->move(0, 0);
        b->ContentsPanel->show();
        FContentsHolder->resize(b->ContentsPanel->size());
        SBCData->verticalScrollBar()->setValue(0);
        SBCData->horizontalScrollBar()->setValue(0);
        b->ContentsPanel->move(0, 0);
        b->RadioButton->setChecked(true);  // runs the selector action when it was not selected
        colour(b->RadioButton, FActiveColor);
        colour(b->SelectorLabel, FActiveColor);
        lbCurrHeader->setText(b->Title);
        // The block is shown from its top: its table of contents points at
        // its first item, also when the block was selected already.
        UnderlineSubItem(Id, Control<ClickLabel>(FirstSubItem(Id).Label));
    }
    for (const auto& b : FBlocks) {
        if (b->Id == Id)
            continue;
        b->DataPanel->hide();
        b->ContentsPanel->hide();
        colour(b->RadioButton, FInactiveColor);
        colour(b->SelectorLabel, FInactiveColor);
    }
    // A field of a block hidden now hands the keyboard on to one of the
    // chosen block, if that block has one not locked; otherwise it keeps it,
    // unseen, and would take what is typed.
    DropUnseenKeyboard();
}

void TfmData::SelectBlock(int Id) {
    GoToDataBlock(Id);
    const auto& first = FirstSubItem(Id);
    SubItemClick(Id, Control<ClickLabel>(first.Label), first.Target);
}

void TfmData::SubItemClick(int Id, ClickLabel* Label, const QString& Target) {
    const TDataBlock* b = FBlocks[static_cast<size_t>(Id - 1)].get();
    QWidget* t = Control(Target);
    const int top = t->mapTo(b->DataPanel, QPoint(0, 0)).y();
    SBData->verticalScrollBar()->setValue(top);
    UnderlineSubItem(Id, Label);
    // The keyboard goes with the view, to the first field of the part shown:
    // left in a field the box scrolled away from, it would take what is typed
    // for the part shown unseen (a dz of 5 mm for a diagram step of 5).
    // Only a field the box shows takes it: in information mode the first one
    // not locked may lie far down the block (the mould grid, below the
    // cooling block's top), or there is none at all.
    const int viewBottom = SBData->verticalScrollBar()->value() + SBData->viewport()->height();
    if (QWidget* w = FirstField(b->DataPanel, top); w && w->mapTo(b->DataPanel, QPoint(0, 0)).y() < viewBottom)
        TakeKeyboard(w);
    else
        DropUnseenKeyboard();
}

void TfmData::DropUnseenKeyboard() {
    QWidget* f = focusWidget();
    if (!f || !SBData->isAncestorOf(f))
        return;
    const QRect at(f->mapTo(SBData->viewport(), QPoint(0, 0)), f->size());
    if (!f->isVisible() || !SBData->viewport()->rect().intersects(at))
        f->clearFocus();
}

void TfmData::UnderlineSubItem(int Id, ClickLabel* Label) {
    const TDataBlock* b = FBlocks[static_cast<size_t>(Id - 1)].get();
    for (ClickLabel* l : b->ContentsPanel->findChildren<ClickLabel*>()) {
        QFont f = l->font();
        f.setUnderline(l == Label);
        l->setFont(f);
    }
}

// ---------------------------------------------------------------------------
// Field actions

void TfmData::OnChanged(const QString& Name) {
    TRecordsScope scope(*this);
    const std::string name = Std(Name);
    InputFieldChanged(Data(), *this, name);

    if (Name == "rbKMSimple" || Name == "rbKMDiff") {
        // The two-phase zone's boundary pairs of the hidden panel.
        const bool simple = Name == "rbKMSimple";
        for (const char* n : {"edGliq1", "edGsol1"})
            Control(n)->setEnabled(simple);
        for (const char* n : {"edGliq2", "edGsol2"})
            Control(n)->setEnabled(!simple);
        return;
    }

    if (Name == "edLX" || Name == "edLY") {
        // Section size: only for the user's own typing in an edit-mode window.
        if (FInfoMode || !isActiveWindow() || FLoading)
            return;
        const std::string text = Text(name);
        if (!TGetData::IsNumber(text))
            return;
        const auto v = TryStrToFloat(text);
        if (!v || !(*v > 0))
            return;
        TGetData& d = Data();
        // The counter is shown again only when it reads as the grid's node
        // count: any other text in it (empty, not a whole number, out of
        // range) is what the user typed there, for the reading to refuse,
        // not to be replaced by the count the grid kept from before.
        auto reads = [this](const char* Spin, int32_t Count) {
            const auto typed = TryStrToInt(Text(Spin));
            return typed && *typed == Count;
        };
        if (Name == "edLX") {
            d.SetGridX(d.Cross.NX, *v);
            if (reads("seNX_Casting", d.Cross.NX))
                d.ShowNX(*this);
            d.ShowHX(*this);
        } else {
            d.SetGridY(d.Cross.NY, *v);
            if (reads("seNY_Casting", d.Cross.NY))
                d.ShowNY(*this);
            d.ShowHY(*this);
        }
    } else if (Name == "seNX_Casting" || Name == "seNY_Casting") {
        if (FLoading || Text(name).empty())
            return;
        auto* s = Control<SpinEdit>(Name);
        const int v = s->Value();
        if (v < s->MinValue() || v > s->MaxValue())
            return;
        TGetData& d = Data();
        if (Name == "seNX_Casting") {
            d.SetGridX(v, d.Cross.LXHalf * 1000 * 2);
            d.ShowHX(*this);
        } else {
            d.SetGridY(v, d.Cross.LYHalf * 1000 * 2);
            d.ShowHY(*this);
        }
    } else if (Name == "seDiagdz" || Name == "seDiagdx") {
        // Held to the spin's range: a diagram step outside 1..5 is never used.
        (Name == "seDiagdz" ? Diagdz : Diagdx) = Control<SpinEdit>(Name)->ValueInRange();
    } else if (Name == "edcfOutStep" || Name == "edcfRulStep") {
        // Taken while typed once the text is a number within the field's range.
        const auto v = TryStrToFloat(Text(name));
        const TInputRange* range = FindInputRange(name);
        if (v && range && range->Contains(*v))
            (Name == "edcfOutStep" ? OutStep : RulStep) = *v;
    }
}

// Passes an edited grid cell to the input mover. An emptied cell is ignored, so the earlier
// coefficient stays. Note the order of arguments: Cell takes the column first, this method the
// row.
void TfmData::sgMouldScKoefsSetEditText(int Row, int Col) {
    if (Cell("sgMouldScKoefs", Col, Row).empty())
        return;
    TRecordsScope scope(*this);
    Data().MouldGridEdited(*this, Row, Col);
}

void TfmData::lbDataTransClick() {
    if (Panel2->isVisible()) {
        Panel2->hide();
    } else {
        Panel2->show();
        // The panel overlaps the lower buttons and blocks, so it is brought to the front.
        Panel2->raise();
    }
}

void TfmData::bbDefDataClick() {
    // The inputs the program remembers keep their texts as they were typed:
    // shown again from the settings and the mould record they would come
    // back rounded to the display's digits, or as the last value that was
    // taken while typing (a step of "41" for a typed "414"), or as the
    // coefficient a row whose length was no number never stored.
    static const char* const remembered[] = {"seDiagdz", "seDiagdx", "edcfOutStep", "edcfRulStep"};
    QHash<QString, QString> texts;
    for (const char* n : remembered)
        texts.insert(n, Q(Text(n)));
    // K1 and K2 of every section, those of the rows a smaller count hides too.
    QHash<QPair<int, int>, QString> speedLaw;
    for (int r = 1; r <= MaxMouldSections; ++r)
        for (const int c : {3, 4})
            if (r >= sgMouldScKoefs->rowCount()) {
                if (auto it = FHiddenCells.constFind({r, c}); it != FHiddenCells.cend())
                    speedLaw.insert({r, c}, *it);
            } else if (sgMouldScKoefs->item(r, c)) {
                speedLaw.insert({r, c}, sgMouldScKoefs->item(r, c)->text());
            }
    {
        TRecordsScope scope(*this);
        TGetData& d = Data();
        d.SetDefaultData();
        d.ShowData(*this);
        for (const char* n : remembered)
            SetText(n, Std(texts.value(n)));
        for (auto it = speedLaw.cbegin(); it != speedLaw.cend(); ++it)
            if (it.key().first < sgMouldScKoefs->rowCount())
                SetCell("sgMouldScKoefs", it.key().second, it.key().first, Std(*it));
    }
    Panel2->hide();
}

void TfmData::lbSteelsClick() {
    if (fmSteels)
        fmSteels->ShowBeside(this);
}

void TfmData::lbCngDrawRateClick() {
    // Kept for EndDrawRateChange, which writes this text back whichever button is pressed.
    FShownDrawRate = Control<QLineEdit>("edDrawRate")->text();
    Control("edDrawRate")->setEnabled(true);
    Control("lbCngDrawRate")->hide();
    Control("lbSetCngDR")->show();
    Control("lbCancelCngDR")->show();
}

// Confirming or cancelling a changed speed in information mode: the running
// task keeps its speed, so the shown one is put back and the field locked.
void TfmData::EndDrawRateChange() {
    // The confirm button marks a change in progress, so repeated calls do nothing. A child of a
    // hidden window does not count as visible, which is why the closing paths call this before the
    // window is hidden.
    if (!Control("lbSetCngDR")->isVisible())
        return;
    Control<QLineEdit>("edDrawRate")->setText(FShownDrawRate);
    Control("edDrawRate")->setEnabled(false);
    Control("lbSetCngDR")->hide();
    Control("lbCancelCngDR")->hide();
    Control("lbCngDrawRate")->show();
}

// Reads the window on the window's copy of the records and a copy of its input
// mover.  Commit: the globals and GetData take the result; otherwise every
// global is put back as it was.  Throws on a bad input, with nothing changed.
void TfmData::ReadChecked(bool Commit) {
    if (!FEdit || !FEditData)
        throw EZarnError("Исходные данные задачи не заданы");
    auto data = std::make_unique<TGetData>(*FEditData);
    const auto outside = TInputRecords::CaptureOnHeap();
    const TInputSettings settings = TInputSettings::Capture();
    ++FScopeDepth;  // the window's actions see the globals as they are now
    FEdit->Apply();
    try {
        data->ReadData(*this);
    } catch (...) {
        outside->Apply();
        --FScopeDepth;
        throw;
    }
    --FScopeDepth;
    if (!Commit) {
        outside->Apply();
        settings.Apply();
        return;
    }
    FEdit->Take();
    *FEditData = *data;
    GetData = std::move(data);
}

// Puts the inputs into the globals. The OK button just checks them, so this call is what makes
// them take effect.
void TfmData::ReadInputs() { ReadChecked(true); }

// Checks the inputs without committing and closes the window when they are good. A bad field is
// brought into view and the window stays open with the typed values.
void TfmData::lbOKClick() {
    try {
        ReadChecked(false);
    } catch (const EInputError& e) {
        ShowField(Q(e.Field), e.Row, e.Col);
        QMessageBox::warning(this, "ZARN", QString::fromUtf8(e.what()));
        ShowField(Q(e.Field), e.Row, e.Col);  // the box took the focus away
        return;
    } catch (const std::exception& e) {
        QMessageBox::warning(this, "ZARN", QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

void TfmData::ShowField(const QString& Name, int Row, int Col) {
    QWidget* field = Control(Name);
    if (!field)
        return;
    // The keyboard goes to the refused field; a counter it leaves keeps what
    // was typed there, to be read (and refused, if out of range) as typed.
    const SpinEdit::HoldTexts hold;
    for (const auto& b : FBlocks)
        if (b->DataPanel->isAncestorOf(field)) {
            GoToDataBlock(b->Id);
            // The table of contents points at the item the field belongs
            // to: the last one whose part of the panel starts above it.
            const int y = field->mapTo(b->DataPanel, QPoint(0, 0)).y();
            ClickLabel* item = nullptr;
            for (const auto& sub : SubItems)
                if (sub.Id == b->Id && Control(sub.Target)->mapTo(b->DataPanel, QPoint(0, 0)).y() <= y)
                    item = Control<ClickLabel>(sub.Label);
            UnderlineSubItem(b->Id, item);
            break;
        }
    for (QTabWidget* pages : findChildren<QTabWidget*>())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(field))
                pages->setCurrentIndex(i);
    // The grid's cell first: it may scroll the grid, which the box then shows.
    if (field == sgMouldScKoefs && Row > 0)
        sgMouldScKoefs->setCurrentCell(Row, Col);
    SBData->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
}

// Closes the spray calculation panel as well, then leaves through reject, where the second call to
// EndDrawRateChange finds nothing to do.
void TfmData::lbCloseClick() {
    Control("pnwdSprayCalc")->hide();
    EndDrawRateChange();
    reject();
}

// The common way out without accepting. The speed is restored while the window is still visible,
// as EndDrawRateChange requires.
void TfmData::reject() {
    EndDrawRateChange();
    Panel2->hide();
    QDialog::reject();
}

// The window has no cancel button: Escape does not throw away what was typed.
void TfmData::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TfmData::closeEvent(QCloseEvent* Event) {
    // QDialog's handler rejects a visible dialog, so the speed is put back before the base class
    // can hide the window.
    EndDrawRateChange();
    QDialog::closeEvent(Event);
}

// ---------------------------------------------------------------------------
// Field access by control name

std::string TfmData::Text(const std::string& Name) const {
    QWidget* w = Control(Q(Name));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return Std(e->text());
    if (auto* s = qobject_cast<SpinEdit*>(w))
        return Std(s->Text());
    return {};
}

void TfmData::SetText(const std::string& Name, const std::string& T) {
    QWidget* w = Control(Q(Name));
    const QString text = Q(T);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Setting equal text again would move the cursor to the end and drop the selection while
        // the user is typing in that field.
        if (e->text() != text)
            e->setText(text);
    } else if (auto* s = qobject_cast<SpinEdit*>(w)) {
        if (s->Text() != text)
            s->SetText(text);
    }
}

int TfmData::SpinValue(const std::string& Name) const {
    auto* s = Control<SpinEdit>(Q(Name));
    return s ? s->Value() : 0;
}

// Holds the value to the spin's range before setting it; an unknown name is ignored.
void TfmData::SetSpinValue(const std::string& Name, int V) {
    if (auto* s = Control<SpinEdit>(Q(Name))) {
        // std::clamp needs an upper bound not below the lower one. If the range were 2 to 0, the
        // upper bound becomes 2 and any value gives 2.
        const int c = std::clamp(V, s->MinValue(), std::max(s->MinValue(), s->MaxValue()));
        // Compares the text, not the value, so a field that is empty or reads "05" is rewritten
        // even if its number is equal.
        if (s->Text() != QString::number(c))
            s->SetValue(c);
    }
}

// The result 0 also stands for a missing control, as in SpinValue and SpinMax.
int TfmData::SpinMin(const std::string& Name) const {
    auto* s = Control<SpinEdit>(Q(Name));
    return s ? s->MinValue() : 0;
}

int TfmData::SpinMax(const std::string& Name) const {
    auto* s = Control<SpinEdit>(Q(Name));
    return s ? s->MaxValue() : 0;
}

// Moves the upper limit and leaves the lower one as it is.
void TfmData::SetSpinMax(const std::string& Name, int Max) {
    if (auto* s = Control<SpinEdit>(Q(Name)))
        s->SetRange(s->MinValue(), Max);
}

bool TfmData::Checked(const std::string& Name) const {
    auto* rb = Control<QRadioButton>(Q(Name));
    return rb && rb->isChecked();
}

// Selecting raises toggled and so runs OnChanged; a button already selected is left alone and
// nothing runs.
void TfmData::Select(const std::string& Name) {
    if (auto* rb = Control<QRadioButton>(Q(Name)); rb && !rb->isChecked())
        rb->setChecked(true);
}

// The window has one grid, so the name is ignored here and in the other grid methods. The column
// comes first, while the table's own item takes the row first. A cell without an item reads as
// empty.
std::string TfmData::Cell(const std::string&, int Col, int Row) const {
    QTableWidgetItem* item = sgMouldScKoefs->item(Row, Col);
    return item ? Std(item->text()) : std::string();
}

void TfmData::SetCell(const std::string&, int Col, int Row, const std::string& T) {
    // Cells outside the grid are ignored, so a caller must set the row count before it fills new
    // rows.
    if (Row < 0 || Row >= sgMouldScKoefs->rowCount() || Col < 0 || Col >= sgMouldScKoefs->columnCount())
        return;
    QTableWidgetItem* item = sgMouldScKoefs->item(Row, Col);
    if (!item) {
        item = new QTableWidgetItem;
        // Row 0 and column 0 hold headings and numbering, so their cells are made read-only when
        // created.
        if (Row == 0 || Col == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        sgMouldScKoefs->setItem(Row, Col, item);
    }
    item->setText(Q(T));
}

// Counts the heading row too.
int TfmData::RowCount(const std::string&) const { return sgMouldScKoefs->rowCount(); }

// Rows that a smaller count takes away keep their texts: a count typed digit
// by digit ("1" on the way to "10") brings them back as they were.
//
// Taking away the row of the grid's current cell would move the current cell
// to a row that stays, and a move of the current cell opens its editor (the
// grid edits on every trigger), which takes the keyboard: the next keys typed
// into the count, or into the field a defaults command left the keyboard in,
// would overwrite that cell.  So the current cell is cleared first, and the
// keyboard stays where it was.
void TfmData::SetRowCount(const std::string&, int Rows) {
    const int before = sgMouldScKoefs->rowCount();
    for (int r = Rows; r < before; ++r)
        for (int c = 1; c < sgMouldScKoefs->columnCount(); ++c)
            if (QTableWidgetItem* item = sgMouldScKoefs->item(r, c))
                FHiddenCells.insert({r, c}, item->text());
    if (sgMouldScKoefs->currentIndex().isValid() && sgMouldScKoefs->currentRow() >= Rows)
        sgMouldScKoefs->setCurrentIndex(QModelIndex());  // no cell: no editor opens
    sgMouldScKoefs->setRowCount(Rows);
    for (int r = before; r < Rows; ++r)
        for (int c = 1; c < sgMouldScKoefs->columnCount(); ++c)
            if (auto it = FHiddenCells.constFind({r, c}); it != FHiddenCells.cend())
                SetCell("sgMouldScKoefs", c, r, Std(*it));
}

// Hidden tabs are counted as well, so page indexes stay the same whichever tabs are shown.
int TfmData::PageCount(const std::string& Pages) const {
    auto* tw = Control<QTabWidget>(Q(Pages));
    return tw ? tw->count() : 0;
}

bool TfmData::TabVisible(const std::string& Pages, int Index) const {
    auto* tw = Control<QTabWidget>(Q(Pages));
    return tw && tw->isTabVisible(Index);
}

// Hides or shows the tab without removing its page, so the fields on it keep their values and can
// still be read by name.
void TfmData::SetTabVisible(const std::string& Pages, int Index, bool Visible) {
    if (auto* tw = Control<QTabWidget>(Q(Pages)))
        tw->setTabVisible(Index, Visible);
}

void TfmData::SetCurrentPage(const std::string& Pages, int Index) {
    if (auto* tw = Control<QTabWidget>(Q(Pages)))
        tw->setCurrentIndex(Index);
}

// False also when the control itself is on but a group around it is disabled.
bool TfmData::Enabled(const std::string& Name) const {
    QWidget* w = Control(Q(Name));
    return w && w->isEnabled();
}

void TfmData::SetEnabled(const std::string& Name, bool On) {
    if (QWidget* w = Control(Q(Name)))
        w->setEnabled(On);
}

// While set, OnChanged leaves the grid alone for the section sizes and cell counts. The input
// mover's own action and the remaining branches still run.
void TfmData::SetLoading(bool Loading) { FLoading = Loading; }

// The contents of the input window's four data panels and their tables of contents.

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPixmap>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QCoreApplication>

#include "app/ufmData.h"
#include "data/uprConf.h"
#include "platform/ClickLabel.h"
#include "platform/LiveCellDelegate.h"
#include "platform/SpinEdit.h"
#include "platform/uprLook.h"
#include "platform/uprPictures.h"

namespace {

// Labels that are placed by hand use this font. It has the same face and size as the default of
// Flow::Font, so they match the prompts that Flow lays out.
QFont PromptFont(bool Underline = false) {
    QFont f = Look::Font("Tahoma", 13, true);
    f.setUnderline(Underline);
    return f;
}

// Three palette roles are set because widgets draw their text with different ones: labels use
// WindowText, line edits use Text and push buttons use ButtonText. The palette is copied, changed
// and set back, which leaves its other colours as they were.
void SetTextColour(QWidget* W, const QColor& C) {
    QPalette p = W->palette();
    Look::SetTextColour(p, QPalette::WindowText, C);
    Look::SetTextColour(p, QPalette::Text, C);
    Look::SetTextColour(p, QPalette::ButtonText, C);
    W->setPalette(p);
}

// With word wrap on, heightForWidth gives the height of the text broken into lines, which Flow and
// the builders rely on when they measure a prompt. A label made without a name cannot be found
// later by findChild.
QLabel* MakeLabel(QWidget* Parent, const QString& Text, const QFont& Font, const QString& Name = {}) {
    auto* l = new QLabel(Text, Parent);
    l->setFont(Font);
    SetTextColour(l, Look::Navy);
    l->setWordWrap(true);
    if (!Name.isEmpty())
        l->setObjectName(Name);
    return l;
}

// The field gets a size but no position: the caller moves it or hands it to Flow::Row. Row centres
// a control by its height, so the size has to be final before that call.
QLineEdit* MakeEdit(QWidget* Parent, const QString& Name, int Width = 121, int Height = 24) {
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Name);
    e->setFont(Look::Font("MS Sans Serif", 10, true));
    SetTextColour(e, Look::Navy);
    e->resize(Width, Height);
    return e;
}

SpinEdit* MakeSpin(QWidget* Parent, const QString& Name, int Min, int Max, int Width = 121) {
    auto* s = new SpinEdit(Parent);
    s->setObjectName(Name);
    s->SetRange(Min, Max);
    // The starting value is 2, brought into the range: limits 1 to 10 or 2 to 60 give 2, limits 5
    // to 9 would give 5, and limits 1 to 1 would give 1.
    s->SetValue(2 < Min ? Min : (2 > Max ? Max : 2));
    // Font and colour go to the inner editor, as that is the part that shows the number.
    s->Edit()->setFont(Look::Font("MS Sans Serif", 10, true));
    SetTextColour(s->Edit(), Look::Navy);
    s->resize(Width, 24);
    return s;
}

// A navy label button with white bold text.
ClickLabel* MakeButton(QWidget* Parent, const QString& Name, const QString& Text, const QFont& Font,
                       int W, int H) {
    auto* b = new ClickLabel(Text, Parent);
    b->setObjectName(Name);
    b->setFont(Font);
    b->SetButtonLook(Look::Navy, Look::White);
    b->setAlignment(Qt::AlignCenter);
    b->setWordWrap(true);
    // The size is fixed and does not follow the text, so a caption has to fit into W by H, wrapped
    // if need be. The caller places the button.
    b->resize(W, H);
    return b;
}

// Lays prompts and controls top to bottom inside a group.
struct Flow {
    // The parent of the labels made here. Positions are relative to it, so a control passed to Row
    // must be a child of the same widget. The first four fields are filled by position in the
    // braces, so their order matters.
    QWidget* P;
    int X;
    // Top of the next item. Each laid item moves it down, and callers read it to place things by
    // hand at the current height.
    int Y;
    int W;
    int Points = 13;    // prompt font size
    int PromptGap = 6;  // below a prompt
    int RowGap = 10;    // below a prompt with its control

    // Points is read at the call, so changing it between two calls alters the later prompts and
    // leaves those already laid alone.
    QFont Font(bool Underline = false) const {
        QFont f = Look::Font("Tahoma", Points, true);
        f.setUnderline(Underline);
        return f;
    }
    QLabel* Prompt(const QString& Text, bool Underline = false, const QString& Name = {},
                   int Indent = 0) {
        QLabel* l = MakeLabel(P, Text, Font(Underline), Name);
        // The indent is taken off the width, so an indented prompt still ends at the same right
        // edge: with W = 666 and Indent = 24 it is 642 wide. The height is then measured for
        // exactly that width.
        const int w = W - Indent;
        const int h = l->heightForWidth(w);
        l->setGeometry(X + Indent, Y, w, h);
        Y += h + PromptGap;
        return l;
    }
    QLabel* Heading(const QString& Text, const QString& Name) {
        QLabel* l = MakeLabel(P, Text, Font(true), Name);
        l->setAlignment(Qt::AlignCenter);
        const int h = l->heightForWidth(W);
        l->setGeometry(X, Y, W, h);
        // A heading has its own gap of 10 pixels below it, whatever PromptGap is set to.
        Y += h + 10;
        return l;
    }
    // A prompt with its control on its right.  Reserve: text that the window
    // appends to the prompt later, room for which is kept now.
    void Row(const QString& Text, QWidget* Control, int PromptWidth, const QString& PromptName = {},
             int Indent = 0, const QString& Reserve = {}) {
        // The height is measured with the reserved text included, and the shorter text is set
        // afterwards. When the suffix is appended later, a wrapped extra line already has its room
        // and does not run into the next row.
        QLabel* l = MakeLabel(P, Text + Reserve, Font(), PromptName);
        const int h = l->heightForWidth(PromptWidth);
        l->setText(Text);
        l->setGeometry(X + Indent, Y, PromptWidth, h);
        // The control stands 8 pixels right of the prompt column. Beside a taller prompt it is
        // centred: a prompt 40 high and a field 24 high give an offset of 8. A prompt no taller
        // than its control leaves both tops level.
        Control->move(X + Indent + PromptWidth + 8, Y + (h > Control->height() ? (h - Control->height()) / 2 : 0));
        // The taller of the two sets the step down: 40 and 24 with a RowGap of 10 move Y by 50.
        Y += std::max(h, Control->height()) + RowGap;
    }
    // Makes room for something the caller has placed by hand, which Y does not know about.
    void Skip(int Dy) { Y += Dy; }
};

// Three rules and a small navy circle that end a panel.
void EndMark(QWidget* Parent, int Top, int Width) {
    // The rules lie at Top, Top + 4 and Top + 8, and the circle spans Top + 18 to Top + 30, so a
    // panel needs at least 30 pixels below Top.
    for (int k = 0; k < 3; ++k) {
        auto* rule = new QFrame(Parent);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        rule->setGeometry(40, Top + 4 * k, Width - 80, 3);
    }
    auto* circle = new QLabel(Parent);
    circle->setGeometry(Width / 2 - 6, Top + 18, 12, 12);
    // A radius of 6 on a square of 12 turns the label into a full circle.
    circle->setStyleSheet("background: rgb(0,0,128); border-radius: 6px;");
}

void Rule(QWidget* Parent, int Top, int Width) {
    auto* rule = new QFrame(Parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(20, Top, Width - 40, 3);
}

QGroupBox* Group(QWidget* Parent, const QString& Name, int Top, int Height, int Width) {
    auto* g = new QGroupBox(Parent);
    g->setObjectName(Name);
    // The group leaves 8 pixels free on both sides of the panel: a width of 693 gives a group 677
    // wide. Its children are placed relative to the group, not to the panel.
    g->setGeometry(8, Top, Width - 16, Height);
    return g;
}

// The panel has a fixed size and no layout, so H must reach below its lowest child. The builders
// keep the same width again in their own W, and the two have to be changed together.
QWidget* Panel(QWidget* Parent, const QString& Name, int W, int H, const QString& Title) {
    auto* p = new QWidget(Parent);
    p->setObjectName(Name);
    p->resize(W, H);
    auto* hidden = new QLabel(Title, p);  // the block's title, kept hidden
    hidden->hide();
    return p;
}

// The picture of a machine type or of the section, from the data folder;
// a missing file leaves the area empty.
void LoadDataPicture(ClickLabel* Image, const QString& FileName) {
    QImage img;
    if (LoadPicture(StartDirDataFile(FileName), img)) {
        Image->setPixmap(QPixmap::fromImage(img));
        // The label takes the size of the picture, so anything placed relative to it has to be
        // measured after this call. When loading fails, the label keeps the size it was made with.
        Image->resize(img.size());
    }
}

// The height block 1 has for the machine pictures above their captions and
// the R and LV rows.
constexpr int MachinePictureRoom = 212;

ClickLabel* MakeImage(QWidget* Parent, const QString& Name, int X, int Y) {
    auto* im = new ClickLabel(QString(), Parent);
    im->setObjectName(Name);
    // A provisional size that remains when no picture can be loaded; it keeps room for the
    // captions beneath even then.
    im->setGeometry(X, Y, 190, 180);
    im->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return im;
}

// The mould grid draws column 0 in the window colour with navy text, column 2
// blue with white text, the header row like fixed cells; every keystroke in a
// cell editor writes the cell and runs the grid's edit action.
class MouldGridDelegate : public LiveCellDelegate {
public:
    // The callback holds the window through a QPointer, so an edit reported after the window is
    // destroyed is dropped instead of reaching a dead object.
    MouldGridDelegate(TfmData* Window, QTableWidget* Grid)
        : LiveCellDelegate(Grid, [w = QPointer<TfmData>(Window)](int Row, int Col) {
              if (w)
                  w->sgMouldScKoefsSetEditText(Row, Col);
          }) {}

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const int col = Index.column();
        // The column is tested before the row, so the header cells of columns 0 and 2 keep their
        // column's colours. The grey header colour is left for row 0 of columns 1, 3 and 4.
        if (col == 0)
            PaintPlainCell(P, Option.rect, Index.data().toString(), Grid_->font(), Look::WindowBack, Look::Navy);
        else if (col == 2)
            PaintPlainCell(P, Option.rect, Index.data().toString(), Grid_->font(), Look::Blue, Look::White);
        else if (Index.row() == 0)
            PaintPlainCell(P, Option.rect, Index.data().toString(), Grid_->font(), QColor(240, 240, 240),
                           Look::Navy);
        else
            QStyledItemDelegate::paint(P, Option, Index);
    }
};

// Lets the user size the columns of a grid without a header by dragging a
// column's right edge within the fixed first row.
class ColumnSizer : public QObject {
public:
    // View: the grid itself or a view over its first row.
    ColumnSizer(QTableView* View, QTableWidget* Grid) : QObject(View), View_(View), Grid_(Grid) {
        // Without tracking, move events come only while a button is held, and the cursor could not
        // change as the mouse passes over an edge.
        View->viewport()->setMouseTracking(true);
        // An item view gets its mouse events on its viewport, so the filter has to sit there and
        // not on the view.
        View->viewport()->installEventFilter(this);
    }

protected:
    // Returning true swallows the event. A press on an edge therefore starts a drag and neither
    // selects a cell nor opens its editor, while other presses pass on to the view.
    bool eventFilter(QObject*, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(Event);
            const int col = EdgeAt(m->position().toPoint());
            if (m->button() != Qt::LeftButton || col < 0)
                return false;
            Column_ = col;
            StartX_ = m->position().toPoint().x();
            // The start position and start width are kept for the whole drag, since the new width
            // is worked out from them and not from the previous move.
            StartWidth_ = Grid_->columnWidth(col);
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(Event);
            const QPoint at = m->position().toPoint();
            if (Column_ >= 0) {
                // Pressed at x = 205 on a column 100 wide and moved to x = 180, the column becomes
                // 75 wide. It stops at 4 pixels, so it can still be grabbed and widened again. The
                // width is set on the grid even when the mouse is over the header view, which
                // follows the grid's resize signal.
                Grid_->setColumnWidth(Column_, std::max(4, StartWidth_ + at.x() - StartX_));
                return true;
            }
            // No drag is running here, so only the cursor shape changes. The event is passed on so
            // that the view still sees the mouse move.
            if (EdgeAt(at) >= 0)
                View_->viewport()->setCursor(Qt::SplitHCursor);
            else
                View_->viewport()->unsetCursor();
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (Column_ < 0)
                return false;
            Column_ = -1;
            return true;
        default:
            return false;
        }
    }

private:
    // The column whose right edge lies under At within the first row, or -1.
    int EdgeAt(const QPoint& At) const {
        // The test uses where row 0 stands in this view now. In the grid itself the row may be
        // scrolled away, and then no edge is found; in the header view it stays in place. A grid
        // without rows has no edges.
        if (Grid_->rowCount() == 0 || At.y() >= View_->rowViewportPosition(0) + View_->rowHeight(0))
            return -1;
        for (int c = 0; c < Grid_->columnCount(); ++c) {
            const int right = View_->columnViewportPosition(c) + View_->columnWidth(c);
            // An edge at x = 100 answers from 97 to 103. The columns are tried from the left, so
            // where two edges lie close together the left one wins: with edges at 100 and 104, x =
            // 102 takes the first and x = 104 the second.
            if (std::abs(At.x() - right) <= 3)
                return c;
        }
        return -1;
    }

    // Positions are read from View_, while new widths are written to Grid_. The two are the same
    // object when the grid sizes itself.
    QTableView* View_;
    QTableWidget* Grid_;
    // The column being dragged, or -1 when no drag is running.
    int Column_ = -1;
    int StartX_ = 0;
    int StartWidth_ = 0;
};

// Paints the cells of a second view of a grid as the grid's own delegate does.
// A delegate serves one view: its editors' commit and close signals reach
// every view it is set on, and the second one would be handed editors that
// it does not own.
class PaintLikeDelegate : public QStyledItemDelegate {
public:
    PaintLikeDelegate(QAbstractItemDelegate* Source, QObject* Parent)
        : QStyledItemDelegate(Parent), Source_(Source) {}
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        // The source belongs to the grid and may be destroyed before this object. The QPointer
        // then reads as null and the cells are drawn plainly.
        if (Source_)
            Source_->paint(P, Option, Index);
        else
            QStyledItemDelegate::paint(P, Option, Index);
    }

private:
    QPointer<QAbstractItemDelegate> Source_;
};

// The header row of a grid that stays in place while the rows scroll: a view
// of the grid's own cells laid over the top of its viewport, showing row 0
// only, following the grid's column widths and horizontal scrolling.
class FixedHeaderRow : public QTableView {
public:
    explicit FixedHeaderRow(QTableWidget* Grid) : QTableView(Grid), Grid_(Grid) {
        // Sharing the model means the header texts appear here even though CreateBlocks sets them
        // later. Only what is shown is shared: this view has its own selection, scroll position
        // and column widths.
        setModel(Grid->model());
        // The grid's delegate, font, palette and grid lines are taken once, at this moment. The
        // grid has to be fully set up before this object is made, as later changes to them are not
        // followed.
        setItemDelegate(new PaintLikeDelegate(Grid->itemDelegate(), this));
        setFont(Grid->font());
        setPalette(Grid->palette());
        setShowGrid(Grid->showGrid());
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Together with the two settings below, this keeps the row passive: it takes no focus,
        // shows no selection and opens no editor, so the keyboard stays with the grid.
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int c = 0; c < Grid->columnCount(); ++c)
            setColumnWidth(c, Grid->columnWidth(c));
        // The loop above copies the widths of this moment, and this connection carries later
        // changes over, both from dragging and from setColumnWidth in the program.
        connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int Col, int, int Width) { setColumnWidth(Col, Width); });
        connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
                &QScrollBar::setValue);
        // A changed row height in the grid may be that of row 0, so the overlay is fitted again.
        // Place changes the height in this view and not in the grid, so the signal does not feed
        // itself.
        connect(Grid->verticalHeader(), &QHeaderView::sectionResized, this, [this] { Place(); });
        Viewport_ = Grid->viewport();
        // The overlay is not in a layout, so it learns of a new viewport width only by watching
        // for the resize event.
        Viewport_->installEventFilter(this);
        // The grid scrolls its current cell into view at the viewport's top,
        // which this row covers: the current row goes just below it.
        connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& Current) { KeepBelow(Current); });
        Place();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Only the type and the pointer are looked at first: the viewport
        // also sends events while the grid is being destroyed.
        if (Event->type() == QEvent::Resize && Watched == Viewport_)
            Place();
        // The resize is only observed, not consumed, so the grid's own handling of it goes on.
        return QTableView::eventFilter(Watched, Event);
    }
    // The wheel scrolls the grid's rows, never this row away.
    void wheelEvent(QWheelEvent* Event) override {
        QCoreApplication::sendEvent(Grid_->viewport(), Event);
    }

private:
    void KeepBelow(const QModelIndex& Current) {
        // With no current cell, or with the current cell in the header row itself, there is
        // nothing to uncover.
        if (!Current.isValid() || Current.row() < 1)
            return;
        const int top = Grid_->visualRect(Current).top();
        const int h = Grid_->rowHeight(0);
        // visualRect is in viewport coordinates, and the overlay covers the first h pixels there.
        // A top below h therefore means that the current row is at least partly hidden.
        if (top < h) {
            QScrollBar* bar = Grid_->verticalScrollBar();
            // Scrolling per item, the bar's value is the number of the top row. For current row 3
            // it is brought down to 2, so row 2 lies under the overlay and row 3 just below it.
            // Scrolling per pixel, a top of 10 under a header 24 high moves the bar back by 14.
            // Neither case scrolls further down.
            if (Grid_->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
                bar->setValue(std::min(bar->value(), Current.row() - 1));
            else
                bar->setValue(bar->value() - (h - top));
        }
    }
    void Place() {
        // The viewport's geometry is given in the grid's coordinates, and this view is a child of
        // the grid, so the same rectangle puts it exactly over the viewport's top. Without rows
        // the height is 0 and the overlay disappears.
        const QRect area = Grid_->viewport()->geometry();
        const int h = Grid_->rowCount() > 0 ? Grid_->rowHeight(0) : 0;
        setGeometry(area.x(), area.y(), area.width(), h);
        if (h > 0)
            setRowHeight(0, h);
        // A scroll bar clamps its value to its range, and the range depends on the width just set,
        // so the position is copied from the grid once more.
        horizontalScrollBar()->setValue(Grid_->horizontalScrollBar()->value());
    }

    QTableWidget* Grid_;
    QWidget* Viewport_ = nullptr;
};

// The grid's header row stays fixed; its columns are sized by dragging their
// right edges within that row.
void FixHeaderRow(QTableWidget* Grid) {
    // Call this after the grid's delegate, font and palette are set, because the header view
    // copies them when it is made.
    auto* header = new FixedHeaderRow(Grid);
    new ColumnSizer(Grid, Grid);
    // The overlay lies over row 0 and gets the mouse there, so it needs a sizer of its own. Both
    // sizers have their view as parent and are destroyed with it.
    new ColumnSizer(header, Grid);
}

// The grids of the heat-transfer calculators: column 0 in the window colour
// with navy text when asked, the rest as the grid draws it.
class SprayGridDelegate : public QStyledItemDelegate {
public:
    // PaintFirstColumn is true for the wide-face calculator and false for the narrow-face one, as
    // BuildSprayPanels passes it.
    SprayGridDelegate(QTableWidget* Grid, bool PaintFirstColumn)
        : QStyledItemDelegate(Grid), Grid_(Grid), PaintFirstColumn_(PaintFirstColumn) {}

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        if (PaintFirstColumn_ && Index.column() == 0)
            PaintPlainCell(P, Option.rect, Index.data().toString(), Grid_->font(), Look::WindowBack, Look::Navy);
        else
            QStyledItemDelegate::paint(P, Option, Index);
    }

private:
    QTableWidget* Grid_;
    bool PaintFirstColumn_;
};

}  // namespace

// Id runs from 1 to 4 and indexes both tables directly; entry 0 only fills the place. Items pairs
// each label's object name with its caption, and the order of the list is the order on screen.
QWidget* TfmData::BuildContents(int Id, const QList<QPair<QString, QString>>& Items) {
    static const char* names[] = {"", "pnCGeom", "pnCPhys", "pnCCool", "pnCNum"};
    static const int widths[] = {0, 265, 276, 276, 276};
    auto* p = new QWidget(FContentsHolder);
    p->setObjectName(names[Id]);
    p->resize(widths[Id], 100);
    int y = 8;
    bool first = true;
    for (const auto& [name, caption] : Items) {
        auto* l = new ClickLabel(caption, p);
        l->setObjectName(name);
        // The first item starts underlined and the others plain, so a fresh block has its first
        // section marked as the current one.
        QFont f = PromptFont(first);
        l->setFont(f);
        SetTextColour(l, Look::Navy);
        l->setWordWrap(true);
        // Wrapped within what the contents box shows beside its scroll bar.
        const int w = std::min(widths[Id], 250) - 30;
        // The three widths of 276 and the one of 265 are both cut to 250, so labels come out 220
        // wide in all four blocks. Long captions wrap, and the measured height decides where the
        // next one starts: a label 20 high at y = 8 puts the next at 40.
        const int h = l->heightForWidth(w);
        l->setGeometry(8, y, w, h);
        y += h + 12;
        first = false;
    }
    return p;
}

// The groups are stacked by fixed numbers: 8 + 384 ends at 392 and the next starts at 400, that
// one ends at 726 and the third starts at 736 and ends at 1131, with the end mark at 1139. Making
// a group taller means moving everything below it and raising the panel's height.
QWidget* TfmData::BuildGeom() {
    QWidget* p = Panel(FDataHolder, "pnGeom", 693, 1203, "Геометрические и конструктивные параметры");
    const int W = 693;
    {
        QGroupBox* g = Group(p, "gbConstr", 8, 384, W);
        Flow f{g, 12, 12, W - 40};
        f.Prompt("1. Выберите тип конфигурации технологической оси и введите соответствующие "
                 "геометрические параметры:");
        const int top = f.Y + 4;
        ClickLabel* ims[] = {MakeImage(g, "imVert", 20, top), MakeImage(g, "imRad", 230, top),
                             MakeImage(g, "imCurv", 440, top)};
        const char* files[] = {"Vert.bmp", "Rad.bmp", "Curv.bmp"};
        const char* rbs[][2] = {{"rbVert", "Вертикальная"}, {"rbRad", "Радиальная"},
                                {"rbCurv", "Криволинейная"}};
        // The captions go under the pictures as loaded, which take their
        // files' sizes; so they are loaded first.  A picture taller than the
        // group leaves room for is overlapped rather than pushing the
        // captions and the R and LV rows out of the group.
        int bottom = top;
        for (int k = 0; k < 3; ++k) {
            LoadDataPicture(ims[k], files[k]);
            bottom = std::max(bottom, ims[k]->y() + ims[k]->height());
        }
        // With pictures 180 high the captions stand at top + 188. A picture 300 high is counted as
        // 212, which puts them at top + 220.
        bottom = std::min(bottom, top + MachinePictureRoom);
        for (int k = 0; k < 3; ++k) {
            // The three buttons share the group as parent, and Qt makes radio buttons with one
            // parent exclusive, so choosing one axis type clears the other two.
            auto* rb = new QRadioButton(rbs[k][1], g);
            rb->setObjectName(rbs[k][0]);
            rb->setFont(PromptFont(true));
            SetTextColour(rb, Look::Navy);
            rb->adjustSize();
            rb->move(ims[k]->x(), bottom + 8);
        }
        // Leaves 44 pixels below the pictures for the captions, which start 8 pixels down, before
        // the R row begins.
        f.Y = bottom + 44;
        auto* r = MakeEdit(g, "edAxRadius");
        f.Row("Радиус изгиба (м):", r, 330, "lbAxRadius");
        auto* rl = MakeLabel(g, "R=", PromptFont());
        rl->adjustSize();
        // Row has just put the field at the control position. The small label takes that place,
        // and then the field moves right by the label's width and 6 pixels. The label must be
        // moved first, as it reads the field's old position; adjustSize comes before both so that
        // the width is real.
        rl->move(r->x(), r->y());
        r->move(r->x() + rl->width() + 6, r->y());
        auto* v = MakeEdit(g, "edAxVert");
        f.Row("Длина вертикального участка (м):", v, 330, "lbAxVert");
        auto* vl = MakeLabel(g, "LV=", PromptFont());
        vl->adjustSize();
        vl->move(v->x(), v->y());
        v->move(v->x() + vl->width() + 6, v->y());
    }
    {
        QGroupBox* g = Group(p, "gbDrawRate", 400, 326, W);
        Flow f{g, 12, 16, W - 40};
        f.Row("2. Введите скорость вытягивания заготовки (м/мин):", MakeEdit(g, "edDrawRate"), 470);
        const QFont bf = Look::Font("Arial", 12, true);
        MakeButton(g, "lbCngDrawRate", "Изменить значение скорости", bf, 249, 38)->move(20, f.Y + 10);
        MakeButton(g, "lbSetCngDR", "Подтвердить изменение", bf, 249, 38)->move(20, f.Y + 58);
        MakeButton(g, "lbCancelCngDR", "Отменить изменение", bf, 249, 38)->move(290, f.Y + 58);
        // The buttons are hidden explicitly, otherwise they would appear together with the group.
        // They are looked up by object name, so the names in this list must match those given
        // above.
        for (const char* n : {"lbCngDrawRate", "lbSetCngDR", "lbCancelCngDR"})
            g->findChild<QWidget*>(n)->hide();
    }
    {
        QGroupBox* g = Group(p, "gbCrossSize", 736, 395, W);
        Flow f{g, 12, 16, W - 40};
        f.Prompt("3. Введите размеры сечения заготовки (мм):");
        f.Skip(10);
        f.Row("LX (мм) =", MakeEdit(g, "edLX"), 110);
        f.Row("LY (мм) =", MakeEdit(g, "edLY"), 110);
        // The field column ends at 12 + 110 + 8 + 121 = 251, so a picture at x = 330 stands clear
        // beside it. CreateBlocks loads the picture later, finding this label by its name.
        MakeImage(g, "imCastSize", 330, 60);
    }
    EndMark(p, 1139, W);
    return p;
}

// Sections start at fixed heights, 10 pixels below the rule that precedes them: 262 and 272, 462
// and 472, 798 and 808, 990 and 1000. A longer text does not push the next section down, so what
// is added to a section has to fit above its closing rule.
QWidget* TfmData::BuildPhys() {
    QWidget* p = Panel(FDataHolder, "pnPhys", 698, 1310, "Теплофизические  параметры заготовки");
    const int W = 698;
    const int pw = 480;  // prompt width of a field row
    // The flow is taken by reference, so the two prompts move the caller's Y on and the field rows
    // follow beneath them.
    auto sentences = [](Flow& f) {
        f.Prompt("Рассчитывается как функция температуры.");
        f.Prompt("Введите параметры, необходимые для расчета:");
    };
    {
        Flow f{p, 16, 40, W - 32};
        f.Heading("1. Интервал кристаллизации", "lbdTPhase");
        f.Prompt("Определите автоматически  (по химсоставу):");
        ClickLabel* b = MakeButton(p, "lbSteels", "Расчет   интервала кристаллизации  по  химсоставу",
                                   Look::Font("Arial", 12, true), 305, 46);
        b->move((W - 305) / 2, f.Y);
        // The button was placed by hand, so its height of 46 and a gap of 10 are added here.
        f.Skip(56);
        f.Prompt("или введите вручную:");
        // The last argument only reserves room for the suffix that CreateBlocks appends to this
        // label and the next.
        f.Row("Температура-ликвидус стали ", MakeEdit(p, "edTLiq"), pw, "lbTLiq", 0, " (°C):");
        f.Row("Температура-солидус стали ", MakeEdit(p, "edTSol"), pw, "lbTSol", 0, " (°C):");
    }
    Rule(p, 262, W);
    {
        Flow f{p, 16, 272, W - 32};
        f.Heading("2. Плотность", "lbRoeff");
        sentences(f);
        f.Row("Плотность стали при температуре-ликвидус (кг/м3):", MakeEdit(p, "edRoLiq"), pw);
        f.Row("Плотность стали при температуре-солидус (кг/м3):", MakeEdit(p, "edRoSol"), pw);
    }
    Rule(p, 462, W);
    {
        Flow f{p, 16, 472, W - 32};
        f.Heading("3. Теплоемкость", "lbCeff");
        sentences(f);
        f.Row("Теплоемкость стали при температуре-ликвидус (Дж/кг/К):", MakeEdit(p, "edCLiq"), pw);
        f.Row("Теплоемкость стали при температуре-солидус (Дж/кг/К):", MakeEdit(p, "edCSol"), pw);
        f.Prompt("В двухфазной зоне ");
        auto* fix = new QRadioButton(p);
        fix->setObjectName("rbFixCMush");
        // The button is placed before Row moves Y on, so it stands at the height of its own
        // prompt. Its caption is that separate label, which can wrap; the indent of 24 keeps it
        // clear of the button, 20 pixels wide.
        fix->setGeometry(16, f.Y + 4, 20, 20);
        // The indent is taken off the prompt width again, so the field stays in line with the
        // others: 16 + 24 + 456 + 8 and 16 + 480 + 8 both give 504.
        f.Row("задается фиксированное значение теплоемкости (Дж/кг/К):", MakeEdit(p, "edCMush"),
              pw - 24, "lbFixCMush", 24);
        auto* calc = new QRadioButton(p);
        calc->setObjectName("rbCalcCMush");
        calc->setGeometry(16, f.Y + 4, 20, 20);
        f.Row("или  теплоемкость расчитывается по теплоте кристаллизации (Дж/кг):",
              MakeEdit(p, "edLc"), pw - 24, "lbCalcCMush", 24);
    }
    Rule(p, 798, W);
    {
        Flow f{p, 16, 808, W - 32};
        f.Heading("4. Теплопроводность", "lbLambdaeff");
        sentences(f);
        f.Row("Теплопроводность стали при температуре-ликвидус (Вт/м/К):", MakeEdit(p, "edlliq"), pw);
        f.Row("Теплопроводность стали при температуре-солидус (Вт/м/К):", MakeEdit(p, "edlsol"), pw);
    }
    Rule(p, 990, W);
    {
        Flow f{p, 16, 1000, W - 32};
        f.Heading("5. Коэффициент распределения примеси", "lbKdist");
        f.Prompt("Используется для расчета доли твердой фазы.");
        // This width puts the field against the right margin: 16 + 537 + 8 + 121 = 682, which is
        // 16 short of the panel's 698.
        f.Row("Коэффициент распределения примеси (в долях от единицы):", MakeEdit(p, "edKdist"),
              W - 32 - 121 - 8);
        // The end mark normally stands at 1091 and moves down if the last section's text reaches
        // further.
        EndMark(p, std::max(1091, f.Y), W);
    }

    // The two-phase zone's boundaries, kept hidden: nothing reads them.
    auto* p1 = new QFrame(p);
    // A frame of its own also keeps its two radio buttons apart from the heat capacity pair on the
    // panel; with the same parent all four would exclude one another.
    p1->setObjectName("Panel1");
    p1->setFrameShape(QFrame::Panel);
    p1->setFrameShadow(QFrame::Raised);
    p1->setGeometry(40, 1140, W - 80, 150);
    {
        auto* simple = new QRadioButton("Упрощенный расчет ДТФ", p1);
        simple->setObjectName("rbKMSimple");
        auto* diff = new QRadioButton("Расчет ДТФ через диффузию ", p1);
        diff->setObjectName("rbKMDiff");
        for (QRadioButton* rb : {simple, diff}) {
            rb->setFont(PromptFont());
            SetTextColour(rb, Look::Navy);
        }
        simple->setGeometry(210, 6, 400, 26);
        diff->setGeometry(210, 34, 400, 26);
        auto* liq = MakeLabel(p1, "Граница-ликвидус", PromptFont());
        auto* sol = MakeLabel(p1, "Граница-солидус", PromptFont());
        for (QLabel* l : {liq, sol})
            l->setWordWrap(false);
        liq->setGeometry(6, 72, 190, 24);
        sol->setGeometry(6, 108, 190, 24);
        MakeEdit(p1, "edGliq1")->move(210, 72);
        MakeEdit(p1, "edGliq2")->move(350, 72);
        MakeEdit(p1, "edGsol1")->move(210, 108);
        MakeEdit(p1, "edGsol2")->move(350, 108);
    }
    p1->hide();
    return p;
}

QWidget* TfmData::BuildZonePage(QWidget* Parent, const QString& Face, int K) {
    auto* page = new QWidget(Parent);
    // The face and the zone number form the middle of the control names: face WL and zone 3 give
    // edSpsWL3_Length and seSpWL3_RolCount. Controls are found by these names, so the prefixes,
    // edSps for the three distances and edSp or seSp for the rest, must stay as they are.
    const QString n = Face + QString::number(K);
    Flow f{page, 10, 10, 640};
    const int pw = 470;
    f.Row("Задайте длину зоны, м", MakeEdit(page, "edSps" + n + "_Length"), pw);
    auto* start = MakeEdit(page, "edSps" + n + "_Start");
    // The user enters just the zone's length; its start and end are shown here and cannot be typed
    // over.
    start->setReadOnly(true);
    f.Row("Начало зоны, м (от мениска)", start, pw);
    auto* finish = MakeEdit(page, "edSps" + n + "_Finish");
    finish->setReadOnly(true);
    f.Row("Конец зоны, м (от мениска)", finish, pw);
    f.Row("Задайте кол-во роликов", MakeSpin(page, "seSp" + n + "_RolCount", 1, 10), pw);
    f.Row("Задайте длину области контакта ролик-заготовка, м",
          MakeEdit(page, "edSp" + n + "_RolLenght"), pw);
    f.Row("Задайте к-во теплоты, отводимой роликом, Вт", MakeEdit(page, "edSp" + n + "_RoldQ"), pw);
    f.Row("Задайте кол-во полос форсуночного охлаждения", MakeSpin(page, "seSp" + n + "_NzlCount", 1, 10),
          pw);
    f.Row("Задайте длину полосы форсуночного охлаждения, м",
          MakeEdit(page, "edSp" + n + "_NzlLenght"), pw);
    const bool m2 = Face == "WL" && K == 2;
    f.Row(m2 ? "Задайте к-т теплоотдачи при форсуночном охлаждении, Вт/(м2К)"
             : "Задайте к-т теплоотдачи при форсуночном охлаждении, Вт/(мК)",
          MakeEdit(page, "edSp" + n + "_NzlHE"), pw);
    return page;
}

// The four groups are stacked by fixed numbers with gaps of 8: they end at 120, 1024, 1936 and
// 2244, and the closing circle ends at 2268 within the panel's 2284. A group that grows shifts all
// that follow.
QWidget* TfmData::BuildCool() {
    QWidget* p = Panel(FDataHolder, "pnCool", 757, 2284, "Условия  охлаждения  заготовки");
    const int W = 757;
    {
        QGroupBox* g = Group(p, "gbMenisk", 8, 112, W);
        Flow f{g, 12, 16, W - 40};
        const QString prompt = "0. Введите начальную температуру расплава -  на мениске";
        QLabel* l = MakeLabel(g, prompt + " (°C):", PromptFont(true), "lbT0_Casting");
        // The label is measured with the suffix in its text and gets the shorter text on the next
        // line. CreateBlocks adds the suffix for good.
        l->setGeometry(12, 16, 520, l->heightForWidth(520));  // room for the suffix added later
        l->setText(prompt);
        MakeEdit(g, "edT0_Casting")->move(550, 24);
        (void)f;
    }
    // The mould group holds three parts top to bottom within its 896 pixels:
    // the geometry (gbMould1), the page of the heat-transfer law with the mould
    // grid, and the check box and calibration coefficients under it.
    QGroupBox* gbMould = Group(p, "gbMould", 128, 896, W);
    // Top of the next part inside the mould group. Each of the first two parts sets it from its
    // real height, so text that wraps differently moves the parts after it, as long as all three
    // fit into the group.
    int below = 0;
    {
        auto* g = new QGroupBox(gbMould);
        g->setObjectName("gbMould1");
        g->setGeometry(8, 8, W - 32, 300);
        Flow f{g, 10, 6, W - 52};
        f.RowGap = 6;
        f.Heading("1. В области кристаллизатора ", "");
        f.Prompt("1.1. Задайте параметры, определяющие геометрию кристаллизатора:");
        f.Row(" Полная длина кристаллизатора (м):", MakeEdit(g, "edMouldLng"), 420);
        f.Row("Толщина стенки (мм):", MakeEdit(g, "edMouldWallwd"), 420);
        f.Row("Рабочая длина кристаллизатора* (м):", MakeEdit(g, "edMouldWLng"), 420);
        // The footnote is set in smaller type, and the size is put back right after it for the
        // next prompt.
        f.Points = 11;
        f.Prompt("* расстояние от мениска до выхода из кристаллизатора");
        f.Points = 13;
        f.Prompt("1.2. Задайте параметры, определяющие плотность теплового потока в кристаллизаторе");
        // The height of 300 given above is provisional; the group is cut or stretched to what the
        // flow has used.
        g->resize(g->width(), f.Y);
        below = g->y() + g->height() + 4;
    }
    {
        auto* pc = new QTabWidget(gbMould);
        pc->setObjectName("pcMouldMet");
        // The page has no parent yet; addTab hands it to the tab widget, which then owns it.
        auto* page = new QWidget;
        page->setObjectName("tsmmTransfer");
        pc->addTab(page, "По к-ту теплопередачи");
        // The prompts and fields of the page lie in gbMould2; the grid lies on
        // the page itself, over the group.
        auto* g = new QGroupBox(page);
        g->setObjectName("gbMould2");
        Flow f{g, 8, 4, W - 64};
        f.Points = 11;
        f.PromptGap = 4;
        f.RowGap = 5;
        f.Prompt("Используется кусочно-линейная зависимость: область кристаллизатора разбивается на "
                 "секции, для каждой из которых задается значение к-та теплопередачи");
        f.Row("1) задайте количество участков разбиения (не более десяти)",
              MakeSpin(g, "seMouldSecNumb", 1, 10, 69), 560);
        f.Prompt("2) задайте длину каждого участка  и значение к-та теплопередачи к охлаждающей "
                 "первичной воде");
        auto* grid = new QTableWidget(page);
        grid->setObjectName("sgMouldScKoefs");
        sgMouldScKoefs = grid;
        // The grid's parent is the page, while f.Y counts within the group. The two agree because
        // the group is later put at 0, 0 of that page.
        grid->setGeometry(8, f.Y, 552, 132);
        grid->setColumnCount(5);
        // Row 0 is the header, so two rows mean one section, and section n stands in row n.
        grid->setRowCount(2);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(24);
        grid->setFont(Look::Font("Arial", 10, true));
        SetTextColour(grid, Look::Navy);
        auto* delegate = new MouldGridDelegate(this, grid);
        grid->setItemDelegate(delegate);
        // With all triggers on, a click or a move of the current cell opens the editor at once, so
        // the grid is filled like a row of input fields.
        grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        // This has to follow the delegate, font and colour set above, which the header overlay
        // copies.
        FixHeaderRow(grid);
        // The keyboard starts in section 1's length and keeps off the
        // header row and the section numbers.
        delegate->KeepCurrentCellOffFixedCells(1, 1, 1, 1);
        // Steps over the grid: its height of 132 and a gap of 4. A change of the grid's height has
        // to be repeated here.
        f.Skip(136);
        f.Prompt("*K1кр, К2кр  - коэффициенты для расчета теплоотдачи как функции скорости");
        f.Row("3) задайте температуру охлаждающей первичной воды", MakeEdit(g, "edMouldWT", 69),
              560, "lbMouldWT", 0, " (°C):");
        f.Prompt("Для расчета интегрального теплового потока:", true);
        f.Row("4) задайте плотность воды, кг/м3", MakeEdit(g, "edrogw", 69), 560);
        f.Row("5) задайте теплоемкость воды, Дж/кгК", MakeEdit(g, "edCGW", 69), 560);
        f.Row("6) задайте расход воды, м3/час", MakeEdit(g, "edGW", 69), 560);
        g->setGeometry(0, 0, W - 36, f.Y);
        // The group covers the same area of the page; the grid must stay above it to be seen and
        // to get the mouse.
        grid->raise();
        // The tab widget's height includes its tab bar, so the bar is added to the height of the
        // page's contents.
        const int tabBar = pc->tabBar()->sizeHint().height();
        pc->setGeometry(8, below, W - 32, f.Y + tabBar + 6);
        below = pc->y() + pc->height() + 4;
    }
    {
        auto* cb = new QCheckBox("Учитывать влияние зоны подбоя в конце кристаллизатора", gbMould);
        cb->setObjectName("cbSlowing");
        cb->setChecked(true);
        cb->setFont(PromptFont());
        SetTextColour(cb, Look::Navy);
        cb->adjustSize();
        cb->move(16, below);
        auto* sl = MakeLabel(gbMould, "%", PromptFont(), "lbSlProz");
        sl->adjustSize();
        // The field starts 10 pixels right of the check box and is 69 wide, so it ends at 79 and
        // the percent sign follows at 85. Both are hidden at first.
        sl->move(cb->x() + cb->width() + 85, below);
        sl->hide();
        auto* slEdit = MakeEdit(gbMould, "edSlProz", 69);
        slEdit->move(cb->x() + cb->width() + 10, below);
        slEdit->hide();
        Flow f{gbMould, 16, below + cb->height() + 4, W - 48};
        f.RowGap = 4;
        f.Prompt("1.4. Задайте калибровочный коэффициент кристаллизации - для проверки правильности "
                 "расчета кинетики затвердевания:");
        auto* k1 = MakeEdit(gbMould, "edkkr1", 69);
        f.Row("Калибровочные к-ты кристаллизации (мм/мин^0,5):", k1, 480);
        // The second coefficient shares the row of the first, 69 + 8 = 77 pixels further right. It
        // can be placed only after Row has given the first field its position.
        MakeEdit(gbMould, "edkkr2", 69)->move(k1->x() + 77, k1->y());
    }
    {
        QGroupBox* gbSpray = Group(p, "gbSpray", 1032, 904, W);
        auto* g = new QGroupBox(gbSpray);
        g->setObjectName("gbSpray1");
        g->setGeometry(8, 10, W - 32, 880);
        Flow f{g, 10, 10, W - 60};
        f.Heading("2. В области водоохлаждения", "");
        auto* faces = new QTabWidget(g);
        faces->setObjectName("PageControl1");
        // The tabs of the two faces take what is left of the group below the heading, less a
        // margin of 10.
        faces->setGeometry(8, f.Y, W - 48, 880 - f.Y - 10);
        // One entry per face: names and captions of its page, its zone count with the limit, its
        // water temperature field and its inner tabs. Both pages are built by the same loop from
        // this table.
        struct FaceDef {
            const char* Page;
            const char* Caption;
            const char* Face;
            const char* CountPrompt;
            const char* Spin;
            int Max;
            const char* Water;
            const char* Pages;
        } defs[] = {
            {"ts_SpNH", "Узкая грань ", "NH",
             "Задайте количество зон  водоохлаждения для узкой грани  (не более 2):", "seSpCount_NH",
             2, "edSpTW_NH", "pgcSpNH"},
            {"ts_SpWL", "Широкая грань", "WL",
             "Задайте количество зон  водоохлаждения для широкой грани  (не более 10):",
             "seSpCount_WL", 10, "edSpTW_WL", "pgcSpWL"},
        };
        for (const FaceDef& d : defs) {
            auto* page = new QWidget;
            page->setObjectName(d.Page);
            faces->addTab(page, d.Caption);
            Flow pf{page, 8, 8, W - 80};
            // The zone count starts at 2 on both faces, since MakeSpin begins with 2 when the
            // range allows it.
            pf.Row(d.CountPrompt, MakeSpin(page, d.Spin, 1, d.Max, 69), 540);
            pf.Row("Задайте значение температуры охлаждающей воды, °C", MakeEdit(page, d.Water), 540);
            pf.Prompt("Данные для каждой зоны");
            auto* zones = new QTabWidget(page);
            zones->setObjectName(d.Pages);
            zones->setUsesScrollButtons(true);
            const QString face = d.Face;
            // These numbers repeat Max from the table. Raising a face's limit needs both changed,
            // or the added zones would have a tab without any fields.
            const int zoneControls = face == "NH" ? 2 : 10;
            // Both faces get 20 tabs, but only the first 2 or 10 hold fields and the rest are
            // empty pages. Zone k stands at tab index k - 1.
            for (int k = 1; k <= 20; ++k) {
                QWidget* zp = k <= zoneControls ? BuildZonePage(zones, face, k) : new QWidget(zones);
                // The page names follow two patterns: zone 3 is ts_SpNH3 on the narrow face and
                // TabSheet3 on the wide one.
                zp->setObjectName(face == "NH" ? QString("ts_SpNH%1").arg(k) : QString("TabSheet%1").arg(k));
                zones->addTab(zp, QString("Зона %1").arg(k));
            }
            zones->setGeometry(8, pf.Y, W - 100, 460);
        }
    }
    {
        QGroupBox* g = Group(p, "gbAir", 1944, 300, W);
        Flow f{g, 12, 12, W - 40};
        f.Heading("3. В области воздушного охлаждения ", "");
        f.Row("Задайте значение температуры охлаждающего воздуха, °C", MakeEdit(g, "edAirT"), 520);
        f.Row("Задайте к-т конвективной теплоотдачи при воздушном охлаждении, Вт/(м2К)",
              MakeEdit(g, "edAirHE"), 520);
        f.Row("Задайте степень черноты поверхности заготовки, в долях единицы",
              MakeEdit(g, "edAirEmis"), 520);
    }
    auto* circle = new QLabel(p);
    // Only the circle closes this panel, placed by hand without the three rules of EndMark.
    circle->setGeometry(W / 2 - 6, 2256, 12, 12);
    circle->setStyleSheet("background: rgb(0,0,128); border-radius: 6px;");
    return p;
}

// The sections start at fixed heights below pairs of rules: 404 and 410 before 420, 816 and 822
// before 832. Text added to a section has to fit above the next pair.
QWidget* TfmData::BuildNum() {
    QWidget* p = Panel(FDataHolder, "pnNum", 745, 1017, "Параметры вычислительного эксперимента");
    const int W = 745;
    const int pw = 520;
    {
        Flow f{p, 16, 40, W - 32};
        f.Heading("1. Пространственные сетки", "lbGrids");
        f.Row("а) Выберите шаг сетки в направлении технологической оси (мм):", MakeEdit(p, "edZStep"), pw);
        f.Prompt("б) Введите количество шагов в поперечном направлении :");
        // The axis letter goes into names and prompt alike: X gives seNX_Casting, edHX_Casting and
        // a step called dx.
        for (const char* axis : {"X", "Y"}) {
            const QString a = axis;
            f.Row("N" + a + "=", MakeSpin(p, "seN" + a + "_Casting", 2, 60), 60, {}, 40);
            auto* step = MakeEdit(p, "edH" + a + "_Casting");
            // The step size is a result shown to the user, not an input, so the field is disabled.
            step->setEnabled(false);
            f.Row("    Тогда величина шага d" + a.toLower() + " равна :", step, 360, {}, 40);
            auto* mm = MakeLabel(p, "мм.", PromptFont());
            mm->adjustSize();
            // The unit is placed after Row has positioned the field: the field starts at 16 + 40 +
            // 360 + 8 = 424 and is 121 wide, so the unit stands at 553.
            mm->move(step->x() + step->width() + 8, step->y());
        }
    }
    Rule(p, 404, W);
    Rule(p, 410, W);
    {
        Flow f{p, 16, 420, W - 32};
        f.Heading("2. Конфигурация диаграммы", "lbConfDiag");
        f.Row("Величина шага dz в направлении технологической оси (в пикселях)",
              MakeSpin(p, "seDiagdz", 1, 5), pw);
        f.Row("Величина шага dx в поперечном направлении (в пикселях)", MakeSpin(p, "seDiagdx", 1, 5), pw);
        f.Row("Период вывода информации, м", MakeEdit(p, "edcfOutStep"), pw);
        f.Row("Большой шаг линейки, м", MakeEdit(p, "edcfRulStep"), pw);
        f.Prompt("Индикация температуры:");
        f.Row("Минимальное значение температуры, С", MakeEdit(p, "edcfTMin"), pw);
        f.Row("Максимальное значение температуры, С", MakeEdit(p, "edcfTMax"), pw);
    }
    Rule(p, 816, W);
    Rule(p, 822, W);
    {
        Flow f{p, 16, 832, W - 32};
        f.Heading("3. Условие  прекращения счета", "lbStopCondition");
        // The group gives the three stop conditions a parent of their own, which makes them
        // exclusive among themselves. They stand at 10, 42 and 74, each 28 high, and so end at 102
        // within the 110.
        auto* g = new QGroupBox(p);
        g->setObjectName("gbStop");
        g->setGeometry(160, f.Y, 420, 110);
        const char* stops[][2] = {{"rbStopCustom", "останавливается пользователем"},
                                  {"rbStopTsol", "при достижении 0.9Tsol"},
                                  {"rbStopMould", "на выходе из кристаллизатора"}};
        for (int k = 0; k < 3; ++k) {
            auto* rb = new QRadioButton(stops[k][1], g);
            rb->setObjectName(stops[k][0]);
            rb->setFont(PromptFont());
            SetTextColour(rb, Look::Navy);
            rb->setGeometry(12, 10 + 32 * k, 400, 28);
        }
    }
    return p;
}

// The radio buttons and selector labels of the blocks are looked up by name, so they must exist in
// the window before this runs; otherwise findChild gives null and the blocks are added without
// them. The ids 1 to 4 must agree with the tables in BuildContents.
void TfmData::CreateBlocks() {
    auto* rbGeom = findChild<QRadioButton*>("rbGeom");
    auto* rbPhys = findChild<QRadioButton*>("rbPhys");
    auto* rbCool = findChild<QRadioButton*>("rbCool");
    auto* rbNum = findChild<QRadioButton*>("rbNum");
    auto* lbGeom = findChild<ClickLabel*>("lbGeom");
    auto* lbPhys = findChild<ClickLabel*>("lbPhys");
    auto* lbCool = findChild<ClickLabel*>("lbCool");
    auto* lbNum = findChild<ClickLabel*>("lbNum");

    QWidget* geom = BuildGeom();
    QWidget* cgeom = BuildContents(1, {{"lbCAxConf", "1. Конфигурация технологической оси"},
                                       {"lbCbvDrawRate", "2. Скорость вытягивания заготовки"},
                                       {"lbCCrossSize", "3. Размеры сечения заготовки"}});
    AddDataBlock(1, "Геометрические и конструктивные параметры", geom, cgeom, rbGeom, lbGeom);
    // The picture can be loaded this late because nothing in its group is placed by its size.
    LoadDataPicture(geom->findChild<ClickLabel*>("imCastSize"), "CastSize.bmp");

    QWidget* phys = BuildPhys();
    QWidget* cphys = BuildContents(2, {{"lbCdTPhase", "1. Интервал кристаллизации"},
                                       {"lbCRoeff", "2. Плотность"},
                                       {"lbCCeff", "3. Теплоемкость"},
                                       {"lbCLambdaeff", "4. Теплопроводность"},
                                       {"lbCKdist", "5. Коэффициент распределения примеси"}});
    AddDataBlock(2, "Теплофизические  параметры заготовки", phys, cphys, rbPhys, lbPhys);
    for (const char* n : {"lbTLiq", "lbTSol"}) {
        auto* l = phys->findChild<QLabel*>(n);
        // Appends to the text the label already has, so this may run only once for each label. The
        // room was kept by the Reserve argument in BuildPhys.
        l->setText(l->text() + " (°C):");
    }

    QWidget* cool = BuildCool();
    QWidget* ccool = BuildContents(3, {{"lbCT0", "0. Начальная температура "},
                                       {"lbCMould", "1. В области кристаллизатора "},
                                       {"lbCWater", "2. В области водоохлаждения "},
                                       {"lbCAir", "3. В области воздушного охлаждения "}});
    AddDataBlock(3, "Условия  охлаждения  заготовки", cool, ccool, rbCool, lbCool);
    for (const char* n : {"lbT0_Casting", "lbMouldWT"}) {
        auto* l = cool->findChild<QLabel*>(n);
        // The same step for the two temperatures of the cooling block, whose labels BuildCool
        // measured with this suffix.
        l->setText(l->text() + " (°C):");
    }
    // Mould grid header: each column just wide enough for its text and two blanks.
    static const char* headers[] = {"  № зоны", "  Длина зоны, м", "  К-т теплопередачи, Вт/(м2*К)",
                                    "  K1кр", "  K2кр"};
    // Needs the grid that BuildCool stored in sgMouldScKoefs, with its font already set, as the
    // column widths are measured in that font.
    const QFontMetrics fm(sgMouldScKoefs->font());
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(headers[c]);
        // The grid opens editors on all triggers, so the header cells must lose their editable
        // flag or a click would let the user type over a caption.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        sgMouldScKoefs->setItem(0, c, item);
        // The width is set on the grid, and the fixed header row takes it over through the resize
        // signal.
        sgMouldScKoefs->setColumnWidth(c, fm.horizontalAdvance(QString(headers[c]) + "  "));
    }

    QWidget* num = BuildNum();
    QWidget* cnum = BuildContents(4, {{"lbCGrids", "1. Пространственные сетки"},
                                      {"lbCConfDiag", "2. Конфигурация диаграммы"},
                                      {"lbCStopCondition", "3. Условие  прекращения счета"}});
    AddDataBlock(4, "Параметры вычислительного эксперимента", num, cnum, rbNum, lbNum);
}

// The heat-transfer calculators of the two faces: panels over the data box
// that nothing opens; their confirm and cancel labels only close them.
void TfmData::BuildSprayPanels(QWidget* Client) {
    struct Def {
        const char* Face;
        const char* Title;
    } defs[] = {{"wd", "Расчет теплоотдачи для широкой грани"}, {"nr", "Расчет теплоотдачи для узкой грани"}};
    for (const Def& d : defs) {
        const QString face = d.Face;
        auto* panel = new QFrame(Client);
        panel->setObjectName("pn" + face + "SprayCalc");
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        // A child widget normally leaves its background unpainted. With this on, the panel fills
        // itself with the Window colour set below and hides the data box it lies over.
        panel->setAutoFillBackground(true);
        QPalette pp = panel->palette();
        pp.setColor(QPalette::Window, Look::DiagramBack);
        panel->setPalette(pp);
        panel->setGeometry(272, 160, 713, 401);
        Flow f{panel, 12, 8, 689};
        f.Heading(d.Title, {});
        auto* grid = new QTableWidget(16, 6, panel);
        grid->setObjectName("sg" + face + "SprayCalc");
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(24);
        grid->setFont(Look::Font("Arial", 10, true));
        SetTextColour(grid, Look::Navy);
        grid->setItemDelegate(new SprayGridDelegate(grid, face == "wd"));
        grid->setGeometry(12, f.Y, 689, 200);
        // Steps over the grid: its height of 200 and a gap of 6.
        f.Skip(206);
        f.Points = 11;
        f.PromptGap = 2;
        f.Prompt("Пояснение:", true);
        f.Prompt("При скорости > V*   теплоотдача равна c1*V*V+a1*V+b1,");
        f.Prompt("иначе теплоотдача равна b0");
        const QFont bf = Look::Font("Arial", 12, true);
        auto* set = MakeButton(panel, "lbSet" + face + "SCalc", "Подтвердить изменения", bf, 249, 38);
        // Both buttons stand at 355 and are 38 high, so they end 8 pixels above the panel's lower
        // edge.
        set->move(90, 401 - 46);
        auto* cancel = MakeButton(panel, "lbCnc" + face + "SCalc", "Отменить изменения", bf, 249, 38);
        cancel->move(374, 401 - 46);
        connect(cancel, &ClickLabel::clicked, panel, &QWidget::hide);
        if (face == "nr")
            connect(set, &ClickLabel::clicked, panel, &QWidget::hide);
        // A child that is not hidden explicitly is shown together with its parent, so the panel
        // would otherwise cover the data box from the start.
        panel->hide();
    }
}

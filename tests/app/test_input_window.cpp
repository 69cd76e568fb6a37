// The input window with its real widgets, headless.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QImage>
#include <QCheckBox>
#include <QStackedWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QFileDialog>
#include <QWindow>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>

#include "AppFixture.h"
#include "data/InputBytes.h"
#include "app/ufmData.h"
#include "app/ufmSteels.h"
#include "data/uprConf.h"
#include "data/uprDataSet.h"
#include "data/uprDataSetIO.h"
#include "data/uprErrors.h"
#include "data/uprInputChecks.h"
#include "model/uprManageTools.h"
#include "model/uprResearchTools.h"
#include "platform/ClickLabel.h"
#include "platform/KeyFilter.h"
#include "platform/SpinEdit.h"
#include "tests/ChildTest.h"

namespace {

// Types each character as a key press, through the application's event filters.
void Type(QObject* W, const QString& Text) {
    for (const QChar c : Text) {
        const int key = c == '\b' ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(W, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(W, &release);
    }
}

// Opens the editor of a grid cell and returns it.
QLineEdit* EditCell(QTableWidget* Grid, int Row, int Col) {
    if (!Grid->item(Row, Col))
        Grid->setItem(Row, Col, new QTableWidgetItem);
    Grid->setCurrentCell(Row, Col);
    Grid->editItem(Grid->item(Row, Col));
    // The editors closed before are released first; the one left is this cell's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto editors = Grid->viewport()->findChildren<QLineEdit*>();
    return editors.size() == 1 ? editors.front() : nullptr;
}

// Clicks tab Tab of Pages with the mouse, on its tab bar.
void ClickTab(QTabWidget* Pages, int Tab) {
    QTabBar* bar = Pages->tabBar();
    const QPoint at = bar->tabRect(Tab).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

Bytes Records() { return InputBytes(GetData.get()); }

class InputWindow : public ::testing::Test {
protected:
    std::unique_ptr<TInputRecords> SavedRecords;
    TInputSettings SavedSettings{};
    double SavedOut = 0, SavedRul = 0;
    std::unique_ptr<TTask> SavedTask;
    std::unique_ptr<TGetData> SavedGetData;
    std::unique_ptr<TfmData> W;

    void SetUp() override {
        App();
        InstallKeyFilter();
        SavedRecords = std::make_unique<TInputRecords>(TInputRecords::Capture());
        SavedSettings = TInputSettings::Capture();
        SavedOut = OutStep;
        SavedRul = RulStep;
        SavedTask = std::move(Task);
        SavedGetData = std::move(GetData);
        W = std::make_unique<TfmData>(nullptr);
        fmData = W.get();
    }
    void TearDown() override {
        W.reset();
        Task = std::move(SavedTask);
        GetData = std::move(SavedGetData);
        SavedRecords->Apply();
        SavedSettings.Apply();
        OutStep = SavedOut;
        RulStep = SavedRul;
    }
    QString T(const char* Name) { return QString::fromStdString(W->Text(Name)); }
    void Set(const char* Name, const QString& Text) {
        auto* e = W->Control<QLineEdit>(Name);
        if (e)
            e->setText(Text);
        else
            W->Control<SpinEdit>(Name)->SetText(Text);
    }
    // Shows the window as the active one, where the keyboard is.
    void ShowActive() {
        W->show();
        W->activateWindow();
        QApplication::setActiveWindow(W.get());
    }
    // Shows the first block, as a user would be on another one than the field's.
    void GoToFirstBlock() { W->GoToDataBlock(1); }
    // A task started from the window's defaults with a few inputs of its own.
    void StartTask() {
        W->show();
        Set("edLX", "200");
        Set("seNX_Casting", "30");
        Set("edDrawRate", "1,5");
        W->ReadInputs();
        GetData->PutToTask();
        W->hide();
    }
};

TEST_F(InputWindow, NewTaskOpensOnTheFirstBlock) {
    W->show();
    EXPECT_EQ(W->windowTitle(), "Исходные данные");
    EXPECT_EQ(W->Control<QLabel>("lbCurrHeader")->text(), "Геометрические и конструктивные параметры");
    EXPECT_TRUE(W->Control<QRadioButton>("rbGeom")->isChecked());
    EXPECT_EQ(W->Control<ClickLabel>("lbGeom")->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(W->Control<ClickLabel>("lbCool")->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_TRUE(W->Control("lbCAxConf")->font().underline());
    EXPECT_FALSE(W->Control("lbCbvDrawRate")->font().underline());
    EXPECT_TRUE(W->Control("pnGeom")->isVisible());
    EXPECT_FALSE(W->Control("pnCool")->isVisible());
    auto* sb = W->findChild<QScrollArea*>("SBData");
    EXPECT_EQ(sb->verticalScrollBar()->value(), 8);
    EXPECT_EQ(W->Control("pnGeom")->size(), QSize(713, 1203));
    EXPECT_EQ(W->Control("pnCool")->size(), QSize(757, 2284));
    EXPECT_EQ(W->Control("pnCNum")->size(), QSize(276, 401));

    // Block 3 by its label, then a sub-item.
    Click(W->Control("lbCool"));
    EXPECT_EQ(W->Control<QLabel>("lbCurrHeader")->text(), "Условия  охлаждения  заготовки");
    EXPECT_TRUE(W->Control<QRadioButton>("rbCool")->isChecked());
    EXPECT_TRUE(W->Control("lbCT0")->font().underline());
    EXPECT_EQ(sb->verticalScrollBar()->value(), 8);
    Click(W->Control("lbCWater"));
    EXPECT_EQ(sb->verticalScrollBar()->value(), 1032);
    EXPECT_TRUE(W->Control("lbCWater")->font().underline());
    EXPECT_FALSE(W->Control("lbCT0")->font().underline());
    EXPECT_TRUE(W->Control("lbCWater")->font().bold());
    // Its label runs the selector again and reopens the first sub-item.
    Click(W->Control("lbCool"));
    EXPECT_EQ(sb->verticalScrollBar()->value(), 8);
    EXPECT_TRUE(W->Control("lbCT0")->font().underline());

    // Captions that the window completes once.
    EXPECT_EQ(W->Control<QLabel>("lbTLiq")->text(), "Температура-ликвидус стали  (°C):");
    EXPECT_EQ(W->Control<QLabel>("lbMouldWT")->text(),
              "3) задайте температуру охлаждающей первичной воды (°C):");
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    EXPECT_EQ(grid->item(0, 0)->text(), "  № зоны");
    EXPECT_EQ(grid->columnWidth(2),
              QFontMetrics(grid->font()).horizontalAdvance("  К-т теплопередачи, Вт/(м2*К)  "));
}

// Every prompt and control of the four blocks lies wholly inside the group,
// page or panel that holds it, so none is cut off.
TEST_F(InputWindow, EveryControlLiesInsideItsGroup) {
    W->show();
    Set("seSpCount_NH", "2");
    Set("seSpCount_WL", "10");
    for (const char* panel : {"pnGeom", "pnPhys", "pnCool", "pnNum"}) {
        W->GoToDataBlock(static_cast<int>(W->Blocks().size()));
        for (const auto& b : W->Blocks())
            if (b->DataPanel->objectName() == panel)
                W->GoToDataBlock(b->Id);
        // Every page of every page control is laid out once it has been shown.
        std::function<void(QWidget*)> showPages = [&](QWidget* Holder) {
            for (QTabWidget* tabs : Holder->findChildren<QTabWidget*>(Qt::FindDirectChildrenOnly))
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    QApplication::processEvents();
                    showPages(tabs->widget(i));
                }
            for (QWidget* child : Holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!qobject_cast<QTabWidget*>(child))
                    showPages(child);
        };
        showPages(W->Control(panel));
        for (QWidget* w : W->Control(panel)->findChildren<QWidget*>()) {
            QWidget* parent = w->parentWidget();
            const bool own = qobject_cast<QLabel*>(w) || !w->objectName().isEmpty();
            if (!own || w->isHidden() || w->objectName().startsWith("qt_") ||
                qobject_cast<QTabWidget*>(parent) || qobject_cast<QStackedWidget*>(parent) ||
                qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) ||
                qobject_cast<SpinEdit*>(parent))
                continue;
            EXPECT_TRUE(parent->rect().contains(w->geometry()))
                << panel << ": " << (w->objectName().isEmpty() ? w->property("text").toString() : w->objectName()).toStdString()
                << " at " << w->geometry().y() << ".." << w->geometry().bottom() << " in "
                << parent->objectName().toStdString() << " of height " << parent->height();
        }
    }
}

// The controls that nothing reads exist, hidden or inert: the two-phase
// boundaries, the mould's slowing zone and the two heat-transfer calculators.
TEST_F(InputWindow, HiddenControlsExistAndActAsTheirPanelsSay) {
    W->show();
    EXPECT_TRUE(W->Control("Panel1")->isHidden());
    for (const char* n : {"rbKMSimple", "rbKMDiff", "edGliq1", "edGliq2", "edGsol1", "edGsol2"})
        EXPECT_NE(W->Control(n), nullptr) << n;
    W->Control<QRadioButton>("rbKMDiff")->setChecked(true);
    EXPECT_FALSE(W->Control("edGliq1")->isEnabled());
    EXPECT_TRUE(W->Control("edGsol2")->isEnabled());
    W->Control<QRadioButton>("rbKMSimple")->setChecked(true);
    EXPECT_TRUE(W->Control("edGsol1")->isEnabled());
    EXPECT_FALSE(W->Control("edGliq2")->isEnabled());

    auto* slowing = W->Control<QCheckBox>("cbSlowing");
    ASSERT_NE(slowing, nullptr);
    EXPECT_TRUE(slowing->isChecked());
    EXPECT_TRUE(W->Control("lbSlProz")->isHidden());
    EXPECT_TRUE(W->Control("edSlProz")->isHidden());

    for (const char* face : {"wd", "nr"}) {
        const QString f = face;
        QWidget* panel = W->Control("pn" + f + "SprayCalc");
        ASSERT_NE(panel, nullptr) << face;
        EXPECT_TRUE(panel->isHidden());
        auto* grid = W->Control<QTableWidget>("sg" + f + "SprayCalc");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columnCount(), 6);
        EXPECT_EQ(grid->rowCount(), 16);
        EXPECT_FALSE(W->Control("lbSet" + f + "SCalc")->isHidden());
        EXPECT_EQ(W->Control<QLabel>("lbCnc" + f + "SCalc")->text(), "Отменить изменения");
    }
    // Their cancel labels close them; the wide face's confirm label does nothing.
    QWidget* wd = W->Control("pnwdSprayCalc");
    wd->show();
    Click(W->Control("lbSetwdSCalc"));
    EXPECT_FALSE(wd->isHidden());
    Click(W->Control("lbCncwdSCalc"));
    EXPECT_TRUE(wd->isHidden());
    QWidget* nr = W->Control("pnnrSprayCalc");
    nr->show();
    Click(W->Control("lbSetnrSCalc"));
    EXPECT_TRUE(nr->isHidden());
    // "Закрыть" closes the wide face's calculator with the window.
    wd->show();
    Click(W->Control("lbClose"));
    EXPECT_TRUE(wd->isHidden());

    // Information mode leaves only the calculators' close labels.
    W->FInfoMode = true;
    W->show();
    for (const char* face : {"wd", "nr"}) {
        const QString f = face;
        EXPECT_TRUE(W->Control("lbSet" + f + "SCalc")->isHidden());
        EXPECT_FALSE(W->Control("lbCnc" + f + "SCalc")->isHidden());
        EXPECT_EQ(W->Control<QLabel>("lbCnc" + f + "SCalc")->text(), "Закрыть");
    }
}

// Showing a new task's window and cancelling it leaves every record as it was;
// accepting it unchanged gives the built-in defaults exactly.
TEST_F(InputWindow, CancelKeepsTheRecordsAcceptReadsTheDefaults) {
    StartTask();
    const Bytes before = Records();
    auto next = std::make_unique<TfmData>(nullptr);
    fmData = next.get();
    next->show();
    EXPECT_EQ(next->Text("edLX"), "250");  // the defaults, not the task's 200
    EXPECT_EQ(next->Text("edLc"), "2,72E5");
    EXPECT_EQ(next->Text("edSpWL2_RoldQ"), "5E5");
    EXPECT_EQ(next->Text("edcfOutStep"), "0,02");
    EXPECT_EQ(next->Control<QTabWidget>("pgcSpWL")->isTabVisible(8), true);
    EXPECT_EQ(next->Control<QTabWidget>("pgcSpWL")->isTabVisible(9), false);
    EXPECT_FALSE(next->Control("edAxVert")->isEnabled());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(next.get(), &esc);
    EXPECT_TRUE(next->isVisible());  // no cancel button: Escape closes nothing
    Click(next->Control("lbClose"));
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(Records() == before);
    EXPECT_EQ(Task->Cross.NX, 30);

    // Accepting the defaults unchanged: the records equal SetDefaultData's bit for bit.
    auto third = std::make_unique<TfmData>(nullptr);
    fmData = third.get();
    third->show();
    third->ReadInputs();
    const Bytes read = Records();
    TGetData d;
    d.SetDefaultData();
    InitTimeStep(ZStep, DrawRate);
    *GetData = d;
    EXPECT_TRUE(Records() == read);
    fmData = W.get();
}

// A modal new task: typed inputs reach the records only when read.
TEST_F(InputWindow, ModalNewTaskWithOwnInputs) {
    const Bytes before = Records();
    QString message;
    bool stayedOpen = false;
    QTimer::singleShot(0, W.get(), [&] {
        Click(W->Control("imVert"));  // a picture acts as its radio button
        Set("edDrawRate", "0");
        Set("edTLiq", "1500");
        Set("seSpCount_WL", "2");
        Set("edSpsWL2_Length", "2");
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        Click(W->Control("lbOK"));  // refused: the speed must be positive
        stayedOpen = W->isVisible();
        Set("edDrawRate", "0,9");
        Click(W->Control("lbOK"));
    });
    ASSERT_EQ(W->exec(), QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(message.indexOf("Скорость вытягивания"), -1) << message.toStdString();
    EXPECT_TRUE(Records() == before);  // accepting alone changes nothing
    W->ReadInputs();
    EXPECT_EQ(AxRadius, 0);
    EXPECT_EQ(AxVert, 0);
    EXPECT_DOUBLE_EQ(DrawRate, 0.9 / 60);
    EXPECT_DOUBLE_EQ(GetData->Phys.TLiq, 1773.15);
    EXPECT_EQ(CountWR, 2);
    EXPECT_DOUBLE_EQ(ZonesWR[2].Finish.Z, 3.07);
    EXPECT_DOUBLE_EQ(AirZones[fWL].Start.Z, 3.07);
}

TEST_F(InputWindow, BadInputsKeepEverything) {
    W->show();
    W->ReadInputs();
    const Bytes before = Records();
    const char* bad[][2] = {{"edZStep", "0"}, {"edKdist", "0,7,5"}, {"edAirT", ""},
                            {"edSpNH1_NzlHE", "1E"}};
    for (const auto& b : bad) {
        const QString keep = T(b[0]);
        Set(b[0], b[1]);
        EXPECT_THROW(W->ReadInputs(), EZarnError) << b[0];
        EXPECT_TRUE(Records() == before) << b[0];
        Set(b[0], keep);
    }
    // A spin left out of range is refused by the reading; leaving it brings a
    // whole number into the range, any other text stays as typed.
    Set("seNY_Casting", "500");
    EXPECT_THROW(W->ReadInputs(), EInputError);
    EXPECT_TRUE(Records() == before);
    W->Control<SpinEdit>("seNY_Casting")->Correct();
    EXPECT_EQ(T("seNY_Casting"), "150");
    W->ReadInputs();
    for (const char* text : {"30,5", "1e3", ""}) {
        Set("seNX_Casting", text);
        W->Control<SpinEdit>("seNX_Casting")->Correct();
        EXPECT_EQ(T("seNX_Casting"), text);
        EXPECT_THROW(W->ReadInputs(), EInputError) << text;
    }
}

// "Начать счет" with a bad value in any kind of field: one message naming
// the field, the window open at the field's block and page with the field
// focused, and nothing of the records or the running task changed.
TEST_F(InputWindow, StartRefusesEveryClassOfBadValueAtItsField) {
    StartTask();
    auto task = std::make_unique<TTaskState>(Task->State);
    const TDataCross cross = Task->Cross;
    const TDataPhys phys = Task->Phys;
    W->show();
    const Bytes before = Records();
    const struct {
        const char* Field;
        const char* Text;
        int Block;
        const char* Pages;  // page control that must show the field's page
        int Page;
        const char* Item;  // the item of the table of contents the field belongs to
    } cases[] = {
        {"edLX", "", 1, nullptr, 0, "lbCCrossSize"},             // empty
        {"edRoLiq", "7,0-3", 2, nullptr, 0, "lbCRoeff"},         // not a number
        {"edKdist", "0.7.5", 2, nullptr, 0, "lbCKdist"},         // dots (they arrive as commas)
        {"edLY", "0", 1, nullptr, 0, "lbCCrossSize"},            // zero
        {"edCLiq", "-700", 2, nullptr, 0, "lbCCeff"},            // negative
        {"edZStep", "1E6", 4, nullptr, 0, "lbCGrids"},           // too large
        {"edDrawRate", "1E-300", 1, nullptr, 0, "lbCbvDrawRate"},  // too small
        {"edT0_Casting", "1E999", 3, nullptr, 0, "lbCT0"},       // not finite
        {"edTSol", "1520", 2, nullptr, 0, "lbCdTPhase"},         // inverted pair (TLiq 1513)
        {"edAxRadius", "0,1", 1, nullptr, 0, "lbCAxConf"},       // bend tighter than half the thickness
        {"edSpsWL3_Length", "-1", 3, "pgcSpWL", 2, "lbCWater"},  // on a zone page
        {"seNX_Casting", "30,5", 4, nullptr, 0, "lbCGrids"},     // spin: not a whole number
        {"edAirEmis", "1,5", 3, nullptr, 0, "lbCAir"},
    };
    // Presses "Начать счет": the text of the box it opens, and how many opened.
    auto refusal = [&](int& Seen) {
        QString message;
        ModalWatcher box([&](QWidget* w) {
            if (auto* mb = qobject_cast<QMessageBox*>(w))
                message = mb->text();
            CloseModal(w, true);
        });
        Click(W->Control("lbOK"));
        Seen = box.Seen;
        return message;
    };
    for (const auto& c : cases) {
        const QString keep = T(c.Field);
        Set(c.Field, c.Text);
        GoToFirstBlock();
        int seen = 0;
        const QString message = refusal(seen);
        EXPECT_EQ(seen, 1) << c.Field;
        EXPECT_TRUE(message.contains(QString::fromStdString(FieldCaption(c.Field))))
            << c.Field << ": " << message.toStdString();
        EXPECT_TRUE(W->isVisible()) << c.Field;
        EXPECT_TRUE(W->Blocks()[static_cast<size_t>(c.Block - 1)]->DataPanel->isVisible()) << c.Field;
        if (c.Pages) {
            EXPECT_EQ(W->Control<QTabWidget>(c.Pages)->currentIndex(), c.Page);
        }
        QWidget* field = W->Control(c.Field);
        EXPECT_TRUE(W->focusWidget() == field || field->isAncestorOf(W->focusWidget())) << c.Field;
        // The table of contents points at the field's item alone.
        for (ClickLabel* l : W->Blocks()[static_cast<size_t>(c.Block - 1)]->ContentsPanel->findChildren<ClickLabel*>())
            EXPECT_EQ(l->font().underline(), l->objectName() == c.Item) << c.Field << ", " << l->objectName().toStdString();
        EXPECT_TRUE(Records() == before) << c.Field;
        EXPECT_EQ(std::memcmp(task.get(), &Task->State, sizeof(TTaskState)), 0);
        EXPECT_EQ(std::memcmp(&cross, &Task->Cross, sizeof cross), 0);
        EXPECT_EQ(std::memcmp(&phys, &Task->Phys, sizeof phys), 0);
        Set(c.Field, keep);
    }
    // A cell of the mould grid: the grid gets the focus on that cell, for a
    // value out of range and for section lengths that miss the working length
    // (the last section's length).
    const struct {
        int Col;
        const char* Text;
        const char* Says;
    } cells[] = {{2, "-5", "К-т теплопередачи"}, {1, "0,5", "0,7 м"}};
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    for (const auto& c : cells) {
        const QString keep = QString::fromStdString(W->Cell("sgMouldScKoefs", c.Col, 2));
        W->SetCell("sgMouldScKoefs", c.Col, 2, c.Text);
        GoToFirstBlock();
        grid->setCurrentCell(1, 1);
        int seen = 0;
        const QString message = refusal(seen);
        EXPECT_EQ(seen, 1) << c.Text;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Says))) << message.toStdString();
        EXPECT_TRUE(W->Blocks()[2]->DataPanel->isVisible()) << c.Text;
        EXPECT_EQ(grid->currentRow(), 2) << c.Text;
        EXPECT_EQ(grid->currentColumn(), c.Col) << c.Text;
        EXPECT_TRUE(Records() == before) << c.Text;
        W->SetCell("sgMouldScKoefs", c.Col, 2, keep.toStdString());
    }
    // The unchosen one of the two-phase heat capacity and the latent heat is
    // disabled: the focus goes to the radio button that enables it.
    const QString keepLc = T("edLc");
    W->Select("rbFixCMush");
    Set("edCMush", "500");
    Set("edLc", "1e");
    GoToFirstBlock();
    int seen = 0;
    const QString message = refusal(seen);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(message.contains(QStringLiteral("«Теплота кристаллизации (Дж/кг)»: «1e»"))) << message.toStdString();
    EXPECT_TRUE(W->Blocks()[1]->DataPanel->isVisible());
    EXPECT_EQ(W->focusWidget(), W->Control("rbCalcCMush"));
    EXPECT_TRUE(Records() == before);
    W->Select("rbCalcCMush");
    Set("edLc", keepLc);

    // A counter typed out of range and still holding the cursor when
    // "Начать счет" is clicked: the click leaves the focus where it is (a
    // click gives the focus to the first widget from the clicked one up that
    // takes it on a click: here none), so the counter is read as typed and
    // refused, not corrected to its limit, also while the message is shown.
    for (QWidget* w = W->Control("lbOK"); w && w != W.get(); w = w->parentWidget())
        EXPECT_FALSE(w->focusPolicy() & Qt::ClickFocus) << w->metaObject()->className();
    W->activateWindow();
    auto* nx = W->Control<SpinEdit>("seNX_Casting");
    const QString keepNx = nx->Text();
    W->GoToDataBlock(4);
    nx->Edit()->setFocus();
    nx->Edit()->selectAll();
    Type(nx->Edit(), "1");
    const QString said = refusal(seen);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(said.contains(QStringLiteral("от 2 до 150"))) << said.toStdString();
    EXPECT_EQ(nx->Text(), "1");
    EXPECT_TRUE(Records() == before);
    nx->SetText(keepNx);

    // The same counter when a field read before it is refused: the keyboard
    // goes to that field, on another block, and the counter it leaves keeps
    // what was typed, to be refused in its turn once the field is put right.
    auto* zones = W->Control<SpinEdit>("seSpCount_WL");
    const QString keepZones = zones->Text(), keepLx = T("edLX");
    Set("edLX", "");
    W->GoToDataBlock(3);
    W->activateWindow();
    ASSERT_TRUE(SpinUntil([&] { return W->isActiveWindow(); }));
    zones->Edit()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), zones->Edit());
    zones->Edit()->selectAll();
    Type(zones->Edit(), "11");
    const QString first = refusal(seen);
    EXPECT_TRUE(first.contains(QString::fromStdString(FieldCaption("edLX")))) << first.toStdString();
    EXPECT_EQ(W->focusWidget(), W->Control("edLX"));
    EXPECT_EQ(zones->Text(), "11");
    Set("edLX", keepLx);
    const QString second = refusal(seen);
    EXPECT_TRUE(second.contains(QString::fromStdString(FieldCaption("seSpCount_WL")))) << second.toStdString();
    EXPECT_EQ(zones->Text(), "11");
    EXPECT_TRUE(Records() == before);
    zones->SetText(keepZones);
}

// Pasted text passes the key filter: the point becomes the comma and what
// cannot be typed is left out.  Typing a longer section count digit by digit
// keeps the cells a shorter intermediate count hid.
TEST_F(InputWindow, PastedTextIsFilteredAndCountsKeepHiddenCells) {
    W->show();
    auto* e = W->Control<QLineEdit>("edDrawRate");
    e->clear();
    QApplication::clipboard()->setText("1.5 м/мин");
    e->paste();
    EXPECT_EQ(e->text(), "1,5");
    auto* spin = W->Control<SpinEdit>("seNX_Casting");
    spin->SetText("");
    QApplication::clipboard()->setText("30.5");
    spin->Edit()->paste();
    EXPECT_EQ(spin->Text(), "30,5");

    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    Set("seMouldSecNumb", "2");
    EXPECT_EQ(grid->item(2, 1)->text(), "0,45");
    auto* count = W->Control<SpinEdit>("seMouldSecNumb");
    count->SetText("");
    Type(count->Edit(), "1");
    EXPECT_EQ(grid->rowCount(), 2);
    Type(count->Edit(), "0");
    EXPECT_EQ(grid->rowCount(), 11);
    EXPECT_EQ(grid->item(2, 1)->text(), "0,45");
    EXPECT_EQ(grid->item(10, 0)->text(), "10");
}

// A text typed or pasted into a field, and what the field shows then.
struct TEnteredText {
    const char* Text;
    bool Typed;
    const char* Shown;
};

void ExpectEnteredAs(QLineEdit* Edit, const TEnteredText& C) {
    SCOPED_TRACE(C.Text);
    Edit->clear();
    Edit->setFocus();
    if (C.Typed) {
        Type(Edit, QString::fromUtf8(C.Text));
    } else {
        QApplication::clipboard()->setText(QString::fromUtf8(C.Text));
        Edit->paste();
    }
    EXPECT_EQ(Edit->text(), C.Shown);
}

// The minus sign and the en dash that documents print for a minus arrive as
// the minus, pasted or typed.  Left out, a pasted air temperature of −20 °C
// read 20 and a range 20–30 read 2030, numbers the start took.
TEST_F(InputWindow, AMinusSignPastedOrTypedIsTheMinus) {
    W->show();
    auto* e = W->Control<QLineEdit>("edAirT");
    const TEnteredText cases[] = {
        {"\u221220", false, "-20"},  {"\u201320 °C", false, "-20"}, {"20\u201330", false, "20-30"},
        {"\u22121.5E\u22123", false, "-1,5E-3"}, {"\u221220", true, "-20"},  {"\u201320", true, "-20"},
        {"\u201420", false, "20"},  // an em dash is no minus
    };
    for (const TEnteredText& c : cases)
        ExpectEnteredAs(e, c);
}

// The Russian keyboard layout types the Cyrillic Е for an exponent, and
// Russian documents print it there: typed or pasted, it is the exponent
// letter.  Left out, 2е5 read 25 and 1,5Е-3 read 1,5-3.
TEST_F(InputWindow, ACyrillicELetterIsTheExponent) {
    W->show();
    auto* e = W->Control<QLineEdit>("edDrawRate");
    const TEnteredText cases[] = {
        {"2\u04355", true, "2e5"},          {"2\u04155", true, "2E5"},
        {"1.5\u0415-3", false, "1,5E-3"},  {"7,2\u0435\u22122", false, "7,2e-2"},
        {"\u0436\u04142", false, "2"},     // other Cyrillic letters stay out
    };
    for (const TEnteredText& c : cases)
        ExpectEnteredAs(e, c);
    // A grid cell takes it alike, and so does the filter of pasted text.
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    W->GoToDataBlock(3);
    QLineEdit* cell = EditCell(grid, 1, 2);
    ASSERT_TRUE(cell);
    cell->clear();
    Type(cell, QString::fromUtf8("1\u04353"));
    EXPECT_EQ(cell->text(), "1e3");
    EXPECT_EQ(KeyFilter::Filtered(QString::fromUtf8("3\u0415+4")), "3E+4");
}

// A smaller section count takes away the row of the grid's current cell:
// the keyboard stays in the field the user types in, and no section's cell
// is overwritten by the keys meant for that field.
TEST_F(InputWindow, ALowerSectionCountLeavesTheKeyboardWhereItWas) {
    W->show();
    W->activateWindow();
    W->GoToDataBlock(3);  // the grid on the screen: a hidden one opens no editor
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    auto* count = W->Control<SpinEdit>("seMouldSecNumb");
    auto* water = W->Control<QLineEdit>("edMouldWT");
    // The keys go where the window's keyboard is.
    const auto typeAtFocus = [&](const QString& Text) {
        for (const QChar c : Text)
            Type(W->focusWidget(), QString(c));
    };
    for (const bool defaults : {false, true})
        for (const int col : {1, 2, 4}) {
            SCOPED_TRACE((defaults ? "defaults, column " : "count typed, column ") + std::to_string(col));
            Click(W->Control("lbDataTrans"));
            Click(W->Control("lbDefData"));
            const int rows = defaults ? 3 : 2;
            if (defaults)
                Set("seMouldSecNumb", "3");
            grid->setCurrentCell(rows, col);
            if (defaults) {
                water->setFocus();
                water->selectAll();
                Click(W->Control("lbDataTrans"));
                Click(W->Control("lbDefData"));
                EXPECT_EQ(W->focusWidget(), water);
                typeAtFocus("3");
                EXPECT_EQ(water->text(), "3");
            } else {
                count->Edit()->setFocus();
                count->Edit()->selectAll();
                typeAtFocus("10");
                EXPECT_EQ(count->Text(), "10");
                EXPECT_EQ(W->focusWidget(), count->Edit());
            }
            const char* kept[][2] = {{"0,2", "1890"}, {"0,45", "1420"}};
            for (int r = 1; r <= 2; ++r) {
                ASSERT_TRUE(grid->item(r, 1) && grid->item(r, 2)) << r;
                EXPECT_EQ(grid->item(r, 1)->text(), kept[r - 1][0]) << r;
                EXPECT_EQ(grid->item(r, 2)->text(), kept[r - 1][1]) << r;
            }
        }
}

// A window shown again starts at the top of block 1, and its table of
// contents points there, not at the item clicked last time.
TEST_F(InputWindow, AWindowShownAgainPointsAtTheTopOfBlock1) {
    W->show();
    Click(W->Control("lbCbvDrawRate"));
    const auto underlined = [&] {
        QStringList names;
        for (ClickLabel* l : W->Blocks()[0]->ContentsPanel->findChildren<ClickLabel*>())
            if (l->font().underline())
                names << l->objectName();
        return names;
    };
    EXPECT_EQ(underlined(), QStringList{"lbCbvDrawRate"});
    W->hide();
    W->show();
    EXPECT_EQ(underlined(), QStringList{"lbCAxConf"});
}

// Clicks that press nothing that takes the keyboard (a contents item, the
// data box's background) leave it in the field being typed in, which keeps
// its text; a counter's arrow steps the counter and leaves the keyboard in it.
TEST_F(InputWindow, ClicksBesideTheFieldsLeaveTheKeyboardWhereItIs) {
    W->show();
    W->activateWindow();
    W->GoToDataBlock(4);
    auto* nx = W->Control<SpinEdit>("seNX_Casting");
    auto* ny = W->Control<SpinEdit>("seNY_Casting");
    nx->Edit()->setFocus();
    // A click gives the keyboard to the first widget from the clicked one up
    // that takes it on a click: here none.
    for (QWidget* clicked : {static_cast<QWidget*>(W->Control("lbCGrids")),
                             W->Control<QScrollArea>("SBData")->viewport(),
                             W->Control<QScrollArea>("SBCData")->viewport()}) {
        for (QWidget* w = clicked; w && w != W.get(); w = w->parentWidget())
            EXPECT_FALSE(w->focusPolicy() & Qt::ClickFocus)
                << clicked->objectName().toStdString() << " in " << w->metaObject()->className() << " "
                << w->objectName().toStdString();
    }
    const QString before = ny->Text();
    auto* down = ny->findChildren<QToolButton*>().value(1);
    ASSERT_TRUE(down);
    ASSERT_EQ(down->arrowType(), Qt::DownArrow);
    Click(down);
    EXPECT_EQ(ny->Text().toInt(), before.toInt() - 1);
    EXPECT_EQ(W->focusWidget(), ny->Edit());
    ny->SetText(before);
}

// The mould grid's current cell never hides under its fixed header row,
// going up row by row from the last section as the arrow keys go.
TEST_F(InputWindow, TheMouldGridsCurrentCellStaysBelowItsHeaderRow) {
    W->show();
    W->GoToDataBlock(3);
    Set("seMouldSecNumb", "10");
    QApplication::processEvents();  // the grid lays out its new rows
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    const int header = grid->rowHeight(0);
    for (int row = 10; row >= 1; --row) {
        grid->setCurrentCell(row, 1);
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        EXPECT_GE(cell.top(), header) << row;
        EXPECT_LE(cell.bottom(), grid->viewport()->height()) << row;
    }
    Set("seMouldSecNumb", "2");
}

TEST_F(InputWindow, InformationModeShowsTheTaskLocked) {
    StartTask();
    W->FInfoMode = true;
    W->show();
    EXPECT_EQ(T("edLX"), "200");
    EXPECT_EQ(T("seNX_Casting"), "30");
    EXPECT_EQ(T("edDrawRate"), "1,5");
    EXPECT_FALSE(W->Control("gbConstr")->isEnabled());
    EXPECT_TRUE(W->Control("gbDrawRate")->isEnabled());
    EXPECT_FALSE(W->Control("edDrawRate")->isEnabled());
    EXPECT_FALSE(W->Control("pnPhys")->isEnabled());
    EXPECT_FALSE(W->Control("pnNum")->isEnabled());
    EXPECT_EQ(W->Control<QTableWidget>("sgMouldScKoefs")->editTriggers(),
              QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(W->Control("seMouldSecNumb")->isEnabled());
    EXPECT_TRUE(W->Control<SpinEdit>("seSpCount_WL")->IsReadOnly());
    EXPECT_TRUE(W->Control<QLineEdit>("edSpTW_NH")->isReadOnly());
    EXPECT_FALSE(W->Control("edSpsWL1_Length")->isEnabled());
    EXPECT_FALSE(W->Control("lbOK")->isVisible());
    EXPECT_FALSE(W->Control("lbDataTrans")->isVisible());
    EXPECT_TRUE(W->Control("lbClose")->isVisible());
    auto* zones = W->Control<QTabWidget>("pgcSpWL");
    zones->setCurrentIndex(2);  // the tabs still switch
    EXPECT_EQ(zones->currentIndex(), 2);
    // Changing the speed is offered, and both answers put the shown speed back.
    ASSERT_TRUE(W->Control("lbCngDrawRate")->isVisible());
    const double speed = DrawRate;
    for (const char* answer : {"lbSetCngDR", "lbCancelCngDR"}) {
        Click(W->Control("lbCngDrawRate"));
        EXPECT_TRUE(W->Control("edDrawRate")->isEnabled());
        EXPECT_TRUE(W->Control(answer)->isVisible());
        Set("edDrawRate", "3");
        Click(W->Control(answer));
        EXPECT_EQ(T("edDrawRate"), "1,5");
        EXPECT_FALSE(W->Control("edDrawRate")->isEnabled());
        EXPECT_TRUE(W->Control("lbCngDrawRate")->isVisible());
        EXPECT_FALSE(W->Control("lbSetCngDR")->isVisible());
    }
    // Closing with a change pending does the same.
    Click(W->Control("lbCngDrawRate"));
    Set("edDrawRate", "3");
    Click(W->Control("lbClose"));
    EXPECT_EQ(T("edDrawRate"), "1,5");
    EXPECT_EQ(DrawRate, speed);
    EXPECT_EQ(Task->Cross.NX, 30);
}

TEST_F(InputWindow, InformationModeWithoutATaskShowsTheDefaults) {
    const Bytes before = Records();
    W->FInfoMode = true;
    W->show();
    EXPECT_EQ(T("edLX"), "250");
    EXPECT_EQ(T("edT0_Casting"), "1518");
    EXPECT_FALSE(W->Control("pnPhys")->isEnabled());
    EXPECT_TRUE(Records() == before);
}

TEST_F(InputWindow, SectionSizeAndNodeCounts) {
    W->show();
    W->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(W->isActiveWindow());
    auto* lx = W->Control<QLineEdit>("edLX");
    lx->clear();
    Type(lx, "300");
    EXPECT_EQ(T("edHX_Casting"), "6,25");  // 150 mm over 24 steps
    for (const char* ignored : {"-", "0", "3E"}) {
        lx->setText(ignored);
        EXPECT_EQ(T("edHX_Casting"), "6,25") << ignored;
    }
    lx->setText("1-5");  // passes the character rule but is no number: ignored
    EXPECT_EQ(T("edHX_Casting"), "6,25");
    lx->setText("300");

    auto* nx = W->Control<SpinEdit>("seNX_Casting");
    nx->SetText("1");
    EXPECT_EQ(T("edHX_Casting"), "6,25");
    nx->SetText("15");
    EXPECT_EQ(T("edHX_Casting"), "10,71");
    nx->SetText("151");  // outside the range: not applied until corrected
    EXPECT_EQ(T("edHX_Casting"), "10,71");
    nx->Correct();
    EXPECT_EQ(nx->Text(), "150");
    EXPECT_EQ(T("edHX_Casting"), "1,007");

    // A counter holding a text that is not the grid's count keeps it when
    // the section size changes, and the start refuses it.
    for (const char* typed : {"30,5", "", "151"}) {
        nx->SetText("15");
        nx->SetText(typed);
        lx->setText("240");
        EXPECT_EQ(nx->Text(), typed);
        lx->setText("300");
        EXPECT_THROW(W->ReadInputs(), EInputError) << typed;
    }
    auto* ny = W->Control<SpinEdit>("seNY_Casting");
    ny->SetText("1,5");
    W->Control<QLineEdit>("edLY")->setText("1200");
    EXPECT_EQ(ny->Text(), "1,5");
}

TEST_F(InputWindow, MouldGridRecomputesWhileTyped) {
    W->show();
    Set("seMouldSecNumb", "3");
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(3, 0)->text(), "3");
    EXPECT_FALSE(grid->item(3, 0)->flags() & Qt::ItemIsEditable);
    // Column 0 with its header in the window colour, column 2 blue, the others white.
    {
        const QImage shot = grid->viewport()->grab().toImage();
        auto inCell = [&](int Row, int Col) {
            return shot.pixelColor(grid->columnViewportPosition(Col) + grid->columnWidth(Col) - 3,
                                   grid->rowViewportPosition(Row) + grid->rowHeight(Row) - 3);
        };
        EXPECT_EQ(inCell(0, 0), QColor(223, 231, 237));
        EXPECT_EQ(inCell(3, 0), QColor(223, 231, 237));
        EXPECT_EQ(inCell(0, 2), QColor(0, 0, 255));
        EXPECT_EQ(inCell(2, 2), QColor(0, 0, 255));
        EXPECT_EQ(inCell(2, 3), QColor(255, 255, 255));
    }
    // A speed typed in block 1 is read only when the task starts: the law
    // takes the speed the window was filled with (1 m/min), so the coefficient
    // shown is the one the task takes, whatever the order of the edits.
    Set("edDrawRate", "4");
    QLineEdit* k1 = EditCell(grid, 1, 3);
    ASSERT_TRUE(k1);
    k1->selectAll();
    Type(k1, "1500");
    QLineEdit* k2 = EditCell(grid, 1, 4);
    ASSERT_TRUE(k2);
    k2->selectAll();
    Type(k2, "4");
    EXPECT_EQ(grid->item(1, 2)->text(), "750");
    Type(k2, "\b1");  // every keystroke recomputes
    EXPECT_EQ(grid->item(1, 2)->text(), "1500");
    // K1 and K2 reach the mould record as they are edited (the rest of the
    // window's inputs only when a task starts), and stay when the window closes.
    EXPECT_EQ(Mould.Sections[1].K1, 1500);
    EXPECT_EQ(Mould.Sections[1].K2, 1);
    EXPECT_NE(Mould.Sections[1].HTC, 1500);
    // A length edited in column 1 recomputes nothing.
    QLineEdit* len = EditCell(grid, 2, 1);
    Type(len, "5");
    EXPECT_EQ(grid->item(2, 2)->text(), "1420");
    grid->setCurrentCell(0, 0);
    // After reading, the section keeps the speed law's K1 and K2.
    grid->item(2, 1)->setText("0,35");  // 0,2 + 0,35 + 0,1: the working length
    grid->setItem(3, 1, new QTableWidgetItem("0,1"));
    grid->setItem(3, 2, new QTableWidgetItem("900"));
    W->ReadInputs();
    EXPECT_EQ(Mould.Sections[1].HTC, 1500);
    EXPECT_EQ(Mould.Sections[1].K1, 1500);
    EXPECT_EQ(Mould.Sections[1].K2, 1);
    EXPECT_EQ(Mould.Sections[3].HTC, 900);

    // The user sizes a column by dragging its right edge in the header row.
    QWidget* view = grid->viewport();
    const int width = grid->columnWidth(1);
    const QPointF edge(grid->columnViewportPosition(1) + width, grid->rowHeight(0) / 2.0);
    const QPointF wider = edge + QPointF(30, 0);
    QMouseEvent press(QEvent::MouseButtonPress, edge, view->mapToGlobal(edge), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, wider, view->mapToGlobal(wider), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, wider, view->mapToGlobal(wider), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &move);
    QApplication::sendEvent(view, &release);
    EXPECT_EQ(grid->columnWidth(1), width + 30);
}

TEST_F(InputWindow, ZoneTabsCascadeSettingsAndDefaults) {
    W->show();
    Set("seSpCount_WL", "4");
    auto* wl = W->Control<QTabWidget>("pgcSpWL");
    EXPECT_TRUE(wl->isTabVisible(3));
    EXPECT_FALSE(wl->isTabVisible(4));
    Set("seSpCount_NH", "2");
    EXPECT_TRUE(W->Control<QTabWidget>("pgcSpNH")->isTabVisible(1));
    Set("edSpsWL3_Length", "3");
    EXPECT_EQ(T("edSpsWL9_Finish"), "20,27");

    // A step typed beyond int stands for the bound, as the spin shows it once left.
    Set("seDiagdz", "3000000000");
    EXPECT_EQ(Diagdz, 5);
    Set("seDiagdz", "3");
    EXPECT_EQ(Diagdz, 3);
    auto* out = W->Control<QLineEdit>("edcfOutStep");
    out->clear();
    EXPECT_EQ(OutStep, 0.02);  // an empty text changes nothing, without a message
    Type(out, "0,05");
    EXPECT_EQ(OutStep, 0.05);
    Set("edcfRulStep", "2");
    EXPECT_EQ(RulStep, 2);

    // The defaults command restores every input and closes the panel.
    Click(W->Control("lbDataTrans"));
    EXPECT_TRUE(W->findChild<QWidget*>("Panel2")->isVisible());
    // The workbook items are not available: greyed out, a click changes nothing.
    for (const char* n : {"bbLoadData", "lbLoadData", "bbSaveToExcel", "Label5"}) {
        EXPECT_FALSE(W->Control(n)->isEnabled()) << n;
        Click(W->Control(n));
        EXPECT_TRUE(W->findChild<QWidget*>("Panel2")->isVisible()) << n;
    }
    Set("edLX", "400");
    Click(W->Control("lbDefData"));
    EXPECT_FALSE(W->findChild<QWidget*>("Panel2")->isVisible());
    EXPECT_EQ(T("edLX"), "250");
    EXPECT_EQ(T("seSpCount_WL"), "9");
    EXPECT_EQ(T("edSpsWL9_Finish"), "19,43");
    EXPECT_EQ(T("seDiagdz"), "3");  // settings keep their values
    EXPECT_TRUE(wl->isTabVisible(8));
}

// The defaults command leaves what the program remembers as it was typed:
// the diagram settings and the speed-law coefficients K1 and K2 of every
// section, those of a row that the defaults' smaller count hides as well,
// not shown again rounded or as the last value taken while typing.
TEST_F(InputWindow, DefaultsKeepTheRememberedInputsAsTyped) {
    W->show();
    Set("seMouldSecNumb", "3");
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    const struct {
        int Row, Col;
        const char* Typed;  // what showing the remembered value again gave
    } cells[] = {
        {1, 3, "94133"},   // K1 stored whole, shown as 9,413E4
        {1, 4, "2,50"},    // shown as 2,5
        {2, 3, "1500"},    // K2 of the row still 0: no coefficient, K1 not stored
        {3, 3, "1234,5"},  // a row the default count of 2 hides
    };
    for (const auto& c : cells) {
        QLineEdit* editor = EditCell(grid, c.Row, c.Col);
        ASSERT_TRUE(editor) << c.Typed;
        editor->clear();
        Type(editor, c.Typed);
        grid->setCurrentCell(c.Row, 1);  // closes the editor: the cell takes the text
        ASSERT_EQ(W->Cell("sgMouldScKoefs", c.Col, c.Row), c.Typed);
    }
    const struct {
        const char* Field;
        const char* Typed;
    } fields[] = {
        {"edcfRulStep", "414"},     // 41 was taken, 414 is out of range
        {"edcfOutStep", "0,0200"},  // shown as 0,02
        {"seDiagdx", ""},           // shown as 1
        {"seDiagdz", "7"},          // held to 5 while typed
    };
    for (const auto& f : fields) {
        QLineEdit* e = W->Control<QLineEdit>(f.Field);
        if (!e)
            e = W->Control<SpinEdit>(f.Field)->Edit();
        e->clear();
        Type(e, f.Typed);
        ASSERT_EQ(T(f.Field), f.Typed);
    }
    Set("edLX", "400");
    Click(W->Control("lbDataTrans"));
    Click(W->Control("lbDefData"));
    EXPECT_EQ(T("edLX"), "250");
    EXPECT_EQ(T("seMouldSecNumb"), "2");
    EXPECT_EQ(W->Cell("sgMouldScKoefs", 2, 1), "1890");  // the coefficient is a default again
    for (const auto& f : fields)
        EXPECT_EQ(T(f.Field), f.Typed) << f.Field;
    Set("seMouldSecNumb", "3");
    for (const auto& c : cells)
        EXPECT_EQ(W->Cell("sgMouldScKoefs", c.Col, c.Row), c.Typed) << c.Row << ", " << c.Col;
}

TEST_F(InputWindow, KeyFilterInEditsSpinsCellsAndOtherWindows) {
    W->show();
    auto* e = W->Control<QLineEdit>("edKdist");
    e->clear();
    Type(e, "1.5 a,Я5e\b");
    EXPECT_EQ(e->text(), "1,5,5");
    auto* spin = W->Control<SpinEdit>("seDiagdx");
    spin->SetText("");
    Type(spin->Edit(), "x4.");
    EXPECT_EQ(spin->Text(), "4,");
    auto* grid = W->Control<QTableWidget>("sgMouldScKoefs");
    QLineEdit* cell = EditCell(grid, 1, 1);
    ASSERT_TRUE(cell);
    cell->clear();
    Type(cell, "0.3,2");
    EXPECT_EQ(grid->item(1, 1)->text(), "0,3,2");

    TfmSteels other(nullptr);
    other.show();
    QLineEdit* chem = EditCell(other.Grid(), 1, 1);
    ASSERT_TRUE(chem);
    chem->clear();
    Type(chem, "0.2");
    EXPECT_EQ(chem->text(), "0,2");

    // A file dialog's edits take every character, typed or pasted.  Keys
    // from the display reach the dialog's window first, then the edit with
    // the focus.
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "shown");
        QFileDialog dialog(nullptr, QStringLiteral("Сохранить"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QString typed;
        auto typeName = [&] {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setFocus();
            Type(dialog.windowHandle(), "/tmp/Плавка 7.jpg");
            typed = name->text();
            name->clear();
            name->insert(QStringLiteral("a.b"));
            typed += u'|' + name->text();
            dialog.reject();
        };
        if (modal) {
            QTimer::singleShot(0, &dialog, typeName);
            dialog.exec();
        } else {
            dialog.show();
            typeName();
        }
        EXPECT_EQ(typed.toStdString(), "/tmp/Плавка 7.jpg|a.b");
    }
}

// The chemistry window writes into the input window it is shown beside: it
// closes with it, and the next input window opens it again by its button.
TEST_F(InputWindow, TheChemistryWindowClosesWithItsInputWindow) {
    TfmSteels steels(nullptr);
    fmSteels = &steels;
    QWidget owner;
    owner.show();
    auto* data = new TfmData(&owner);
    data->show();
    steels.ShowBeside(data);
    EXPECT_TRUE(steels.isVisible());
    data->hide();
    EXPECT_FALSE(steels.isVisible());
    EXPECT_NE(steels.parentWidget(), data);
    data->show();
    steels.ShowBeside(data);
    EXPECT_EQ(steels.parentWidget(), data);
    EXPECT_TRUE(steels.isVisible());
    delete data;
    EXPECT_FALSE(steels.isVisible());
    fmSteels = nullptr;
}

// The old window is released later; a chemistry window shown beside it
// goes at once, so it is not left on the screen blocked by the new window's
// modal loop.
TEST_F(InputWindow, RenewReleasesTheOldWindowLater) {
    TfmSteels steels(nullptr);
    fmSteels = &steels;
    fmData = nullptr;
    TfmData* first = TfmData::Renew(nullptr);
    QPointer<TfmData> old = first;
    first->show();
    steels.ShowBeside(first);
    TfmData* second = TfmData::Renew(nullptr);
    EXPECT_EQ(fmData.data(), second);
    EXPECT_TRUE(old);  // still there until the event loop releases it
    EXPECT_NE(steels.parentWidget(), first);
    EXPECT_FALSE(steels.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
    delete second;
    fmSteels = nullptr;
    fmData = W.get();
}

// The run control with the real input window: a new task takes exactly what was
// entered; a cancelled one leaves the stopped task and the records alone.
class WindowViews : public IRunViews {
public:
    std::function<void(TfmData&)> Fill;
    TManageTools* Manage = nullptr;
    int Steps = 0;

    bool ShowInputWindow() override {
        TfmData* w = TfmData::Renew(nullptr);
        QTimer::singleShot(0, w, [this, w] { Fill(*w); });
        return w->exec() == QDialog::Accepted;
    }
    void ReadInputs() override { fmData->ReadInputs(); }
    void RecreateTaskViews() override {}
    double NextMark() override { return 1e9; }
    void RefreshViews() override {}
    void AddSeriesPoints() override {}
    void ShowRunPanel() override {}
    void PumpEvents() override {
        if (++Steps == 3)
            Manage->Stop();
    }
    void ShowRunState(TRunState) override {}
};

TEST_F(InputWindow, NewTaskTakesItsInputsFromTheWindow) {
    fmData = nullptr;  // the fixture's window is not the run control's to release
    WindowViews views;
    TManageTools manage(views);
    views.Manage = &manage;
    views.Fill = [](TfmData& w) {
        Click(w.Control("imCurv"));
        auto set = [&](const char* n, const char* t) { w.SetText(n, t); };
        set("edAxRadius", "10");
        set("edAxVert", "2");
        set("edLX", "180");
        set("edLY", "900");
        set("seNX_Casting", "20");
        set("seNY_Casting", "40");
        set("edTLiq", "1495");
        set("edKdist", "0,62");
        w.Select("rbFixCMush");
        set("edCMush", "8000");
        set("seSpCount_WL", "3");
        set("edSpTW_WL", "30");
        w.Select("rbStopTsol");
        Click(w.Control("lbOK"));
    };
    manage.NewTask();
    ASSERT_TRUE(Task);
    EXPECT_EQ(AppMode, amStopped);
    EXPECT_EQ(Task->Cross.NX, 20);
    EXPECT_EQ(Task->Cross.NY, 40);
    EXPECT_DOUBLE_EQ(Task->Cross.LXHalf, 0.09);
    EXPECT_DOUBLE_EQ(Task->Cross.LYHalf, 0.45);
    EXPECT_DOUBLE_EQ(Task->Phys.TLiq, 1768.15);
    EXPECT_EQ(Task->Phys.FixCMush, 1);
    EXPECT_EQ(Task->Phys.CMush, 8000);
    EXPECT_EQ(Task->Phys.Kdist, 0.62);
    EXPECT_EQ(Task->StopMode, smTsol);
    EXPECT_EQ(AxRadius, 10);
    EXPECT_EQ(AxVert, 2);
    EXPECT_EQ(CountWR, 3);
    EXPECT_DOUBLE_EQ(ZonesWR[3].WaterT, 303.15);

    // A new task cancelled: the stopped task and every record stay.
    const TTask* task = Task.get();
    const Bytes before = Records();
    views.Fill = [](TfmData& w) { Click(w.Control("lbClose")); };
    manage.NewTask();
    EXPECT_EQ(Task.get(), task);
    EXPECT_TRUE(Records() == before);
    EXPECT_EQ(AppMode, amStopped);

    delete fmData.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fmData = W.get();
    StopModeDef = smCustom;
}

// Collects the messages Qt writes to the console while it lives.
class ConsoleMessages {
public:
    ConsoleMessages() { Previous_ = qInstallMessageHandler(&ConsoleMessages::Keep); }
    ~ConsoleMessages() { qInstallMessageHandler(Previous_); }
    static QStringList& Kept() {
        static QStringList kept;
        return kept;
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& Text) { Kept() << Text; }
    QtMessageHandler Previous_ = nullptr;
};

// A cell editor of the mould grid or of the chemistry table is handed back to
// its own grid only: committing it by Enter, by Tab or by clicking another
// cell gives the console no word about editors of another view.
TEST_F(InputWindow, CellEditorsGoBackToTheirOwnGrid) {
    W->show();
    TfmSteels steels(nullptr);
    fmSteels = &steels;
    steels.show();
    ConsoleMessages console;
    ConsoleMessages::Kept().clear();
    struct Edit {
        QTableWidget* Grid;
        int Row, Col;
        const char* Text;
        int Key;  // how the edit ends; 0: another cell is chosen
    };
    auto* mould = W->Control<QTableWidget>("sgMouldScKoefs");
    QTableWidget* chemia = steels.Grid();
    const Edit edits[] = {{mould, 1, 3, "1500", Qt::Key_Return}, {mould, 1, 4, "4", Qt::Key_Tab},
                          {mould, 2, 1, "0,45", 0},              {chemia, 1, 1, "0,2", Qt::Key_Return},
                          {chemia, 2, 1, "0,3", 0}};
    for (const Edit& e : edits) {
        QLineEdit* editor = EditCell(e.Grid, e.Row, e.Col);
        ASSERT_TRUE(editor) << e.Text;
        editor->selectAll();
        Type(editor, e.Text);
        if (e.Key)
            SendKey(editor, e.Key);
        else
            e.Grid->setCurrentCell(e.Row + 1, e.Col);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(e.Grid->item(e.Row, e.Col)->text(), e.Text);
    }
    for (const QString& m : ConsoleMessages::Kept())
        EXPECT_FALSE(m.contains("does not belong to this view")) << m.toStdString();
    fmSteels = nullptr;
}

// Switching zone tabs with the mouse keeps the box where it is: the tab row
// and the page just chosen stay in view.
TEST_F(InputWindow, ChoosingAZoneTabLeavesTheBoxWhereItIs) {
    W->show();
    W->activateWindow();
    QApplication::processEvents();
    W->GoToDataBlock(3);
    Click(W->Control("lbCWater"));
    QApplication::processEvents();
    auto* box = W->Control<QScrollArea>("SBData");
    auto* zones = W->Control<QTabWidget>("pgcSpWL");
    W->Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    W->Control("edSpsWL1_Length")->setFocus();
    QApplication::processEvents();
    const int before = box->verticalScrollBar()->value();
    for (int tab : {1, 2, 5, 0}) {
        SCOPED_TRACE(tab);
        Click(zones->tabBar(), zones->tabBar()->tabRect(tab).center());
        QApplication::processEvents();
        EXPECT_EQ(zones->currentIndex(), tab);
        EXPECT_EQ(box->verticalScrollBar()->value(), before);
        EXPECT_EQ(W->focusWidget(), W->Control(QStringLiteral("edSpsWL%1_Length").arg(tab + 1)));
    }
}

// A block chosen with the mouse while a field of another block has the
// keyboard takes the keyboard into the chosen block, whatever the way between
// the two: what is typed next lands there, in sight, and the field left keeps
// its text.  A later block chosen from an earlier one hid the field before the
// chosen block was shown, and the keyboard stayed in the hidden field.
TEST_F(InputWindow, ChoosingABlockTakesTheKeyboardIntoIt) {
    ShowActive();
    const char* selectors[] = {"rbGeom", "rbPhys", "rbCool", "rbNum"};
    const auto field = [&](int Id) -> QLineEdit* {
        switch (Id) {
            case 1: return W->Control<QLineEdit>("edAxRadius");
            case 2: return W->Control<QLineEdit>("edTLiq");
            case 3: return W->Control<QLineEdit>("edT0_Casting");
            default: return W->Control<SpinEdit>("seDiagdz")->Edit();
        }
    };
    for (int from = 1; from <= 4; ++from)
        for (int to = 1; to <= 4; ++to) {
            if (from == to)
                continue;
            SCOPED_TRACE("from block " + std::to_string(from) + " to block " + std::to_string(to));
            W->GoToDataBlock(from);
            QLineEdit* left = field(from);
            left->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(W->focusWidget(), left);
            const QString kept = left->text();
            Click(W->Control(selectors[to - 1]));
            QApplication::processEvents();
            QWidget* now = W->focusWidget();
            ASSERT_TRUE(now);
            EXPECT_TRUE(now->isVisible());
            EXPECT_TRUE(W->Blocks()[static_cast<size_t>(to - 1)]->DataPanel->isAncestorOf(now));
            Type(now, QStringLiteral("7"));
            EXPECT_EQ(left->text(), kept);
            if (auto* e = qobject_cast<QLineEdit*>(now))
                e->undo();
        }
}

// A face or zone tab clicked while the keyboard stands in a field elsewhere in
// the block, scrolled out of view, takes the keyboard into the
// chosen page's first field: what is typed next lands there, not unseen in the
// field left.
TEST_F(InputWindow, ChoosingAFaceOrZoneTabTakesTheKeyboardIntoItsPage) {
    ShowActive();
    W->GoToDataBlock(3);
    struct Case {
        const char* Left;   // the field the keyboard was in
        const char* Pages;  // the tab row clicked
        int Tab;
        const char* Lands;  // the field that takes what is typed next
    } cases[] = {{"edMouldWT", "PageControl1", 1, "seSpCount_WL"},
                 {"edMouldWT", "PageControl1", 0, "seSpCount_NH"},
                 {"edT0_Casting", "pgcSpWL", 2, "edSpsWL3_Length"},
                 {"edAirT", "pgcSpWL", 4, "edSpsWL5_Length"},
                 {"edSpTW_WL", "pgcSpWL", 0, "edSpsWL1_Length"},
                 {"edMouldWT", "pgcSpNH", 0, "edSpsNH1_Length"}};
    const auto field = [&](const char* Name) -> QLineEdit* {
        if (auto* s = W->Control<SpinEdit>(Name))
            return s->Edit();
        return W->Control<QLineEdit>(Name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Pages) + " " + std::to_string(c.Tab) + " from " + c.Left);
        const bool wide = QByteArray(c.Pages) == "pgcSpWL" || QByteArray(c.Lands) == "seSpCount_WL";
        W->Control<QTabWidget>("PageControl1")->setCurrentIndex(wide ? 1 : 0);
        // The box shows the water cooling, as the wheel leaves it, with the
        // keyboard in a field out of view.
        Click(W->Control("lbCWater"));
        QLineEdit* left = field(c.Left);
        left->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(W->focusWidget(), left);
        const QString kept = left->text();
        ClickTab(W->Control<QTabWidget>(c.Pages), c.Tab);
        QApplication::processEvents();
        QLineEdit* lands = field(c.Lands);
        ASSERT_EQ(W->focusWidget(), lands);
        EXPECT_FALSE(lands->visibleRegion().isEmpty()) << "the field is in view";
        const QString before = lands->text();
        lands->selectAll();
        Type(lands, QStringLiteral("2"));
        EXPECT_EQ(lands->text(), "2");
        EXPECT_EQ(left->text(), kept);
        Set(c.Lands, before);
    }
}

// An item of the table of contents clicked while the keyboard stands in
// another part of the block takes the keyboard to the first field of the part
// it shows: what is typed next lands there, in view, and the field left keeps
// its text (a diagram step typed after choosing "2. Конфигурация диаграммы"
// changed the axial step scrolled out of view).
TEST_F(InputWindow, AContentsItemTakesTheKeyboardToTheFirstFieldOfItsPart) {
    ShowActive();
    struct Case {
        int Block;
        const char* Left;
        const char* Item;
        const char* Lands;
    } cases[] = {{1, "edAxRadius", "lbCCrossSize", "edLX"},
                 {1, "edLY", "lbCbvDrawRate", "edDrawRate"},
                 {1, "edDrawRate", "lbCAxConf", "rbRad"},
                 {2, "edTLiq", "lbCKdist", "edKdist"},
                 {2, "edKdist", "lbCCeff", "edCLiq"},
                 {3, "edT0_Casting", "lbCAir", "edAirT"},
                 {3, "edAirT", "lbCMould", "edMouldLng"},
                 {3, "edT0_Casting", "lbCWater", "seSpCount_NH"},
                 {4, "edZStep", "lbCConfDiag", "seDiagdz"},
                 {4, "seDiagdz", "lbCGrids", "edZStep"},
                 {4, "edZStep", "lbCStopCondition", "rbStopCustom"}};
    const auto field = [&](const char* Name) -> QWidget* {
        if (auto* s = W->Control<SpinEdit>(Name))
            return s->Edit();
        return W->Control(Name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Item) + " from " + c.Left);
        W->GoToDataBlock(c.Block);
        auto* left = qobject_cast<QLineEdit*>(field(c.Left));
        ASSERT_TRUE(left);
        left->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const QString kept = left->text();
        Click(W->Control(c.Item));
        QApplication::processEvents();
        QWidget* lands = field(c.Lands);
        ASSERT_EQ(W->focusWidget(), lands);
        EXPECT_FALSE(lands->visibleRegion().isEmpty()) << "the field is in view";
        Type(lands, QStringLiteral("5"));
        EXPECT_EQ(left->text(), kept);
        if (auto* e = qobject_cast<QLineEdit*>(lands))
            e->undo();
    }
}

// The field a contents item, a face or zone tab or a block selector takes the
// keyboard to has its text replaced by what is typed, as after Tab, also when
// the window was not the active one at the click: with the caret left at the
// end, a zone length of 5 typed over 0,2 read 0,25.
TEST_F(InputWindow, TheFieldTheKeyboardIsTakenToTakesWhatIsTypedInPlaceOfItsText) {
    QWidget other;
    other.show();
    W->show();
    struct Case {
        int Block;            // the block shown before the click
        const char* Clicked;  // a contents item or block label, or a tab row
        int Tab;              // the tab clicked in the row
        const char* Lands;
    } cases[] = {{3, "lbCMould", -1, "edMouldLng"},
                 {4, "lbCConfDiag", -1, "seDiagdz"},
                 {3, "pgcSpWL", 2, "edSpsWL3_Length"},
                 {1, "lbCool", -1, "edT0_Casting"}};
    for (const auto& c : cases)
        for (bool active : {true, false}) {
            SCOPED_TRACE(std::string(c.Clicked) + (active ? ", active" : ", inactive"));
            W->GoToDataBlock(c.Block);
            if (QByteArray(c.Clicked) == "pgcSpWL")
                W->Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
            W->activateWindow();
            QApplication::setActiveWindow(W.get());
            if (!active) {
                other.activateWindow();
                QApplication::setActiveWindow(&other);
            }
            if (c.Tab >= 0)
                ClickTab(W->Control<QTabWidget>(c.Clicked), c.Tab);
            else
                Click(W->Control(c.Clicked));
            W->activateWindow();
            QApplication::setActiveWindow(W.get());
            QApplication::processEvents();
            auto* spin = W->Control<SpinEdit>(c.Lands);
            QLineEdit* lands = spin ? spin->Edit() : W->Control<QLineEdit>(c.Lands);
            ASSERT_EQ(W->focusWidget(), lands);
            const QString before = lands->text();
            ASSERT_NE(before, "7");
            Type(lands, QStringLiteral("7"));
            EXPECT_EQ(lands->text(), "7");
            Set(c.Lands, before);
        }
}

// The keyboard enters each radio group on its selected button: on opening the
// window, by Tab from the field before the group and by Shift+Tab from the one
// after it, also after the selection changed.  On an unselected button, Space
// (or an arrow) would change the selection: a vertical machine with R and LV
// cleared, another stop condition.
TEST_F(InputWindow, TheKeyboardEntersARadioGroupOnItsSelectedButton) {
    ShowActive();
    QApplication::processEvents();
    ASSERT_TRUE(W->Checked("rbRad"));
    EXPECT_EQ(W->focusWidget(), W->Control("rbRad")) << "the window opens on the selected machine type";
    const QString radius = T("edAxRadius");
    SendKey(W->focusWidget(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(W->Checked("rbRad"));
    EXPECT_EQ(T("edAxRadius"), radius);

    struct Case {
        int Block;
        const char* Before;  // the tab stop before the group
        const char* After;   // the tab stop after it
        const char* Select;  // the button then selected, away from the keyboard
    } cases[] = {{1, "edLY", "edAxRadius", "rbCurv"},
                 {2, "edCSol", nullptr, "rbFixCMush"},
                 {4, "edcfTMax", nullptr, "rbStopTsol"}};
    const auto field = [&](const char* Name) -> QWidget* {
        if (auto* s = W->Control<SpinEdit>(Name))
            return s->Edit();
        return W->Control(Name);
    };
    const auto selected = [&](int Block) -> QWidget* {
        for (auto* rb : W->Blocks()[static_cast<size_t>(Block - 1)]->DataPanel->findChildren<QRadioButton*>())
            if (rb->isChecked())
                return rb;
        return nullptr;
    };
    for (const auto& c : cases)
        for (bool changed : {false, true}) {
            SCOPED_TRACE(std::string(c.Before) + (changed ? ", selection changed" : ""));
            W->GoToDataBlock(c.Block);
            if (changed)
                W->Control<QRadioButton>(c.Select)->click();
            QWidget* before = field(c.Before);
            before->setFocus(Qt::TabFocusReason);
            SendKey(before, Qt::Key_Tab);
            QWidget* rb = selected(c.Block);
            ASSERT_TRUE(rb);
            EXPECT_EQ(W->focusWidget(), rb);
            if (c.After) {
                field(c.After)->setFocus(Qt::TabFocusReason);
                SendKey(field(c.After), Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(W->focusWidget(), rb);
            }
            SendKey(W->focusWidget(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            EXPECT_EQ(selected(c.Block), rb);
        }
}

// Shows the input window on its cooling block, the window active: anew and in
// the information mode or not when Info is given, as the keyboard tests of the
// mould grid need it.  Returns the grid.
QTableWidget* ShowMouldBlock(std::unique_ptr<TfmData>& W, std::optional<bool> Info = std::nullopt) {
    if (Info) {
        W = std::make_unique<TfmData>(nullptr);
        fmData = W.get();
        W->FInfoMode = *Info;
    }
    W->show();
    W->activateWindow();
    W->GoToDataBlock(3);
    QApplication::setActiveWindow(W.get());
    return W->Control<QTableWidget>("sgMouldScKoefs");
}

// Tab into the mould grid puts the keyboard in section 1's length, where
// what is typed next lands.
void TabIntoTheGridTypesInSection1(TfmData& W, QTableWidget* Grid) {
    Grid->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid->currentRow(), 1);
    EXPECT_EQ(Grid->currentColumn(), 1);
    Type(W.focusWidget(), QStringLiteral("5"));
    EXPECT_EQ(Grid->item(1, 1)->text(), "5");
}

// Tab into the mould grid puts the keyboard in section 1's length, where it
// shows and typing lands; the arrows do not take it onto the header row or the
// section numbers, which show no mark and take nothing typed.
TEST_F(InputWindow, TheMouldGridKeepsTheKeyboardOffItsFixedCells) {
    QTableWidget* grid = ShowMouldBlock(W);
    TabIntoTheGridTypesInSection1(*W, grid);
    for (const int key : {Qt::Key_Up, Qt::Key_Left}) {
        grid->setCurrentCell(1, 1);
        SendKey(grid, key);
        EXPECT_EQ(grid->currentRow(), 1) << key;
        EXPECT_EQ(grid->currentColumn(), 1) << key;
    }
}

// A smaller section count clears the current cell of a row it takes away;
// Tab into the grid afterwards still puts the keyboard in section 1's length,
// where typing lands, not on no cell at all.
TEST_F(InputWindow, TabIntoTheMouldGridAfterItsCurrentCellWasClearedStartsInSection1) {
    QTableWidget* grid = ShowMouldBlock(W);
    auto* count = W->Control<SpinEdit>("seMouldSecNumb");
    grid->setCurrentCell(2, 1);
    count->Edit()->setFocus();
    count->Edit()->selectAll();
    Type(W->focusWidget(), QStringLiteral("1"));
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(W->focusWidget(), count->Edit());
    TabIntoTheGridTypesInSection1(*W, grid);
}

// Shift+Tab from section 1's length, whose previous cell is a section number,
// leaves the grid for the field before it: from the cell editor that Tab
// from the section count opened there, back to the count, and from the cell
// itself in the information mode, which opens no editor.  The grid does not
// hold the keyboard there; from a later cell Shift+Tab still moves within it.
TEST_F(InputWindow, ShiftTabLeavesTheMouldGridFromItsFirstCell) {
    StartTask();
    for (const bool info : {false, true}) {
        SCOPED_TRACE(info ? "information mode" : "edit mode");
        QTableWidget* grid = ShowMouldBlock(W, info);
        QLineEdit* count = W->Control<SpinEdit>("seMouldSecNumb")->Edit();
        const auto inGrid = [&] { return W->focusWidget() == grid || grid->isAncestorOf(W->focusWidget()); };
        if (info) {
            grid->setFocus(Qt::TabFocusReason);
        } else {
            count->setFocus(Qt::OtherFocusReason);
            SendKey(count, Qt::Key_Tab);
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(inGrid());
        ASSERT_EQ(grid->currentRow(), 1);
        ASSERT_EQ(grid->currentColumn(), 1);
        EXPECT_EQ(W->focusWidget() != grid, !info) << "an editor is open in the edit mode only";
        SendKey(W->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_FALSE(inGrid());
        if (!info) {
            EXPECT_EQ(W->focusWidget(), count);
            grid->setCurrentCell(1, 2);
            grid->setFocus(Qt::OtherFocusReason);
            SendKey(W->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(inGrid());
            EXPECT_EQ(grid->currentColumn(), 1);
        }
    }
}

// Tab and Shift+Tab walk the mould grid's editable cells in reading order,
// past the section numbers, and leave it from its last cell: the grid's own
// move from the end of a row lands on the next section's number, which is
// refused, and held the keyboard at the end of section 1 for good.  The field
// after the grid is scrolled into view.  From the open editor as from the cell
// itself in the information mode.
TEST_F(InputWindow, TabWalksTheMouldGridPastTheSectionNumbersAndLeavesItAtItsEnd) {
    StartTask();
    const struct {
        int Row, Col, Key, ToRow, ToCol;  // ToRow -1: the keyboard leaves the grid
    } moves[] = {
        {1, 4, Qt::Key_Tab, 2, 1},
        {2, 1, Qt::Key_Backtab, 1, 4},
        {1, 2, Qt::Key_Tab, 1, 3},
        {2, 4, Qt::Key_Tab, -1, 0},
    };
    for (const bool info : {false, true}) {
        QTableWidget* grid = ShowMouldBlock(W, info);
        ASSERT_EQ(grid->rowCount(), 3) << "two sections";
        const auto inGrid = [&] { return W->focusWidget() == grid || grid->isAncestorOf(W->focusWidget()); };
        for (const auto& m : moves) {
            SCOPED_TRACE(testing::Message() << (info ? "information mode" : "edit mode") << ", key " << m.Key
                                            << " from " << m.Row << "," << m.Col);
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentCell(m.Row, m.Col);
            if (!info)
                grid->edit(grid->currentIndex());
            QCoreApplication::processEvents();
            ASSERT_TRUE(inGrid());
            ASSERT_EQ(W->focusWidget() != grid, !info) << "an editor is open in the edit mode only";
            SendKey(W->focusWidget(), m.Key, m.Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
            if (m.ToRow < 0) {
                EXPECT_FALSE(inGrid());
                ASSERT_NE(W->focusWidget(), nullptr);
                EXPECT_FALSE(W->focusWidget()->visibleRegion().isEmpty()) << "the field is scrolled into view";
            } else {
                EXPECT_TRUE(inGrid());
                EXPECT_EQ(grid->currentRow(), m.ToRow);
                EXPECT_EQ(grid->currentColumn(), m.ToCol);
            }
        }
    }
}

// Tab walks ten sections, more than the data box shows at once: each cell
// the keyboard reaches is scrolled into the box's view, so what is typed
// there is seen; a cell left below the box's edge took it unseen.  Shift+Tab
// back likewise.
TEST_F(InputWindow, TabThroughTheMouldGridKeepsTheCurrentCellInTheBoxsView) {
    QTableWidget* grid = ShowMouldBlock(W);
    Set("seMouldSecNumb", "10");
    ASSERT_EQ(grid->rowCount(), 11);
    auto* box = W->Control<QScrollArea>("SBData");
    const auto inGrid = [&] { return W->focusWidget() == grid || grid->isAncestorOf(W->focusWidget()); };
    const auto shown = [&] {
        const QRect cell = grid->visualRect(grid->currentIndex());
        const QRect inBox(grid->viewport()->mapTo(box->viewport(), cell.topLeft()), cell.size());
        return box->viewport()->rect().contains(inBox) && grid->viewport()->rect().contains(cell);
    };
    QLineEdit* count = W->Control<SpinEdit>("seMouldSecNumb")->Edit();
    count->setFocus(Qt::OtherFocusReason);
    box->ensureWidgetVisible(count);
    int steps = 0;
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        const Qt::KeyboardModifiers mods = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        if (key == Qt::Key_Backtab) {
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentCell(10, 4);
            box->ensureWidgetVisible(grid, 0, 0);
            QCoreApplication::processEvents();
        }
        do {
            SendKey(W->focusWidget(), key, mods);
            QCoreApplication::processEvents();
            ++steps;
            if (inGrid()) {
                EXPECT_TRUE(shown()) << "row " << grid->currentRow() << ", column " << grid->currentColumn();
            }
        } while (inGrid() && steps < 200);
    }
    EXPECT_LT(steps, 200) << "the keyboard left the grid at either end";
}

// The mouse wheel and the scroll bars scroll the data box, and the mould grid
// its rows, and leave the keyboard where it is.  A key the field then takes
// brings it back into view before it lands: the field (or the cell editor)
// scrolled away took what was typed unseen, a «9» replacing section 1's
// length under the ten sections' lower rows.  A field in view stays where
// it is.
TEST_F(InputWindow, TypingBringsAFieldScrolledAwayBackIntoView) {
    QTableWidget* grid = ShowMouldBlock(W);
    Set("seMouldSecNumb", "10");
    ASSERT_EQ(grid->rowCount(), 11);
    auto* box = W->Control<QScrollArea>("SBData");
    QScrollBar* boxBar = box->verticalScrollBar();
    const auto inBox = [&](QWidget* Field, const QRect& Rect) {
        const QRect at(Field->mapTo(box->viewport(), Rect.topLeft()), Rect.size());
        return box->viewport()->rect().contains(at);
    };
    const struct {
        const char* Field;  // nullptr: the editor of section 1's length
        bool ScrollBox;     // the box scrolled away; else the grid's rows
        int GridRow;        // the grid's top row scrolled to, -1 its last
        int Key;
        QString Text;
    } cases[] = {
        {"edT0_Casting", true, 0, '5', QStringLiteral("5")},
        {"seMouldSecNumb", true, 0, Qt::Key_Up, QString()},
        {"edkkr1", true, 0, Qt::Key_Backspace, QStringLiteral("\b")},
        {nullptr, false, -1, '9', QStringLiteral("9")},
        {nullptr, false, 1, '9', QStringLiteral("9")},  // section 1 under the header row
        {nullptr, true, 0, '9', QStringLiteral("9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Field ? c.Field : "section 1's length")
                                        << (c.ScrollBox ? ", box scrolled" : ", grid scrolled"));
        QWidget* field = nullptr;
        if (c.Field) {
            field = W->Control(c.Field);
            if (auto* spin = qobject_cast<SpinEdit*>(field))
                field = spin->Edit();
            box->ensureWidgetVisible(field);
            field->setFocus(Qt::MouseFocusReason);
        } else {
            box->ensureWidgetVisible(grid, 0, 0);
            field = grid->indexWidget(grid->model()->index(1, 1));
            if (!field)
                field = EditCell(grid, 1, 1);
            ASSERT_NE(field, nullptr);
            static_cast<QLineEdit*>(field)->selectAll();
            field->setFocus(Qt::MouseFocusReason);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(W->focusWidget(), field);
        // In view, the field keeps the box where it stands.
        const int stands = boxBar->value();
        SendKey(field, c.Key, Qt::NoModifier, c.Text);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxBar->value(), stands) << "a field in view";
        if (c.ScrollBox) {
            boxBar->setValue(field->mapTo(box->widget(), QPoint(0, 0)).y() > boxBar->maximum() / 2
                                 ? boxBar->minimum()
                                 : boxBar->maximum());
        } else {
            QScrollBar* rows = grid->verticalScrollBar();
            rows->setValue(c.GridRow < 0 ? rows->maximum() : c.GridRow);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(W->focusWidget(), field);
        // The cell of the grid shows in the grid, below its header row, and
        // in the box.
        const auto shown = [&] {
            if (c.Field)
                return inBox(field, field->rect());
            const QRect cell = grid->visualRect(grid->model()->index(1, 1));
            return grid->viewport()->rect().contains(cell) && cell.top() >= grid->rowHeight(0) &&
                   inBox(grid->viewport(), cell);
        };
        ASSERT_FALSE(shown()) << "scrolled out of view";
        SendKey(field, c.Key, Qt::NoModifier, c.Text);
        QCoreApplication::processEvents();
        EXPECT_EQ(W->focusWidget(), field);
        EXPECT_TRUE(shown());
        if (!c.Field) {
            EXPECT_EQ(grid->item(1, 1)->text(), "99");
        }
    }
}

// Keys that act on nothing in a field (lock keys, Print, Pause, the volume
// and media keys, the Super key) leave a box scrolled away from it where it
// stands: the volume keys made the box jump back to the field while the user
// read another part of it.  A Ctrl shortcut acts on the field and brings it
// back.
TEST_F(InputWindow, KeysThatActOnNoFieldLeaveTheScrolledBoxWhereItStands) {
    ShowMouldBlock(W);
    auto* box = W->Control<QScrollArea>("SBData");
    QScrollBar* bar = box->verticalScrollBar();
    QWidget* field = W->Control("edT0_Casting");
    const auto inBox = [&] {
        const QRect at(field->mapTo(box->viewport(), QPoint(0, 0)), field->size());
        return box->viewport()->rect().contains(at);
    };
    const struct {
        int Key;
        Qt::KeyboardModifiers Mods;
        QString Text;
        bool Brings;
    } cases[] = {
        {Qt::Key_ScrollLock, Qt::NoModifier, {}, false},
        {Qt::Key_Pause, Qt::NoModifier, {}, false},
        {Qt::Key_Print, Qt::NoModifier, {}, false},
        {Qt::Key_VolumeUp, Qt::NoModifier, {}, false},
        {Qt::Key_MediaPlay, Qt::NoModifier, {}, false},
        {Qt::Key_Super_L, Qt::MetaModifier, {}, false},
        {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.Key);
        box->ensureWidgetVisible(field);
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(W->focusWidget(), field);
        bar->setValue(field->mapTo(box->widget(), QPoint(0, 0)).y() > bar->maximum() / 2 ? bar->minimum()
                                                                                         : bar->maximum());
        QCoreApplication::processEvents();
        ASSERT_FALSE(inBox()) << "scrolled out of view";
        const int stands = bar->value();
        SendKey(field, c.Key, c.Mods, c.Text);
        QCoreApplication::processEvents();
        EXPECT_EQ(W->focusWidget(), field);
        if (c.Brings)
            EXPECT_TRUE(inBox());
        else
            EXPECT_EQ(bar->value(), stands);
    }
}

}  // namespace

// In information mode most fields are locked, and a block or part may have
// no field the keyboard can take.  Choosing it then leaves the keyboard in no
// field rather than in one hidden with another block or scrolled out of view
// (the mould grid, far down the cooling block), where the arrow keys moved
// the grid's current cell unseen.  Shown again for information, the window
// does not keep the keyboard in a field of the block it left.
TEST_F(InputWindow, InInformationModeTheKeyboardStaysInSight) {
    StartTask();
    W->FInfoMode = true;
    ShowActive();
    auto* box = W->findChild<QScrollArea*>("SBData");
    const auto inSight = [&](const std::string& After) {
        QApplication::processEvents();
        QWidget* f = W->focusWidget();
        if (!f || !box->isAncestorOf(f))
            return;
        EXPECT_TRUE(f->isVisible()) << After << ": " << f->metaObject()->className();
        const QRect at(f->mapTo(box->viewport(), QPoint(0, 0)), f->size());
        EXPECT_TRUE(box->viewport()->rect().intersects(at)) << After << ": " << f->metaObject()->className();
    };
    const char* choices[] = {"lbCool", "rbPhys", "rbCool", "lbCAir", "lbCWater", "lbGeom", "rbNum",
                             "lbCool",  "lbCMould", "rbGeom", "lbCCrossSize"};
    for (const char* c : choices) {
        QWidget* w = W->Control(c);
        if (!w->isVisible())
            continue;  // a contents item of another block
        Click(w);
        inSight(std::string("after ") + c);
    }
    // From no field, Tab and Shift+Tab go to a field in view.
    for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
        Click(W->Control("lbCool"));
        QApplication::processEvents();
        if (QWidget* f = W->focusWidget())
            f->clearFocus();
        SendKey(W.get(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_NE(W->focusWidget(), nullptr);
        inSight("key " + std::to_string(key) + " from no field");
    }
    // The keyboard left in a zone's counter of the cooling block, the window
    // shown again for information.
    W->GoToDataBlock(3);
    W->Control<SpinEdit>("seSpCount_NH")->Edit()->setFocus(Qt::OtherFocusReason);
    W->hide();
    W->show();
    QApplication::setActiveWindow(W.get());
    inSight("shown again");
}

// Keys a field does not take (Up and Down in a text field, the page keys)
// leave the data box where it is: it scrolled by them, a step a key, until
// the field being typed in was out of view with the keyboard still in it.
TEST_F(InputWindow, KeysAFieldDoesNotTakeLeaveItInView) {
    ShowActive();
    auto* box = W->findChild<QScrollArea*>("SBData");
    const struct {
        int Block;
        const char* Field;
    } fields[] = {{3, "edT0_Casting"}, {1, "edDrawRate"}, {4, "edcfOutStep"}};
    for (const auto& c : fields)
        for (const int key : {int(Qt::Key_Down), int(Qt::Key_Up), int(Qt::Key_PageDown), int(Qt::Key_PageUp)}) {
            SCOPED_TRACE(testing::Message() << c.Field << ", key " << key);
            W->GoToDataBlock(c.Block);
            QWidget* field = W->Control(c.Field);
            box->ensureWidgetVisible(field);
            field->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(W->focusWidget(), field);
            const int at = box->verticalScrollBar()->value();
            for (int i = 0; i < 40; ++i)
                SendKey(field, key);
            EXPECT_EQ(box->verticalScrollBar()->value(), at);
            EXPECT_EQ(W->focusWidget(), field);
        }
}

namespace {

// What a child run of the screen test below is told to expect.
constexpr const char* kScreenCase = "ZARN_TEST_INPUT_SCREEN";

// On the screen the test runs on: the window lies inside the screen's free
// area, at its design place and size where the area holds it; its buttons at
// the bottom scroll into sight; shown again after being dragged past the
// screen's bottom, it comes back inside.
void ExpectInputWindowInsideTheScreen(TfmData& W, bool DesignFits) {
    W.show();
    QCoreApplication::processEvents();
    QScreen* screen = W.screen();
    ASSERT_TRUE(screen);
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(W.frameGeometry()));
    if (DesignFits)
        EXPECT_EQ(W.geometry(), QRect(12, 38, 1003, 661));
    else
        EXPECT_TRUE(W.width() < 1003 || W.height() < 661);
    auto* box = W.findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_TRUE(box);
    for (const char* name : {"lbOK", "lbClose"}) {
        QWidget* button = W.Control(name);
        ASSERT_TRUE(button) << name;
        box->ensureWidgetVisible(button, 0, 0);
        const QRect at(button->mapTo(&W, QPoint(0, 0)), button->size());
        EXPECT_TRUE(W.rect().contains(at)) << name;
    }
    W.hide();
    W.move(area.left() + 40, area.bottom() - 100);
    W.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(W.frameGeometry()));
    W.hide();
}

// The window opens at its design place and size, larger than a small screen
// (or a scaled one: 1280 x 1024 at 200 % is 640 x 512), where its buttons lay
// below the screen's edge, out of reach.  It keeps inside the screen.
TEST_F(InputWindow, OpensInsideTheScreenWithItsButtonsInReach) {
    // The test screen (800 x 800) is narrower than the window.
    ExpectInputWindowInsideTheScreen(*W, false);

    const QString config = QDir::temp().filePath(QStringLiteral("zarn-input-screen.json"));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens":[{"name":"big","x":0,"y":0,"width":1600,"height":1000}]})");
    }
    struct Case {
        const char* Platform;
        const char* Scale;
        const char* Expect;
    };
    const QString bigScreen = QStringLiteral("offscreen:configfile=") + config;
    for (const Case& c : {Case{"offscreen", "2", "small"}, Case{"offscreen", "1.5", "small"},
                          Case{nullptr, "1", "design"}}) {
        const TChildRun run =
            RunChildTest(QStringLiteral("InputWindow.DISABLED_InsideTheScreenItRunsOn"),
                         {{QStringLiteral("QT_QPA_PLATFORM"), c.Platform ? QString::fromLatin1(c.Platform) : bigScreen},
                          {QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.Scale)},
                          {QString::fromLatin1(kScreenCase), QString::fromLatin1(c.Expect)}});
        EXPECT_TRUE(run.Passed) << c.Scale << " " << run.Output;
    }
    QFile::remove(config);
}

// Run by the test above as a child on a scaled or a large screen.
TEST_F(InputWindow, DISABLED_InsideTheScreenItRunsOn) {
    const QByteArray expect = qgetenv(kScreenCase);
    ASSERT_FALSE(expect.isEmpty());
    ExpectInputWindowInsideTheScreen(*W, expect == "design");
}

}  // namespace

// Run as a child by the test below: the window shown and read, and a block
// left, on a main thread whose stack is cut to half a megabyte (ulimit -s).
TEST_F(InputWindow, DISABLED_ReadOnASmallStack) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = 512 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &limit), 0);
    W->show();
    Set("seNX_Casting", "30");
    W->GoToDataBlock(2);
    W->ReadInputs();
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &before), 0);
    ASSERT_TRUE(GetData);
    EXPECT_EQ(GetData->Cross.NX, 30);
}

// The inputs of a task are read on a small stack: the copies of the records
// kept while the window is read (a few hundred kilobytes each) overflowed a
// stack of half a megabyte at «Начать счет».
TEST_F(InputWindow, InputsAreReadOnASmallStack) {
    const TChildRun run = RunChildTest(QStringLiteral("InputWindow.DISABLED_ReadOnASmallStack"));
    EXPECT_TRUE(run.Passed) << run.Output;
}

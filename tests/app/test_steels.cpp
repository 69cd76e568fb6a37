// The steel chemistry window and what it writes into the input window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <memory>

#include "AppFixture.h"
#include "app/ufmData.h"
#include "app/ufmSteels.h"
#include "data/uprConv.h"
#include "data/uprDataSet.h"
#include "data/uprDataSetIO.h"
#include "model/uprResearchTools.h"
#include "platform/ClickLabel.h"

namespace {

// Records whether a window is blocked by a modal one.
class BlockWatch : public QObject {
public:
    bool Blocked = false;
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::WindowBlocked)
            Blocked = true;
        else if (E->type() == QEvent::WindowUnblocked)
            Blocked = false;
        return false;
    }
};

class Steels : public ::testing::Test {
protected:
    std::unique_ptr<TInputRecords> SavedRecords;
    std::unique_ptr<TTask> SavedTask;
    std::unique_ptr<TGetData> SavedGetData;
    std::unique_ptr<TfmSteels> S;
    std::unique_ptr<TfmData> W;

    void SetUp() override {
        App();
        SavedRecords = std::make_unique<TInputRecords>(TInputRecords::Capture());
        SavedTask = std::move(Task);
        SavedGetData = std::move(GetData);
        S = std::make_unique<TfmSteels>(nullptr);
        fmSteels = S.get();
        W = std::make_unique<TfmData>(nullptr);
        fmData = W.get();
        W->show();
    }
    void TearDown() override {
        W.reset();
        S.reset();
        Task = std::move(SavedTask);
        GetData = std::move(SavedGetData);
        SavedRecords->Apply();
    }
    // Puts a text into a content cell and runs the edit action, as a keystroke does.
    void Content(int Row, const QString& Text) {
        S->Grid()->item(Row, 1)->setText(Text);
        S->sgChemiaSetEditText(Row, 1);
    }
    QString T(const char* Name) { return QString::fromStdString(W->Text(Name)); }
    QStringList Results() { return {T("edTLiq"), T("edTSol"), T("edKdist")}; }
    // Opens the editor of a content cell, as a click into it does, and returns it.
    QLineEdit* Edit(int Row) {
        QTableWidget* g = S->Grid();
        g->setCurrentCell(Row, 1);  // opens the editor, as every trigger does
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto editors = g->viewport()->findChildren<QLineEdit*>();
        return editors.size() == 1 ? editors.front() : nullptr;
    }
    // Empties the editor and enters Text one character at a time, each a
    // change of the cell's text.
    static void Retype(QLineEdit* Editor, const QString& Text) {
        Editor->clear();
        for (const QChar c : Text)
            Editor->insert(QString(c));
    }
    // Leaves the cell being edited for the element's name beside it.
    void Leave(int Row) { S->Grid()->setCurrentCell(Row, 0); }
    bool Marked(int Row) {
        QTableWidgetItem* item = S->Grid()->item(Row, 1);
        return item->background().style() != Qt::NoBrush && item->background().color() == BadContentColour &&
               !item->toolTip().isEmpty();
    }
};

TEST_F(Steels, DefaultChemistryGivesTheSteelOfGroupThree) {
    EXPECT_EQ(S->windowTitle(), "Группы стали");
    EXPECT_EQ(S->Grid()->item(0, 0)->text(), "Химический элемент");
    EXPECT_EQ(S->Grid()->item(4, 0)->text(), "Сера {S}");
    EXPECT_EQ(S->Grid()->item(1, 1)->text(), "0,41");
    EXPECT_EQ(S->Grid()->item(4, 1)->text(), "0,012");
    EXPECT_EQ(S->Grid()->item(8, 1)->text(), "0");
    // A keystroke in a content cell recomputes from the whole column.
    S->show();
    QTableWidget* g = S->Grid();
    g->setCurrentCell(2, 1);
    g->editItem(g->item(2, 1));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText("0,2");
    editor->setText("0,27");
    EXPECT_EQ(CarbonGroup(), 3);
    EXPECT_NEAR(CalcLiquidus(), 1504.911, 1e-9);
    EXPECT_NEAR(CalcSolidus(), 1435.94918, 1e-9);
    EXPECT_EQ(T("edTLiq"), "1504,9");
    EXPECT_EQ(T("edTSol"), "1435,9");
    EXPECT_EQ(T("edKdist"), "0,75");
}

// An element's name takes what the key filter lets through, typed or pasted,
// and keeps its own letters.
TEST_F(Steels, NamesKeepTheirLettersAndTakeOnlyWhatCanBeTyped) {
    QTableWidget* g = S->Grid();
    g->setCurrentCell(3, 0);
    g->editItem(g->item(3, 0));
    const auto editors = g->viewport()->findChildren<QLineEdit*>();
    ASSERT_EQ(editors.size(), 1);
    QLineEdit* name = editors.front();
    name->setFocus();
    ASSERT_EQ(name->text(), "Марганец {Mn}");
    name->end(false);
    name->insert(QStringLiteral("Ab.12"));
    EXPECT_EQ(name->text(), "Марганец {Mn},12");
    EXPECT_EQ(name->cursorPosition(), name->text().size());
    name->setSelection(0, 8);  // "Марганец"
    name->insert(QStringLiteral("x5"));
    EXPECT_EQ(name->text(), "5 {Mn},12");
}

TEST_F(Steels, CarbonGroupsAndTheirBoundaries) {
    const struct {
        const char* Carbon;
        int Group;
        const char* Liquidus;
        const char* Kdist;
    } cases[] = {
        {"0,08", 1, nullptr, "0,75"}, {"0,081", 2, nullptr, "0,75"}, {"0,25", 2, nullptr, "0,75"},
        {"0,44", 3, "1503", "0,75"},  {"0,45", 3, nullptr, "0,75"},  {"0,46", 4, "1529,7", "0,75"},
        {"0,5", 4, nullptr, "0,75"},  {"0,51", 4, nullptr, "0,62"},
    };
    for (const auto& c : cases) {
        Content(1, c.Carbon);
        EXPECT_EQ(CarbonGroup(), c.Group) << c.Carbon;
        if (c.Liquidus) {
            EXPECT_EQ(T("edTLiq"), c.Liquidus) << c.Carbon;
        }
        EXPECT_EQ(T("edKdist"), c.Kdist) << c.Carbon;
    }
    // The odd coefficients stand as given: carbon 7 in group 4, chromium 35 in groups 1 and 2.
    EXPECT_EQ(LiquidusCoefficients[2][0], 7);
    EXPECT_EQ(LiquidusCoefficients[0][5], 35);
    Content(1, "0,1");
    Content(6, "1");
    EXPECT_NEAR(CalcLiquidus(), 1539 - (80 * 0.1 + 14 * 0.27 + 4 * 0.58 + 35 * 0.012 + 35 * 0.015 +
                                        35 * 1 + 1.4 * 0.05 + 3.4 * 0.02),
                1e-9);
    for (int r = 1; r <= 10; ++r)
        Content(r, "0");
    EXPECT_EQ(CarbonGroup(), 1);
    EXPECT_EQ(T("edTLiq"), "1539");
    EXPECT_EQ(T("edTSol"), "1527");
    EXPECT_EQ(T("edKdist"), "0,75");
}

TEST_F(Steels, IncompleteTextsAndOtherWindowsChangeNothing) {
    Content(1, "0,2");
    const auto stored = SteelChemistry;
    const QString liq = T("edTLiq");
    Content(3, "");  // an emptied cell
    Content(3, "1E");  // no number yet: nothing stored, nothing written
    EXPECT_EQ(SteelChemistry, stored);
    EXPECT_EQ(T("edTLiq"), liq);
    Content(3, "0,58");
    // A name edited in column 0 recomputes with the unchanged contents.
    W->SetText("edTLiq", "1");
    S->Grid()->item(3, 0)->setText("Mn");
    S->sgChemiaSetEditText(3, 0);
    EXPECT_EQ(T("edTLiq"), liq);
    // An input window in information mode receives nothing.
    W->hide();
    W->FInfoMode = true;
    W->show();
    const QString shown = T("edTLiq");
    Content(1, "0,6");
    EXPECT_EQ(T("edTLiq"), shown);
}

// A content outside 0..100 % is marked and leaves the results as they were;
// a valid content clears the mark.
TEST_F(Steels, ContentsOutsideZeroToHundredPercentAreMarkedAndNotComputed) {
    Content(1, "0,2");
    const auto stored = SteelChemistry;
    const QString liq = T("edTLiq"), sol = T("edTSol"), kdist = T("edKdist");
    for (const char* bad : {"1E308", "-0,1", "100,5"}) {
        Content(1, bad);
        EXPECT_EQ(SteelChemistry, stored) << bad;
        EXPECT_EQ(T("edTLiq"), liq) << bad;
        EXPECT_EQ(T("edTSol"), sol) << bad;
        EXPECT_EQ(T("edKdist"), kdist) << bad;
        EXPECT_EQ(S->Grid()->item(1, 1)->background().color(), BadContentColour) << bad;
    }
    Content(1, "100");
    EXPECT_EQ(S->Grid()->item(1, 1)->background().style(), Qt::NoBrush);
    EXPECT_EQ(SteelChemistry[0], 100);
    EXPECT_EQ(T("edTLiq"), "832,88");
}

// A cell typed into until it holds no content of 0 to 100 % is marked, with
// its reason, and named in the hint; the input window shows what it showed
// before the cell was edited, not the results of a keystroke on the way.  A
// valid text recomputes from the whole table.
TEST_F(Steels, AWrongCellTakesBackTheResultsOfItsEdit) {
    S->show();
    QLineEdit* carbon = Edit(1);
    ASSERT_TRUE(carbon);
    Retype(carbon, "0,2");
    Leave(1);
    const QStringList before = Results();
    ASSERT_EQ(before, QStringList({"1513", "1473,1", "0,75"}));
    const struct {
        const char* Text;
        QStringList Shown;  // empty: the results as before
    } cases[] = {
        {"1E", {}}, {"-", {}}, {"150", {}}, {"-1", {}}, {"", {}}, {"abc", {}},
        {"1,5", {"1495,8", "1448,2", "0,75"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const bool valid = !c.Shown.isEmpty();
        QLineEdit* silicon = Edit(2);
        ASSERT_TRUE(silicon);
        Retype(silicon, c.Text);
        EXPECT_EQ(Marked(2), !valid);
        EXPECT_EQ(silicon->palette().color(QPalette::Base) == BadContentColour, !valid);
        EXPECT_EQ(S->Hint()->isVisibleTo(S.get()), !valid);
        EXPECT_EQ(Results(), valid ? c.Shown : before);
        if (!valid) {
            EXPECT_TRUE(S->Hint()->text().contains("Si")) << S->Hint()->text().toStdString();
        }
        // Leaving the cell keeps its mark and what the input window shows.
        Leave(2);
        EXPECT_EQ(Marked(2), !valid);
        EXPECT_EQ(Results(), valid ? c.Shown : before);
        // A valid content recomputes; the next case starts from the table before.
        silicon = Edit(2);
        ASSERT_TRUE(silicon);
        Retype(silicon, "0,27");
        EXPECT_FALSE(Marked(2));
        EXPECT_FALSE(S->Hint()->isVisibleTo(S.get()));
        EXPECT_EQ(Results(), before);
        Leave(2);
    }
}

// With two wrong cells, fixing one computes nothing; a result field the user
// typed into meanwhile is left as typed.  Fixing both recomputes.
TEST_F(Steels, ResultsWaitForEveryWrongCell) {
    S->show();
    const QStringList shown = Results();
    QLineEdit* cell = Edit(2);
    ASSERT_TRUE(cell);
    Retype(cell, "150");
    cell = Edit(3);
    ASSERT_TRUE(cell);
    Retype(cell, "1E");
    EXPECT_TRUE(Marked(2));
    EXPECT_TRUE(Marked(3));
    EXPECT_TRUE(S->Hint()->text().contains("Si, Mn")) << S->Hint()->text().toStdString();
    EXPECT_EQ(Results(), shown);
    W->SetText("edTSol", "1450");
    cell = Edit(2);
    ASSERT_TRUE(cell);
    Retype(cell, "1,5");
    EXPECT_FALSE(Marked(2));
    EXPECT_TRUE(Marked(3));
    EXPECT_EQ(Results(), QStringList({shown[0], "1450", shown[2]}));
    cell = Edit(3);
    ASSERT_TRUE(cell);
    Retype(cell, "1E1");  // 10 %
    EXPECT_FALSE(Marked(3));
    EXPECT_FALSE(S->Hint()->isVisibleTo(S.get()));
    EXPECT_NEAR(CalcLiquidus(), 1539 - (65 * 0.41 + 13 * 1.5 + 4.8 * 10 + 30 * 0.012 + 30 * 0.015 +
                                        1.5 * 0.08 + 4.3 * 0.05),
                1e-9);
    EXPECT_EQ(T("edTLiq"), QString::fromStdString(FormatGeneral(CalcLiquidus(), 5)));
    EXPECT_EQ(T("edTSol"), QString::fromStdString(FormatGeneral(CalcSolidus(), 5)));
}

// Opened from the modal input window, the chemistry window is not blocked by it,
// writes into it, closes with it and outlives it with its contents.
TEST_F(Steels, UsableBesideTheModalInputWindow) {
    W->hide();
    BlockWatch steelsWatch, otherWatch;
    S->installEventFilter(&steelsWatch);
    QWidget other;  // an ordinary window, blocked by the modal one
    other.installEventFilter(&otherWatch);
    other.show();
    bool besideBlocked = true, otherBlocked = false;
    QString written;
    QTimer::singleShot(0, W.get(), [&] {
        Click(W->Control("lbSteels"));
        QApplication::processEvents();
        besideBlocked = steelsWatch.Blocked;
        otherBlocked = otherWatch.Blocked;
        Content(1, "0,44");
        written = T("edTLiq");
        Click(W->Control("lbOK"));
    });
    ASSERT_EQ(W->exec(), QDialog::Accepted);
    EXPECT_FALSE(S->isVisible());
    EXPECT_FALSE(besideBlocked);
    EXPECT_TRUE(otherBlocked);
    EXPECT_EQ(written, "1503");
    W.reset();  // the input window goes; the chemistry window stays, hidden
    ASSERT_TRUE(fmSteels);
    EXPECT_EQ(S->parentWidget(), nullptr);
    EXPECT_EQ(S->Grid()->item(1, 1)->text(), "0,44");
}

// The keyboard never stands unseen on the header row: when the window opens
// it is in carbon's content, where typing goes, and Up from the first element
// stays there.
TEST_F(Steels, TheKeyboardStartsInTheFirstContentAndKeepsOffTheHeader) {
    Click(W->Control("lbSteels"));
    QApplication::processEvents();
    QTableWidget* g = S->Grid();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == g || g->isAncestorOf(focus));
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 1);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->model()->index(1, 1)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(QStringLiteral("0,44"));
    EXPECT_EQ(g->item(1, 1)->text(), "0,44");
    EXPECT_EQ(T("edTLiq"), "1503");

    // Shift+Tab from the first element goes round to the last one's content.
    const struct {
        int Col;
        int Key;
        int ToRow, ToCol;
    } moves[] = {{0, Qt::Key_Up, 1, 0}, {1, Qt::Key_Up, 1, 1}, {0, Qt::Key_Backtab, 10, 1}};
    for (const auto& m : moves) {
        g->setCurrentCell(1, m.Col);
        SendKey(g, m.Key, m.Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(g->currentRow(), m.ToRow) << "key " << m.Key << " from column " << m.Col;
        EXPECT_EQ(g->currentColumn(), m.ToCol) << "key " << m.Key;
    }
}

// The grid is the window's only field: Tab from the last element's content
// goes round to the first element and Shift+Tab back.  The grid's own move
// wraps round onto the header row, which is refused, and held the keyboard on
// the last element for good.
TEST_F(Steels, TabGoesRoundTheGridPastTheHeaderRow) {
    Click(W->Control("lbSteels"));
    QApplication::processEvents();
    QTableWidget* g = S->Grid();
    const struct {
        int Row, Col, Key, ToRow, ToCol;
    } moves[] = {{10, 1, Qt::Key_Tab, 1, 0}, {1, 0, Qt::Key_Backtab, 10, 1}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "key " << m.Key << " from " << m.Row << "," << m.Col);
        g->setCurrentCell(m.Row, m.Col);
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus != g && g->isAncestorOf(focus)) << "the cell's editor is open";
        SendKey(focus, m.Key, m.Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(g->currentRow(), m.ToRow);
        EXPECT_EQ(g->currentColumn(), m.ToCol);
        focus = QApplication::focusWidget();
        EXPECT_TRUE(focus != g && g->isAncestorOf(focus)) << "an editor is open there";
    }
}


// A click on the cell the keyboard stands on, after Escape or Enter closed
// its editor, opens the editor at once: a digit typed straight after the
// click lands in that cell.  The grid used to wait a double-click interval
// before opening it; the digit was lost and the keyboard jumped to the next
// element whose content begins with it.
TEST_F(Steels, ADigitTypedRightAfterAClickOnTheCurrentCellLandsThere) {
    S->show();
    QTableWidget* g = S->Grid();
    for (const int closing : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(testing::Message() << "editor closed by key " << closing);
        g->setCurrentCell(4, 1);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && g->isAncestorOf(editor));
        SendKey(editor, closing);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(g->indexWidget(g->model()->index(4, 1)), nullptr);
        // A real click gives the grid the keyboard on the press.
        const QPoint at = g->visualRect(g->model()->index(4, 1)).center();
        g->setFocus(Qt::MouseFocusReason);
        QMouseEvent press(QEvent::MouseButtonPress, at, g->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, g->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &release);
        SendKey(QApplication::focusWidget(), Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        EXPECT_EQ(g->currentRow(), 4);
        EXPECT_EQ(g->item(4, 1)->text(), "0");
        EXPECT_EQ(g->item(5, 1)->text(), "0,015");
        Content(4, QStringLiteral("0,012"));
    }
}


// The window destroyed while a cell's editor holds the keyboard (at program
// exit) closes that editor without calling into the half-destroyed window;
// the sanitizer build reported the call.
TEST_F(Steels, GoesWithACellEditorOpen) {
    S->show();
    QTableWidget* g = S->Grid();
    g->setCurrentCell(2, 1);
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && g->isAncestorOf(editor));
    fmSteels = nullptr;
    S.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(QApplication::focusWidget(), editor);
}

}  // namespace

// The control parameters window: the read-out texts, the blocks and their
// selectors.

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "GraphFixture.h"

namespace {

// Checks the control window's texts and behaviour, from plain formatters to the live widgets. The
// formatter test needs no window. The others use the one the fixture builds afresh for each test
// together with a default task, reached through the shared fmContrRes. They write the task's state
// or click selectors, then read back texts, visibility, colours, scroll positions and the keyboard
// focus.
TEST(ControlTexts, ElapsedTimeInHoursMinutesAndSecondsAndTheDistance) {
    const struct {
        double Seconds;
        const char* Text;
    } times[] = {
        {0, "0 ч  0 мин  0 сек "},       {3725.4, "1 ч  2 мин  5 сек "},
        {3599.7, "1 ч  0 мин  0 сек "},  {59.5, "0 ч  1 мин  0 сек "},
        {58.5, "0 ч  0 мин  58 сек "},   {86399.4, "23 ч  59 мин  59 сек "},
    };
    // The whole time is rounded before it is split, so 3599.7 becomes 3600 and gives 1 h 0 min 0
    // sec, not 60 sec. Halves go to the even second: 59.5 gives 60, but 58.5 gives 58.
    for (const auto& t : times)
        EXPECT_EQ(ElapsedTimeText(t.Seconds), t.Text) << t.Seconds;
    // At most three decimals, with a decimal comma and no trailing zeros.
    EXPECT_EQ(DistanceText(0), "0м ");
    EXPECT_EQ(DistanceText(12.345678), "12,346м ");
    EXPECT_EQ(DistanceText(0.02), "0,02м ");
}

class ControlWindow : public GraphFixture {};

TEST_F(ControlWindow, ReadOutsStartEmptyAndFollowTheRunWhileHidden) {
    // The run loop's refresh of the fixture's task has written the first values.
    TfmContrRes& w = *fmContrRes;
    for (QLineEdit* e : {w.edCurrTSurf, w.edCurrLSol, w.edKSol, w.edQFMould, w.edQGWater,
                         w.edLiqDepth})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(w.mmCurrCoolZone->toPlainText().isEmpty());
    // The fixture's window may already hold a time and a distance, so their empty start is checked
    // on a second window.
    TfmContrRes fresh;
    EXPECT_TRUE(fresh.edCurrTime->text().isEmpty());
    EXPECT_TRUE(fresh.edCurrZ->text().isEmpty());

    // Set directly instead of stepping the task, so the expected texts are known exactly.
    Task->State.Pos.Time = 3725.4;
    Task->State.Pos.Z = 12.345678;
    EXPECT_FALSE(w.isVisible());
    w.PanRunViewRefresh();
    EXPECT_EQ(w.edCurrTime->text(), QStringLiteral("1 ч  2 мин  5 сек "));
    EXPECT_EQ(w.edCurrZ->text(), QStringLiteral("12,346м "));
    for (QLineEdit* e : {w.edCurrTime, w.edCurrZ, w.edCurrTSurf, w.edQFMould, w.edLiqDepth})
        EXPECT_TRUE(e->isReadOnly());
    EXPECT_TRUE(w.mmCurrCoolZone->isReadOnly());
    EXPECT_TRUE(w.mmCurrCoolZone->tabChangesFocus());
    EXPECT_EQ(w.size(), QSize(1003 - 8, 661 - 27));
}

TEST_F(ControlWindow, EveryShowingSelectsTheCurrentSectionBlock) {
    TfmContrRes& w = *fmContrRes;
    const QColor blue(0, 0, 255), navy(0, 0, 128);
    w.show();
    EXPECT_TRUE(w.rbCurrSection->isChecked());
    EXPECT_EQ(w.lbCurrHeader->text(), QStringLiteral("Текущее сечение"));

    Click(w.lbInfo);
    EXPECT_TRUE(w.rbInfo->isChecked());
    // isVisibleTo(&w) asks about the block relative to its window, so the answer holds even while
    // the window itself is hidden.
    EXPECT_TRUE(w.pnInfo->isVisibleTo(&w));
    EXPECT_FALSE(w.pnCurrSection->isVisibleTo(&w));
    EXPECT_EQ(w.lbCurrHeader->text(), QStringLiteral("Общая информация"));
    EXPECT_EQ(w.lbInfo->palette().color(QPalette::Window), blue);
    EXPECT_EQ(w.lbCurrSection->palette().color(QPalette::Window), navy);
    w.rbContrSections->click();
    EXPECT_EQ(w.lbCurrHeader->text(), QStringLiteral("Контрольные сечения"));
    EXPECT_TRUE(w.pnContrSections->isVisibleTo(&w));
    // Leaves another block chosen and the view scrolled down, the state that the next showing has
    // to reset.
    w.sbContrRes->verticalScrollBar()->setValue(w.sbContrRes->verticalScrollBar()->maximum());

    Click(w.Label4);
    EXPECT_FALSE(w.isVisible());
    w.show();
    EXPECT_TRUE(w.rbCurrSection->isChecked());
    EXPECT_TRUE(w.pnCurrSection->isVisibleTo(&w));
    EXPECT_FALSE(w.pnContrSections->isVisibleTo(&w));
    EXPECT_EQ(w.sbContrRes->verticalScrollBar()->value(), 0);
    EXPECT_EQ(w.sbContrRes->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(w.lbCurrSection->palette().color(QPalette::Window), blue);
    EXPECT_EQ(w.rbInfo->palette().color(QPalette::Window), navy);
    w.close();
}

// A read-out clicked into keeps the keyboard; choosing another block, by its
// label or its radio button, hides it, and the keyboard must not stay in the
// hidden block, neither in the active window nor in one the user comes back to.
TEST_F(ControlWindow, TheKeyboardDoesNotStayInABlockThatAnotherReplaces) {
    TfmContrRes& w = *fmContrRes;
    QWidget other;
    w.show();
    other.show();
    const struct {
        QWidget* Selector;
        bool Active;  // the window is active at the click
    } cases[] = {{w.lbInfo, true}, {w.lbInfo, false}, {w.rbInfo, true}, {w.rbInfo, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2")
                         .arg(c.Selector->metaObject()->className())
                         .arg(c.Active ? "active" : "inactive")
                         .toStdString());
        // The previous case left the information block showing; edCurrZ can take the focus only
        // once its own block is back.
        Click(w.lbCurrSection);
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        w.edCurrZ->setFocus(Qt::MouseFocusReason);
        // Without the focus in the read-out to begin with, the case would prove nothing.
        ASSERT_EQ(QApplication::focusWidget(), w.edCurrZ);
        // An inactive window remembers its focus widget and gives it the keyboard again on
        // activation, so the hidden read-out could get it back only then.
        if (!c.Active) {
            other.activateWindow();
            QApplication::setActiveWindow(&other);
        }
        Click(c.Selector);
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.pnInfo->isVisibleTo(&w));
        EXPECT_FALSE(w.pnCurrSection->isVisibleTo(&w));
        const QWidget* focus = QApplication::focusWidget();
        // No focus at all is accepted; a hidden widget holding it is not.
        EXPECT_TRUE(focus == nullptr || focus->isVisible());
    }
    w.close();
}

}  // namespace

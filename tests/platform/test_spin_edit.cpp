// A counter's arrows give its value (the typed whole number, or the minimum
// for a text that is none) one more or less, held to the range, whatever
// number of digits was typed.

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "PlatformApp.h"
#include "platform/SpinEdit.h"

namespace {

TEST(SpinEditArrows, StepTheValueWithinTheRangeWhateverWasTyped) {
    PlatformApp();
    SpinEdit spin;
    spin.SetRange(2, 150);
    const struct {
        const char* Typed;
        Qt::Key Key;
        const char* After;
    } cases[] = {
        {"149", Qt::Key_Up, "150"},
        {"150", Qt::Key_Up, "150"},
        {"2", Qt::Key_Down, "2"},
        {"200", Qt::Key_Down, "150"},
        {"2147483647", Qt::Key_Up, "150"},
        {"-2147483648", Qt::Key_Down, "2"},
        {"99999999999999999999", Qt::Key_Up, "3"},  // no whole number of the counter: the minimum
        {"999999999999", Qt::Key_Down, "2"},
        {"-99999999999", Qt::Key_Down, "2"},
        {"", Qt::Key_Up, "3"},
    };
    for (const auto& c : cases) {
        spin.SetText(QString::fromUtf8(c.Typed));
        QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier);
        QCoreApplication::sendEvent(spin.Edit(), &press);
        EXPECT_EQ(spin.Text(), QString::fromUtf8(c.After)) << c.Typed;
    }
}

// Leaving a counter brings a whole number into the range, however many
// digits it has; any other text stays as typed.
TEST(SpinEditCorrection, TakesEveryWholeNumberToTheNearestBound) {
    PlatformApp();
    SpinEdit spin;
    spin.SetRange(1, 10);
    const struct {
        const char* Typed;
        const char* After;
    } cases[] = {
        {"51", "10"},
        {"0", "1"},
        {"07", "7"},
        {"574116242582", "10"},
        {"564691094651958557896195", "10"},  // beyond 64 bits
        {"-564691094651958557896195", "1"},
        {"+99999999999999999999", "10"},
        {"", ""},
        {"5,5", "5,5"},
        {"1E3", "1E3"},
        {"1-5", "1-5"},
    };
    for (const auto& c : cases) {
        spin.SetText(QString::fromUtf8(c.Typed));
        spin.Correct();
        EXPECT_EQ(spin.Text(), QString::fromUtf8(c.After)) << c.Typed;
    }
}

}  // namespace

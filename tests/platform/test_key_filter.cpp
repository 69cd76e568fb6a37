// The application's key filter swallows the blank as a character, never the
// Space key that presses a focused button, and a text field of many lines
// takes only what an edit takes.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <initializer_list>

#include "PlatformApp.h"
#include "platform/KeyFilter.h"

namespace {

// Space pressed and released, sent to Target: a window, which passes the key
// to its focus widget as the display's keys go, or a widget.
void PressSpace(QObject* Target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(Target, &release);
}

TEST(KeyFilterSpace, PressesButtonsAndTypesNoBlank) {
    PlatformApp();
    InstallKeyFilter();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* push = new QPushButton(QStringLiteral("Начать счет"));
    auto* check = new QCheckBox(QStringLiteral("Ликвидус"));
    auto* vertical = new QRadioButton(QStringLiteral("Вертикальная"));
    auto* radial = new QRadioButton(QStringLiteral("Радиальная"));
    auto* edit = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{push, check, vertical, radial, edit})
        layout->addWidget(w);
    int clicks = 0;
    QObject::connect(push, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(window.windowHandle());

    // Each button twice: through the window, then straight to the widget.
    for (const bool viaWindow : {true, false}) {
        QObject* const to = window.windowHandle();
        const auto press = [&](QAbstractButton* Button) {
            Button->setFocus();
            PressSpace(viaWindow ? to : static_cast<QObject*>(Button));
        };
        SCOPED_TRACE(viaWindow ? "via the window" : "to the widget");
        const int before = clicks;
        press(push);
        EXPECT_EQ(clicks, before + 1);
        const bool wasChecked = check->isChecked();
        press(check);
        EXPECT_NE(check->isChecked(), wasChecked);
        QRadioButton* const chosen = viaWindow ? vertical : radial;
        press(chosen);
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_FALSE((chosen == vertical ? radial : vertical)->isChecked());
    }

    // In an edit the blank types nothing, and the key is not passed on to
    // the window either.
    edit->setText(QStringLiteral("1,5"));
    edit->setFocus();
    const int before = clicks;
    PressSpace(window.windowHandle());
    PressSpace(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("1,5"));
    EXPECT_EQ(clicks, before);
}

// Typed and pasted into an editable text field of many lines, as into an
// edit: Tab moves on and Enter types no line break.
TEST(KeyFilterMemo, TakesOnlyWhatAnEditTakes) {
    PlatformApp();
    InstallKeyFilter();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* memo = new FilteredMemo;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(memo);
    layout->addWidget(ok);
    window.show();
    ASSERT_TRUE(window.windowHandle());
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        const char* Text;
        const char* Paste;    // pasted instead of typed when not null
        const char* Compose;  // committed by an input method when not null
        const char* After;
        bool MovesOn;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "\t", nullptr, nullptr, "1", true},
        {Qt::Key_Return, Qt::NoModifier, "\r", nullptr, nullptr, "1", false},
        {Qt::Key_Enter, Qt::NoModifier, "\r", nullptr, nullptr, "1", false},
        {Qt::Key_Period, Qt::NoModifier, ".", nullptr, nullptr, "1,", false},
        {Qt::Key_X, Qt::NoModifier, "x", nullptr, nullptr, "1", false},
        {Qt::Key_A, Qt::AltModifier, "a", nullptr, nullptr, "1", false},
        {Qt::Key_A, Qt::MetaModifier, "a", nullptr, nullptr, "1", false},
        {Qt::Key_5, Qt::AltModifier, "5", nullptr, nullptr, "15", false},
        {Qt::Key_V, Qt::NoModifier, "", "abc.5\tE-2", nullptr, "1,5E-2", false},
        {Qt::Key_unknown, Qt::NoModifier, "", nullptr, "\xc3\xa9.5", "1,5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        memo->setPlainText(QStringLiteral("1"));
        memo->moveCursor(QTextCursor::End);
        memo->setFocus();
        if (c.Paste) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.Paste));
            memo->paste();
        } else if (c.Compose) {
            QInputMethodEvent composed;
            composed.setCommitString(QString::fromUtf8(c.Compose));
            QCoreApplication::sendEvent(memo, &composed);
        } else {
            QKeyEvent press(QEvent::KeyPress, c.Key, c.Mods, QString::fromUtf8(c.Text));
            QCoreApplication::sendEvent(window.windowHandle(), &press);
        }
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.After));
        EXPECT_EQ(window.focusWidget() == ok, c.MovesOn);
    }
}

}  // namespace

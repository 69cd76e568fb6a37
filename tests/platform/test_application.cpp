// The application object's error box, the help file's topics and the
// application shortcuts that win over edit fields.

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>
#include <functional>
#include <new>
#include <vector>
#include <system_error>
#include <filesystem>
#include <gtest/gtest.h>

#include "PlatformApp.h"
#include "data/uprErrors.h"
#include "platform/HelpTopics.h"

namespace {

// An object whose event handler raises.
class Thrower : public QObject {
public:
    // Counted before the throw, so a delivery that ends in an exception still shows up here.
    int Handled = 0;
    // Only QEvent::User raises; other event types take QObject's normal path, so the object can
    // live in a running event loop without throwing on unrelated events.
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User) {
            ++Handled;
            throw EZarnError("Ошибка вычислений: деление на ноль");
        }
        return QObject::event(Event);
    }
};

// Closes each error box that opens while it lives, after Seen has looked at
// it, and counts them.
class BoxWatcher {
public:
    // Polls by timer instead of waiting for a call, because a modal box blocks the code that
    // opened it: the timer fires inside the box's own event loop and closes it from there. The
    // slot captures this, and the connection ends with Timer_, so it can't outlive the watcher.
    explicit BoxWatcher(std::function<void(QMessageBox&)> Seen) {
        QObject::connect(&Timer_, &QTimer::timeout, [this, Seen] {
            if (auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++Boxes;
                Seen(*mb);
                // Seen must run first, while the box is still open and active; done() then ends
                // the modal loop and lets the blocked caller go on.
                mb->done(QMessageBox::Ok);
            }
        });
        Timer_.start(5);
    }
    int Boxes = 0;

private:
    QTimer Timer_;
};

// Sends the failing event by both routes, a direct notify() and the event queue. Each must give
// one box and return normally, hence two handled events and two boxes.
TEST(Application, ExceptionsOfHandlersAreShownAndTheProgramGoesOn) {
    ZarnApplication& app = PlatformApp();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("ZARN"));
    Thrower t;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    BoxWatcher watcher([&](QMessageBox& mb) {
        title = mb.windowTitle();
        text = mb.text();
        icon = mb.icon();
    });
    QEvent e1(QEvent::User);
    EXPECT_NO_THROW(app.notify(&t, &e1));
    // A posted event goes through the same dispatch.
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    EXPECT_NO_THROW(QCoreApplication::processEvents());
    EXPECT_EQ(t.Handled, 2);
    EXPECT_EQ(watcher.Boxes, 2);
    EXPECT_EQ(title, QStringLiteral("ZARN"));
    EXPECT_EQ(text, QStringLiteral("Ошибка вычислений: деление на ноль"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(Application, GuardedBodiesShowTheirErrors) {
    PlatformApp();
    QString text;
    // Queued before the guarded body runs, because RunGuarded doesn't return until its box is
    // closed. The zero timer fires once, in the box's event loop; had no box been open by then,
    // text would stay empty and the last check would fail.
    QTimer::singleShot(0, [&] {
        if (auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = mb->text();
            mb->done(QMessageBox::Ok);
        }
    });
    bool after = false;
    RunGuarded([] { throw std::runtime_error("сбой"); });
    // Reached only if RunGuarded swallowed the exception; an escaping one would leave the test
    // here.
    after = true;
    EXPECT_TRUE(after);
    EXPECT_EQ(text, QStringLiteral("сбой"));
}

// A command's error box belongs to the window the user clicked in, though the
// command made another window active meanwhile (as a file dialog that closes
// leaves whichever window the window manager picks); an error outside any
// command goes to the active window.
TEST(Application, ErrorBoxesBelongToTheWindowTheCommandCameFrom) {
    PlatformApp();
    QWidget worker, other;
    auto* button = new QPushButton(QStringLiteral("Сохранить"), &worker);
    worker.setGeometry(10, 10, 200, 100);
    other.setGeometry(300, 10, 200, 100);
    worker.show();
    other.show();
    // Activation may arrive from the window system later, so events are pumped for up to 100
    // rounds of at most 5 ms, stopping as soon as the window is active. The result tells whether
    // it got there.
    auto activate = [](QWidget& W) {
        W.activateWindow();
        for (int k = 0; k < 100 && QApplication::activeWindow() != &W; ++k)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return QApplication::activeWindow() == &W;
    };
    // A press and a release at the widget's centre make the button emit clicked. sendEvent is
    // synchronous, so the handler, and any error box it leads to, has finished when this returns.
    auto click = [](QWidget* W) {
        const QPointF at(W->width() / 2.0, W->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, W->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(W, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, W->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W, &release);
    };
    enum class From { Handler, Guarded, Timer };
    const struct {
        const char* Name;
        From Source;
        // The window expected as the box's parent. For the timer it is the other window, since no
        // click is in progress and the failing body has just made that one active.
        QWidget* Owner;
    } cases[] = {{"the click's handler raises", From::Handler, &worker},
                 {"a guarded body of the click's handler raises", From::Guarded, &worker},
                 {"a timer's guarded body raises", From::Timer, &other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with the clicked window active, so that the switch made by the failing
        // body is a real change of active window.
        ASSERT_TRUE(activate(worker));
        QWidget* parent = nullptr;
        QWindow* transient = nullptr;
        BoxWatcher watcher([&](QMessageBox& mb) {
            parent = mb.parentWidget();
            transient = mb.windowHandle() ? mb.windowHandle()->transientParent() : nullptr;
        });
        // Moves activation away before raising, so "the active window" and "the window clicked in"
        // differ when the box is created.
        const auto fail = [&] {
            EXPECT_TRUE(activate(other));
            throw std::runtime_error("папка не существует");
        };
        // In the first form the exception leaves the slot and must be caught by the event
        // dispatch; in the second RunGuarded catches it inside the slot.
        const QMetaObject::Connection connection =
            c.Source == From::Handler ? QObject::connect(button, &QPushButton::clicked, fail)
                                      : QObject::connect(button, &QPushButton::clicked, [&] { RunGuarded(fail); });
        // The button isn't clicked here. The loop waits for the box to be counted, as the queued
        // lambda refers to locals of this iteration and has to run before they go.
        if (c.Source == From::Timer) {
            QTimer::singleShot(0, [&] { RunGuarded(fail); });
            for (int k = 0; k < 100 && watcher.Boxes == 0; ++k)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } else {
            click(button);
        }
        // The button outlives the iteration but fail doesn't: a connection left in place would run
        // in the next case too, through a dead reference.
        QObject::disconnect(connection);
        EXPECT_EQ(watcher.Boxes, 1);
        EXPECT_EQ(parent, c.Owner);
        EXPECT_EQ(transient, c.Owner->windowHandle());
    }
}

// The error box speaks the program's language: system texts come in Russian.
TEST(Application, SystemErrorsAreShownInRussian) {
    PlatformApp();
    // The message is taken inside the catch block, where the exception is still the current one. A
    // callable that throws nothing gives an empty string.
    auto shown = [](auto Throw) {
        try {
            Throw();
        } catch (...) {
            return ZarnApplication::CurrentExceptionMessage();
        }
        return QString();
    };
    const QString fs = shown([] {
        throw std::filesystem::filesystem_error("open", "/tmp/x.DAT",
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    });
    EXPECT_EQ(fs, QStringLiteral("Ошибка файловой системы («/tmp/x.DAT»): файл или папка не существует"));
    EXPECT_EQ(shown([] { throw std::system_error(std::make_error_code(std::errc::permission_denied)); }),
              QStringLiteral("Системная ошибка: нет доступа"));
    EXPECT_EQ(shown([] { throw std::bad_alloc(); }), QStringLiteral("Недостаточно памяти"));
    EXPECT_EQ(shown([] { std::vector<int>().at(3); }), QStringLiteral("Внутренняя ошибка программы"));
}

// The toolkit's own dialogs speak it too: the save dialog of the pictures,
// graphs and workbooks, whatever the system's language.
TEST(Application, FileDialogsAreInRussian) {
    PlatformApp();
    QFileDialog dialog;
    // The label and buttons looked up below exist as child widgets only in Qt's own dialog, not in
    // a native one.
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Сохранить как"));
    auto* name = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("&Имя файла:"));
    QStringList buttons;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join(u' ').toStdString();
}

TEST(HelpTopics, OneTopicPerSecondLevelHeading) {
    const struct {
        const char* Html;
        // Titles come out as plain text: "Два &amp; <b>три</b>" gives "Два & три". Text before the
        // first heading makes no topic, a text without headings makes one untitled topic, and an
        // empty text makes none.
        QStringList Titles;
    } cases[] = {
        {"<html><head><title>x</title></head><body><p>intro</p><h2>Один</h2><p>a</p>"
         "<h2 id=\"t2\">Два &amp; <b>три</b></h2><p>b</p></body></html>",
         {QStringLiteral("Один"), QStringLiteral("Два & три")}},
        {"<H2>Upper</H2>text", {QStringLiteral("Upper")}},
        {"<p>no headings</p>", {QString()}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const QVector<THelpTopic> topics = SplitHelpTopics(QString::fromUtf8(c.Html));
        QStringList titles;
        for (const auto& t : topics)
            titles << t.Title;
        EXPECT_EQ(titles, c.Titles) << c.Html;
    }
    const auto topics = SplitHelpTopics(QStringLiteral("<h2>A</h2><p>first</p><h2>B</h2><p>second</p>"));
    ASSERT_EQ(topics.size(), 2);
    EXPECT_TRUE(topics[0].Html.contains(QStringLiteral("first")));
    EXPECT_FALSE(topics[0].Html.contains(QStringLiteral("second")));
    EXPECT_TRUE(topics[1].Html.contains(QStringLiteral("second")));
}

// The help file the program ships: every topic shows its heading and a text,
// no two topics share a title, and each topic the text sends the reader to
// ("см. «…»", "в разделе «…»") is one of the topics in the list.
TEST(HelpTopics, ShippedFileSendsTheReaderOnlyToItsOwnTopics) {
    PlatformApp();
    THelpTopicsWindow w;
    w.Open(QStringLiteral(ZARN_HELP_FILE));
    const int count = w.lbTopics->count();
    ASSERT_GT(count, 1);
    QStringList titles;
    QString text;
    for (int k = 0; k < count; ++k) {
        const QString title = w.lbTopics->item(k)->text();
        EXPECT_FALSE(titles.contains(title)) << title.toStdString();
        titles << title;
        // Selecting the row must update the text pane at once, since it is read on the next line
        // without pumping events.
        w.lbTopics->setCurrentRow(k);
        // Line breaks collapse to single spaces, so the heading can be compared as a prefix and
        // the pattern below can match a reference wrapped over two lines.
        const QString shown = w.tbTopic->toPlainText().simplified();
        EXPECT_TRUE(shown.startsWith(title)) << title.toStdString();
        EXPECT_GT(shown.size(), title.size() + 20) << title.toStdString();
        text += shown + u' ';
    }
    static const QRegularExpression reference(
        QStringLiteral("(?:см\\.|раздел[еау]?) «([^»]*)»"));
    int references = 0;
    for (auto it = reference.globalMatch(text); it.hasNext(); ++references) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(titles.contains(target)) << "no topic " << target.toStdString();
    }
    // Without this, a pattern that matched nothing would let the loop above pass with no reference
    // checked.
    EXPECT_GT(references, 0);
}

TEST(HelpTopics, UnreadableFileIsAnErrorNamingIt) {
    PlatformApp();
    THelpTopicsWindow w;
    try {
        w.Open(QStringLiteral("/nonexistent/Tovel.HLP"));
        FAIL() << "no error";
    } catch (const EZarnError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Tovel.HLP"), std::string::npos);
    }
}

}  // namespace

#include "platform/WindowOwner.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget>& Main() {
    static QPointer<QWidget> main;
    return main;
}

// The program's top-level widget whose native window is Window, if any.
QWidget* WidgetOf(const QWindow* Window) {
    if (Window)
        for (QWidget* c : QApplication::topLevelWidgets())
            if (c->windowHandle() == Window)
                return c;
    return nullptr;
}

// A window on the screen that stays on top by itself (not minimised).
bool IsShownOnTop(const QWidget* W) {
    return W && W->isWindow() && W->isVisible() && !W->isMinimized() &&
           (W->windowFlags() & Qt::WindowStaysOnTopHint);
}

class WindowOwnerFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // The show event comes after the native window is made and before it
        // is mapped: the window manager reads the owner when it maps it.
        if (Event->type() == QEvent::Show && Watched->isWidgetType())
            Adopt(static_cast<QWidget*>(Watched));
        if (Event->type() == QEvent::WindowStateChange && Watched == Main())
            FollowMain(Main());
        else if (Event->type() == QEvent::WindowStateChange && Watched->isWidgetType())
            KeepModalReachable(static_cast<QWidget*>(Watched));
        // A window the program closed (not one the window system reports
        // minimised) while the program had the keyboard.
        if (Event->type() == QEvent::Hide && !Event->spontaneous() && Watched->isWidgetType())
            if (QWidget* w = static_cast<QWidget*>(Watched); ProgramHadKeyboard(w)) {
                QWindow* handle = w->windowHandle();
                QPointer<QWindow> lentTo =
                    handle->property(OnTopOwner).toBool() ? handle->transientParent() : nullptr;
                QTimer::singleShot(KeyboardDelayMs, qApp,
                                   [hidden = QPointer<QWidget>(w), lentTo,
                                    owner = QPointer<QWidget>(w->parentWidget() ? w->parentWidget()->window()
                                                                                : nullptr)] {
                                       GiveBackKeyboard(hidden, lentTo, owner);
                                   });
            }
        return false;
    }

private:
    static void Adopt(QWidget* W) {
        QWidget* main = Main();
        if (!main || W == main || !W->isWindow())
            return;
        const Qt::WindowType type = W->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
            return;
        if (W->windowFlags() & Qt::WindowStaysOnTopHint)
            return;
        QWindow* window = W->windowHandle();
        if (!window)
            return;
        // A window that Adopt gave to a window staying on top goes back to
        // its own owner: the window of its parent widget, else the main window.
        if (window->property(OnTopOwner).toBool()) {
            QWidget* parent = W->parentWidget() ? W->parentWidget()->window() : nullptr;
            window->setTransientParent(parent && parent->windowHandle() ? parent->windowHandle()
                                                                        : main->windowHandle());
            window->setProperty(OnTopOwner, false);
        }
        if (!window->transientParent()) {
            if (!main->windowHandle())
                return;
            window->setTransientParent(main->windowHandle());
        }
        // A modal window blocks every other one, so it must not open behind
        // a window that stays on top (a graph window): the window manager
        // keeps a window of the main window (or of one of its windows) in
        // the main window's layer, below those, whatever the window asks.
        // While it is modal it belongs to such a window, the active one if it
        // is one, and so stands in front of it; shown again without modality
        // (the input window of a running task) it belongs to its owner again.
        if (W->isModal() && !IsOnTopWindow(window->transientParent())) {
            if (QWidget* top = ShownWindowOnTop(W); top && top->windowHandle()) {
                window->setTransientParent(top->windowHandle());
                window->setProperty(OnTopOwner, true);
            }
        }
        // The window system keeps only dialogs and tool windows in front of
        // their owner; a plain window of the program is shown as a dialog.
        if (window->type() == Qt::Window)
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        KeepDesignSize(W);
    }

    // The windows that stay on top minimise and come back with the main window.
    static void FollowMain(QWidget* main) {
        static QList<QPointer<QWidget>> minimised;
        if (main->isMinimized()) {
            for (QWidget* c : QApplication::topLevelWidgets())
                if (c != main && IsShownOnTop(c) && !c->isMinimized()) {
                    c->setWindowState(c->windowState() | Qt::WindowMinimized);
                    minimised.append(c);
                }
            return;
        }
        bool restored = false;
        for (const QPointer<QWidget>& c : std::as_const(minimised))
            if (c && c->isVisible()) {
                c->setWindowState(c->windowState() & ~Qt::WindowMinimized);
                restored = true;
            }
        minimised.clear();
        // The window manager gives the keyboard to a window it maps again:
        // the main window, restored by the user, keeps it.
        if (restored)
            QTimer::singleShot(KeyboardDelayMs, main, [main] {
                if (main->isVisible() && !main->isMinimized() && !QApplication::activeModalWidget())
                    main->activateWindow();
            });
    }

    // A modal window lent to a window that stays on top is minimised with it
    // (the window manager minimises a window's own windows with it), and
    // then blocks every window on the screen: while the main window is on
    // the screen, the two come back at once.
    static void KeepModalReachable(QWidget* W) {
        QWidget* main = Main();
        QWidget* modal = QApplication::activeModalWidget();
        if (!main || main->isMinimized() || !W->isMinimized() || !modal || !modal->windowHandle() ||
            !modal->windowHandle()->property(OnTopOwner).toBool())
            return;
        QWindow* lentTo = modal->windowHandle()->transientParent();
        if (W != modal && W->windowHandle() != lentTo)
            return;
        QTimer::singleShot(0, modal, [modal, lentTo = QPointer<QWindow>(lentTo)] {
            for (QWidget* c : {static_cast<QWidget*>(modal), WidgetOf(lentTo)})
                if (c && c->isMinimized())
                    c->setWindowState(c->windowState() & ~Qt::WindowMinimized);
        });
    }

    // Long enough for a window manager to have given the keyboard to a
    // window of its choice: only without one is nothing then focused.
    static constexpr int KeyboardDelayMs = 150;

    // Whether W is a window of the program's own (not a popup or a tooltip),
    // other than the main window, hidden while a window of the program has
    // the keyboard (W, or another one that a click into W has not yet taken
    // it from: without a window manager the keyboard then goes nowhere).
    static bool ProgramHadKeyboard(QWidget* W) {
        if (W == Main() || !W->isWindow() || !W->windowHandle())
            return false;
        const Qt::WindowType type = W->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
            return false;
        return QGuiApplication::focusWindow() != nullptr;
    }

    // After Hidden has gone: unless it is shown again (a window whose flags
    // change is hidden and shown) or a window has the keyboard by now (other
    // than the window staying on top it was lent to, which the window
    // manager gives it back to), the window that blocks the others, else the
    // window Hidden belonged to (a dialog's), else the main window.
    static void GiveBackKeyboard(const QPointer<QWidget>& Hidden, const QPointer<QWindow>& LentTo,
                                 const QPointer<QWidget>& Owner) {
        if (Hidden && Hidden->isVisible())
            return;
        if (QWindow* focused = QGuiApplication::focusWindow();
            focused && focused->isVisible() && (!LentTo || focused != LentTo))
            return;
        const auto usable = [](QWidget* w) { return w && w->isVisible() && !w->isMinimized(); };
        for (QWidget* to : {QApplication::activeModalWidget(), Owner.data(), static_cast<QWidget*>(Main())})
            if (usable(to)) {
                to->activateWindow();
                return;
            }
    }

    // Whether Window is the native window of a program window that stays on top.
    static bool IsOnTopWindow(const QWindow* Window) {
        const QWidget* w = WidgetOf(Window);
        return w && (w->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // Marks a window that Adopt gave to a window staying on top.
    static constexpr const char* OnTopOwner = "zarnOnTopOwner";

    static void KeepDesignSize(QWidget* W) {
        if (W->layout() || W->minimumSize() != QSize(0, 0) ||
            W->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            return;
        W->setFixedSize(W->size());
    }
};

}  // namespace

void SetMainWindow(QWidget* MainWidget) {
    static WindowOwnerFilter* filter = nullptr;
    if (!filter) {
        filter = new WindowOwnerFilter(qApp);
        qApp->installEventFilter(filter);
    }
    Main() = MainWidget;
}

QWidget* MainWindow() { return Main(); }

QWidget* ShownWindowOnTop(const QWidget* Except) {
    const auto onTop = [Except](QWidget* c) { return c != Except && IsShownOnTop(c); };
    if (QWidget* active = QApplication::activeWindow(); onTop(active))
        return active;
    for (QWidget* c : QApplication::topLevelWidgets())
        if (onTop(c))
            return c;
    return nullptr;
}

void ShowInFront(QWidget* W) {
    if (!W)
        return;
    // Shown again, a minimised window would stay minimised (a window manager
    // without a task bar offers no other way back).
    if (W->isMinimized())
        W->setWindowState(W->windowState() & ~Qt::WindowMinimized);
    W->show();
    W->raise();
    W->activateWindow();
}

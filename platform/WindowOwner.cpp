#include "platform/WindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget>& Main() {
    static QPointer<QWidget> main;
    return main;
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
        if (!window->transientParent() || window->property(OnTopOwner).toBool()) {
            if (!main->windowHandle())
                return;
            window->setTransientParent(main->windowHandle());
            window->setProperty(OnTopOwner, false);
        }
        // A modal window blocks every other one, so it must not open behind
        // a window that stays on top (a graph window): the window manager
        // keeps a window of the main window in the main window's layer,
        // below those, whatever the window asks.  While it is modal it
        // belongs to such a window, the active one if it is one, and so
        // stands in front of it; shown again without modality (the input
        // window of a running task) it belongs to the main window again.
        if (W->isModal() && window->transientParent() == main->windowHandle()) {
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
    const auto onTop = [Except](QWidget* c) {
        return c && c != Except && c->isWindow() && c->isVisible() &&
               (c->windowFlags() & Qt::WindowStaysOnTopHint);
    };
    if (QWidget* active = QApplication::activeWindow(); onTop(active))
        return active;
    for (QWidget* c : QApplication::topLevelWidgets())
        if (onTop(c))
            return c;
    return nullptr;
}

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
        if (!window->transientParent()) {
            if (!main->windowHandle())
                return;
            window->setTransientParent(main->windowHandle());
        }
        // The window system keeps only dialogs and tool windows in front of
        // their owner; a plain window of the program is shown as a dialog.
        if (window->type() == Qt::Window)
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        KeepDesignSize(W);
    }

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

#pragma once
// The application object.  Every exception that a handler lets out is caught
// where Qt dispatches the event, shown in an error box titled with the
// application's title, and the program goes on: no exception crosses Qt's
// event dispatch.
//
// A command starts from the user's click or key in one of the program's
// windows; its error box belongs to that window, so that the window manager
// keeps the box in front of it (in front of a graph window that stays on top,
// too).  The window that is active when the box opens may be another one: a
// file dialog the command opened has just closed, and the window manager has
// not yet given the activation back, or has given it to the main window.

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

class ZarnApplication : public QApplication {
    Q_OBJECT
public:
    ZarnApplication(int& Argc, char** Argv);

    bool notify(QObject* Receiver, QEvent* Event) override;

    // Shows the error box for an exception's message, over MessageOwner().
    static void ShowException(const QString& Message);
    // The message of the exception being handled (inside a catch block).
    static QString CurrentExceptionMessage();
    // After a modal window has closed: gives the keyboard back to Window when
    // no window of the program is active (without a window manager nobody
    // else does), so that the shortcuts keep working.
    static void Reactivate(QWidget* Window);

private:
    // The window the error box belongs to: the topmost modal window that is
    // open; else the window that got the click or key of the command being
    // carried out, while it is shown; else the active window.
    static QWidget* MessageOwner();
};

// Around the construction of the application object: the toolkit ends the
// program when it cannot reach a graphical display.  Between these two calls
// its messages are held back; if it gives up, one line says that the program
// needs a graphical display and the program ends with status 1.  After a
// successful start the held messages are passed on.
void BeginStartupMessages();
void EndStartupMessages();

// Runs Body; an exception it raises is shown in the error box instead of
// leaving the caller.
template <class F>
void RunGuarded(F&& Body) {
    try {
        std::forward<F>(Body)();
    } catch (...) {
        ZarnApplication::ShowException(ZarnApplication::CurrentExceptionMessage());
    }
}

#pragma once
// The application object.  Every exception that a handler lets out is caught
// where Qt dispatches the event, shown in an error box titled with the
// application's title, and the program goes on: no exception crosses Qt's
// event dispatch.

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

class ZarnApplication : public QApplication {
    Q_OBJECT
public:
    ZarnApplication(int& Argc, char** Argv);

    bool notify(QObject* Receiver, QEvent* Event) override;

    // Shows the error box for an exception's message.
    static void ShowException(const QString& Message);
    // The message of the exception being handled (inside a catch block).
    static QString CurrentExceptionMessage();
    // After a modal window has closed: gives the keyboard back to Window when
    // no window of the program is active (without a window manager nobody
    // else does), so that the shortcuts keep working.
    static void Reactivate(QWidget* Window);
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

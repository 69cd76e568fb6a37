#pragma once
// The application-wide key filter: of the typed characters only backspace,
// '+', ',', '-', the digits, 'E' and 'e' reach any control.  Keys that type no
// character (navigation, Delete, Enter, Esc, shortcuts) pass untouched, and
// file dialogs are left alone.

#include <QObject>

class KeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether a typed text may reach a control.
    static bool Allowed(const QString& Text);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Installs one filter on the application.
void InstallKeyFilter();

#pragma once
// Shortcuts of the application that win over the focused control: an edit
// field would otherwise keep Ctrl+X for cutting text.  While a modal window is
// open the application shortcuts do not match, and the key reaches the
// control as usual.

#include <QKeySequence>
#include <QObject>

class AppShortcutKeeper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Makes Key an application shortcut that no focused control overrides.
// Installs one filter on the application at the first call.
void KeepApplicationShortcut(const QKeySequence& Key);

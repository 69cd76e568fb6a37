/*
 * Keeps one list of key sequences and an application-wide event filter that stops the focused
 * control from claiming them.
 */
#include "platform/AppShortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>

namespace {
QList<QKeySequence>& Kept() {
    static QList<QKeySequence> keys;
    return keys;
}
}  // namespace

bool AppShortcutKeeper::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::ShortcutOverride && !QApplication::activeModalWidget()) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // A single chord with its modifiers, so a kept sequence of several chords never equals it.
        const QKeySequence pressed(key->keyCombination());
        if (Kept().contains(pressed)) {
            // Not overridden: the shortcut map dispatches the key to the action.
            Event->ignore();
            // True ends delivery here, before the control can accept the event.
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void KeepApplicationShortcut(const QKeySequence& Key) {
    static AppShortcutKeeper* keeper = nullptr;
    if (!keeper) {
        // The application must exist before the first call; as parent, it deletes the keeper.
        keeper = new AppShortcutKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
    if (!Kept().contains(Key))
        Kept().append(Key);
}

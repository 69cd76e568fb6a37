#include "platform/KeyFilter.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>

bool KeyFilter::Allowed(const QString& Text) {
    for (const QChar c : Text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f)
            continue;  // backspace and other keys that type no printable character
        const bool ok = (u >= '0' && u <= '9') || u == '+' || u == ',' || u == '-' || u == 'E' ||
                        u == 'e';
        if (!ok)
            return false;
    }
    return true;
}

bool KeyFilter::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;  // shortcuts
    if (key->text().isEmpty() || Allowed(key->text()))
        return false;
    // File dialogs run outside the filter.
    for (QObject* o = Watched; o; o = o->parent())
        if (qobject_cast<QFileDialog*>(o))
            return false;
    return true;
}

void InstallKeyFilter() {
    static KeyFilter* filter = nullptr;
    if (!filter) {
        filter = new KeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

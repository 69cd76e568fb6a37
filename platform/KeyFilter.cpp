#include "platform/KeyFilter.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QWindow>

namespace {

bool Typeable(ushort U) {
    return (U >= '0' && U <= '9') || U == '+' || U == ',' || U == '-' || U == 'E' || U == 'e';
}

// The character that stands for U where U cannot be typed itself: the
// decimal point is the comma, and the minus sign and the en dash that
// documents print for a minus are the minus.  Left out, the dash turned a
// pasted air temperature of −20 into 20, and a range 20–30 into 2030, both
// taken as numbers.  The Cyrillic letter Е, which the Russian keyboard
// layout types for an exponent (it has no Latin E) and Russian documents
// print in exponents, is the exponent letter: left out, 2Е5 read 25.  Zero
// for any other character.
ushort Replacement(ushort U) {
    switch (U) {
    case '.':
        return ',';
    case 0x2212:  // minus sign
    case 0x2013:  // en dash
        return '-';
    case 0x0415:  // Cyrillic capital Е
        return 'E';
    case 0x0435:  // Cyrillic small е
        return 'e';
    default:
        return 0;
    }
}

// Whether O belongs to a file dialog: O or one of its parents is one.  A key
// from the display reaches the window (a QWindow, outside the widgets'
// parents) before the window's object with the focus, which decides.  The
// completer's list under a file dialog's name edit is a window of its own,
// without a parent, that passes its focus to the edit: from a window whose
// focus goes to a widget outside it the way goes on at that widget.  The
// number of steps is bounded, as windows could pass their focus in a ring.
bool InFileDialog(QObject* O) {
    for (int step = 0; O && step < 256; ++step) {
        if (qobject_cast<QFileDialog*>(O))
            return true;
        if (O->isWindowType()) {
            // A window without a focus object of its own names itself.
            QObject* focus = static_cast<QWindow*>(O)->focusObject();
            O = focus == O ? nullptr : focus;
            continue;
        }
        auto* w = qobject_cast<QWidget*>(O);
        QWidget* proxy = w && w->isWindow() ? w->focusProxy() : nullptr;
        O = proxy && !w->isAncestorOf(proxy) ? proxy : O->parent();
    }
    return false;
}

// The widget a key event for Watched goes to: a window's key goes to its
// focus widget.
QObject* KeyTarget(QObject* Watched) {
    if (Watched && Watched->isWindowType())
        return static_cast<QWindow*>(Watched)->focusObject();
    return Watched;
}

}  // namespace

bool KeyFilter::Allowed(const QString& Text) {
    for (const QChar c : Text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f)
            continue;  // backspace and other keys that type no printable character
        if (!Typeable(u))
            return false;
    }
    return true;
}

QString KeyFilter::Filtered(const QString& Text) {
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        const ushort u = c.unicode();
        if (const ushort r = Replacement(u))
            out.append(QChar(r));
        else if (Typeable(u))
            out.append(c);
    }
    return out;
}

NumberTextValidator::NumberTextValidator(QObject* Parent) : QValidator(Parent) {
    if (auto* edit = qobject_cast<QLineEdit*>(Parent)) {
        Before_ = edit->text();
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& Text) { Before_ = Text; });
    }
}

QValidator::State NumberTextValidator::validate(QString& Input, int& Pos) const {
    // A read-only edit shows what the program writes (times, units): nobody
    // types or pastes there.
    if (auto* edit = qobject_cast<const QLineEdit*>(parent()); edit && edit->isReadOnly())
        return Acceptable;
    // Only what the change brings in is filtered, as typed characters are:
    // the text the edit held (an element's name, say) keeps its letters.
    const QString& before = Before_;
    qsizetype head = 0;
    while (head < before.size() && head < Input.size() && before[head] == Input[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < Input.size() - head &&
           before[before.size() - 1 - tail] == Input[Input.size() - 1 - tail])
        ++tail;
    const QString added = Input.mid(head, Input.size() - head - tail);
    const QString kept = KeyFilter::Filtered(added);
    if (kept == added)
        return Acceptable;
    // The cursor stays behind the same characters it stood behind.
    if (Pos > head) {
        const qsizetype inAdded = std::min<qsizetype>(Pos - head, added.size());
        Pos = static_cast<int>(head + KeyFilter::Filtered(added.left(inAdded)).size() +
                               (Pos - head - inAdded));
    }
    Input = Input.left(head) + kept + Input.right(tail);
    return Acceptable;
}

bool KeyFilter::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type type = Event->type();
    if (type == QEvent::Polish || type == QEvent::FocusIn) {
        // Every edit takes pasted text through the filter as well.
        if (auto* edit = qobject_cast<QLineEdit*>(Watched);
            edit && !edit->validator() && !InFileDialog(edit))
            edit->setValidator(new NumberTextValidator(edit));
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;  // shortcuts
    if (key->text().isEmpty() || Allowed(key->text()))
        return false;
    // The blank is swallowed as a character, not as a key: a focused button,
    // check box or radio button is still pressed by Space.
    if (key->key() == Qt::Key_Space && qobject_cast<QAbstractButton*>(KeyTarget(Watched)))
        return false;
    // File dialogs run outside the filter.
    if (InFileDialog(Watched))
        return false;
    if (const ushort r = key->text().size() == 1 ? Replacement(key->text()[0].unicode()) : 0) {
        // The decimal point typed as people are used to arrives as the comma,
        // a minus sign as the minus, the Cyrillic Е as the exponent letter.
        const Qt::Key typedKey = r == ',' ? Qt::Key_Comma : r == '-' ? Qt::Key_Minus : Qt::Key_E;
        QKeyEvent typed(QEvent::KeyPress, typedKey, key->modifiers(),
                        QString(QChar(r)), key->isAutoRepeat(), static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(Watched, &typed);
    }
    return true;
}

FilteredMemo::FilteredMemo(QWidget* Parent) : QPlainTextEdit(Parent) { setTabChangesFocus(true); }

void FilteredMemo::keyPressEvent(QKeyEvent* Event) {
    // Enter types no line break: it goes on to the window, whose default
    // button it presses, as from any other field.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        Event->ignore();
        return;
    }
    // The application's filter lets keys held with Alt or Meta pass as
    // shortcuts; here they would type their letters.  Ctrl's keys (select
    // all, copy, paste) type nothing of their own.
    if (!(Event->modifiers() & Qt::ControlModifier) && !KeyFilter::Allowed(Event->text())) {
        Event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}

void FilteredMemo::inputMethodEvent(QInputMethodEvent* Event) {
    // Text composed by an input method (dead keys, compose) passes the rule
    // as typed text does.
    const QString kept = KeyFilter::Filtered(Event->commitString());
    if (kept == Event->commitString()) {
        QPlainTextEdit::inputMethodEvent(Event);
        return;
    }
    QInputMethodEvent filtered(Event->preeditString(), Event->attributes());
    filtered.setCommitString(kept, Event->replacementStart(), Event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

void FilteredMemo::insertFromMimeData(const QMimeData* Source) {
    if (Source && Source->hasText())
        insertPlainText(KeyFilter::Filtered(Source->text()));
}

void InstallKeyFilter() {
    static KeyFilter* filter = nullptr;
    if (!filter) {
        filter = new KeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

#pragma once
// The application-wide key filter: of the typed characters only backspace,
// '+', ',', '-', the digits, 'E' and 'e' reach any control, a typed '.'
// arrives as the decimal comma and a minus sign or en dash as the minus.
// Keys that type no character (navigation, Delete, Enter, Esc, shortcuts)
// pass untouched, as does Space on a button (it presses the button and types
// nothing).  File dialogs are left alone.
// Text that reaches an edit otherwise (pasted, dropped) passes the same
// filter: every edit outside the file dialogs gets a validator that applies
// it.

#include <QObject>
#include <QPlainTextEdit>
#include <QValidator>

class KeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether a typed text may reach a control.
    static bool Allowed(const QString& Text);
    // Text as the filter lets it through: '.' becomes ',', a minus sign or
    // en dash '-', other characters that cannot be typed are left out.
    static QString Filtered(const QString& Text);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Applies KeyFilter::Filtered to what every change brings into an editable
// edit's text (typed, pasted, dropped); the text it held stays as it was.
class NumberTextValidator : public QValidator {
    Q_OBJECT
public:
    explicit NumberTextValidator(QObject* Parent = nullptr);
    State validate(QString& Input, int& Pos) const override;

private:
    // The edit's text before the change being validated: the edit holds the
    // new text already when it asks.
    QString Before_;
};

// A text field of many lines whose text can be edited: typed, pasted,
// dropped and composed text passes the key filter's rule as an edit's does,
// Tab moves the focus, and Enter types no line break but goes on to the
// window (its default button), as from an edit.
class FilteredMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FilteredMemo(QWidget* Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void insertFromMimeData(const QMimeData* Source) override;
};

// Installs one filter on the application.
void InstallKeyFilter();

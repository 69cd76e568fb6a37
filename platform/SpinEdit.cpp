#include "platform/SpinEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/uprConv.h"

#include <algorithm>

SpinEdit::SpinEdit(QWidget* Parent) : QWidget(Parent) {
    Edit_ = new QLineEdit(this);
    Up_ = new QToolButton(this);
    Down_ = new QToolButton(this);
    Up_->setArrowType(Qt::UpArrow);
    Down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {Up_, Down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedWidth(15);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(Up_);
    arrows->addWidget(Down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(Edit_);
    row->addLayout(arrows);
    setFocusProxy(Edit_);
    Edit_->installEventFilter(this);
    Edit_->setText(QStringLiteral("0"));
    connect(Edit_, &QLineEdit::textChanged, this, &SpinEdit::changed);
    // A click on an arrow steps the counter and leaves the keyboard in it,
    // so the keys typed next (digits, Up, Down) go to the counter too.
    for (QToolButton* b : {Up_, Down_})
        connect(b, &QToolButton::pressed, this, [this] { Edit_->setFocus(Qt::MouseFocusReason); });
    connect(Up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(Down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

int SpinEdit::Clamp(int V) const {
    if (Max_ == Min_)
        return V;  // no range set
    return V < Min_ ? Min_ : (V > Max_ ? Max_ : V);
}

// The range is not applied here: with 0..100, a typed 150 reads as 150 until Correct runs.
int SpinEdit::Value() const {
    const auto v = TryStrToInt(Edit_->text().toStdString());
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return Min_;
    return static_cast<int>(*v);
}

void SpinEdit::SetValue(int V) { Edit_->setText(QString::number(Clamp(V))); }

// The text is left as it is, even when the new range excludes it.
void SpinEdit::SetRange(int Min, int Max) {
    Min_ = Min;
    Max_ = Max;
}

QString SpinEdit::Text() const { return Edit_->text(); }

void SpinEdit::SetText(const QString& Text) { Edit_->setText(Text); }

void SpinEdit::SetReadOnly(bool ReadOnly) {
    ReadOnly_ = ReadOnly;
    Edit_->setReadOnly(ReadOnly);
    Up_->setEnabled(!ReadOnly);
    Down_->setEnabled(!ReadOnly);
}

std::optional<int> SpinEdit::Corrected() const {
    auto v = TryStrToInt(Edit_->text().toStdString());
    if (!v && Max_ != Min_) {
        // A whole number too long for 64 bits lies beyond the range as well:
        // it goes to the bound on its side.
        static const QRegularExpression whole(QStringLiteral("^ *[+-]?[0-9]+ *$"));
        if (whole.match(Edit_->text()).hasMatch())
            v = Edit_->text().trimmed().startsWith('-') ? int64_t{Min_} : int64_t{Max_};
    }
    if (!v)
        return std::nullopt;
    const int64_t lo = Min_, hi = Max_;
    const int64_t c = Max_ == Min_ ? *v : std::clamp(*v, lo, hi);
    if (c < INT32_MIN || c > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(c);
}

void SpinEdit::Correct() {
    // Only a whole number is brought into the range; any other text stays as
    // typed, for the reading of the window to refuse with a message.
    if (const auto c = Corrected(); c && QString::number(*c) != Edit_->text())
        SetValue(*c);
}

int SpinEdit::ValueInRange() const { return Corrected().value_or(Min_); }

void SpinEdit::Step(int Delta) {
    if (ReadOnly_)
        return;
    // The value and one more or less, held to the range by SetValue; summed
    // in 64 bits, because the value may be the largest or smallest int.
    SetValue(static_cast<int>(std::clamp<int64_t>(int64_t{Value()} + Delta, INT32_MIN, INT32_MAX)));
}

bool SpinEdit::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Edit_) {
        if (Event->type() == QEvent::FocusOut) {
            // Corrected when the focus moves on in the window; not when
            // another window (a message about this very field) or a popup
            // takes it, which leaves the focus in the field, nor while the
            // window shows a refused field (HoldTexts).
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && Held_ == 0)
                Correct();
        } else if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            if (key->key() == Qt::Key_Up) {
                Step(1);
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                Step(-1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

/*
 * Turns a text label into a button: a left press while enabled sets Pressed_, and the matching
 * release emits clicked() if the label is still enabled and the pointer is still inside it.
 */
#include "platform/ClickLabel.h"

#include <QMouseEvent>

#include "platform/uprLook.h"

ClickLabel::ClickLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::SetButtonLook(const QColor& Back, const QColor& Fore, bool Bold) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Back);
    Look::SetTextColour(p, QPalette::WindowText, Fore);
    setPalette(p);
    QFont f = font();
    f.setBold(Bold);
    setFont(f);
}

void ClickLabel::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton && isEnabled())
        Pressed_ = true;
    // The press belongs to the label: it does not reach the widget below.
    Event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* Event) {
    const bool wasPressed = Pressed_;
    // Cleared before clicked() goes out, so a slot that leads back here finds no press pending.
    Pressed_ = false;
    QLabel::mouseReleaseEvent(Event);
    if (wasPressed && Event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(Event->position().toPoint()))
        emit clicked();
}

#pragma once
// A label that acts as a button: it takes no focus (so clicking it ends no
// pending correction of an edit), emits clicked() when the mouse is released
// inside it, and does nothing while disabled.

#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& Text = {}, QWidget* Parent = nullptr);

    // Colours of a label button: navy with white bold text by default.
    void SetButtonLook(const QColor& Back, const QColor& Fore, bool Bold = true);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    bool Pressed_ = false;
};

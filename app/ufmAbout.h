#pragma once
// The About box.

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;
class QPushButton;

class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* Owner = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
    QWidget* Shape8;
    QWidget* Shape1;

    void FormCreate();

protected:
    // Esc does nothing: the box has no cancel button.
    void keyPressEvent(QKeyEvent* Event) override;
};

extern QPointer<TfmAbout> fmAbout;

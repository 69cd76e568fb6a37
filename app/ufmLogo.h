#pragma once
// The splash window: the program's picture for a moment at start-up.

#include <QPointer>
#include <QTimer>
#include <QWidget>

class PictureBox;

class TfmLogo : public QWidget {
    Q_OBJECT
public:
    explicit TfmLogo(QWidget* Owner = nullptr);

    PictureBox* ImgLogo;
    QTimer* TmrLogo;

    void FormCreate();
    void TmrLogoTimer();

protected:
    void showEvent(QShowEvent* Event) override;
    // A navy border, seen where no picture covers the window.
    void paintEvent(QPaintEvent* Event) override;
};

extern QPointer<TfmLogo> fmLogo;

/*
 * Shows a frameless picture window centred on the primary screen and takes it away by itself. The
 * constructor makes the picture box and a single-shot timer, then FormCreate loads the picture and
 * places the window. Showing the window starts the timer, whose timeout hides it and schedules its
 * deletion.
 */
#include "app/ufmLogo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include "platform/uprControls.h"
#include "platform/uprLook.h"
#include "platform/uprPictures.h"

QPointer<TfmLogo> fmLogo;

TfmLogo::TfmLogo(QWidget* Owner)
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    ImgLogo = new PictureBox(this);
    ImgLogo->setGeometry(0, 0, 565, 364);
    TmrLogo = new QTimer(this);
    TmrLogo->setInterval(1500);
    TmrLogo->setSingleShot(true);
    connect(TmrLogo, &QTimer::timeout, this, &TfmLogo::TmrLogoTimer);
    FormCreate();
}

void TfmLogo::FormCreate() {
    setWindowTitle(QString());
    SetBackColour(this, Look::DiagramBack);
    // The name is relative: the data folder of the current directory.
    QImage picture;
    if (LoadPicture(QStringLiteral("ZARNFiles/Logo_ZARN.jpg"), picture))
        ImgLogo->SetPicture(picture, true);
    resize(ImgLogo->size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TfmLogo::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // Spontaneous shows come from the window system, such as a restore; only a show made by the
    // program starts the 1500 ms.
    if (!Event->spontaneous())
        TmrLogo->start();
}

void TfmLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::Navy);
    const int w = width(), h = height(), b = 3;
    p.drawRect(0, 0, w, b);
    p.drawRect(0, h - b, w, b);
    p.drawRect(0, 0, b, h);
    p.drawRect(w - b, 0, b, h);
}

void TfmLogo::TmrLogoTimer() {
    // Hidden first, so nothing stays on screen until the deferred deletion runs.
    TmrLogo->stop();
    hide();
    // Released once the timer event has returned.
    deleteLater();
}

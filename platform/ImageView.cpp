/*
 * Paints the picture into the widget pixel for pixel. Drawing into Picture schedules no repaint by
 * itself: Refresh or RefreshDrawn has to follow.
 */
#include "platform/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* Parent) : QWidget(Parent), Picture(0, 0) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageView::SetTransparent(bool On) {
    Transparent_ = On;
    update();
}

void ImageView::SetPictureSize(int W, int H) {
    Picture.SetSize(W, H);
    Refresh();
}

void ImageView::Refresh() {
    if (size() != Picture.Image().size())
        resize(Picture.Image().size());
    // Dropped because the whole widget is repainted anyway; kept, it would be painted again by the
    // next RefreshDrawn.
    Picture.TakeDrawn();
    update();
}

void ImageView::RefreshDrawn() {
    const QRect r = Picture.TakeDrawn();
    if (!r.isEmpty())
        update(r);
}

void ImageView::paintEvent(QPaintEvent* Event) {
    QPainter p(this);
    const QRect r = Event->rect();
    // Only the exposed part is copied and keyed, which keeps small repaints cheap.
    if (Transparent_)
        p.drawImage(r.topLeft(), Canvas::Transparent(Picture.Image().copy(r)));
    else
        p.drawImage(r.topLeft(), Picture.Image(), r);
}

void ImageView::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        emit clicked(Event->position().toPoint());
    QWidget::mousePressEvent(Event);
}

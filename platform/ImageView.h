#pragma once
// A widget that shows a picture of its own at its natural size, optionally
// with silver as the transparent key colour, and reports mouse clicks in the
// picture's pixel coordinates.

#include <QWidget>

#include "platform/Canvas.h"

class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* Parent = nullptr);

    Canvas Picture;
    // Silver pixels are not drawn (the widget's background shows through).
    void SetTransparent(bool On);
    bool IsTransparent() const { return Transparent_; }

    // Gives the picture a new size and the widget that size.
    void SetPictureSize(int W, int H);
    // Takes the picture's current size and repaints.
    void Refresh();
    // Repaints only what the picture's drawing calls changed since the last
    // time (the picture keeps its size).
    void RefreshDrawn();

signals:
    void clicked(QPoint PicturePos);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    bool Transparent_ = false;
};

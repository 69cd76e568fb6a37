#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "platform/Canvas.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_canvas";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may be gone by the time exit handlers run.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    Canvas c{20, 20};
    int Count(QRgb colour) const {
        int n = 0;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                n += c.Pixel(x, y) == colour;
        return n;
    }
};

}  // namespace

TEST_F(CanvasTest, LineLeavesOutItsEndPixel) {
    struct Case {
        QPoint a, b;
        int pixels;
        QPoint lastDrawn;
    };
    const Case cases[] = {
        {{2, 3}, {7, 3}, 5, {6, 3}},    // horizontal
        {{4, 9}, {4, 2}, 7, {4, 3}},    // vertical, upward
        {{1, 1}, {6, 6}, 5, {5, 5}},    // diagonal
        {{5, 5}, {5, 5}, 0, {-1, -1}},  // a point: nothing
    };
    for (const Case& k : cases) {
        c.SetBrush(Qt::white);
        c.FillRect(c.ClientRect());
        c.SetPen(QColor(Red));
        c.Line(k.a, k.b);
        EXPECT_EQ(Count(Red), k.pixels) << k.a.x() << "," << k.a.y();
        EXPECT_EQ(c.Pixel(k.b.x(), k.b.y()), White);
        if (k.pixels > 0) {
            EXPECT_EQ(c.Pixel(k.a.x(), k.a.y()), Red);
            EXPECT_EQ(c.Pixel(k.lastDrawn.x(), k.lastDrawn.y()), Red);
        }
    }
}

TEST_F(CanvasTest, RectanglesAndFillsStopOnePixelShortOfRightAndBottom) {
    c.SetBrush(QColor(Green));
    c.FillRect(8, 8, 3, 5);  // corners given in any order
    EXPECT_EQ(Count(Green), 5 * 3);
    EXPECT_EQ(c.Pixel(3, 5), Green);
    EXPECT_EQ(c.Pixel(7, 7), Green);
    EXPECT_EQ(c.Pixel(8, 7), White);
    EXPECT_EQ(c.Pixel(7, 8), White);

    c.SetBrush(Qt::white);
    c.FillRect(c.ClientRect());
    c.SetPen(QColor(Red));
    c.SetBrush(QColor(Green));
    c.Rectangle(2, 2, 17, 17);  // a legend box: 15 x 15 with its outline
    EXPECT_EQ(c.Pixel(2, 2), Red);
    EXPECT_EQ(c.Pixel(16, 16), Red);
    EXPECT_EQ(c.Pixel(16, 2), Red);
    EXPECT_EQ(c.Pixel(2, 16), Red);
    EXPECT_EQ(c.Pixel(9, 9), Green);
    EXPECT_EQ(c.Pixel(17, 9), White);
    EXPECT_EQ(c.Pixel(9, 17), White);
    EXPECT_EQ(Count(Red), 4 * 14);
    EXPECT_EQ(Count(Green), 13 * 13);
}

TEST_F(CanvasTest, EllipseLiesInsideItsBox) {
    c.SetPen(QColor(Red));
    c.SetBrush(QColor(Green));
    c.Ellipse(3, 3, 18, 18);  // a circle of radius 7.5 px about (10, 10)
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(c.Pixel(18, k), White);
        EXPECT_EQ(c.Pixel(k, 18), White);
        EXPECT_EQ(c.Pixel(2, k), White);
        EXPECT_EQ(c.Pixel(k, 2), White);
    }
    EXPECT_EQ(c.Pixel(17, 10), Red);
    EXPECT_EQ(c.Pixel(3, 10), Red);
    EXPECT_EQ(c.Pixel(10, 17), Red);
    EXPECT_EQ(c.Pixel(10, 10), Green);
    EXPECT_EQ(c.Pixel(3, 3), White);
}

TEST_F(CanvasTest, PolygonFillsPixelCentresInsideAndOutlinesThroughVertices) {
    const QPoint square[4] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    c.PenStyle = TPenStyle::Clear;
    c.SetBrush(QColor(Green));
    c.Polygon(square, 4);
    EXPECT_EQ(Count(Green), 100);
    EXPECT_EQ(c.Pixel(2, 2), Green);
    EXPECT_EQ(c.Pixel(11, 11), Green);
    EXPECT_EQ(c.Pixel(12, 11), White);

    // Two quads sharing a slanted edge leave no pixel between them.
    c.SetBrush(Qt::white);
    c.FillRect(c.ClientRect());
    const QPoint left[4] = {{0, 0}, {9, 0}, {13, 20}, {0, 20}};
    const QPoint right[4] = {{9, 0}, {20, 0}, {20, 20}, {13, 20}};
    c.SetBrush(QColor(Green));
    c.Polygon(left, 4);
    c.SetBrush(QColor(Red));
    c.Polygon(right, 4);
    EXPECT_EQ(Count(White), 0);
    EXPECT_EQ(Count(Red) + Count(Green), 20 * 20);

    c.SetPen(QColor(Red));
    c.SetBrush(QColor(Green));
    const QPoint tri[3] = {{1, 1}, {15, 1}, {1, 15}};
    c.Polygon(tri, 3);
    EXPECT_EQ(c.Pixel(15, 1), Red);
    EXPECT_EQ(c.Pixel(1, 15), Red);
    EXPECT_EQ(c.Pixel(4, 4), Green);
}

TEST_F(CanvasTest, TextByTopLeftCornerOpaqueOnlyWithSolidBrush) {
    Canvas t(200, 60);
    t.SetFont(QStringLiteral("MS Sans Serif"), 10, Qt::black, true);
    EXPECT_EQ(t.Font().pixelSize(), 13);
    t.FontSize = 8;
    EXPECT_EQ(t.Font().pixelSize(), 11);
    t.FontSize = 6;
    EXPECT_EQ(t.Font().pixelSize(), 8);
    t.FontSize = 10;
    const QString text = QStringLiteral("z,м 12");
    const int w = t.TextWidth(text), h = t.TextHeight(text);
    ASSERT_GT(w, 20);
    ASSERT_GE(h, 13);

    t.SetBrush(QColor(Green));
    t.TextOut(30, 20, text);
    // The opaque box covers exactly TextWidth x TextHeight from the corner.
    EXPECT_EQ(t.Pixel(30, 20), Green);
    EXPECT_EQ(t.Pixel(30 + w - 1, 20 + h - 1), Green);
    EXPECT_EQ(t.Pixel(29, 20), White);
    EXPECT_EQ(t.Pixel(30 + w, 20), White);
    EXPECT_EQ(t.Pixel(30, 19), White);
    EXPECT_EQ(t.Pixel(30, 20 + h), White);
    int ink = 0;
    for (int y = 20; y < 20 + h; ++y)
        for (int x = 30; x < 30 + w; ++x)
            ink += t.Pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(ink, 20);

    t.SetBrush(Qt::white);
    t.FillRect(t.ClientRect());
    t.SetBrush(QColor(Green), TBrushStyle::Clear);
    t.TextOut(30, 20, text);
    int green = 0, outside = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            green += t.Pixel(x, y) == Green;
            const bool inBox = x >= 30 && x < 30 + w && y >= 20 && y < 20 + h;
            outside += !inBox && t.Pixel(x, y) != White;
        }
    EXPECT_EQ(green, 0);
    EXPECT_EQ(outside, 0);
}

// Small bold labels (the legends' 8-px digits) keep the shape of their
// outline: no pixel is inked where the outline does not reach, and every
// pixel the outline covers almost whole is inked.
TEST_F(CanvasTest, SmallBoldDigitsFollowTheirOutline) {
    for (int points : {6, 8, 10}) {
        SCOPED_TRACE(points);
        Canvas t(120, 30);
        t.SetFont(QStringLiteral("MS Sans Serif"), points, Qt::black, true);
        t.SetBrush(Qt::white, TBrushStyle::Clear);
        const QString text = QStringLiteral("1420 1290 250");
        t.TextOut(4, 4, text);

        QImage cover(t.Width(), t.Height(), QImage::Format_Alpha8);
        cover.fill(0);
        {
            QPainter p(&cover);
            const QFont f = t.Font();
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QPoint(4, 4 + QFontMetrics(f).ascent()), text);
        }
        int strays = 0, gaps = 0, ink = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                const int a = cover.constScanLine(y)[x];
                const bool inked = t.Pixel(x, y) == qRgb(0, 0, 0);
                ink += inked;
                strays += inked && a == 0;
                gaps += !inked && a >= 192;
            }
        EXPECT_GT(ink, 30);
        EXPECT_EQ(strays, 0);
        EXPECT_EQ(gaps, 0);
    }
}

TEST_F(CanvasTest, SilverIsTheTransparentKey) {
    c.SetBrush(QColor(192, 192, 192));
    c.FillRect(0, 0, 10, 20);
    c.SetBrush(QColor(193, 192, 192));
    c.FillRect(10, 0, 20, 20);
    const QImage t = Canvas::Transparent(c.Image());
    EXPECT_EQ(qAlpha(t.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(t.pixel(13, 3)), 255);
}

TEST_F(CanvasTest, AssignCopiesSizeAndPixelsAndDrawCopiesIntoPlace) {
    Canvas src(5, 4);
    src.SetBrush(QColor(Red));
    src.FillRect(src.ClientRect());
    c.PenColor = QColor(Green);
    c.Assign(src);
    EXPECT_EQ(c.Width(), 5);
    EXPECT_EQ(c.Height(), 4);
    EXPECT_EQ(c.Pixel(4, 3), Red);
    EXPECT_EQ(c.PenColor, QColor(Green));

    Canvas dst(10, 10);
    dst.Draw(3, 2, src.Image());
    EXPECT_EQ(dst.Pixel(3, 2), Red);
    EXPECT_EQ(dst.Pixel(7, 5), Red);
    EXPECT_EQ(dst.Pixel(8, 5), White);
    EXPECT_EQ(dst.Pixel(2, 2), White);
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <functional>
#include <random>

#include <sys/resource.h>

#include "platform/Canvas.h"
#include "platform/uprControls.h"
#include "tests/ChildTest.h"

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

// A view repaints only the part a drawing call reports: every pixel the call
// changed must lie in it, and it must stay near the drawing.
TEST_F(CanvasTest, EveryDrawingCallReportsThePartItChanged) {
    Canvas src(6, 5);
    src.SetBrush(QColor(Red));
    src.FillRect(src.ClientRect());
    const QPoint quad[4] = {{30, 31}, {38, 33}, {36, 39}, {29, 37}};
    const QPoint sliver[4] = {{5, 5}, {7, 5}, {7, 6}, {5, 6}};
    struct Case {
        const char* Name;
        std::function<void(Canvas&)> Draw;
    } cases[] = {
        {"thin line", [](Canvas& k) { k.Line(3, 30, 12, 22); }},
        {"thick dashed line",
         [](Canvas& k) {
             k.SetPen(QColor(Red), TPenStyle::Dash, 4);
             k.Line(20, 5, 35, 5);
         }},
        {"filled polygon with outline", [&](Canvas& k) { k.Polygon(quad, 4); }},
        {"thin polygon without pen",
         [&](Canvas& k) {
             k.PenStyle = TPenStyle::Clear;
             k.Polygon(sliver, 4);
         }},
        {"fill", [](Canvas& k) { k.FillRect(2, 3, 9, 8); }},
        {"rectangle", [](Canvas& k) { k.Rectangle(33, 2, 39, 12); }},
        {"thick ellipse",
         [](Canvas& k) {
             k.SetPen(QColor(Green), TPenStyle::Solid, 3);
             k.Ellipse(12, 14, 24, 22);
         }},
        {"opaque bold text",
         [](Canvas& k) {
             k.SetFont(QStringLiteral("Arial"), 10, QColor(Red), true);
             k.SetBrush(QColor(Green));
             k.TextOut(2, 2, QStringLiteral("z,м"));
         }},
        {"clear text at the edge",
         [](Canvas& k) {
             k.SetFont(QStringLiteral("Arial"), 10, QColor(Red), false);
             k.BrushStyle = TBrushStyle::Clear;
             k.TextOut(-3, 33, QStringLiteral("Wg"));
         }},
        {"picture over the edge", [&](Canvas& k) { k.Draw(37, 36, src.Image()); }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.Name);
        Canvas k(40, 40);
        k.SetPen(QColor(Green));
        k.SetBrush(QColor(Red));
        k.TakeDrawn();
        const QImage before = k.Image().copy();
        t.Draw(k);
        QRect changed;
        for (int y = 0; y < k.Height(); ++y)
            for (int x = 0; x < k.Width(); ++x)
                if (k.Pixel(x, y) != (before.pixel(x, y) | 0xff000000u))
                    changed |= QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isEmpty());
        const QRect drawn = k.TakeDrawn();
        EXPECT_TRUE(drawn.contains(changed)) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                                             << drawn.height();
        EXPECT_LE(drawn.width() * drawn.height(), 40 * 40 / 4);
        EXPECT_TRUE(k.TakeDrawn().isEmpty());
    }
    // A new size or a copy of another picture: all of it.
    Canvas k(40, 40);
    k.TakeDrawn();
    k.Assign(src);
    EXPECT_EQ(k.TakeDrawn(), k.ClientRect());
    k.SetSize(12, 9);
    EXPECT_EQ(k.TakeDrawn(), k.ClientRect());
}

// Cells filled through one raster into several pictures are the pixels that
// Polygon fills cell by cell: the same rasterizer, the later cell on top.
TEST_F(CanvasTest, CellsFilledOnceForSeveralPicturesMatchPolygonsPixelForPixel) {
    std::mt19937 random(12);
    auto coord = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied};
    CellRaster raster;  // one raster for every set: nothing of a set may stay for the next
    for (int set = 0; set < 300; ++set) {
        SCOPED_TRACE(set);
        const int n = set % 7 == 0 ? 3 : set % 11 == 0 ? 5 : 4;
        const int count = coord(1, 12);
        std::vector<QPoint> corners;
        for (int k = 0; k < count; ++k) {
            const QPoint base(coord(-5, 44), coord(-5, 34));
            if (n == 4 && k % 3 == 1) {
                // An upright rectangle (the cells of a straight band), from
                // any corner either way round, some without area.
                const int w = coord(0, 6), h = coord(0, 3);
                QPoint box[4] = {base, base + QPoint(w, 0), base + QPoint(w, h), base + QPoint(0, h)};
                const int first = coord(0, 3), dir = coord(0, 1) ? 1 : 3;
                for (int c = 0; c < 4; ++c)
                    corners.push_back(box[(first + c * dir) % 4]);
                continue;
            }
            // Small slivers as a band's cells are, some larger, some over the
            // edge, some without area or crossing themselves.
            const int spread = k % 3 == 0 ? 25 : 3;
            for (int c = 0; c < n; ++c)
                corners.push_back(base + QPoint(coord(-spread, spread), coord(-spread, spread)));
        }
        std::vector<QColor> colours;
        for (int k = 0; k < count; ++k)
            colours.push_back(QColor(coord(0, 255), coord(0, 255), coord(0, 255)));
        raster.Set(corners.data(), count, n, QSize(40, 30));
        if (set % 5 == 0)
            raster.Set(corners.data(), count, n, QSize(40, 30));  // the same cells again
        for (QImage::Format format : formats) {
            QImage a(40, 30, format), b(40, 30, format);
            a.fill(qRgb(9, 8, 7));
            b.fill(qRgb(9, 8, 7));
            Canvas byPolygon(&a), byCells(&b);
            byPolygon.PenStyle = TPenStyle::Clear;
            for (int k = 0; k < count; ++k) {
                byPolygon.BrushColor = colours[k];
                byPolygon.Polygon(corners.data() + k * n, n);
            }
            ASSERT_TRUE(byCells.FillCells(raster, colours.data()));
            ASSERT_EQ(a, b) << "format " << format;
        }
    }
    // Colours the raster engine would blend, and a picture of another size:
    // nothing drawn, the caller fills cell by cell.
    const QPoint quad[4] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    raster.Set(quad, 1, 4, QSize(20, 20));
    const QColor seeThrough(255, 0, 0, 128);
    EXPECT_FALSE(c.FillCells(raster, &seeThrough));
    const QColor hsv = QColor(Red).toHsv();
    EXPECT_FALSE(c.FillCells(raster, &hsv));
    EXPECT_EQ(Count(White), 400);
    Canvas other(21, 20);
    const QColor red(Red);
    EXPECT_FALSE(other.FillCells(raster, &red));
    EXPECT_TRUE(c.FillCells(raster, &red));
    EXPECT_EQ(Count(Red), 64);
    EXPECT_EQ(c.TakeDrawn(), QRect(0, 0, 10, 10));  // the cells and the pen's width
}

// The raster keeps the pixels of a cell's shape for the cells of the same
// shape elsewhere: cells of a few shapes at many places, over one another and
// over the picture's edges, still fill what Polygon fills cell by cell.
TEST_F(CanvasTest, CellsOfOneShapeAtManyPlacesMatchPolygonsPixelForPixel) {
    std::mt19937 random(5);
    auto coord = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::array<QPoint, 4>> shapes;
    for (int k = 0; k < 12; ++k) {
        // Slivers as a band's cells are, some larger, some crossing themselves.
        const int spread = k % 4 == 0 ? 30 : 4;
        std::array<QPoint, 4> s;
        for (QPoint& c : s)
            c = QPoint(coord(-spread, spread), coord(-spread, spread));
        shapes.push_back(s);
    }
    CellRaster raster;
    for (int set = 0; set < 40; ++set) {
        SCOPED_TRACE(set);
        const int count = coord(1, 60);
        std::vector<QPoint> corners;
        for (int k = 0; k < count; ++k) {
            const QPoint at(coord(-10, 130), coord(-10, 90));
            for (const QPoint& c : shapes[static_cast<size_t>(coord(0, 11))])
                corners.push_back(at + c);
        }
        std::vector<QColor> colours;
        for (int k = 0; k < count; ++k)
            colours.push_back(QColor(coord(0, 255), coord(0, 255), coord(0, 255)));
        raster.Set(corners.data(), count, 4, QSize(120, 80));
        QImage a(120, 80, QImage::Format_RGB32), b(120, 80, QImage::Format_RGB32);
        a.fill(qRgb(9, 8, 7));
        b.fill(qRgb(9, 8, 7));
        Canvas byPolygon(&a), byCells(&b);
        byPolygon.PenStyle = TPenStyle::Clear;
        for (int k = 0; k < count; ++k) {
            byPolygon.BrushColor = colours[static_cast<size_t>(k)];
            byPolygon.Polygon(corners.data() + 4 * k, 4);
        }
        ASSERT_TRUE(byCells.FillCells(raster, colours.data()));
        ASSERT_EQ(a, b);
    }
}

// The process's address space, in bytes, from /proc/self/status.
long long AddressSpaceInUse() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Run as a child by the test below: the cells of a band are set for a
// picture while the address space has no room for the raster's own picture
// of that size (a machine short of memory drew the broad-face section so),
// then again with room.
TEST_F(CanvasTest, DISABLED_CellsWithoutRoomForTheirRaster) {
    const QSize size(3000, 2000);
    QImage a(size, QImage::Format_RGB32), b(size, QImage::Format_RGB32);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    a.fill(qRgb(9, 8, 7));
    b.fill(qRgb(9, 8, 7));
    Canvas byPolygon(&a), byCells(&b);
    // An upright rectangle, a slanted cell and one across the edge.
    const QPoint corners[12] = {{10, 10}, {2900, 10}, {2900, 1900}, {10, 1900},
                                {100, 50}, {140, 58}, {141, 90}, {99, 80},
                                {2990, 1990}, {3020, 1995}, {3010, 2030}, {2985, 2010}};
    const QColor colours[3] = {QColor(Red), QColor(Green), QColor(10, 20, 30)};
    CellRaster raster;
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    const rlimit before = limit;
    const long long used = AddressSpaceInUse();
    ASSERT_GT(used, 0);
    limit.rlim_cur = rlim_t(used + 8 * 1024 * 1024);  // less than the raster's 24 MB
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    raster.Set(corners, 3, 4, size);
    // No cells taken: the caller fills them one by one.
    const bool filled = byCells.FillCells(raster, colours);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_FALSE(filled);
    EXPECT_EQ(b.pixel(500, 500), qRgb(9, 8, 7));
    // With room again the same cells are found, not taken as already set.
    raster.Set(corners, 3, 4, size);
    ASSERT_TRUE(byCells.FillCells(raster, colours));
    byPolygon.PenStyle = TPenStyle::Clear;
    for (int k = 0; k < 3; ++k) {
        byPolygon.BrushColor = colours[k];
        byPolygon.Polygon(corners + 4 * k, 4);
    }
    EXPECT_EQ(a, b);
}

// A raster without memory for its picture leaves the fill to the caller
// instead of writing through a picture it does not have.
TEST_F(CanvasTest, CellsWithoutMemoryForTheirRasterAreLeftToTheCaller) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
#else
    const TChildRun run = RunChildTest(QStringLiteral("CanvasTest.DISABLED_CellsWithoutRoomForTheirRaster"));
    EXPECT_TRUE(run.Passed) << run.Output;
#endif
}

// A keyed picture repainted in part (under a label that changes) shows there
// what the whole repaint shows.
TEST_F(CanvasTest, KeyedPictureBoxRepaintsAPartAsTheWhole) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(qRgb(192, 192, 192));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            if ((x * 7 + y * 3) % 5 < 2)
                picture.setPixel(x, y, (x + y) % 2 ? Red : Green);
    for (bool keyed : {true, false}) {
        PictureBox box;
        box.SilverKey = keyed;
        box.SetPicture(picture, true);
        const QImage whole = box.grab().toImage();
        for (const QRect part : {QRect(7, 3, 11, 9), QRect(0, 0, 1, 1), QRect(25, 15, 5, 5)})
            EXPECT_EQ(box.grab(part).toImage(), whole.copy(part)) << keyed << " " << part.x();
    }
}

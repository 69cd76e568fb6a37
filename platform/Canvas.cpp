#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/uprLook.h"

namespace {

QImage NewImage(int W, int H, const QColor& Fill) {
    QImage img(std::max(W, 0), std::max(H, 0), QImage::Format_RGB32);
    img.fill(Fill);
    return img;
}

QRect BoundingBox(const QPoint* Points, int Count) {
    int l = Points[0].x(), r = l, t = Points[0].y(), b = t;
    for (int k = 1; k < Count; ++k) {
        l = std::min(l, Points[k].x());
        r = std::max(r, Points[k].x());
        t = std::min(t, Points[k].y());
        b = std::max(b, Points[k].y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Four corners, one after the other, along the sides of an upright rectangle.
bool IsUprightRectangle(const QPoint* Q, int N) {
    if (N != 4)
        return false;
    return (Q[0].y() == Q[1].y() && Q[1].x() == Q[2].x() && Q[2].y() == Q[3].y() && Q[3].x() == Q[0].x()) ||
           (Q[0].x() == Q[1].x() && Q[1].y() == Q[2].y() && Q[2].x() == Q[3].x() && Q[3].y() == Q[0].y());
}

// Fills the polygon as every polygon of a picture is filled, the cells of
// CellRaster included: antialiasing off, no pen, the odd-even rule.
void FillPolygon(QPainter& P, const QPoint* Points, int Count, const QColor& Colour) {
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(Qt::NoPen);
    P.setBrush(Colour);
    P.drawPolygon(Points, Count, Qt::OddEvenFill);
}

// The cells whose pixels CellRaster keeps by shape: four corners within a
// box of at most MaxShapeSide pixels a side, at least ShapeMargin pixels
// inside the picture; at most MaxShapes shapes are kept.
constexpr int MaxShapeSide = 64;
constexpr int ShapeMargin = 2;
constexpr size_t MaxShapes = 4096;

// Coverage (of 255) from which a pixel of text takes the font colour.
constexpr int TextInkThreshold = 100;

}  // namespace

Canvas::Canvas(int W, int H) : Own_(NewImage(W, H, Qt::white)), Img_(&Own_) {}

Canvas::Canvas(QImage* External) : Img_(External) {
    if (Img_->format() != QImage::Format_RGB32 && Img_->format() != QImage::Format_ARGB32 &&
        Img_->format() != QImage::Format_ARGB32_Premultiplied && !Img_->isNull())
        *Img_ = Img_->convertToFormat(QImage::Format_RGB32);
}

void Canvas::SetSize(int W, int H) {
    if (W == Width() && H == Height())
        return;
    QImage img = NewImage(W, H, BrushColor);
    if (!Img_->isNull() && !img.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, *Img_);
    }
    *Img_ = img;
    TouchAll();
}

QRect Canvas::TakeDrawn() {
    const QRect r = Drawn_ & ClientRect();
    Drawn_ = QRect();
    return r;
}

void Canvas::SetPen(const QColor& Colour, TPenStyle Style, int Width) {
    PenColor = Colour;
    PenStyle = Style;
    PenWidth = Width;
}

void Canvas::SetBrush(const QColor& Colour, TBrushStyle Style) {
    BrushColor = Colour;
    BrushStyle = Style;
}

void Canvas::SetFont(const QString& Name, int Points, const QColor& Colour, bool Bold) {
    FontName = Name;
    FontSize = Points;
    FontColor = Colour;
    FontBold = Bold;
}

QFont Canvas::Font() const {
    // Measured and rendered with coverage; TextOut turns the coverage into
    // whole pixels, so the metrics are those of the glyphs as drawn.
    QFont f = Look::Font(FontName, FontSize, FontBold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A one-pixel line from (X1, Y1) towards (X2, Y2), the end pixel left out.
void Canvas::PlotPenLine(int X1, int Y1, int X2, int Y2) {
    if (PenStyle == TPenStyle::Clear || Img_->isNull())
        return;
    Touch(QRect(QPoint(X1, Y1), QPoint(X2, Y2)).normalized());
    if (PenWidth > 1 || PenStyle != TPenStyle::Solid) {
        QPainter p(Img_);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(PenColor);
        pen.setWidth(std::max(PenWidth, 1));
        pen.setStyle(PenStyle == TPenStyle::Dash  ? Qt::DashLine
                     : PenStyle == TPenStyle::Dot ? Qt::DotLine
                                                  : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(X1, Y1, X2, Y2);
        return;
    }
    const QRgb c = PenColor.rgb();
    const int w = Img_->width(), h = Img_->height();
    int dx = std::abs(X2 - X1), dy = -std::abs(Y2 - Y1);
    const int sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
    int err = dx + dy;
    int x = X1, y = Y1;
    while (x != X2 || y != Y2) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb*>(Img_->scanLine(y))[x] = c;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Canvas::Polygon(const QPoint* Points, int Count) {
    if (Count < 2 || Img_->isNull())
        return;
    if (BrushStyle == TBrushStyle::Solid && Count >= 3) {
        Touch(BoundingBox(Points, Count));
        QPainter p(Img_);
        FillPolygon(p, Points, Count, BrushColor);
    }
    if (PenStyle != TPenStyle::Clear)
        for (int k = 0; k < Count; ++k) {
            const QPoint& a = Points[k];
            const QPoint& b = Points[(k + 1) % Count];
            PlotPenLine(a.x(), a.y(), b.x(), b.y());
            if (a == b && PenWidth <= 1 && PenStyle == TPenStyle::Solid && Img_->valid(a))
                Img_->setPixel(a, PenColor.rgb());
        }
}

void Canvas::FillRect(const QRect& R) { FillRect(R.left(), R.top(), R.right() + 1, R.bottom() + 1); }

void Canvas::FillRect(int Left, int Top, int Right, int Bottom) {
    if (Img_->isNull())
        return;
    if (Left > Right)
        std::swap(Left, Right);
    if (Top > Bottom)
        std::swap(Top, Bottom);
    if (Left == Right || Top == Bottom)
        return;
    Touch(QRect(Left, Top, Right - Left, Bottom - Top));
    QPainter p(Img_);
    p.fillRect(QRect(Left, Top, Right - Left, Bottom - Top), BrushColor);
}

void Canvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    if (X2 - X1 < 1 || Y2 - Y1 < 1)
        return;
    if (BrushStyle == TBrushStyle::Solid)
        FillRect(X1, Y1, X2, Y2);
    if (PenStyle == TPenStyle::Clear)
        return;
    const int r = X2 - 1, b = Y2 - 1;
    // The outline through the four corners; each side's end pixel is the
    // start of the next.
    PlotPenLine(X1, Y1, r, Y1);
    PlotPenLine(r, Y1, r, b);
    PlotPenLine(r, b, X1, b);
    PlotPenLine(X1, b, X1, Y1);
    if (PenWidth <= 1 && PenStyle == TPenStyle::Solid && r == X1 && b == Y1 && Img_->valid(X1, Y1))
        Img_->setPixel(X1, Y1, PenColor.rgb());
}

void Canvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    if (X2 - X1 < 1 || Y2 - Y1 < 1 || Img_->isNull())
        return;
    Touch(QRect(X1, Y1, X2 - X1, Y2 - Y1));
    QPainter p(Img_);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (PenStyle == TPenStyle::Clear) {
        p.setPen(Qt::NoPen);
    } else {
        QPen pen(PenColor);
        pen.setWidth(std::max(PenWidth, 1));
        p.setPen(pen);
    }
    if (BrushStyle == TBrushStyle::Solid)
        p.setBrush(BrushColor);
    else
        p.setBrush(Qt::NoBrush);
    // A 1-px pen is drawn to the right of and below the mathematical outline,
    // so the box of width X2 - X1 - 1 covers the columns X1..X2-1.
    p.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void Canvas::Line(int X1, int Y1, int X2, int Y2) { PlotPenLine(X1, Y1, X2, Y2); }

void Canvas::TextOut(int X, int Y, const QString& Text) {
    if (Img_->isNull() || Text.isEmpty())
        return;
    const QFont f = Font();
    const QFontMetrics fm(f);
    if (BrushStyle == TBrushStyle::Solid)
        FillRect(X, Y, X + fm.horizontalAdvance(Text), Y + fm.height());
    // The glyphs are rendered with coverage into a mask and every pixel
    // covered enough takes the font colour.  The rasterizer's own one-bit
    // mode fills in the counters of some bold glyphs at small sizes (a "2"
    // of 8 px becomes a solid wedge), which made small labels unreadable.
    const int pad = fm.height();
    const int w = fm.horizontalAdvance(Text) + 2 * pad, h = fm.height() + 2 * pad;
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(pad, pad + fm.ascent()), Text);
    }
    const QRgb ink = FontColor.rgb();
    const int iw = Img_->width(), ih = Img_->height();
    QRect inked;
    for (int my = 0; my < h; ++my) {
        const int y = Y - pad + my;
        if (y < 0 || y >= ih)
            continue;
        const uchar* src = mask.constScanLine(my);
        QRgb* dst = reinterpret_cast<QRgb*>(Img_->scanLine(y));
        for (int mx = 0; mx < w; ++mx) {
            const int x = X - pad + mx;
            if (src[mx] >= TextInkThreshold && x >= 0 && x < iw) {
                dst[x] = ink;
                inked |= QRect(x, y, 1, 1);
            }
        }
    }
    Touch(inked);
}

int Canvas::TextWidth(const QString& Text) const { return QFontMetrics(Font()).horizontalAdvance(Text); }

int Canvas::TextHeight(const QString&) const { return QFontMetrics(Font()).height(); }

bool Canvas::FillCells(const CellRaster& Cells, const QColor* Colours) {
    if (Img_->size() != Cells.Size_ || Img_->bytesPerLine() != 4 * Img_->width())
        return false;
    const int n = Cells.Count_;
    std::vector<QRgb> rgb(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // What the raster engine writes for an opaque solid brush.
        if (Colours[k].spec() != QColor::Rgb || Colours[k].alpha() != 255)
            return false;
        rgb[k] = Colours[k].rgb();
    }
    if (Img_->isNull() || Cells.Pixels_.empty())
        return true;
    Touch(Cells.Box_);
    QRgb* bits = reinterpret_cast<QRgb*>(Img_->bits());
    for (const CellRaster::Cover& c : Cells.Pixels_)
        bits[c.Offset] = rgb[c.Cell];
    return true;
}

size_t CellRaster::ShapeHash::operator()(const Shape& S) const {
    uint64_t h = 0x9e3779b97f4a7c15u;
    for (const int16_t c : S)
        h = (h ^ static_cast<uint16_t>(c)) * 0x100000001b3u;
    return static_cast<size_t>(h ^ (h >> 29));
}

const std::vector<QPoint>& CellRaster::ShapePixels(const QPoint* Quad, const QRect& Box) {
    Shape key;
    for (int c = 0; c < 4; ++c) {
        key[2 * c] = static_cast<int16_t>(Quad[c].x() - Box.left());
        key[2 * c + 1] = static_cast<int16_t>(Quad[c].y() - Box.top());
    }
    if (const auto found = Shapes_.find(key); found != Shapes_.end())
        return found->second;
    if (Shapes_.size() >= MaxShapes)
        Shapes_.clear();
    // Filled alone, as Set fills the others, with room around its box.
    QImage scratch(Box.width() + 2 * ShapeMargin, Box.height() + 2 * ShapeMargin, QImage::Format_RGB32);
    scratch.fill(0u);
    QPoint moved[4];
    for (int c = 0; c < 4; ++c)
        moved[c] = Quad[c] - Box.topLeft() + QPoint(ShapeMargin, ShapeMargin);
    {
        QPainter p(&scratch);
        FillPolygon(p, moved, 4, QColor::fromRgb(0xffffffffu));
    }
    std::vector<QPoint> pixels;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if ((line[x] & 0x00ffffffu) != 0)
                pixels.emplace_back(x - ShapeMargin, y - ShapeMargin);
    }
    return Shapes_.emplace(key, std::move(pixels)).first->second;
}

void CellRaster::Set(const QPoint* Corners, int Count, int N, QSize Size) {
    Count = std::max(Count, 0);
    const size_t total = static_cast<size_t>(Count) * static_cast<size_t>(std::max(N, 0));
    if (Count == Count_ && N == N_ && Size == Size_ && total == Corners_.size() &&
        std::equal(Corners, Corners + total, Corners_.begin()))
        return;
    Corners_.assign(Corners, Corners + total);
    Count_ = Count;
    N_ = N;
    Size_ = Size;
    Pixels_.clear();
    Box_ = QRect();
    if (Size.isEmpty() || N < 3 || Count == 0)
        return;
    if (Count > 0xfffffe) {
        Size_ = QSize();  // more cells than colours to number them: no picture takes them
        return;
    }
    if (Index_.size() != Size) {
        Index_ = QImage(Size, QImage::Format_RGB32);
        if (Index_.isNull()) {
            // Out of memory: no picture takes these cells, and the caller
            // fills them one by one; the next call tries again.
            Size_ = QSize();
            return;
        }
        Index_.fill(0u);
    }
    // Filled as Canvas::Polygon fills (FillPolygon), one painter for the
    // whole row; the colour is the cell number.  The raster engine paints at
    // once, so the rectangles and the cells of a kept shape, written directly
    // in between, keep their place in the order.
    const QRect all(QPoint(0, 0), Size);
    QRgb* index = reinterpret_cast<QRgb*>(Index_.bits());
    std::optional<QPainter> p;
    for (int k = 0; k < Count; ++k) {
        const QPoint* q = Corners + static_cast<size_t>(k) * N;
        const QRect box = BoundingBox(q, N);
        const QRgb cell = 0xff000000u | static_cast<QRgb>(k + 1);
        if (IsUprightRectangle(q, N)) {
            // The pixel centres inside an upright rectangle with whole
            // corners: none lies on its edges.
            const QRect cover = QRect(box.left(), box.top(), box.width() - 1, box.height() - 1) & all;
            for (int y = cover.top(); y <= cover.bottom(); ++y)
                std::fill_n(index + static_cast<size_t>(y) * Size.width() + cover.left(), cover.width(), cell);
            continue;
        }
        if (N == 4 && box.width() <= MaxShapeSide && box.height() <= MaxShapeSide &&
            all.contains(box.adjusted(-ShapeMargin, -ShapeMargin, ShapeMargin, ShapeMargin))) {
            // Whole inside the picture, so that nothing of it is clipped.
            QRgb* origin = index + static_cast<size_t>(box.top()) * Size.width() + box.left();
            for (const QPoint d : ShapePixels(q, box))
                origin[static_cast<ptrdiff_t>(d.y()) * Size.width() + d.x()] = cell;
            continue;
        }
        if (!p)
            p.emplace(&Index_);
        FillPolygon(*p, q, N, QColor::fromRgb(cell));
    }
    p.reset();
    // Each cell's pixels lie inside its corners' box: reading the boxes
    // (each pixel once, as it is cleared when read) finds them all without
    // reading the whole box of a slanted band.
    const int w = Size.width();
    int left = w, right = -1, top = Size.height(), bottom = -1;
    for (int k = 0; k < Count; ++k) {
        const QRect box = BoundingBox(Corners + static_cast<size_t>(k) * N, N).adjusted(-1, -1, 1, 1) & all;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            QRgb* line = index + static_cast<size_t>(y) * w;
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb v = line[x] & 0x00ffffffu;
                if (v == 0)
                    continue;
                Pixels_.push_back({y * w + x, static_cast<int32_t>(v) - 1});
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                line[x] = 0;
            }
        }
    }
    if (right >= 0)
        Box_ = QRect(QPoint(left, top), QPoint(right, bottom));
}

void Canvas::Draw(int X, int Y, const QImage& Source) {
    if (Img_->isNull() || Source.isNull())
        return;
    Touch(QRect(QPoint(X, Y), Source.size()));
    QPainter p(Img_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(X, Y, Source);
}

void Canvas::Assign(const Canvas& Source) {
    if (&Source == this)
        return;
    *Img_ = Source.Image().copy();
    TouchAll();
}

QImage Canvas::Transparent(const QImage& Image, const QColor& Key) {
    QImage out = Image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = Key.rgb() & 0x00ffffffu;
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            if ((line[x] & 0x00ffffffu) == key)
                line[x] = 0;
    }
    return out;
}

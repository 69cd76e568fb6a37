#pragma once
// A picture with a drawing canvas: a QImage together with the pen, brush and
// font that stay set between drawing calls.  Antialiasing is off and the pixel
// rules are those the diagrams are laid out by:
//  - a line leaves out its end pixel;
//  - a filled rectangle covers left..right-1, top..bottom-1 (normalised);
//  - a rectangle or an ellipse given by its box (x1, y1)-(x2, y2) lies in the
//    columns x1..x2-1 and the rows y1..y2-1, outline included;
//  - a polygon fills the pixels whose centres lie inside it, then the pen
//    draws its closed outline through every vertex;
//  - text is placed by its top-left corner and is opaque (drawn on the brush
//    colour) while the brush is solid; its pixels are whole: a pixel that
//    the glyph outline covers enough takes the font colour, no blending;
//  - font sizes are points, turned into pixels at 96 dpi.
// Silver RGB(192,192,192) is the key colour of pictures shown transparently.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CellRaster;

enum class TPenStyle { Solid, Clear, Dash, Dot };
enum class TBrushStyle { Solid, Clear };

class Canvas {
public:
    // A picture of its own, W x H pixels, filled white.
    Canvas(int W = 0, int H = 0);
    // A canvas over an image held elsewhere; Image must outlive the canvas.
    explicit Canvas(QImage* External);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage& Image() { return *Img_; }
    const QImage& Image() const { return *Img_; }
    int Width() const { return Img_->width(); }
    int Height() const { return Img_->height(); }
    QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }
    // New size; the picture keeps its pixels where they still fit, the rest
    // takes the brush colour.
    void SetSize(int W, int H);

    // Pen, brush and font: they stay set until changed.
    QColor PenColor{0, 0, 0};
    TPenStyle PenStyle = TPenStyle::Solid;
    int PenWidth = 1;
    QColor BrushColor{255, 255, 255};
    TBrushStyle BrushStyle = TBrushStyle::Solid;
    QString FontName = QStringLiteral("MS Sans Serif");
    int FontSize = 8;  // points
    QColor FontColor{0, 0, 0};
    bool FontBold = false;

    void SetPen(const QColor& Colour, TPenStyle Style = TPenStyle::Solid, int Width = 1);
    void SetBrush(const QColor& Colour, TBrushStyle Style = TBrushStyle::Solid);
    void SetFont(const QString& Name, int Points, const QColor& Colour, bool Bold);
    // The font as it is drawn (pixel size from the point size).
    QFont Font() const;

    void Polygon(const QPoint* Points, int Count);
    void FillRect(const QRect& R);  // R given as left, top, right, bottom by its corners
    void FillRect(int Left, int Top, int Right, int Bottom);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Line(int X1, int Y1, int X2, int Y2);
    void Line(const QPoint& A, const QPoint& B) { Line(A.x(), A.y(), B.x(), B.y()); }
    void TextOut(int X, int Y, const QString& Text);
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;

    // Fills cell k of Cells in Colours[k] (one colour per cell), with the
    // pixels Polygon would fill for each cell, a solid brush, no pen and the
    // cells in their order.  False, with nothing drawn, when the cells were
    // found for a picture of another size or a colour is not opaque RGB.
    bool FillCells(const CellRaster& Cells, const QColor* Colours);

    // Copies Source into this picture with its top-left corner at (X, Y).
    void Draw(int X, int Y, const QImage& Source);
    // This picture becomes a copy of Source (size and pixels); pen, brush and
    // font stay.
    void Assign(const Canvas& Source);

    QRgb Pixel(int X, int Y) const { return Img_->pixel(X, Y) | 0xff000000u; }

    // The part of the picture that the drawing calls above (and a new size or
    // Assign) may have changed since the last call, then forgotten; painting
    // into Image() directly is not counted.  A view repaints only this part.
    QRect TakeDrawn();

    // A copy of Image in which every pixel of the key colour is transparent.
    static QImage Transparent(const QImage& Image, const QColor& Key = QColor(192, 192, 192));

private:
    void PlotPenLine(int X1, int Y1, int X2, int Y2);
    // Adds R, widened by the pen, to the drawn part.
    void Touch(const QRect& R) {
        if (!R.isEmpty())
            Drawn_ |= R.adjusted(-PenWidth, -PenWidth, PenWidth, PenWidth);
    }
    void TouchAll() { Drawn_ = ClientRect(); }

    QImage Own_;
    QImage* Img_;
    QRect Drawn_;
};

// The pixels that a row of filled polygons (the cells of one diagram band)
// covers, found once by the same rasterizer that Canvas::Polygon uses, so
// that several pictures of one size can be given the band, each in colours of
// its own, for the cost of one.  A pixel covered by two cells belongs to the
// later one, as when they are painted one after the other.
class CellRaster {
public:
    // The cells: Corners holds Count polygons of N corners each.  Finds their
    // pixels in a picture of Size unless they are those of the last call.
    void Set(const QPoint* Corners, int Count, int N, QSize Size);
    int Count() const { return Count_; }

private:
    friend class Canvas;
    struct Cover {
        int32_t Offset;  // y * width + x
        int32_t Cell;
    };
    // The pixels of a four-cornered cell as offsets from its box's top-left
    // corner, found once for each shape (the corners taken from the same
    // corner).  With whole-pixel corners the raster engine fills a cell moved
    // by whole pixels with its pixels moved as much, and a band's cells repeat
    // a few shapes as the band moves along the axis.
    using Shape = std::array<int16_t, 8>;
    struct ShapeHash {
        size_t operator()(const Shape& S) const;
    };
    const std::vector<QPoint>& ShapePixels(const QPoint* Quad, const QRect& Box);
    std::unordered_map<Shape, std::vector<QPoint>, ShapeHash> Shapes_;
    std::vector<QPoint> Corners_;
    int Count_ = 0, N_ = 0;
    QSize Size_;
    QImage Index_;  // cell k + 1 at the pixels it covers, 0 elsewhere
    std::vector<Cover> Pixels_;
    QRect Box_;  // around Pixels_
};

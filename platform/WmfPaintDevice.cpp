/*
 * Turns QPainter calls into a placeable 16-bit Windows metafile in memory. Painter state arrives
 * through updateState and is only remembered there; a draw call brings the clip record in line,
 * selects the pen, brush or font it needs and appends records in device coordinates. Dc_ mirrors
 * what a reader of the records has selected at that point, so repeated selections cost no records.
 * The picture is complete once the painter has ended, since end closes the clip and deletes the
 * objects; Data then adds the headers, and the next begin starts an empty picture.
 */
#include "platform/WmfPaintDevice.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// Record functions of the 16-bit metafile.
enum : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDeleteObject = 0x01F0,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kPolyPolygon = 0x0538,
    kExtTextOut = 0x0A32,
    kStretchDib = 0x0F43,
};

enum : uint16_t { kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5 };
enum : uint16_t { kBsSolid = 0, kBsNull = 1, kBsHatched = 2 };
enum : uint16_t {
    kHsHorizontal = 0, kHsVertical = 1, kHsFDiagonal = 2, kHsBDiagonal = 3, kHsCross = 4, kHsDiagCross = 5
};
// Transparent background mode keeps what lies under the gaps of text, dashes and hatches; the
// anisotropic mapping lets a reader stretch the picture to any size; baseline alignment matches
// the point that drawTextItem receives.
constexpr uint16_t kTransparent = 1, kAnisotropic = 8, kTaBaseline = 24;
constexpr uint16_t kAlternate = 1, kWinding = 2;
// Goes into each font record and tells the reader that the text bytes are Windows-1251.
constexpr uint8_t kRussianCharset = 204;
constexpr int kUnitsPerInch = 96;
// Coordinates are 16-bit: what is drawn is kept inside this box, far outside
// any picture the program saves.
constexpr double kCoordLimit = 32000;
// Points per polyline record (a long line goes into several records, each
// starting where the one before ends) and per polygon.
constexpr size_t kPolylineChunk = 8000;
// The count word of a polygon is a signed 16-bit number, which sets this limit.
constexpr size_t kPolygonMax = 32767;

// 0x80..0xBF of Windows-1251; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// ASCII passes unchanged, the main Cyrillic block is shifted (U+0430 gives 0xC0 + 0x20 = 0xE0),
// and the rest is searched in the table, where the index is the offset from 0x80. A zero entry
// stands for a byte without a character and must not match. What the code page lacks becomes '?',
// so one code point gives exactly one byte; drawTextItem relies on that.
char Cp1251(char32_t U) {
    if (U < 0x80)
        return static_cast<char>(U);
    if (U >= 0x0410 && U <= 0x044F)
        return static_cast<char>(0xC0 + (U - 0x0410));
    for (size_t k = 0; k < kCp1251High.size(); ++k)
        if (kCp1251High[k] != 0 && kCp1251High[k] == U)
            return static_cast<char>(0x80 + k);
    return '?';
}

// The family written into the font record: the metric-compatible fonts this
// system draws with go out under the names a Windows reader has.
QString WindowsFace(const QString& Family) {
    // Names are compared without regard to case, and a family not listed goes out under its own
    // name.
    static const std::pair<const char*, const char*> kFaces[] = {
        {"Liberation Sans", "Arial"},
        {"Liberation Serif", "Times New Roman"},
        {"Liberation Mono", "Courier New"},
    };
    for (const auto& [ours, theirs] : kFaces)
        if (Family.compare(QLatin1String(ours), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(theirs);
    return Family;
}

// A colour without transparency: a translucent one is laid on white.
QRgb Opaque(const QColor& C) {
    const int a = C.alpha();
    if (a >= 255)
        return C.rgb();
    // The 127 rounds to the nearest value: black with alpha 128 gives (0 + 255 * 127 + 127) / 255
    // = 127, a mid grey.
    auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(mix(C.red()), mix(C.green()), mix(C.blue()));
}

// Clamps before rounding, so the result fits a signed 16-bit word and leaves room for the one unit
// that drawRects, drawEllipse and drawPoints add. A value outside the box lands on its edge, which
// would bend a line; lines therefore go through ClipToBox first.
int16_t Coord(double V) {
    return static_cast<int16_t>(std::lround(std::clamp(V, -kCoordLimit, kCoordLimit)));
}

struct IPoint {
    int16_t X, Y;
    bool operator==(const IPoint&) const = default;
};

// Liang-Barsky: the part of segment A-B inside the coordinate box, if any.
bool ClipToBox(QPointF& A, QPointF& B) {
    double t0 = 0, t1 = 1;
    const double dx = B.x() - A.x(), dy = B.y() - A.y();
    // Each k is one side of the box (left, right, top, bottom): p is the movement towards that
    // side and q the distance to it, so the line crosses the side at t = q / p. Negative p means
    // entering and raises t0, positive p means leaving and lowers t1. For (0,0)-(64000,0) the
    // right side gives 32000 / 64000, so t1 = 0.5 and B becomes (32000,0).
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {A.x() + kCoordLimit, kCoordLimit - A.x(), A.y() + kCoordLimit,
                         kCoordLimit - A.y()};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this side: the segment is either wholly outside it, or the side sets no
        // limit. It also keeps the division below from dividing by zero, as for a segment of no
        // length.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // B is computed from the old A, so A is copied before it is overwritten.
    const QPointF a = A;
    A = QPointF(a.x() + t0 * dx, a.y() + t0 * dy);
    B = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
    return true;
}

// Infinite or NaN coordinates cannot be clipped or rounded, so the line, polygon and text code
// drops them with this test first.
bool Finite(const QPointF& P) { return std::isfinite(P.x()) && std::isfinite(P.y()); }

}  // namespace

// Goes by code points rather than UTF-16 units, so a surrogate pair becomes one '?' and not two.
QByteArray ToWindows1251(const QString& Text) {
    QByteArray out;
    for (const char32_t u : Text.toUcs4())
        out.append(Cp1251(u));
    return out;
}

// The engine collects the records as 16-bit words; the device puts the two
// headers in front of them.
class WmfPaintEngine : public QPaintEngine {
public:
    // With all features claimed, QPainter hands over transforms, clips, gradients and translucent
    // colours instead of emulating them. The draw methods therefore have to apply Tf_, the clip
    // and the flattening of colours themselves.
    WmfPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice* Device) override;
    bool end() override;
    void updateState(const QPaintEngineState& State) override;
    Type type() const override { return QPaintEngine::User; }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawLines(const QLineF* Lines, int Count) override;
    void drawRects(const QRectF* Rects, int Count) override;
    void drawEllipse(const QRectF& R) override;
    void drawPath(const QPainterPath& Path) override;
    void drawPoints(const QPointF* Points, int Count) override;
    void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override;
    void drawPixmap(const QRectF& R, const QPixmap& Pixmap, const QRectF& Source) override;
    void drawImage(const QRectF& R, const QImage& Image, const QRectF& Source,
                   Qt::ImageConversionFlags Flags) override;
    void drawTiledPixmap(const QRectF& R, const QPixmap& Pixmap, const QPointF& Offset) override;
    void drawTextItem(const QPointF& P, const QTextItem& Item) override;

    QByteArray File(int Width, int Height) const;

private:
    // What is selected in the reader's device context; SaveDC and RestoreDC
    // keep and bring back the whole of it.
    struct Dc {
        // -1 is no object number and a fill mode of 0 is neither of the two real ones, so the
        // first use of each writes its record. An empty TextColor or Pos likewise means that
        // nothing is known yet.
        int Pen = -1, Brush = -1, Font = -1;
        std::optional<QRgb> TextColor;
        uint16_t FillMode = 0;
        std::optional<IPoint> Pos;
    };
    using PenKey = std::tuple<uint16_t, int, QRgb>;
    using BrushKey = std::tuple<uint16_t, QRgb, uint16_t>;
    using FontKey = std::tuple<int, int, int, bool, bool, bool, QByteArray>;

    void Record(uint16_t Function, const std::vector<uint16_t>& Params);
    static void PushColor(std::vector<uint16_t>& W, QRgb C);
    static void PushBytes(std::vector<uint16_t>& W, const QByteArray& B);

    // Brings the written clip rectangle in line with the painter's; false
    // when the clip leaves nothing visible.
    bool SyncClip();
    void SetClip(Qt::ClipOperation Op, const QRectF& Logical, const QTransform& T);
    bool PenVisible() const;
    bool BrushVisible() const;
    void UsePen(bool Visible);
    void UseBrush(bool Visible);
    void UseFillMode(Qt::FillRule Rule);

    std::vector<IPoint> Round(const std::vector<QPointF>& Device) const;
    void Polyline(const std::vector<QPointF>& Device);
    void Polygons(const std::vector<std::vector<QPointF>>& Device, Qt::FillRule Rule);
    void Picture(const QRectF& R, const QImage& Image);
    // Scaling, mirroring and moving keep a rectangle upright; after a rotation or shear it has to
    // go out as a polygon or path, since the rectangle and ellipse records only know upright
    // boxes.
    bool AxisAligned() const { return Tf_.type() <= QTransform::TxScale; }
    // The root of the area factor serves as a single scale for pen widths and text: a scale of 2
    // by 8 gives 4.
    double Scale() const { return std::sqrt(std::abs(Tf_.determinant())); }

    int Width_ = 0, Height_ = 0;
    std::vector<uint16_t> Words_;
    uint32_t MaxRecord_ = 3;
    // Counts pens, brushes and fonts together, because a reader numbers objects in one table in
    // the order of creation. As nothing is deleted before end, the count is also the number of the
    // next object.
    int Objects_ = 0;
    std::map<PenKey, int> Pens_;
    std::map<BrushKey, int> Brushes_;
    std::map<FontKey, int> Fonts_;
    Dc Dc_;
    // Holds at most one entry, since SyncClip restores the old clip before it saves for a new one.
    std::vector<Dc> Saved_;

    QPen Pen_;
    QBrush Brush_;
    QTransform Tf_;
    bool ClipOn_ = false;
    std::optional<QRectF> Clip_;        // device coordinates
    std::optional<QRect> WrittenClip_;  // left, top, right, bottom exclusive
};

// The size counts 16-bit words and includes the three of the record head, low word first: a record
// with one parameter has size 4. Parameters must already be in file order, which for most calls is
// the reverse of the API's arguments, so y stands before x.
void WmfPaintEngine::Record(uint16_t Function, const std::vector<uint16_t>& Params) {
    const uint32_t size = static_cast<uint32_t>(3 + Params.size());
    Words_.push_back(static_cast<uint16_t>(size & 0xFFFF));
    Words_.push_back(static_cast<uint16_t>(size >> 16));
    Words_.push_back(Function);
    Words_.insert(Words_.end(), Params.begin(), Params.end());
    MaxRecord_ = std::max(MaxRecord_, size);
}

// A colour takes two words, red in the lowest byte, then green, then blue: red 0x12, green 0x34,
// blue 0x56 gives 0x3412, 0x0056.
void WmfPaintEngine::PushColor(std::vector<uint16_t>& W, QRgb C) {
    W.push_back(static_cast<uint16_t>(qRed(C) | (qGreen(C) << 8)));
    W.push_back(static_cast<uint16_t>(qBlue(C)));
}

// Packs two bytes into a word, the first in the low half, and pads an odd end with zero, so what
// follows starts on a word: three bytes take two words.
void WmfPaintEngine::PushBytes(std::vector<uint16_t>& W, const QByteArray& B) {
    for (qsizetype k = 0; k < B.size(); k += 2) {
        const uint16_t lo = static_cast<uint8_t>(B[k]);
        const uint16_t hi = k + 1 < B.size() ? static_cast<uint8_t>(B[k + 1]) : 0;
        W.push_back(static_cast<uint16_t>(lo | (hi << 8)));
    }
}

// Resets all state of an earlier painter, including the object tables, whose numbers are valid
// only within one picture. The records written here set up the reader's context before anything is
// drawn.
bool WmfPaintEngine::begin(QPaintDevice* Device) {
    Width_ = Device->width();
    Height_ = Device->height();
    Words_.clear();
    // The end record, which File appends without calling Record, is three words long, so the
    // largest record is never smaller.
    MaxRecord_ = 3;
    Objects_ = 0;
    Pens_.clear();
    Brushes_.clear();
    Fonts_.clear();
    Dc_ = Dc();
    Saved_.clear();
    Pen_ = QPen();
    Brush_ = QBrush();
    Tf_ = QTransform();
    ClipOn_ = false;
    Clip_.reset();
    WrittenClip_.reset();
    Record(kSetMapMode, {kAnisotropic});
    Record(kSetWindowOrg, {0, 0});
    // The window is the device size, height first, so one metafile unit is one device pixel.
    Record(kSetWindowExt, {static_cast<uint16_t>(Height_), static_cast<uint16_t>(Width_)});
    Record(kSetBkMode, {kTransparent});
    Record(kSetTextAlign, {kTaBaseline});
    setActive(true);
    return true;
}

bool WmfPaintEngine::end() {
    // The open SaveDC is closed before the objects are deleted, so that saves and restores are
    // paired in the file.
    if (WrittenClip_) {
        Record(kRestoreDc, {0xFFFF});
        WrittenClip_.reset();
    }
    for (int k = 0; k < Objects_; ++k)
        Record(kDeleteObject, {static_cast<uint16_t>(k)});
    setActive(false);
    return true;
}

// Reads the collected words without changing them, so it can be called repeatedly. The words are
// written byte by byte, low byte first, whatever the byte order of the machine.
QByteArray WmfPaintEngine::File(int Width, int Height) const {
    std::vector<uint16_t> w;
    // Placeable header: key, handle, bounding box, units per inch, reserved,
    // then the XOR of these ten words.
    w.insert(w.end(), {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(Width),
                       static_cast<uint16_t>(Height), kUnitsPerInch, 0, 0});
    uint16_t sum = 0;
    for (const uint16_t v : w)
        sum ^= v;
    w.push_back(sum);
    // Metafile header: in memory, nine words, version 3.0, size in words,
    // objects, largest record, no parameters.
    const uint32_t size = static_cast<uint32_t>(9 + Words_.size() + 3);
    w.insert(w.end(), {1, 9, 0x0300, static_cast<uint16_t>(size & 0xFFFF),
                       static_cast<uint16_t>(size >> 16), static_cast<uint16_t>(Objects_),
                       static_cast<uint16_t>(MaxRecord_ & 0xFFFF),
                       static_cast<uint16_t>(MaxRecord_ >> 16), 0});
    w.insert(w.end(), Words_.begin(), Words_.end());
    w.insert(w.end(), {3, 0, kEof});
    QByteArray out;
    out.reserve(static_cast<qsizetype>(w.size() * 2));
    for (const uint16_t v : w) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>(v >> 8));
    }
    return out;
}

// Only the parts flagged as changed are valid to take over. Nothing is recorded here, so state
// that is set and never drawn with leaves no trace in the file.
void WmfPaintEngine::updateState(const QPaintEngineState& State) {
    const DirtyFlags flags = State.state();
    if (flags.testFlag(DirtyTransform))
        Tf_ = State.transform();
    if (flags.testFlag(DirtyPen))
        Pen_ = State.pen();
    if (flags.testFlag(DirtyBrush))
        Brush_ = State.brush();
    const bool region = flags.testFlag(DirtyClipRegion), path = flags.testFlag(DirtyClipPath);
    // Region and path are reduced to their bounding rectangle, so a round or slanted clip lets
    // through everything inside its box.
    if (region)
        SetClip(State.clipOperation(), QRectF(State.clipRegion().boundingRect()), State.transform());
    if (path)
        SetClip(State.clipOperation(), State.clipPath().boundingRect(), State.transform());
    // An explicit switch of clipping wins. Otherwise a new clip turns clipping on, and NoClip
    // turns it off.
    if (flags.testFlag(DirtyClipEnabled))
        ClipOn_ = State.isClipEnabled();
    else if (region || path)
        ClipOn_ = State.clipOperation() != Qt::NoClip;
}

// The rectangle is mapped with the transform in force when the clip is set, so later transforms do
// not move it.
void WmfPaintEngine::SetClip(Qt::ClipOperation Op, const QRectF& Logical, const QTransform& T) {
    const QRectF r = T.mapRect(Logical);
    switch (Op) {
    case Qt::NoClip:
        Clip_.reset();
        break;
    case Qt::ReplaceClip:
        Clip_ = r;
        break;
    case Qt::IntersectClip:
        // Intersecting while no clip is set amounts to setting one.
        Clip_ = Clip_ ? Clip_->intersected(r) : r;
        break;
    }
}

// Called by the draw methods before they select objects or write records. A clip record can only
// shrink the reader's clip, so a change goes back through RestoreDC to the unclipped state and
// cuts again from there.
bool WmfPaintEngine::SyncClip() {
    std::optional<QRect> want;
    if (ClipOn_ && Clip_) {
        const QRectF& c = *Clip_;
        const int l = Coord(c.left()), t = Coord(c.top()), r = Coord(c.right()), b = Coord(c.bottom());
        // An empty clip leaves the written one as it is; the next visible drawing brings it in
        // line.
        if (r <= l || b <= t)
            return false;
        // A clip that takes in the whole picture needs no record.
        if (l > 0 || t > 0 || r < Width_ || b < Height_)
            want = QRect(QPoint(l, t), QPoint(r, b));
    }
    if (want == WrittenClip_)
        return true;
    if (WrittenClip_) {
        // 0xFFFF is -1, the state saved last. The reader loses the selections made since the save,
        // so Dc_ has to go back with it; otherwise a later Use call would skip a selection that is
        // no longer in force.
        Record(kRestoreDc, {0xFFFF});
        Dc_ = Saved_.back();
        Saved_.pop_back();
    }
    if (want) {
        // Dc_ is saved together with SaveDC, before the clip, so both describe the same moment.
        Saved_.push_back(Dc_);
        Record(kSaveDc, {});
        // The corners are stored as left, top and the exclusive right, bottom.
        Record(kIntersectClipRect,
               {static_cast<uint16_t>(want->bottom()), static_cast<uint16_t>(want->right()),
                static_cast<uint16_t>(want->top()), static_cast<uint16_t>(want->left())});
    }
    WrittenClip_ = want;
    return true;
}

bool WmfPaintEngine::PenVisible() const {
    return Pen_.style() != Qt::NoPen && Pen_.brush().style() != Qt::NoBrush && Pen_.color().alpha() > 0;
}

bool WmfPaintEngine::BrushVisible() const {
    return Brush_.style() != Qt::NoBrush && Brush_.color().alpha() > 0;
}

// Creates and selects the pen for the current state, or the null pen when nothing is to be
// outlined. The null pen has to be selected as well, because the reader would otherwise outline
// with the pen used before.
void WmfPaintEngine::UsePen(bool Visible) {
    PenKey key{kPsNull, 0, 0};
    if (Visible && PenVisible()) {
        uint16_t style = kPsSolid;
        const std::pair<Qt::PenStyle, uint16_t> styles[] = {
            {Qt::DashLine, kPsDash},       {Qt::CustomDashLine, kPsDash},        {Qt::DotLine, kPsDot},
            {Qt::DashDotLine, kPsDashDot}, {Qt::DashDotDotLine, kPsDashDotDot}};
        for (const auto& [qt, ours] : styles)
            if (Pen_.style() == qt)
                style = ours;
        // A cosmetic pen keeps its width under any transform, others grow with it: width 2 at
        // scale 1.5 gives 3. The minimum of 1 also covers Qt's zero-width pen.
        const double w = Pen_.isCosmetic() ? Pen_.widthF() : Pen_.widthF() * Scale();
        key = {style, std::max(1, static_cast<int>(std::lround(w))), Opaque(Pen_.color())};
    }
    // The map inserts Objects_ as the number only if the key is new, so an equal pen reuses its
    // object. The counter goes up after the creation record, keeping numbers and records in step.
    auto [it, added] = Pens_.try_emplace(key, Objects_);
    if (added) {
        // Style, width as a point whose y part is unused, then the colour.
        std::vector<uint16_t> p{std::get<0>(key), static_cast<uint16_t>(std::get<1>(key)), 0};
        PushColor(p, std::get<2>(key));
        Record(kCreatePenIndirect, p);
        ++Objects_;
    }
    if (Dc_.Pen != it->second) {
        Record(kSelectObject, {static_cast<uint16_t>(it->second)});
        Dc_.Pen = it->second;
    }
}

// Works as UsePen does, with the null brush for shapes that are not filled.
void WmfPaintEngine::UseBrush(bool Visible) {
    BrushKey key{kBsNull, 0, 0};
    if (Visible && BrushVisible()) {
        // The record has no gradients, so the colour of the first stop fills the whole shape.
        // Patterns missing from the table below become a solid fill.
        const QColor colour = Brush_.gradient() && !Brush_.gradient()->stops().isEmpty()
                                  ? Brush_.gradient()->stops().first().second
                                  : Brush_.color();
        key = {kBsSolid, Opaque(colour), 0};
        const std::pair<Qt::BrushStyle, uint16_t> hatches[] = {
            {Qt::HorPattern, kHsHorizontal},   {Qt::VerPattern, kHsVertical},
            {Qt::FDiagPattern, kHsFDiagonal},  {Qt::BDiagPattern, kHsBDiagonal},
            {Qt::CrossPattern, kHsCross},      {Qt::DiagCrossPattern, kHsDiagCross}};
        for (const auto& [style, hatch] : hatches)
            if (Brush_.style() == style)
                key = {kBsHatched, Opaque(colour), hatch};
    }
    auto [it, added] = Brushes_.try_emplace(key, Objects_);
    if (added) {
        std::vector<uint16_t> p{std::get<0>(key)};
        PushColor(p, std::get<1>(key));
        p.push_back(std::get<2>(key));
        Record(kCreateBrushIndirect, p);
        ++Objects_;
    }
    if (Dc_.Brush != it->second) {
        Record(kSelectObject, {static_cast<uint16_t>(it->second)});
        Dc_.Brush = it->second;
    }
}

void WmfPaintEngine::UseFillMode(Qt::FillRule Rule) {
    const uint16_t mode = Rule == Qt::WindingFill ? kWinding : kAlternate;
    if (Dc_.FillMode != mode) {
        Record(kSetPolyFillMode, {mode});
        Dc_.FillMode = mode;
    }
}

// Rounding lets neighbours fall together: (10.2, 5) and (10.4, 5.1) both become (10, 5), and one
// is kept. The callers then judge by the remaining count whether there is still a shape to draw.
std::vector<IPoint> WmfPaintEngine::Round(const std::vector<QPointF>& Device) const {
    std::vector<IPoint> out;
    out.reserve(Device.size());
    for (const QPointF& p : Device) {
        const IPoint q{Coord(p.x()), Coord(p.y())};
        if (out.empty() || !(out.back() == q))
            out.push_back(q);
    }
    return out;
}

void WmfPaintEngine::Polyline(const std::vector<QPointF>& Device) {
    // Runs inside the coordinate box, split where a point is not finite.
    std::vector<std::vector<QPointF>> runs(1);
    for (size_t k = 1; k < Device.size(); ++k) {
        QPointF a = Device[k - 1], b = Device[k];
        if (!Finite(a) || !Finite(b) || !ClipToBox(a, b)) {
            if (!runs.back().empty())
                runs.emplace_back();
            continue;
        }
        // A start that differs from the last end means the line left the box and came back in
        // elsewhere; a new run avoids a false line along the edge. QPointF compares with a
        // tolerance, so the small arithmetic error of ClipToBox does not split a run.
        if (runs.back().empty() || runs.back().back() != a) {
            if (!runs.back().empty())
                runs.emplace_back();
            runs.back().push_back(a);
        }
        runs.back().push_back(b);
    }
    for (const auto& run : runs) {
        const std::vector<IPoint> pts = Round(run);
        if (pts.size() < 2)
            continue;
        // Steps one less than a full record, so the last point is repeated as the next first one.
        // Of 10000 points, the first record takes 0 to 7999 and the second 7999 to 9999.
        for (size_t first = 0; first + 1 < pts.size(); first += kPolylineChunk - 1) {
            const size_t n = std::min(kPolylineChunk, pts.size() - first);
            std::vector<uint16_t> p{static_cast<uint16_t>(n)};
            for (size_t k = first; k < first + n; ++k) {
                p.push_back(static_cast<uint16_t>(pts[k].X));
                p.push_back(static_cast<uint16_t>(pts[k].Y));
            }
            Record(kPolyline, p);
        }
    }
}

// Writes the contours as one figure, with the pen and brush the caller has selected. Corners
// outside the box are moved to its edge rather than clipped.
void WmfPaintEngine::Polygons(const std::vector<std::vector<QPointF>>& Device, Qt::FillRule Rule) {
    std::vector<std::vector<IPoint>> polys;
    for (const auto& d : Device) {
        // One corner that is not finite drops its whole contour; the others are still drawn.
        if (!std::all_of(d.begin(), d.end(), Finite))
            continue;
        std::vector<IPoint> pts = Round(d);
        // The record closes the figure itself, so a repeated start point is not needed.
        if (pts.size() > 1 && pts.front() == pts.back())
            pts.pop_back();
        if (pts.size() > kPolygonMax) {
            // Too many corners for one record: every k-th is kept.
            const size_t step = (pts.size() + kPolygonMax - 1) / kPolygonMax;
            std::vector<IPoint> fewer;
            for (size_t k = 0; k < pts.size(); k += step)
                fewer.push_back(pts[k]);
            pts.swap(fewer);
        }
        if (pts.size() >= 3)
            polys.push_back(std::move(pts));
    }
    if (polys.empty())
        return;
    UseFillMode(Rule);
    std::vector<uint16_t> p;
    // Several contours must share one record for the fill rule to see them together; written
    // singly, the hole of a ring would be filled. The record holds the number of contours, the
    // size of each, then all points.
    if (polys.size() > 1) {
        p.push_back(static_cast<uint16_t>(std::min<size_t>(polys.size(), 0x7FFF)));
        polys.resize(p[0]);
        for (const auto& poly : polys)
            p.push_back(static_cast<uint16_t>(poly.size()));
    } else {
        p.push_back(static_cast<uint16_t>(polys[0].size()));
    }
    for (const auto& poly : polys)
        for (const IPoint& q : poly) {
            p.push_back(static_cast<uint16_t>(q.X));
            p.push_back(static_cast<uint16_t>(q.Y));
        }
    Record(polys.size() > 1 ? kPolyPolygon : kPolygon, p);
}

void WmfPaintEngine::drawLines(const QLineF* Lines, int Count) {
    if (!PenVisible() || !SyncClip())
        return;
    UsePen(true);
    for (int k = 0; k < Count; ++k) {
        QPointF a = Tf_.map(Lines[k].p1()), b = Tf_.map(Lines[k].p2());
        if (!Finite(a) || !Finite(b) || !ClipToBox(a, b))
            continue;
        const IPoint from{Coord(a.x()), Coord(a.y())}, to{Coord(b.x()), Coord(b.y())};
        // Connected lines need no MoveTo: (0,0)-(10,0) followed by (10,0)-(10,5) gives one MoveTo
        // and two LineTo. Pos is compared after rounding, as the reader sees it.
        if (!Dc_.Pos || !(*Dc_.Pos == from))
            Record(kMoveTo, {static_cast<uint16_t>(from.Y), static_cast<uint16_t>(from.X)});
        Record(kLineTo, {static_cast<uint16_t>(to.Y), static_cast<uint16_t>(to.X)});
        Dc_.Pos = to;
    }
}

void WmfPaintEngine::drawRects(const QRectF* Rects, int Count) {
    const bool pen = PenVisible(), brush = BrushVisible();
    if ((!pen && !brush) || !SyncClip())
        return;
    for (int k = 0; k < Count; ++k) {
        if (!AxisAligned()) {
            // The closed corner list of five points loses its last one in Polygons.
            const QPolygonF corners = Tf_.map(QPolygonF(Rects[k]));
            UsePen(pen);
            UseBrush(brush);
            Polygons({std::vector<QPointF>(corners.begin(), corners.end())}, Qt::OddEvenFill);
            continue;
        }
        const QRectF r = Tf_.mapRect(Rects[k]).normalized();
        // The reader draws the outline inside left..right-1; ours takes in the
        // right and bottom edge, as the screen does.
        const int grow = pen ? 1 : 0;
        UsePen(pen);
        UseBrush(brush);
        Record(kRectangle, {static_cast<uint16_t>(Coord(r.bottom()) + grow),
                            static_cast<uint16_t>(Coord(r.right()) + grow),
                            static_cast<uint16_t>(Coord(r.top())), static_cast<uint16_t>(Coord(r.left()))});
    }
}

void WmfPaintEngine::drawEllipse(const QRectF& R) {
    const bool pen = PenVisible(), brush = BrushVisible();
    if (!pen && !brush)
        return;
    if (!AxisAligned()) {
        QPainterPath path;
        path.addEllipse(R);
        // Leaves before SyncClip, because drawPath does that itself.
        drawPath(path);
        return;
    }
    if (!SyncClip())
        return;
    const QRectF r = Tf_.mapRect(R).normalized();
    const int grow = pen ? 1 : 0;
    UsePen(pen);
    UseBrush(brush);
    Record(kEllipse, {static_cast<uint16_t>(Coord(r.bottom()) + grow),
                      static_cast<uint16_t>(Coord(r.right()) + grow), static_cast<uint16_t>(Coord(r.top())),
                      static_cast<uint16_t>(Coord(r.left()))});
}

void WmfPaintEngine::drawPath(const QPainterPath& Path) {
    const bool pen = PenVisible(), brush = BrushVisible();
    if ((!pen && !brush) || Path.isEmpty() || !SyncClip())
        return;
    // The transform goes into the flattening, so curves are split finely enough for their size on
    // the page and the points come out in device coordinates.
    const QList<QPolygonF> subpaths = Path.toSubpathPolygons(Tf_);
    if (brush) {
        std::vector<std::vector<QPointF>> polys;
        for (const QPolygonF& s : subpaths)
            polys.emplace_back(s.begin(), s.end());
        // Fill and outline are written separately: a polygon record closes its outline, which
        // would add an edge to an open subpath. The null pen keeps the fill from drawing one.
        UsePen(false);
        UseBrush(true);
        Polygons(polys, Path.fillRule());
    }
    if (pen) {
        UsePen(true);
        for (const QPolygonF& s : subpaths)
            Polyline(std::vector<QPointF>(s.begin(), s.end()));
    }
}

void WmfPaintEngine::drawPoints(const QPointF* Points, int Count) {
    if (!PenVisible() || !SyncClip())
        return;
    UsePen(true);
    for (int k = 0; k < Count; ++k) {
        const QPointF p = Tf_.map(Points[k]);
        if (!Finite(p))
            continue;
        const IPoint from{Coord(p.x()), Coord(p.y())};
        // A line to its own start draws nothing, since LineTo leaves out the end point; one unit
        // to the right makes the dot visible.
        const IPoint to{static_cast<int16_t>(from.X + 1), from.Y};
        Record(kMoveTo, {static_cast<uint16_t>(from.Y), static_cast<uint16_t>(from.X)});
        Record(kLineTo, {static_cast<uint16_t>(to.Y), static_cast<uint16_t>(to.X)});
        Dc_.Pos = to;
    }
}

void WmfPaintEngine::drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) {
    // An open polyline is never filled, whatever brush is set, and returns below before the
    // polygon code would close it.
    const bool pen = PenVisible(), brush = BrushVisible() && Mode != PolylineMode;
    if ((!pen && !brush) || Count < 2 || !SyncClip())
        return;
    std::vector<QPointF> pts;
    pts.reserve(static_cast<size_t>(Count));
    for (int k = 0; k < Count; ++k)
        pts.push_back(Tf_.map(Points[k]));
    if (Mode == PolylineMode) {
        UsePen(true);
        Polyline(pts);
        return;
    }
    UsePen(pen);
    UseBrush(brush);
    // Modes other than winding, the convex one included, use the odd-even rule.
    Polygons({pts}, Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
}

// Writes an image as an uncompressed 24-bit bitmap stretched over the mapped rectangle. Under a
// rotation that is the bounding box of the place, and the image itself stays upright.
void WmfPaintEngine::Picture(const QRectF& R, const QImage& Image) {
    if (Image.isNull() || !SyncClip())
        return;
    const QRectF d = Tf_.mapRect(R).normalized();
    const int x = Coord(d.left()), y = Coord(d.top());
    // The size is the difference of rounded edges, so pictures that share an edge meet without a
    // gap. One that rounds to nothing is left out.
    const int w = Coord(d.right()) - x, h = Coord(d.bottom()) - y;
    if (w <= 0 || h <= 0)
        return;
    // The picture on white (a bitmap record has no transparency), no larger
    // than the place it fills.
    QImage src = Image.width() > w || Image.height() > h
                     ? Image.scaled(std::min(Image.width(), w), std::min(Image.height(), h),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : Image;
    QImage flat(src.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&flat);
        p.drawImage(0, 0, src);
    }
    const int sw = flat.width(), sh = flat.height();
    // Bitmap rows are filled up to a multiple of four bytes: 5 pixels take 15 bytes and a stride
    // of 16.
    const int stride = (sw * 3 + 3) & ~3;
    // The zero fill also supplies the header fields not set below, among them compression (none),
    // and the padding of the rows.
    QByteArray dib(40 + stride * sh, '\0');
    auto put32 = [&dib](int At, uint32_t V) {
        for (int k = 0; k < 4; ++k)
            dib[At + k] = static_cast<char>((V >> (8 * k)) & 0xFF);
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(sw));
    put32(8, static_cast<uint32_t>(sh));  // rows from the bottom up
    put32(12, 1 | (24 << 16));            // one plane, 24 bits
    put32(20, static_cast<uint32_t>(stride * sh));
    put32(24, 3780);  // 96 dpi in pixels per metre
    put32(28, 3780);
    for (int row = 0; row < sh; ++row) {
        // The first row stored is the bottom one, and each pixel goes from red, green, blue to
        // blue, green, red.
        const uchar* line = flat.constScanLine(sh - 1 - row);
        char* out = dib.data() + 40 + row * stride;
        for (int col = 0; col < sw; ++col) {
            out[3 * col] = static_cast<char>(line[3 * col + 2]);
            out[3 * col + 1] = static_cast<char>(line[3 * col + 1]);
            out[3 * col + 2] = static_cast<char>(line[3 * col]);
        }
    }
    // Raster operation SRCCOPY, colours in the bitmap, the source rectangle,
    // the target rectangle (each height before width, y before x).
    std::vector<uint16_t> p{0x0020, 0x00CC, 0, static_cast<uint16_t>(sh), static_cast<uint16_t>(sw), 0, 0,
                            static_cast<uint16_t>(h), static_cast<uint16_t>(w), static_cast<uint16_t>(y),
                            static_cast<uint16_t>(x)};
    PushBytes(p, dib);
    Record(kStretchDib, p);
}

void WmfPaintEngine::drawPixmap(const QRectF& R, const QPixmap& Pixmap, const QRectF& Source) {
    // A fractional source is widened to whole pixels: x from 0.5 to 2.5 copies the columns 0 to 2.
    Picture(R, Pixmap.toImage().copy(Source.toAlignedRect()));
}

void WmfPaintEngine::drawImage(const QRectF& R, const QImage& Image, const QRectF& Source,
                               Qt::ImageConversionFlags) {
    Picture(R, Image.copy(Source.toAlignedRect()));
}

void WmfPaintEngine::drawTiledPixmap(const QRectF& R, const QPixmap& Pixmap, const QPointF& Offset) {
    const QSize size = R.size().toSize();
    if (size.isEmpty())
        return;
    // The tiles are drawn into one image first, so the area costs a single bitmap record.
    // Transparent places become white in Picture.
    QImage tiles(size, QImage::Format_ARGB32_Premultiplied);
    tiles.fill(Qt::transparent);
    {
        QPainter p(&tiles);
        p.drawTiledPixmap(QRectF(QPointF(0, 0), R.size()), Pixmap, Offset);
    }
    Picture(R, tiles);
}

// Text is drawn in the pen's colour, so an invisible pen hides it. The font, the colour and then
// the characters are recorded, the first two only if they changed.
void WmfPaintEngine::drawTextItem(const QPointF& P, const QTextItem& Item) {
    const QString text = Item.text();
    if (text.isEmpty() || !PenVisible() || !SyncClip())
        return;
    const QPointF at = Tf_.map(P);
    // Text beyond the box is dropped, as clamping its start point would move it to another place.
    if (!Finite(at) || std::abs(at.x()) > kCoordLimit || std::abs(at.y()) > kCoordLimit)
        return;
    const QFont font = Item.font();
    const double scale = Scale();
    // A font has either a pixel size or a point size; 12 points give 12 * 96 / 72 = 16 pixels
    // before scaling.
    const double px = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kUnitsPerInch / 72.0) * scale;
    // The baseline's direction on the page, counter-clockwise in tenths of a
    // degree (the page's y axis points down).
    double angle = -std::atan2(Tf_.m12(), Tf_.m11()) * 180.0 / M_PI;
    int escapement = static_cast<int>(std::lround(angle * 10)) % 3600;
    if (escapement < 0)
        escapement += 3600;
    // QFontInfo names the family really used, which may differ from the one asked for. The cut at
    // 31 bytes leaves room for the closing zero in the field of 32.
    const QByteArray face = ToWindows1251(WindowsFace(QFontInfo(font).family())).left(31);
    // The height is negative because a font record then reads it as the character height without
    // internal leading, which is what Qt's pixel size means. Equal keys share one font object.
    const FontKey key{-std::max(1, static_cast<int>(std::lround(px))), escapement, static_cast<int>(font.weight()),
                      font.italic(), font.underline(), font.strikeOut(), face};
    auto [it, added] = Fonts_.try_emplace(key, Objects_);
    if (added) {
        // Height, width 0 for the natural proportions, the angle of the line and of the
        // characters, and the weight.
        std::vector<uint16_t> p{static_cast<uint16_t>(std::get<0>(key)), 0,
                                static_cast<uint16_t>(escapement), static_cast<uint16_t>(escapement),
                                static_cast<uint16_t>(std::get<2>(key))};
        p.push_back(static_cast<uint16_t>((font.italic() ? 1 : 0) | ((font.underline() ? 1 : 0) << 8)));
        p.push_back(static_cast<uint16_t>((font.strikeOut() ? 1 : 0) | (kRussianCharset << 8)));
        p.push_back(0);  // precisions, quality: the reader's defaults
        p.push_back(0);  // pitch and family: any
        PushBytes(p, face + QByteArray(32 - face.size(), '\0'));
        Record(kCreateFontIndirect, p);
        ++Objects_;
    }
    if (Dc_.Font != it->second) {
        Record(kSelectObject, {static_cast<uint16_t>(it->second)});
        Dc_.Font = it->second;
    }
    const QRgb colour = Opaque(Pen_.color());
    if (Dc_.TextColor != colour) {
        std::vector<uint16_t> p;
        PushColor(p, colour);
        Record(kSetTextColor, p);
        Dc_.TextColor = colour;
    }
    // One byte per character, and the advance of each as the screen lays
    // them out, so that the reader places them where they stand here.
    const QByteArray bytes = ToWindows1251(text);
    const QFontMetricsF metrics(font, paintDevice());
    // Baseline point with y first, number of characters, and no options, so no rectangle follows.
    std::vector<uint16_t> p{static_cast<uint16_t>(Coord(at.y())), static_cast<uint16_t>(Coord(at.x())),
                            static_cast<uint16_t>(bytes.size()), 0};
    PushBytes(p, bytes);
    // unit counts UTF-16 units, as text.left needs them, while the loop goes by code points, so
    // there is one advance for each byte written above.
    qsizetype unit = 0;
    long previous = 0;
    for (const char32_t u : text.toUcs4()) {
        unit += QChar::requiresSurrogates(u) ? 2 : 1;
        // Rounds the total width so far and stores the difference, so errors do not add up:
        // advances of 7.4 each give totals of 7, 15, 22 and steps of 7, 8, 7, where rounding
        // singly would end at 21.
        const long next = std::lround(metrics.horizontalAdvance(text.left(unit)) * scale);
        p.push_back(static_cast<uint16_t>(static_cast<int16_t>(next - previous)));
        previous = next;
    }
    Record(kExtTextOut, p);
}

// At least 1 keeps the window extent from being zero, and the upper limit keeps the size within a
// signed 16-bit word.
WmfPaintDevice::WmfPaintDevice(int Width, int Height)
    : Width_(std::clamp(Width, 1, int(kCoordLimit))), Height_(std::clamp(Height, 1, int(kCoordLimit))), Engine_(std::make_unique<WmfPaintEngine>()) {}

// Defined after WmfPaintEngine, because deleting the engine needs the complete class.
WmfPaintDevice::~WmfPaintDevice() = default;

// The same engine serves each painter on this device and belongs to the device, so a painter has
// to end before the device goes.
QPaintEngine* WmfPaintDevice::paintEngine() const { return Engine_.get(); }

QByteArray WmfPaintDevice::Data() const { return Engine_->File(Width_, Height_); }

// Reports a screen of 96 dots per inch, in agreement with the units in the file header and the
// point sizes in drawTextItem. A width of 800 gives 800 * 25.4 / 96 = 212 mm.
int WmfPaintDevice::metric(PaintDeviceMetric Metric) const {
    switch (Metric) {
    case PdmWidth:
        return Width_;
    case PdmHeight:
        return Height_;
    case PdmWidthMM:
        return static_cast<int>(std::lround(Width_ * 25.4 / kUnitsPerInch));
    case PdmHeightMM:
        return static_cast<int>(std::lround(Height_ * 25.4 / kUnitsPerInch));
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kUnitsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt reads this ratio as a fixed-point number, so a ratio of 1 is returned as the scale
        // factor itself.
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(Metric);
    }
}

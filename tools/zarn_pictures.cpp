// Draws the pictures of the program's data folder "ZARNFiles": the splash
// picture, the home picture, the three machine types and the section sketch.
// Usage: zarn_pictures <folder>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/JpegIO.h"
#include "platform/uprSaveFiles.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Colour of the strand at a fraction of its length: white-hot at the
// meniscus, through orange and red to the gray of cold steel.
QColor StrandColour(double t) {
    struct Stop {
        double At;
        QColor C;
    };
    // The positions must rise strictly: the search takes the first stop at or beyond t, and the
    // fraction divides by the distance between neighbours.
    static const Stop stops[] = {{0.0, QColor(255, 250, 200)}, {0.15, QColor(255, 200, 40)},
                                 {0.45, QColor(240, 90, 0)},   {0.75, QColor(160, 30, 10)},
                                 {1.0, QColor(110, 100, 100)}};
    for (size_t k = 1; k < std::size(stops); ++k) {
        if (t <= stops[k].At) {
            // For t = 0.30 the stops at 0.15 and 0.45 enclose it and f is 0.5, which gives about
            // (247, 145, 20), halfway from yellow to orange.
            const double f = (t - stops[k - 1].At) / (stops[k].At - stops[k - 1].At);
            const QColor& a = stops[k - 1].C;
            const QColor& b = stops[k].C;
            return QColor(int(a.red() + f * (b.red() - a.red())),
                          int(a.green() + f * (b.green() - a.green())),
                          int(a.blue() + f * (b.blue() - a.blue())));
        }
    }
    // Reached when t is above 1; the strand then keeps the colour of its cold end.
    return stops[std::size(stops) - 1].C;
}

// The machine axis as a polyline: a vertical part of length Vert from Top,
// then an arc of radius R down to the horizontal, then a horizontal run.
QVector<QPointF> MachineAxis(QPointF Top, double Vert, double R, double Run) {
    QVector<QPointF> pts;
    // Forty steps give 41 points. With Vert = 0 they all coincide at Top, so users of the axis
    // must cope with segments of zero length.
    const int nv = 40;
    for (int k = 0; k <= nv; ++k)
        pts.append(QPointF(Top.x(), Top.y() + Vert * k / nv));
    // R = 0 means a straight vertical machine, and Run is then ignored.
    if (R > 0) {
        // The centre lies level with the lower end of the vertical part and R to its right, so the
        // arc leaves the vertical without a kink.
        const QPointF centre(Top.x() + R, Top.y() + Vert);
        const int na = 80;
        // Starts at 1 because the point for k = 0 would repeat the last point of the vertical
        // part.
        for (int k = 1; k <= na; ++k) {
            // The y axis points down, so a positive sine lies below the centre. The angle falls
            // from Pi to Pi / 2, where the point is straight below the centre and the direction is
            // horizontal.
            const double a = Pi - (Pi / 2) * k / na;  // from the left of the centre to below it
            pts.append(QPointF(centre.x() + R * std::cos(a), centre.y() + R * std::sin(a)));
        }
        // Taken as a copy, since the appends below may move the storage of the vector.
        const QPointF end = pts.back();
        const int nh = 30;
        for (int k = 1; k <= nh; ++k)
            pts.append(QPointF(end.x() + Run * k / nh, end.y()));
    }
    return pts;
}

// The strand along the axis with its rolls, sprays and the mould at the top.
void DrawMachine(QPainter& p, const QVector<QPointF>& Axis, double Thick, double MouldLen,
                 bool Sprays) {
    // Length along the axis.
    QVector<double> s(Axis.size(), 0.0);
    for (int k = 1; k < Axis.size(); ++k)
        s[k] = s[k - 1] + std::hypot(Axis[k].x() - Axis[k - 1].x(), Axis[k].y() - Axis[k - 1].y());
    // Used as a divisor below, so the axis must hold points and have a length above zero.
    const double total = s.back();

    // Strand, coloured by its cooling along the length.
    for (int k = 1; k < Axis.size(); ++k) {
        // Flat caps end each piece at its own points. Wider caps would paint its colour over the
        // neighbouring piece and lengthen the strand.
        QPen pen(StrandColour(s[k] / total), Thick, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(Axis[k - 1], Axis[k]);
    }

    // Rolls on both sides below the mould, at even spacing along the axis.
    const double step = Thick * 1.6;
    // For Thick = 14 the radius is 5.88 and the step 22.4, so neighbouring rolls on a straight run
    // leave a gap of 10.64.
    const double r = Thick * 0.42;
    // The first pair stands one step below the mould and the last at least half a step before the
    // end. A straight axis of 175 with a mould of 28 and a step of 22.4 gets six pairs, at 50.4 to
    // 162.4.
    for (double at = MouldLen + step; at < total - step / 2; at += step) {
        int k = 1;
        // Finds the first point at or beyond the wanted length. As s[k - 1] is still below it, the
        // segment has a length above zero, and the division by len holds even when the axis begins
        // with coinciding points.
        while (k < Axis.size() - 1 && s[k] < at)
            ++k;
        // Rolls are placed at a, the start of the segment, without interpolation, so their spacing
        // is even only to within one segment.
        const QPointF a = Axis[k - 1], b = Axis[k];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double len = std::hypot(dx, dy);
        // Unit normal of the segment. On a downward run it is (-1, 0), so side 1 is the left and
        // side -1 the right.
        const QPointF n(-dy / len, dx / len);
        // Half the strand plus the roll radius makes each roll just touch the strand surface.
        const double off = Thick / 2 + r;
        for (double side : {-1.0, 1.0}) {
            const QPointF c = a + n * (side * off);
            p.setPen(QPen(QColor(70, 70, 70), 1));
            p.setBrush(Look::PartGray);
            p.drawEllipse(c, r, r);
            // Gives every second pair a spray. With a mould of 28 and a step of 22.4 the quotients
            // are 2.25, 3.25, 4.25 and so on, so the first, third and fifth pairs get one.
            if (Sprays && int(at / step) % 2 == 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 120, 255, 90));
                // The spot reaches from 1.7 to 2.7 roll radii off the strand surface, while the
                // roll ends at 2. It therefore overlaps the outer rim of the roll and sticks out
                // beyond it.
                const QPointF tip = a + n * (side * (Thick / 2 + r * 2.2));
                p.drawEllipse(tip, r * 0.5, r * 0.5);
            }
        }
    }

    // Mould: two gray walls with the water jacket.
    const QPointF top = Axis.front();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Look::PartGray);
    // The mould is set out from the first axis point alone and stands upright, whatever the axis
    // does below.
    const double wall = Thick * 0.6;
    p.drawRect(QRectF(top.x() - Thick / 2 - wall, top.y() - 4, wall, MouldLen + 4));
    p.drawRect(QRectF(top.x() + Thick / 2, top.y() - 4, wall, MouldLen + 4));
    p.setBrush(QColor(90, 160, 255));
    // The water strip leaves 0.35 of the wall between itself and the strand; the right side
    // mirrors it. MouldLen has to exceed 12, or the strip has no height.
    p.drawRect(QRectF(top.x() - Thick / 2 - wall * 0.7, top.y() + 6, wall * 0.35, MouldLen - 12));
    p.drawRect(QRectF(top.x() + Thick / 2 + wall * 0.35, top.y() + 6, wall * 0.35, MouldLen - 12));
    // The tundish nozzle and the melt.
    p.setBrush(QColor(255, 230, 150));
    p.setPen(Qt::NoPen);
    // The nozzle starts 16 above the first axis point, so callers must leave that much room at the
    // top of the picture.
    p.drawRect(QRectF(top.x() - Thick * 0.15, top.y() - 16, Thick * 0.3, 16));
}

QImage NewPicture(int W, int H, const QColor& Back) {
    QImage img(W, H, QImage::Format_RGB32);
    // A new QImage of a given size has undefined pixels, so it is filled before anything is drawn.
    img.fill(Back);
    return img;
}

QImage MachinePicture(double Vert, double R) {
    QImage img = NewPicture(200, 210, Look::WindowBack);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A curved machine starts near the left edge to leave room for its arc; a straight one stands
    // in the middle of the 200 pixels.
    const QPointF top(R > 0 ? 40 : 100, 22);
    // For R = 0 the argument Vert is replaced by 175, which ends the strand at y = 197 of 210.
    const double vert = R > 0 ? Vert : 175;
    // The run is chosen so that curved strands end at x = 185 for each radius: 40 + 120 + 25 or 40
    // + 90 + 55. R must stay below 145, or the run would turn back.
    DrawMachine(p, MachineAxis(top, vert, R, R > 0 ? 175 - (top.x() + R) + 10 : 0), 14, 28, true);
    return img;
}

void Arrow(QPainter& p, QPointF A, QPointF B) {
    p.drawLine(A, B);
    // Handling the line in both directions puts a head on each end. A and B must differ, because
    // the direction is divided by their distance.
    for (auto [from, to] : {std::pair{A, B}, std::pair{B, A}}) {
        const double dx = to.x() - from.x(), dy = to.y() - from.y();
        const double len = std::hypot(dx, dy);
        const QPointF u(dx / len, dy / len), n(-u.y(), u.x());
        const QPointF tip = to;
        // Each head is 8 long and 7 wide, with its point exactly on the end of the line.
        const QPointF pts[3] = {tip, tip - u * 8 + n * 3.5, tip - u * 8 - n * 3.5};
        // Fills the head in the line's colour; this brush stays set on the painter after the call.
        p.setBrush(p.pen().color());
        p.drawPolygon(pts, 3);
    }
}

QImage SectionPicture() {
    QImage img = NewPicture(260, 200, Look::WindowBack);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF sec(40, 40, 190, 110);
    // The radius is 118.75 and the corners lie about 110 from the centre, so they come out nearly
    // in the darkest colour while the middles of the long sides stay hotter.
    QRadialGradient g(sec.center(), sec.width() / 1.6);
    g.setColorAt(0, QColor(255, 220, 80));
    g.setColorAt(0.6, QColor(240, 100, 0));
    g.setColorAt(1, QColor(150, 30, 10));
    p.setBrush(g);
    p.setPen(QPen(Look::Navy, 2));
    p.drawRect(sec);
    // Axes through the centre.
    p.setPen(QPen(Look::Navy, 1, Qt::DashDotLine));
    p.drawLine(QPointF(sec.left() - 8, sec.center().y()), QPointF(sec.right() + 8, sec.center().y()));
    p.drawLine(QPointF(sec.center().x(), sec.top() - 8), QPointF(sec.center().x(), sec.bottom() + 8));
    // Dimensions: thickness LX on the left, width LY below.
    p.setPen(QPen(Look::Navy, 1.5));
    Arrow(p, QPointF(22, sec.top()), QPointF(22, sec.bottom()));
    Arrow(p, QPointF(sec.left(), 172), QPointF(sec.right(), 172));
    p.setPen(QPen(Look::Navy, 1));
    // Extension lines run 6 pixels past the dimension arrows, to x = 16 here and to y = 178 below.
    p.drawLine(QPointF(16, sec.top()), QPointF(sec.left(), sec.top()));
    p.drawLine(QPointF(16, sec.bottom()), QPointF(sec.left(), sec.bottom()));
    p.drawLine(QPointF(sec.left(), sec.bottom()), QPointF(sec.left(), 178));
    p.drawLine(QPointF(sec.right(), sec.bottom()), QPointF(sec.right(), 178));
    p.setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    p.setPen(Look::Navy);
    // The turned coordinates serve this one label; without the restore the next texts would be
    // turned and shifted too.
    p.save();
    p.translate(12, sec.center().y());
    p.rotate(-90);
    // After the turn the box covers x from -2 to 12, so the label reads upwards, left of the
    // extension lines that begin at 16.
    p.drawText(QRectF(-30, -14, 60, 14), Qt::AlignCenter, QStringLiteral("LX"));
    p.restore();
    p.drawText(QRectF(sec.center().x() - 30, 176, 60, 20), Qt::AlignCenter, QStringLiteral("LY"));
    p.drawText(QRectF(0, 6, 260, 24), Qt::AlignCenter, QStringLiteral("Сечение заготовки"));
    return img;
}

QImage LogoPicture() {
    QImage img(565, 364, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient back(0, 0, 0, 364);
    back.setColorAt(0, QColor(0, 0, 128));
    back.setColorAt(1, QColor(20, 80, 200));
    // Covers the whole image, which is why no fill is needed after its creation.
    p.fillRect(img.rect(), back);
    // A curved machine at the left.
    DrawMachine(p, MachineAxis(QPointF(60, 40), 50, 150, 40), 22, 40, false);
    // Title and subtitle.
    p.setPen(Look::White);
    // The texts come after the machine, whose strand reaches x = 250, so they lie on top where
    // their boxes, starting at x = 200, overlap it.
    p.setFont(PixelFont(QStringLiteral("Arial"), 110, true));
    p.drawText(QRectF(200, 20, 350, 140), Qt::AlignCenter, QStringLiteral("ZARN"));
    p.setPen(QColor(255, 210, 80));
    p.setFont(PixelFont(QStringLiteral("Arial"), 20, true));
    p.drawText(QRectF(200, 150, 350, 90), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Расчет формирования непрерывнолитой заготовки"));
    p.setPen(QColor(200, 220, 255));
    p.setFont(PixelFont(QStringLiteral("Arial"), 13));
    p.drawText(QRectF(230, 226, 330, 40), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Тепловые процессы и кинетика затвердевания"));
    return img;
}

QImage HomePicture() {
    QImage img(565, 405, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient back(0, 0, 0, 405);
    back.setColorAt(0, QColor(40, 44, 52));
    back.setColorAt(1, QColor(15, 15, 20));
    p.fillRect(img.rect(), back);
    // A hot slab leaving the machine over a row of rolls, seen from the side.
    const double slabTop = 240, slabH = 46;
    for (int k = 0; k < 9; ++k) {
        // The ninth roll spans x = 532 to 584 and is cut by the picture edge at 565, so the row
        // seems to go on.
        const double x = 20 + k * 64;
        p.setPen(QPen(QColor(30, 30, 30), 1));
        QLinearGradient roll(0, slabTop + slabH, 0, slabTop + slabH + 56);
        roll.setColorAt(0, QColor(200, 200, 200));
        roll.setColorAt(1, QColor(80, 80, 80));
        p.setBrush(roll);
        p.drawEllipse(QRectF(x, slabTop + slabH + 2, 52, 52));
        p.setBrush(QColor(60, 60, 60));
        // The 12-pixel hub shares the centre of the 52-pixel roll: 20 + 6 = 26 across, and 22 + 6
        // = 28 = 2 + 26 down.
        p.drawEllipse(QRectF(x + 20, slabTop + slabH + 22, 12, 12));
    }
    QLinearGradient slab(0, 0, 565, 0);
    slab.setColorAt(0, QColor(255, 240, 170));
    slab.setColorAt(0.35, QColor(255, 160, 20));
    slab.setColorAt(0.75, QColor(220, 60, 0));
    slab.setColorAt(1, QColor(140, 30, 10));
    // No outline from here until the spray headers; a pen would draw hard edges around the soft
    // glow and steam.
    p.setPen(Qt::NoPen);
    p.setBrush(slab);
    p.drawRect(QRectF(0, slabTop, 565, slabH));
    // This strip fades from fully transparent to alpha 160 at the slab, which softens its upper
    // edge.
    QLinearGradient top(0, slabTop - 14, 0, slabTop);
    top.setColorAt(0, QColor(255, 200, 80, 0));
    top.setColorAt(1, QColor(255, 200, 80, 160));
    p.setBrush(top);
    p.drawRect(QRectF(0, slabTop - 14, 565, 14));
    // Glow above the slab and steam of the sprays.
    QRadialGradient glow(QPointF(150, slabTop), 220);
    glow.setColorAt(0, QColor(255, 160, 40, 110));
    glow.setColorAt(1, QColor(255, 160, 40, 0));
    p.setBrush(glow);
    // The rectangle ends at the slab top, so the lower half of the round glow is left out.
    p.drawRect(QRectF(0, 0, 565, slabTop));
    for (int k = 0; k < 14; ++k) {
        // Fixed arithmetic scatters the clouds, so each run draws the same picture. The first four
        // centres are (30, 60), (77, 97), (124, 134) and (150, 61).
        const double x = 30 + k * 40 + (k % 3) * 7;
        const double y = 60 + (k * 37) % 110;
        QRadialGradient steam(QPointF(x, y), 45);
        steam.setColorAt(0, QColor(230, 230, 240, 60));
        // The fade reaches zero at radius 45, the edge of the ellipse, so no rim shows.
        steam.setColorAt(1, QColor(230, 230, 240, 0));
        p.setBrush(steam);
        p.drawEllipse(QPointF(x, y), 45, 45);
    }
    // Spray headers over the slab.
    p.setPen(QPen(QColor(90, 150, 255), 3));
    for (int k = 0; k < 8; ++k) {
        const double x = 52 + k * 64;
        p.drawLine(QPointF(x, slabTop - 60), QPointF(x, slabTop - 40));
    }
    p.setPen(QPen(QColor(90, 150, 255), 4));
    p.drawLine(QPointF(20, slabTop - 60), QPointF(560, slabTop - 60));
    return img;
}

// Reports failure through its result, unlike SaveImageAsJpeg, which throws, so the caller has to
// test it.
bool SaveBmp(const QImage& Image, const QString& FileName) {
    return Image.convertToFormat(QImage::Format_RGB888).save(FileName, "BMP");
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin on construction.
    // Offscreen lets the tool run without a display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Painting text needs this object. It also takes Qt's own options out of argc, so the argument
    // count is checked afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarn_pictures <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists, so the tool can be run again on the
    // same folder.
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "zarn_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        SaveImageAsJpeg(LogoPicture(), dir.filePath(QStringLiteral("Logo_ZARN.jpg")));
        SaveImageAsJpeg(HomePicture(), dir.filePath(QStringLiteral("STEEL.JPG")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarn_pictures: %s\n", e.what());
        return 1;
    }
    // The four pictures are drawn while this array is built, before the first is written. The
    // arguments give a straight machine, an arc from the top, and a vertical part of 50 followed
    // by an arc.
    const struct {
        const char* Name;
        QImage Image;
    } bmps[] = {{"Vert.bmp", MachinePicture(0, 0)},
                {"Rad.bmp", MachinePicture(0, 120)},
                {"Curv.bmp", MachinePicture(50, 90)},
                {"CastSize.bmp", SectionPicture()}};
    for (const auto& b : bmps) {
        // Stops at the first failure; files written before it stay in the folder.
        if (!SaveBmp(b.Image, dir.filePath(QString::fromLatin1(b.Name)))) {
            std::fprintf(stderr, "zarn_pictures: cannot write %s\n", b.Name);
            return 1;
        }
    }
    return 0;
}

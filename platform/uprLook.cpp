#include "platform/uprLook.h"

#include <cmath>

namespace Look {

void SetTextColour(QPalette& Palette, QPalette::ColorRole Role, const QColor& Colour) {
    Palette.setColor(QPalette::Active, Role, Colour);
    Palette.setColor(QPalette::Inactive, Role, Colour);
    Palette.setColor(QPalette::Disabled, Role, Gray);
}

int PointsToPixels(int Points) { return static_cast<int>(std::nearbyint(Points * 96.0 / 72.0)); }

QString MapFamily(const QString& Family) {
    const QString f = Family.trimmed().toLower();
    if (f == "arial" || f == "times new roman")
        return f == "arial" ? QStringLiteral("Liberation Sans") : QStringLiteral("Liberation Serif");
    if (f == "courier new")
        return QStringLiteral("Liberation Mono");
    // Tahoma is a narrowed face of the Verdana kind, and the window font MS
    // Sans Serif has about its widths; DejaVu Sans is of the Verdana kind and
    // its condensed face comes closest in width (measured on the captions
    // whose boxes the windows give, such as "ИСХОДНЫЕ ПАРАМЕТРЫ ЗАДАЧИ" in
    // 470 pixels: DejaVu Sans 523, DejaVu Sans Condensed 471).
    if (f == "tahoma" || f == "ms sans serif")
        return QStringLiteral("DejaVu Sans Condensed");
    return QStringLiteral("DejaVu Sans");
}

// A machine without DejaVu takes Liberation Sans for the DejaVu faces: the
// font matcher's own choice for the missing family is a monospaced face there
// (a desktop with Liberation alone answers Liberation Mono), which set every
// caption of the windows in typewriter letters, wider than their boxes.
QStringList FamiliesFor(const QString& Mapped) {
    if (Mapped.startsWith(QLatin1String("DejaVu Sans")))
        return {Mapped, QStringLiteral("Liberation Sans")};
    return {Mapped};
}

QFont Font(const QString& Family, int Points, bool Bold) {
    const QString mapped = MapFamily(Family);
    QFont font(mapped);
    font.setFamilies(FamiliesFor(mapped));
    font.setPixelSize(PointsToPixels(Points));
    font.setBold(Bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace Look

/*
 * Scales a length by the ratio of the screen's size to a reference size.
 */
#include "diagrams/uprAdjust.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdint>

#include "data/uprConv.h"

namespace {

QSize ScreenSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr)
        return QSize(1024, 768);
    return s->size();
}

}  // namespace

int ScaleTo(int A, int ScreenSize, int Reference) {
    // Widened first, so the product cannot overflow int; 100 on a 1280 px screen against 1024
    // gives 125.
    const int64_t product = static_cast<int64_t>(A) * ScreenSize;
    return Round32(static_cast<double>(product) / Reference);
}

int ScaleX(int A) { return ScaleTo(A, ScreenSize().width(), 1024); }

int ScaleY(int A) { return ScaleTo(A, ScreenSize().height(), 768); }

#pragma once
// The animated machine scheme on the main window's background.

#include <functional>

class QImage;

// Draws the machine scheme into Image band by band, calling Pump after every
// band (it repaints the image's widget and processes events without user input).
void AnimateScheme(QImage& Image, const std::function<void()>& Pump);

#include "diagrams/uprDiagSheme.h"

#include <QImage>

void AnimateScheme(QImage&, const std::function<void()>&) {}

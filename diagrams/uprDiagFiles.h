#pragma once
// Saving what the diagram windows show as picture files: the save dialog,
// the picture composed of the diagram, its legend(s) and a four-line caption
// block, and the file written as JPEG or BMP by the suffix of its name.

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "data/uprDataAxis.h"
#include "data/uprPictureLayout.h"
#include "platform/Canvas.h"

class QWidget;

// What the user chose in the save dialog.
struct TSaveChoice {
    QString FileName;
    TPictureFormat Filter = TPictureFormat::Jpeg;  // the filter selected
};

// The save dialog: the chosen name, or nothing when the user cancelled.
using TSaveDialogCall = std::function<std::optional<TSaveChoice>(QWidget* Parent, const QString& Title)>;
// The call the windows make; the real dialog unless a test replaces it.
extern TSaveDialogCall SavePictureDialog;
// The real dialog: the title, the filters "Файлы JPEG" (*.jpg) and
// "Файлы BMP" (*.bmp); a name typed without a suffix gets the filter's.
std::optional<TSaveChoice> AskPictureFileName(QWidget* Parent, const QString& Title);

// The caption font of saved pictures (Arial 10 pt, bold, navy).
void SetCaptionFont(Canvas& Image);
// The four caption lines: Title, the section size, the speed and Prefix with
// the position and time of Pos, by default the task's as the windows show it.
std::array<QString, 4> DiagramCaption(const QString& Title, const QString& Prefix);
std::array<QString, 4> DiagramCaption(const QString& Title, const QString& Prefix, const TAxisPoint& Pos);

// The longitudinal window's picture of Image with the legend(s) of Kind,
// composed into Target, of the strand up to Drawn (the position of its last
// band: the picture grows at each output period).
void ComposeLongitudinalPicture(Canvas& Target, const Canvas& Image, const Canvas& TInd,
                                const Canvas& KsiInd, uint8_t Kind, const TAxisPoint& Drawn);
// The cross-section window's picture of one field with its legend, of the
// section at Drawn (the window's picture is that of its last drawing).
void ComposeCrossPicture(Canvas& Target, const QString& Caption, const Canvas& Diagram,
                         const Canvas& Indicator, const TAxisPoint& Drawn);

// Writes Picture to the chosen file in the format its name asks for and
// returns the name written.  A name with a suffix other than .jpg, .jpeg or
// .bmp writes nothing and raises EZarnError naming the file.
QString WritePictureFile(const QImage& Picture, const TSaveChoice& Choice);

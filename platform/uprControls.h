#pragma once
// Small controls and styles the windows share: fonts by pixel size, panels,
// picture views, bars and the label styles of the program's look.

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>

class ClickLabel;

// A font of the original family name at a pixel size.
QFont PixelFont(const QString& Family, int Pixels, bool Bold = false);

// A plain panel in its parent's colour (or Colour when given).  Mouse presses
// on it end here instead of reaching the window behind it.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* Parent = nullptr);
    void SetColour(const QColor& Colour);

protected:
    void mousePressEvent(QMouseEvent* Event) override;
};

// A picture on a window: shown at its own size from the top left, or
// stretched over the whole control.  Transparent where the picture is.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* Parent = nullptr);
    QImage Picture;
    bool Stretch = false;
    // Silver pixels of the picture are not drawn: the window shows through.
    bool SilverKey = false;
    // Picture := Image, and with AutoSize the control takes the picture's size.
    void SetPicture(const QImage& Image, bool AutoSize = false);

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// A stripe of solid colour without outline (blue by default).
QWidget* MakeBar(QWidget* Parent, int Left, int Top, int Width, int Height);

void SetTextColour(QWidget* W, const QColor& Colour);
void SetBackColour(QWidget* W, const QColor& Colour);

// A heading: bold blue text on the parent's background.
QLabel* MakeHeading(QWidget* Parent, const QString& Text, int Left, int Top,
                    const QString& Family = QStringLiteral("Tahoma"), int Pixels = 17,
                    bool Underline = false);
// A value label: bold white Tahoma 17-pixel text on blue.
QLabel* MakeValueLabel(QWidget* Parent, const QString& Text, int Left, int Top, int Width,
                       int Height = 24);
// A button label: navy with white bold Arial text, centred and word-wrapped.
ClickLabel* MakeButtonLabel(QWidget* Parent, const QString& Text, int Left, int Top,
                            int Width = 153, int Height = 46, int Pixels = 16);

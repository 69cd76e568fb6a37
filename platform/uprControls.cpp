/*
 * Builds the small widgets the windows share and styles them through each widget's own palette and
 * a font sized in pixels. The Make functions hand back a child already placed in Parent's
 * coordinates; Parent deletes it, and a child added to a window that is already visible stays
 * hidden until it is shown. The two colour setters carry the styling for most of them, while
 * PictureBox paints its image itself.
 */
#include "platform/uprControls.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/Canvas.h"
#include "platform/ClickLabel.h"
#include "platform/uprLook.h"

QFont PixelFont(const QString& Family, int Pixels, bool Bold) {
    // The 8 points are only a placeholder: the call supplies the mapped family and the weight, and
    // setPixelSize then replaces the 11 pixels it gave.
    QFont font = Look::Font(Family, 8, Bold);
    font.setPixelSize(Pixels);
    return font;
}

TPanel::TPanel(QWidget* Parent) : QFrame(Parent) { setAutoFillBackground(true); }

void TPanel::SetColour(const QColor& Colour) { SetBackColour(this, Colour); }

// An ignored press would travel on to the parent widget, so accepting it is what stops it here.
void TPanel::mousePressEvent(QMouseEvent* Event) { Event->accept(); }

PictureBox::PictureBox(QWidget* Parent) : QWidget(Parent) {}

void PictureBox::SetPicture(const QImage& Image, bool AutoSize) {
    Picture = Image;
    // A null picture keeps the control's present size; the repaint then draws nothing, which
    // clears the old picture.
    if (AutoSize && !Picture.isNull())
        resize(Picture.size());
    update();
}

void PictureBox::paintEvent(QPaintEvent* Event) {
    if (Picture.isNull())
        return;
    QPainter p(this);
    if (Stretch) {
        // Scaling needs the whole picture, so here the keying runs over all of it at every
        // repaint.
        p.drawImage(rect(), SilverKey ? Canvas::Transparent(Picture) : Picture);
        return;
    }
    // Only the part to be painted is keyed (a label over a large picture
    // repaints a few pixels of it).
    const QRect part = Event->rect() & Picture.rect();
    // Empty when the repaint lies beside the picture: a 100-pixel-wide picture and a repaint
    // starting at x = 120 share nothing.
    if (part.isEmpty())
        return;
    if (SilverKey)
        p.drawImage(part.topLeft(), Canvas::Transparent(Picture.copy(part)));
    else
        p.drawImage(part.topLeft(), Picture, part);
}

void SetTextColour(QWidget* W, const QColor& Colour) {
    QPalette p = W->palette();
    // Labels draw with WindowText and edit fields with Text, so both are set and W may be either
    // kind.
    Look::SetTextColour(p, QPalette::WindowText, Colour);
    Look::SetTextColour(p, QPalette::Text, Colour);
    W->setPalette(p);
}

void SetBackColour(QWidget* W, const QColor& Colour) {
    QPalette p = W->palette();
    p.setColor(QPalette::Window, Colour);
    W->setPalette(p);
    // A plain child widget does not paint its Window colour unless it fills its own background.
    W->setAutoFillBackground(true);
}

QWidget* MakeBar(QWidget* Parent, int Left, int Top, int Width, int Height) {
    auto* bar = new QWidget(Parent);
    SetBackColour(bar, Look::Blue);
    bar->setGeometry(Left, Top, Width, Height);
    return bar;
}

QLabel* MakeHeading(QWidget* Parent, const QString& Text, int Left, int Top,
                    const QString& Family, int Pixels, bool Underline) {
    auto* label = new QLabel(Text, Parent);
    QFont font = PixelFont(Family, Pixels, true);
    font.setUnderline(Underline);
    label->setFont(font);
    SetTextColour(label, Look::Blue);
    label->move(Left, Top);
    // The size follows from the text and the font, so this comes after setFont.
    label->adjustSize();
    return label;
}

QLabel* MakeValueLabel(QWidget* Parent, const QString& Text, int Left, int Top, int Width,
                       int Height) {
    auto* label = new QLabel(Text, Parent);
    label->setFont(PixelFont(QStringLiteral("Tahoma"), 17, true));
    SetTextColour(label, Look::White);
    SetBackColour(label, Look::Blue);
    label->setGeometry(Left, Top, Width, Height);
    return label;
}

ClickLabel* MakeButtonLabel(QWidget* Parent, const QString& Text, int Left, int Top, int Width,
                            int Height, int Pixels) {
    auto* label = new ClickLabel(Text, Parent);
    label->setFont(PixelFont(QStringLiteral("Arial"), Pixels, true));
    label->SetButtonLook(Look::Navy, Look::White);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // A line that would run up to the edge wraps instead.
    label->setContentsMargins(3, 0, 3, 0);
    // At the default width of 153 the two margins leave 147 pixels for a line of text.
    label->setGeometry(Left, Top, Width, Height);
    return label;
}

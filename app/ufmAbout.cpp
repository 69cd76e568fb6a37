/*
 * Builds a fixed-size dialog from child widgets it owns: the constructor makes them, has
 * FormCreate colour and fill the memo, then centres the box on the primary screen and gives OK the
 * keyboard.
 */
#include "app/ufmAbout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/KeyFilter.h"
#include "platform/uprControls.h"
#include "platform/uprLook.h"

// Turns null by itself when the box is destroyed, so a later delete through it does nothing.
QPointer<TfmAbout> fmAbout;

TfmAbout::TfmAbout(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(455, 352);

    Shape8 = MakeBar(this, 136, 108, 250, 5);
    Shape1 = MakeBar(this, 136, 180, 250, 5);

    Memo1 = new FilteredMemo(this);
    Memo1->setGeometry(136, 192, 313, 113);
    Memo1->setFont(PixelFont(QStringLiteral("Arial"), 13));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFrameShape(QFrame::NoFrame);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(375, 320, 75, 25);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Must follow the creation of Memo1, which it dereferences.
    FormCreate();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own origin is added because it need not be 0,0; on a 1920 by 1080 screen at
        // 0,0 the box lands at 732,364.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    OKButton->setFocus();
}

void TfmAbout::FormCreate() {
    SetBackColour(this, Look::WindowBack);
    // The memo shows the window's background; navy text.
    QPalette p = Memo1->palette();
    // A text edit paints its background with Base, not Window.
    p.setColor(QPalette::Base, Look::WindowBack);
    p.setColor(QPalette::Text, Look::Navy);
    Memo1->setPalette(p);
    // Keeps a repeated call from doubling the text.
    Memo1->clear();
    Memo1->appendPlainText(QStringLiteral(
        "ПРОГРАММНЫЙ КОМПЛЕКС ДЛЯ ПРОГНОЗИРОВАНИЯ ФОРМИРОВАНИЯ СТРУКТУРЫ НЕПРЕРЫВНОЛИТОЙ "
        "ЗАГОТОВКИ"));
    Memo1->appendPlainText(QStringLiteral(
        "- позволяет моделировать тепловые процессы и рассчитывать параметры кинетики "
        "затвердевания (ширина и глубина жидкой лунки, ширина двухфазной области, толщина "
        "твердой корочки);"));
    Memo1->moveCursor(QTextCursor::Start);
}

void TfmAbout::keyPressEvent(QKeyEvent* Event) {
    // QDialog's handler would turn a bare Escape into reject(); other keys still reach it, so
    // Enter presses the default button.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

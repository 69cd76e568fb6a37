#include "platform/ZarnApplication.h"

#include <QMessageBox>
#include <QPointer>
#include <new>

ZarnApplication::ZarnApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    // The title of the program, also the caption of its error box.
    setApplicationName(QStringLiteral("ZARN"));
}

bool ZarnApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowException(CurrentExceptionMessage());
    }
    return false;
}

QString ZarnApplication::CurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Недостаточно памяти");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

void ZarnApplication::Reactivate(QWidget* Window) {
    if (Window && Window->isVisible() && !QApplication::activeWindow())
        Window->activateWindow();
}

void ZarnApplication::ShowException(const QString& Message) {
    QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox::critical(owner, QStringLiteral("ZARN"), Message);
    Reactivate(owner);
}

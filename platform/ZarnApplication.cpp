#include "platform/ZarnApplication.h"

#include <QMessageBox>
#include <QPointer>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "data/uprErrors.h"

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
    } catch (const std::filesystem::filesystem_error& e) {
        // The system's own texts are English: the reason is given in Russian.
        QString text = QStringLiteral("Ошибка файловой системы");
        if (!e.path1().empty())
            text += QStringLiteral(" («%1»)").arg(QString::fromStdString(e.path1().string()));
        return text + QStringLiteral(": ") + QString::fromStdString(SystemErrorText(e.code().value()));
    } catch (const std::system_error& e) {
        return QStringLiteral("Системная ошибка: ") +
               QString::fromStdString(SystemErrorText(e.code().value()));
    } catch (const std::logic_error&) {
        return QStringLiteral("Внутренняя ошибка программы");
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

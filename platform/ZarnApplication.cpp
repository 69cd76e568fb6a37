#include "platform/ZarnApplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "data/uprErrors.h"

ZarnApplication::ZarnApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    // The title of the program, also the caption of its error box.
    setApplicationName(QStringLiteral("ZARN"));
    // The program keeps no settings on disk.  Qt's file dialogs save their
    // history in the user's settings whenever one is destroyed; the user's
    // settings are pointed where no file can be made, so nothing is written
    // (and nothing from an earlier program is read).
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/ZARN"));
    // The toolkit's own texts (the file dialogs, the edit fields' context
    // menus, the buttons of message boxes) in Russian, as every text of the
    // program is, whatever the system's language.  Without the toolkit's
    // Russian translation installed they stay in English.
    auto* toolkit = new QTranslator(this);
    if (toolkit->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(toolkit);
    else
        delete toolkit;
}

namespace {

// The window that got the click or key being handled; an input event handled
// while another is (in a dialog's own event loop) names its window for the
// time it is handled.
QPointer<QWidget>& CommandWindow() {
    static QPointer<QWidget> window;
    return window;
}

bool IsCommandInput(QEvent::Type Type) {
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

// The window of an input event's receiver.  A shortcut goes to its action,
// which has no window: it is for the active window.  (A click or key reaches
// the native window first, then the widget under the pointer or with the
// focus: the widget names the window.)  A popup menu or list closes before
// its command runs; the command is its owner window's.
QWidget* InputWindow(QObject* Receiver, QEvent::Type Type) {
    QWidget* window = Receiver->isWidgetType() ? static_cast<QWidget*>(Receiver)->window()
                      : Type == QEvent::Shortcut ? QApplication::activeWindow()
                                                 : nullptr;
    while (window && window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

class TCommandWindowScope {
public:
    TCommandWindowScope(QObject* Receiver, QEvent* Event) {
        if (!IsCommandInput(Event->type()))
            return;
        if (QWidget* window = InputWindow(Receiver, Event->type())) {
            Outer_ = std::exchange(CommandWindow(), window);
            Set_ = true;
        }
    }
    ~TCommandWindowScope() {
        if (Set_)
            CommandWindow() = Outer_;
    }
    TCommandWindowScope(const TCommandWindowScope&) = delete;
    TCommandWindowScope& operator=(const TCommandWindowScope&) = delete;

private:
    QPointer<QWidget> Outer_;
    bool Set_ = false;
};

}  // namespace

bool ZarnApplication::notify(QObject* Receiver, QEvent* Event) {
    const TCommandWindowScope command(Receiver, Event);
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowException(CurrentExceptionMessage());
    }
    return false;
}

namespace {

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
QList<THeldMessage>& HeldMessages() {
    static QList<THeldMessage> held;
    return held;
}

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type == QtFatalMsg) {
        std::fputs("ZARN: для работы программы нужен графический дисплей\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessages().append({Type, QByteArray(Context.category), Text});
}

}  // namespace

void BeginStartupMessages() { PreviousHandler = qInstallMessageHandler(HoldMessage); }

void EndStartupMessages() {
    qInstallMessageHandler(PreviousHandler);
    const QList<THeldMessage> held = std::exchange(HeldMessages(), {});
    for (const THeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.Category.constData());
        if (PreviousHandler)
            PreviousHandler(m.Type, context, m.Text);
        else
            qt_message_output(m.Type, context, m.Text);
    }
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

QWidget* ZarnApplication::MessageOwner() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget* window = CommandWindow(); window && window->isVisible())
        return window;
    return QApplication::activeWindow();
}

void ZarnApplication::ShowException(const QString& Message) {
    QPointer<QWidget> owner = MessageOwner();
    QMessageBox::critical(owner, QStringLiteral("ZARN"), Message);
    Reactivate(owner);
}

/*
 * Cuts an HTML help file into titled topics and shows them in a window, the list of titles beside
 * the text of the chosen one. ShowHelpTopics makes or reuses the window and has Open read the
 * file, split it and fill the list. Selecting a row runs ShowTopic, which finds the HTML in
 * Topics_ by row number, so the list and Topics_ must keep the same order and length.
 */
#include "platform/HelpTopics.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>

#include "data/uprErrors.h"
#include "platform/WindowOwner.h"
#include "platform/uprLook.h"

QPointer<THelpTopicsWindow> HelpTopicsWindow;

namespace {
// Tags go before the entities are decoded, so an escaped "&lt;b&gt;" survives as the text "<b>".
// "&amp;" comes last: earlier, "&amp;lt;" would be decoded twice and end as "<" instead of "&lt;".
QString PlainText(QString Html) {
    Html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    Html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    Html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    Html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    Html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    Html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Html.simplified();
}
}  // namespace

QVector<THelpTopic> SplitHelpTopics(const QString& Html) {
    QString body = Html;
    const QRegularExpression bodyOpen(QStringLiteral("<body[^>]*>"),
                                      QRegularExpression::CaseInsensitiveOption);
    const auto open = bodyOpen.match(body);
    if (open.hasMatch())
        body = body.mid(open.capturedEnd());
    const int close = body.indexOf(QStringLiteral("</body"), 0, Qt::CaseInsensitive);
    if (close >= 0)
        body.truncate(close);

    // The lazy group ends a heading at its first closing tag; a greedy one would run on to the
    // last heading of the file. The dot also matches line breaks, so a heading may span lines.
    const QRegularExpression heading(QStringLiteral("<h2[^>]*>(.*?)</h2\\s*>"),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::DotMatchesEverythingOption);
    QVector<THelpTopic> topics;
    auto it = heading.globalMatch(body);
    QVector<QRegularExpressionMatch> found;
    while (it.hasNext())
        found.append(it.next());
    if (found.isEmpty()) {
        // A body of nothing but tags and blanks gives no topic at all.
        if (!PlainText(body).isEmpty())
            topics.append({QString(), body});
        return topics;
    }
    for (int k = 0; k < found.size(); ++k) {
        // With headings at 10 and 50 in a body of 80 characters, the topics are 10 to 49 and 50 to
        // 79.
        const qsizetype from = found[k].capturedStart();
        const qsizetype to = k + 1 < found.size() ? found[k + 1].capturedStart() : body.size();
        topics.append({PlainText(found[k].captured(1)), body.mid(from, to - from)});
    }
    return topics;
}

THelpTopicsWindow::THelpTopicsWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Разделы справки"));
    resize(900, 600);
    auto* splitter = new QSplitter(this);
    lbTopics = new QListWidget(splitter);
    lbTopics->setFont(Look::Font(QStringLiteral("Tahoma"), 9, true));
    tbTopic = new QTextBrowser(splitter);
    tbTopic->setFont(Look::Font(QStringLiteral("Arial"), 10));
    // A click on a link must not replace the topic shown.
    tbTopic->setOpenLinks(false);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 560});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    connect(lbTopics, &QListWidget::currentRowChanged, this, &THelpTopicsWindow::ShowTopic);
    lbTopics->setSpacing(2);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void THelpTopicsWindow::Open(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZarnError("Не удалось прочитать файл справки " + FileName.toStdString());
    // Reached only once the file is open, so a failed open leaves the earlier topics in place. The
    // bytes are taken as UTF-8.
    Topics_ = SplitHelpTopics(QString::fromUtf8(file.readAll()));
    lbTopics->clear();
    for (const THelpTopic& t : Topics_)
        lbTopics->addItem(t.Title.isEmpty() ? QStringLiteral("Справка") : t.Title);
    if (Topics_.isEmpty())
        tbTopic->clear();
    else
        lbTopics->setCurrentRow(0);
}

void THelpTopicsWindow::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void THelpTopicsWindow::ShowTopic(int Index) {
    // The list reports row -1 when no item is current.
    if (Index < 0 || Index >= Topics_.size())
        return;
    tbTopic->setHtml(Topics_[Index].Html);
}

void ShowHelpTopics(const QString& FileName) {
    // The pointer turns null if the window is deleted; a closed window is only hidden and serves
    // again.
    if (!HelpTopicsWindow)
        HelpTopicsWindow = new THelpTopicsWindow();
    HelpTopicsWindow->Open(FileName);
    // The window manager keeps a window of the main window below the windows
    // that stay on top, so help asked for while one of them is shown would
    // open behind it: then the help window stays on top as well, and stands
    // in front of it.  Changing the flag hides the window; it is shown below.
    const bool onTop = ShownWindowOnTop(HelpTopicsWindow) != nullptr;
    // Compared first, so a window whose flag already fits is not hidden needlessly.
    if (bool(HelpTopicsWindow->windowFlags() & Qt::WindowStaysOnTopHint) != onTop)
        HelpTopicsWindow->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    ShowInFront(HelpTopicsWindow);
}

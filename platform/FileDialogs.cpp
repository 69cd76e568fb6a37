#include "platform/FileDialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPixmap>
#include <QStyle>

#include "platform/JpegIO.h"
#include "platform/uprPictures.h"

namespace {

class TNameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& Info) const override {
        // Folders and drives are told by their kind: Qt's provider reads no
        // file for them.
        if (Info.isDir())
            return QFileIconProvider::icon(Info);
        const QIcon themed = QIcon::fromTheme(TypeByName(Info).iconName());
        if (!themed.isNull())
            return themed;
        if (Info.isSymLink())
            return QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon);
        return QFileIconProvider::icon(File);
    }

    QString type(const QFileInfo& Info) const override {
        // Qt's provider reads only regular files; the other entries (folders,
        // drives, links, pipes, devices) it names by their kind.
        if (!Info.isFile())
            return QFileIconProvider::type(Info);
        const QMimeType mime = TypeByName(Info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    static QMimeType TypeByName(const QFileInfo& Info) {
        return QMimeDatabase().mimeTypeForFile(Info, QMimeDatabase::MatchExtension);
    }
};

}  // namespace

QAbstractFileIconProvider* NameOnlyIconProvider() {
    // Never destroyed: a dialog's folder thread may still hold it at the end.
    static TNameOnlyIconProvider* const provider = new TNameOnlyIconProvider;
    return provider;
}

void ShowTypesByName(QFileDialog& Dialog) { Dialog.setIconProvider(NameOnlyIconProvider()); }

namespace {
QString& LastFolder() {
    static QString folder;
    return folder;
}
}  // namespace

void OpenInLastFolder(QFileDialog& Dialog) {
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir())
        Dialog.setDirectory(LastFolder());
    QObject::connect(&Dialog, &QFileDialog::fileSelected, &Dialog,
                     [](const QString& File) { LastFolder() = QFileInfo(File).absolutePath(); });
}

namespace {

// The preview reads a file whole, on the window's thread, each time it
// becomes current: larger files and pictures are not previewed.
constexpr qint64 MaxPreviewBytes = qint64(64) << 20;
constexpr qint64 MaxPreviewPixels = qint64(25) << 20;

// The picture of the regular file Path, as LoadPicture reads it (JPEG by
// name or content, else any format Qt reads), fitted into Side x Side.
bool PreviewPicture(const QString& Path, int Side, QImage& Picture) {
    const auto data = ReadPictureFile(Path, MaxPreviewBytes);
    if (!data)
        return false;
    if (IsJpegPicture(Path, *data)) {
        if (!DecodeJpegScaled(*data, Side, Picture))
            return false;
    } else {
        QBuffer buffer;
        buffer.setData(*data);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() > MaxPreviewPixels)
            return false;
        if (!reader.read(&Picture))
            return false;
    }
    // A picture larger than the pane is scaled down to fit, a smaller one is shown as it is.
    if (Picture.width() > Side || Picture.height() > Side)
        Picture = Picture.scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return !Picture.isNull();
}

}  // namespace

void ShowPicturePreview(QFileDialog& Dialog) {
    auto* grid = qobject_cast<QGridLayout*>(Dialog.layout());
    if (!grid)
        return;  // the desktop's own dialog: it has no place for one
    constexpr int Side = 160;
    auto* preview = new QLabel(&Dialog);
    preview->setObjectName(QStringLiteral("PicturePreview"));
    preview->setFixedSize(Side, Side);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(preview, 1, grid->columnCount(), 2, 1);
    QObject::connect(&Dialog, &QFileDialog::currentChanged, preview, [preview](const QString& Path) {
        QImage picture;
        if (PreviewPicture(Path, Side, picture))
            preview->setPixmap(QPixmap::fromImage(picture));
        else
            preview->clear();
    });
    // Another folder or file type lists other files: none is current yet.
    QObject::connect(&Dialog, &QFileDialog::directoryEntered, preview, &QLabel::clear);
    QObject::connect(&Dialog, &QFileDialog::filterSelected, preview, &QLabel::clear);
}

void TSaveFileDialog::accept() {
    Typed_.clear();
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text() : QString();
    if (acceptMode() != AcceptSave || !typed.contains(u'"')) {
        QFileDialog::accept();
        return;
    }
    // A leading "~" stands for the home folder, as in a name without quotes.
    const bool home = typed == u"~" || typed.startsWith(u"~/");
    QString name = QDir::cleanPath(home ? QDir::homePath() + typed.mid(1) : directory().absoluteFilePath(typed));
    if (QFileInfo(name).isDir()) {
        setDirectory(name);
        edit->clear();
        return;
    }
    if (QFileInfo(name).suffix().isEmpty() && !defaultSuffix().isEmpty())
        name += QLatin1Char('.') + defaultSuffix();
    // An existing file is replaced only after the question Qt's dialog asks.
    if (!testOption(DontConfirmOverwrite) && QFileInfo::exists(name) &&
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(name).fileName()),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    Typed_ = name;
    emit fileSelected(name);
    emit filesSelected(QStringList(name));
    QDialog::accept();
}

QString TSaveFileDialog::ChosenFile() const {
    if (result() != Accepted)
        return {};
    if (!Typed_.isEmpty())
        return Typed_;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

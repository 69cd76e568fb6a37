#include "platform/uprPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/uprConf.h"
#include "platform/JpegIO.h"

bool LoadPicture(const QString& FileName, QImage& Image) {
    // Only a regular file: reading a pipe or a device of that name could
    // wait for ever.
    if (!QFileInfo(FileName).isFile())
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    const bool jpegContent = data.startsWith("\xFF\xD8");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || jpegContent)
        return DecodeJpeg(data, Image);
    QImage loaded;
    if (!loaded.loadFromData(data))
        return false;
    Image = loaded;
    return true;
}

QString DataFolderFile(const QString& Dir, const QString& Name) {
    QString dir = Dir;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir + QLatin1Char('/') + QLatin1String(DataFolderName) + QLatin1Char('/') + Name;
}

QString StartDirDataFile(const QString& Name) {
    const QString dir =
        StartDir.empty() ? QDir::currentPath() : QString::fromStdString(StartDir);
    return DataFolderFile(dir, Name);
}

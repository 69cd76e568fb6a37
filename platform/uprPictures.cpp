/*
 * Finds pictures on disk and decodes them. LoadPicture takes the whole file into memory through
 * ReadPictureFile, and IsJpegPicture picks the decoder; the path functions only build names and
 * check nothing on disk.
 */
#include "platform/uprPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/uprConf.h"
#include "platform/JpegIO.h"

std::optional<QByteArray> ReadPictureFile(const QString& FileName, qint64 MaxBytes) {
    const QFileInfo info(FileName);
    if (!info.isFile() || (MaxBytes >= 0 && info.size() > MaxBytes))
        return std::nullopt;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool IsJpegPicture(const QString& FileName, const QByteArray& Data) {
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    // JPEG data opens with the bytes FF D8, so a JPEG named "a.bmp" still goes to libjpeg; a
    // ".jpg" name goes there whatever it holds.
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || Data.startsWith("\xFF\xD8");
}

bool LoadPicture(const QString& FileName, QImage& Image) {
    const auto data = ReadPictureFile(FileName);
    if (!data)
        return false;
    if (IsJpegPicture(FileName, *data))
        return DecodeJpeg(*data, Image);
    // Decoded aside, so a failed load leaves Image as it was.
    QImage loaded;
    if (!loaded.loadFromData(*data))
        return false;
    Image = loaded;
    return true;
}

QString DataFolderFile(const QString& Dir, const QString& Name) {
    QString dir = Dir;
    // "/a//" loses both slashes and gives "/a/ZARNFiles/" + Name.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir + QLatin1Char('/') + QLatin1String(DataFolderName) + QLatin1Char('/') + Name;
}

QString StartDirDataFile(const QString& Name) {
    const QString dir =
        StartDir.empty() ? QDir::currentPath() : QString::fromStdString(StartDir);
    return DataFolderFile(dir, Name);
}

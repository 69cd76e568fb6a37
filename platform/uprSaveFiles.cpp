/*
 * Encodes pictures in memory and writes finished bytes to disk. Both picture savers encode first
 * and pass on only non-empty data, so a failed encoding leaves an existing file alone. When
 * writing fails, WriteFailureReason supplies the end of the exception's message.
 */
#include "platform/uprSaveFiles.h"

#include <cerrno>

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

#include "data/uprErrors.h"
#include "platform/JpegIO.h"

// The file's error says only at which call it failed; the system's error
// number says why.
std::string WriteFailureReason(const QString& FileName, QFileDevice::FileError Error, int Errno) {
    // The path is examined before the error codes: a missing folder gives ENOENT, which no test
    // below knows and which would end as the general "ошибка записи".
    const QFileInfo info(FileName);
    if (info.isDir())
        return "это папка";
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return "папка не существует";
    if (Errno == EACCES || Errno == EPERM || Errno == EROFS || Error == QFileDevice::PermissionsError)
        return "нет доступа";
    if (Errno == ENOSPC || Errno == EDQUOT || Error == QFileDevice::ResourceError)
        return "нет места на диске";
    if (Errno == ENAMETOOLONG)
        return "слишком длинное имя файла";
    return "ошибка записи";
}

void WriteFileAtomically(const QString& FileName, const QByteArray& Data) {
    QSaveFile file(FileName);
    const auto fail = [&] {
        // Copied first, since building the message may itself change errno.
        const int code = errno;
        throw EZarnError("Не удалось записать файл " + FileName.toStdString() + ": " +
                         WriteFailureReason(FileName, file.error(), code));
    };
    // Cleared so that a value left by an earlier call is not taken for the reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail();
    errno = 0;
    // commit() runs only once all bytes are accepted; without it QSaveFile drops the temporary
    // file and the old one stays.
    if (file.write(Data) != Data.size() || !file.commit())
        fail();
}

void SaveImageAsJpeg(const QImage& Image, const QString& FileName) {
    const QByteArray data = EncodeJpeg(Image, 90);
    if (data.isEmpty())
        throw EZarnError("Не удалось записать рисунок в формате JPEG в файл " +
                         FileName.toStdString());
    WriteFileAtomically(FileName, data);
}

QByteArray EncodeBmp24(const QImage& Image) {
    QByteArray data;
    // A null picture gives empty data, which SaveImageAsBmp turns into an exception.
    if (Image.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes a 24-bit bitmap for an RGB888 picture without alpha.
    if (!Image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        data.clear();
    return data;
}

void SaveImageAsBmp(const QImage& Image, const QString& FileName) {
    const QByteArray data = EncodeBmp24(Image);
    if (data.isEmpty())
        throw EZarnError("Не удалось записать рисунок в формате BMP в файл " +
                         FileName.toStdString());
    WriteFileAtomically(FileName, data);
}

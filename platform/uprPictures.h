#pragma once
// Pictures of the data folder "ZARNFiles": JPEG through libjpeg, BMP and the
// other formats through Qt.  A missing or unreadable picture is skipped
// without a message.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// The data folder's name.
inline constexpr const char* DataFolderName = "ZARNFiles";

// Loads a picture file: JPEG (".jpg", ".jpeg", or JPEG content) through
// libjpeg, anything else through Qt.  False, with Image untouched, when the
// file is missing or unreadable.
bool LoadPicture(const QString& FileName, QImage& Image);

// The bytes of a picture file, read only from a regular file (reading a pipe
// or a device of that name could wait for ever) of at most MaxBytes (no
// limit when negative); empty when there is no such file to read.
std::optional<QByteArray> ReadPictureFile(const QString& FileName, qint64 MaxBytes = -1);
// Whether the picture file FileName with the bytes Data is read as JPEG.
bool IsJpegPicture(const QString& FileName, const QByteArray& Data);

// Dir + "/ZARNFiles/" + Name.
QString DataFolderFile(const QString& Dir, const QString& Name);
// The data folder file Name under the start directory (StartDir); under the
// current directory while StartDir is not yet set.
QString StartDirDataFile(const QString& Name);

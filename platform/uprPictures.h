#pragma once
// Pictures of the data folder "ZARNFiles": JPEG through libjpeg, BMP and the
// other formats through Qt.  A missing or unreadable picture is skipped
// without a message.

#include <QImage>
#include <QString>

// The data folder's name.
inline constexpr const char* DataFolderName = "ZARNFiles";

// Loads a picture file: JPEG (".jpg", ".jpeg", or JPEG content) through
// libjpeg, anything else through Qt.  False, with Image untouched, when the
// file is missing or unreadable.
bool LoadPicture(const QString& FileName, QImage& Image);

// Dir + "/ZARNFiles/" + Name.
QString DataFolderFile(const QString& Dir, const QString& Name);
// The data folder file Name under the start directory (StartDir); under the
// current directory while StartDir is not yet set.
QString StartDirDataFile(const QString& Name);

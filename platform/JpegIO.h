#pragma once
// JPEG pictures through libjpeg: reading, and writing as baseline JFIF.

#include <QByteArray>
#include <QImage>
#include <QString>

// Reads a JPEG file into Image (RGB).  False, with Image untouched, when the
// file is missing or not a readable JPEG.
bool ReadJpeg(const QString& FileName, QImage& Image);
// Decodes JPEG bytes; false when they are not a readable JPEG.
bool DecodeJpeg(const QByteArray& Data, QImage& Image);
// Decodes JPEG bytes scaled down by 2, 4 or 8 while the longer side stays at
// least Side (a preview); false when they are not a readable JPEG or when the
// picture is too large to preview even at an eighth.
bool DecodeJpegScaled(const QByteArray& Data, int Side, QImage& Image);
// Encodes Image as a baseline JFIF stream; empty when it cannot be encoded.
QByteArray EncodeJpeg(const QImage& Image, int Quality = 90);
// Files are written by SaveImageAsJpeg (platform/uprSaveFiles.h).

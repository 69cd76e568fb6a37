#pragma once
// Writing the files the user saves: pictures and other exported data.  Every
// file is written whole to a temporary file beside it and then renamed, so a
// failed save never leaves a cut file behind; every failure raises EZarnError
// naming the file, in Russian.

#include <string>

#include <QByteArray>
#include <QFileDevice>
#include <QImage>
#include <QString>

// Why FileName could not be written, in the program's language: Error is the
// file's error, if any, Errno the system's error number taken right after the
// call that failed.
std::string WriteFailureReason(const QString& FileName, QFileDevice::FileError Error, int Errno);
// Writes Data to FileName atomically.
void WriteFileAtomically(const QString& FileName, const QByteArray& Data);
// The picture as a baseline JFIF file, quality 90, colour.
void SaveImageAsJpeg(const QImage& Image, const QString& FileName);
// The picture as a 24-bit Windows bitmap.
void SaveImageAsBmp(const QImage& Image, const QString& FileName);
// The picture as a 24-bit Windows bitmap in memory.
QByteArray EncodeBmp24(const QImage& Image);

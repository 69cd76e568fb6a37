#include "platform/JpegIO.h"

#include <QFile>
#include <QImageIOHandler>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "data/uprErrors.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it
// jumps back to the decoding or encoding routine, which holds only plain data
// across the jump.
struct JumpErrorMgr {
    // Must stay the first member: libjpeg knows only the address of Pub, and JumpOnError casts it
    // back to the whole struct.
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
};

[[noreturn]] void JumpOnError(j_common_ptr Info) {
    std::longjmp(reinterpret_cast<JumpErrorMgr*>(Info->err)->Jump, 1);
}

void NoMessage(j_common_ptr) {}

// libjpeg's error manager for Err: fatal errors jump, messages are dropped.
jpeg_error_mgr* JumpErrors(JumpErrorMgr& Err) {
    jpeg_error_mgr* e = jpeg_std_error(&Err.Pub);
    // The standard handler would end the process.
    e->error_exit = JumpOnError;
    e->output_message = NoMessage;
    return e;
}

// Decodes Data into Out.  With Side > 0 the picture is decoded scaled down by
// 2, 4 or 8 while it stays at least Side on its longer side, and refused
// when even at an eighth it would be larger than MaxScaledSide.
constexpr unsigned MaxScaledSide = 4096;

bool Decode(const unsigned char* Data, unsigned long Size, QImage* Out, unsigned Side = 0) {
    jpeg_decompress_struct info;
    JumpErrorMgr err;
    std::memset(&info, 0, sizeof info);
    info.err = JumpErrors(err);
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, Data, Size);
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    if (Side > 0) {
        const unsigned longer = std::max(info.image_width, info.image_height);
        unsigned denom = 1;
        while (denom < 8 && longer / (2 * denom) >= Side)
            denom *= 2;
        if (longer / denom > MaxScaledSide) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        info.scale_num = 1;
        info.scale_denom = denom;
    }
    jpeg_start_decompress(&info);
    // The picture is allocated as Qt's image readers allocate theirs, within
    // their limit: a small file whose header claims a huge picture (libjpeg
    // allows sides of 65500) would otherwise take gigabytes and decode grey
    // past its data.
    if (!QImageIOHandler::allocateImage(QSize(int(info.output_width), int(info.output_height)),
                                       QImage::Format_RGB888, Out)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = Out->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Encodes an RGB888 image; the encoder's buffer is handed back through Buffer
// and Size (the caller frees it, also after a failure).
bool Encode(const QImage* Rgb, int Quality, unsigned char** Buffer, unsigned long* Size) {
    jpeg_compress_struct info;
    JumpErrorMgr err;
    std::memset(&info, 0, sizeof info);
    info.err = JumpErrors(err);
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, Buffer, Size);
    info.image_width = JDIMENSION(Rgb->width());
    info.image_height = JDIMENSION(Rgb->height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which must be set by now, and they reset the
    // quantisation tables, so the quality follows them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);  // baseline tables
    info.write_JFIF_header = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(Rgb->constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Decodes Data into Image, scaled for Side as Decode does.
bool DecodeInto(const QByteArray& Data, QImage& Image, unsigned Side) {
    if (Data.isEmpty())
        return false;
    QImage decoded;
    if (!Decode(reinterpret_cast<const unsigned char*>(Data.constData()),
                static_cast<unsigned long>(Data.size()), &decoded, Side))
        return false;
    Image = decoded;
    return true;
}
}  // namespace

bool DecodeJpeg(const QByteArray& Data, QImage& Image) { return DecodeInto(Data, Image, 0); }

bool DecodeJpegScaled(const QByteArray& Data, int Side, QImage& Image) {
    return Side > 0 && DecodeInto(Data, Image, unsigned(Side));
}

bool ReadJpeg(const QString& FileName, QImage& Image) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return DecodeJpeg(file.readAll(), Image);
}

QByteArray EncodeJpeg(const QImage& Image, int Quality) {
    if (Image.isNull())
        return {};
    // Encode declares three components per pixel in RGB order, so other formats are converted
    // first.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Encode(&rgb, Quality, &buffer, &size);
    QByteArray out;
    // QByteArray copies the bytes, so the result does not depend on buffer, which is released
    // below.
    if (ok && buffer)
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}


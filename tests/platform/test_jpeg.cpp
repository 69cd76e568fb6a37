// JPEG writing and reading through libjpeg, and the pictures of the data folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

#include "PlatformApp.h"
#include "data/uprErrors.h"
#include "data/uprConf.h"
#include "platform/JpegIO.h"
#include "platform/uprSaveFiles.h"
#include "platform/uprPictures.h"

namespace {

// The colour edge at x = 32 falls on a multiple of both 8 and 16, so no JPEG block of either size
// mixes the two colours. Each half stays flat enough after encoding for a check with a small
// tolerance.
QImage TestPicture() {
    QImage img(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, x < 32 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
    return img;
}

// The first marker of the given kind, or -1.
qsizetype Marker(const QByteArray& Data, unsigned char Kind) {
    // The bound k + 1 < size keeps the second read inside the data and makes empty input return
    // -1. In entropy-coded data JPEG puts a 00 after an FF data byte, so compressed pixels do not
    // pass for the markers sought here.
    for (qsizetype k = 0; k + 1 < Data.size(); ++k)
        if (uchar(Data[k]) == 0xFF && uchar(Data[k + 1]) == Kind)
            return k;
    return -1;
}

TEST(Jpeg, EncodesBaselineJfifAtQuality90) {
    PlatformApp();
    const QByteArray data = EncodeJpeg(TestPicture());
    // An assertion rather than an expectation, because the fixed offsets read next need the bytes
    // to exist.
    ASSERT_GT(data.size(), 100);
    EXPECT_EQ(uchar(data[0]), 0xFF);
    EXPECT_EQ(uchar(data[1]), 0xD8);
    const qsizetype app0 = Marker(data, 0xE0);
    ASSERT_GE(app0, 0);
    // The offset 4 skips two marker bytes and two length bytes. The explicit length 5 keeps the
    // closing zero in the comparison.
    EXPECT_EQ(data.mid(app0 + 4, 5), QByteArray("JFIF\0", 5));
    EXPECT_GE(Marker(data, 0xC0), 0);  // baseline frame
    EXPECT_LT(Marker(data, 0xC2), 0);  // no progressive frame
    // Quality 90 scales the standard luminance table by 20 %: its first entry
    // 16 becomes 3.
    const qsizetype dqt = Marker(data, 0xDB);
    ASSERT_GE(dqt, 0);
    EXPECT_EQ(uchar(data[dqt + 4]) & 0x0F, 0);  // table 0, 8-bit entries
    // The first entry follows two marker bytes, two length bytes and the table byte. libjpeg
    // computes it as (16 * 20 + 50) / 100 = 370 / 100, which integer division cuts to 3.
    EXPECT_EQ(uchar(data[dqt + 5]), 3);
}

TEST(Jpeg, WritesAFileThatReadsBack) {
    PlatformApp();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("pic.jpg"));
    SaveImageAsJpeg(TestPicture(), name);
    QImage back;
    ASSERT_TRUE(ReadJpeg(name, back));
    EXPECT_EQ(back.size(), QSize(64, 40));
    // Both samples lie 24 pixels from the colour edge at x = 32, away from any blur there. JPEG is
    // lossy, hence the tolerance of 12 per channel.
    const QColor left = back.pixelColor(8, 20), right = back.pixelColor(56, 20);
    EXPECT_NEAR(left.red(), 200, 12);
    EXPECT_NEAR(left.blue(), 30, 12);
    EXPECT_NEAR(right.red(), 30, 12);
    EXPECT_NEAR(right.blue(), 200, 12);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.jpg")});
}

TEST(Jpeg, FailuresNameTheFileAndLeaveThePictureAlone) {
    PlatformApp();
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/pic.jpg"));
    // Caught by hand because the message text is checked too, which EXPECT_THROW alone does not
    // allow.
    try {
        SaveImageAsJpeg(TestPicture(), bad);
        FAIL() << "no error";
    } catch (const EZarnError& e) {
        EXPECT_NE(std::string(e.what()).find(bad.toStdString()), std::string::npos);
    }
    EXPECT_THROW(SaveImageAsJpeg(QImage(), dir.filePath(QStringLiteral("empty.jpg"))), EZarnError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.jpg"))));

    // Reading: missing, garbage and a cut-off stream.
    QImage keep(3, 3, QImage::Format_RGB32);
    // A small green image differs from the test picture in both size and colour, so a failed read
    // that touched it would show.
    keep.fill(Qt::green);
    EXPECT_FALSE(ReadJpeg(dir.filePath(QStringLiteral("missing.jpg")), keep));
    EXPECT_FALSE(DecodeJpeg(QByteArray("definitely not a jpeg"), keep));
    const QByteArray full = EncodeJpeg(TestPicture());
    EXPECT_FALSE(DecodeJpeg(full.left(full.size() / 2), keep));
    // Checked once after the three failing reads, since a change made by any of them would still
    // be visible here.
    EXPECT_EQ(keep.size(), QSize(3, 3));
    EXPECT_EQ(keep.pixelColor(1, 1), QColor(Qt::green));
}

// A picture whose header claims more pixels than Qt's image readers allocate
// (256 MB by default) is refused before its pixels are allocated, as a BMP of
// that size is; the picture of the data folder is then skipped.  A small file
// can claim 20000 x 20000 (1,2 GB in memory) and decodes, grey past its data.
TEST(Jpeg, RefusesAPictureLargerThanTheReadersAllocate) {
    PlatformApp();
    QByteArray data = EncodeJpeg(TestPicture());
    const qsizetype sof = Marker(data, 0xC0);
    ASSERT_GT(sof, 0);
    const auto claim = [&](int Width, int Height) {
        data[sof + 5] = char(Height >> 8);
        data[sof + 6] = char(Height & 0xFF);
        data[sof + 7] = char(Width >> 8);
        data[sof + 8] = char(Width & 0xFF);
    };
    QImage keep(3, 3, QImage::Format_RGB32);
    claim(20000, 20000);
    EXPECT_FALSE(DecodeJpeg(data, keep));
    EXPECT_EQ(keep.size(), QSize(3, 3));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("STEEL.JPG"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    EXPECT_FALSE(LoadPicture(name, keep));
    EXPECT_EQ(keep.size(), QSize(3, 3));

    // A large picture within the limit still decodes in full.
    claim(4000, 3000);
    QImage big;
    ASSERT_TRUE(DecodeJpeg(data, big));
    EXPECT_EQ(big.size(), QSize(4000, 3000));
}

TEST(Pictures, LoadsJpegAndBmpAndSkipsTheRest) {
    PlatformApp();
    QTemporaryDir dir;
    const QImage pic = TestPicture();
    ASSERT_TRUE(pic.save(dir.filePath(QStringLiteral("a.bmp")), "BMP"));
    SaveImageAsJpeg(pic, dir.filePath(QStringLiteral("b.JPG")));
    QFile junk(dir.filePath(QStringLiteral("c.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();
    // A pipe and a folder of a picture's name are not read (a pipe would wait for ever).
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("e.jpg"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("f.jpg")));

    const struct {
        const char* Name;
        bool Loads;
    } cases[] = {{"a.bmp", true},  {"b.JPG", true},  {"c.bmp", false},
                 {"d.bmp", false}, {"e.jpg", false}, {"f.jpg", false}};
    for (const auto& c : cases) {
        QImage img;
        EXPECT_EQ(LoadPicture(dir.filePath(QString::fromLatin1(c.Name)), img), c.Loads) << c.Name;
        EXPECT_EQ(img.size(), c.Loads ? pic.size() : QSize(0, 0)) << c.Name;
    }
}

TEST(Pictures, DataFolderFileNames) {
    EXPECT_EQ(DataFolderFile(QStringLiteral("/home/u"), QStringLiteral("STEEL.JPG")),
              QStringLiteral("/home/u/ZARNFiles/STEEL.JPG"));
    EXPECT_EQ(DataFolderFile(QStringLiteral("/home/u/"), QStringLiteral("Vert.bmp")),
              QStringLiteral("/home/u/ZARNFiles/Vert.bmp"));
    // StartDir is shared by the whole program, so it is put back at the end. The check in between
    // is an EXPECT, which lets the restoring line run even when the comparison fails.
    const std::string saved = StartDir;
    StartDir = "/data/run";
    EXPECT_EQ(StartDirDataFile(QStringLiteral("Rad.bmp")),
              QStringLiteral("/data/run/ZARNFiles/Rad.bmp"));
    StartDir = saved;
}

}  // namespace

namespace {

TEST(SavedFiles, BmpIs24BitAndReadsBackAndFailuresAreInRussian) {
    PlatformApp();
    QTemporaryDir dir;
    QImage pic(7, 3, QImage::Format_RGB32);
    pic.fill(QColor(180, 220, 255));
    pic.setPixelColor(6, 2, QColor(1, 2, 3));
    const QString name = dir.filePath(QStringLiteral("pic.bmp"));
    SaveImageAsBmp(pic, name);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(quint8(bytes[28]), 24);  // bits per pixel
    QImage back;
    ASSERT_TRUE(back.load(name, "BMP"));
    EXPECT_EQ(back.pixelColor(6, 2), QColor(1, 2, 3));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(180, 220, 255));
    // A folder given as the file: the message names it in Russian, nothing written.
    try {
        SaveImageAsBmp(pic, dir.path());
        FAIL() << "no error";
    } catch (const EZarnError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(dir.path().toStdString()), std::string::npos);
        EXPECT_NE(what.find("это папка"), std::string::npos) << what;
    }
    // A name longer than the file system takes says so, and leaves nothing
    // behind; so does a folder the system refuses to write into.
    struct TCase {
        QString Name;
        const char* Reason;
    };
    std::vector<TCase> cases = {{dir.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".bmp")),
                                 "слишком длинное имя файла"}};
    if (QFileInfo(QStringLiteral("/proc/self")).isDir())
        cases.push_back({QStringLiteral("/proc/self/pic.bmp"), "нет доступа"});
    for (const TCase& c : cases) {
        try {
            SaveImageAsBmp(pic, c.Name);
            ADD_FAILURE() << "no error for " << c.Name.toStdString();
        } catch (const EZarnError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.Name.toStdString()), std::string::npos) << what;
            EXPECT_NE(what.find(c.Reason), std::string::npos) << what;
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.bmp")});
}

}  // namespace

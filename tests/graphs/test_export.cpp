// The chart exports: the metafile read back record by record, the bitmap and
// the JPEG picture with its caption lines, the workbook read back from its
// zip container.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <qcustomplot.h>
#include <zlib.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <map>
#include <set>

#include "app/AppFixture.h"
#include "data/uprErrors.h"
#include "graphs/uprGrExport.h"
#include "platform/WmfPaintDevice.h"
#include "platform/uprLook.h"
#include "platform/uprSaveFiles.h"

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 128, 0);
const QString kTitle = QStringLiteral("Температура поверхности");

// A chart as the graph windows set one up: title, two series, a legend, axis
// titles in Russian; the red series runs above the left axis' range, so its
// line must be cut at the plot area.
struct TestChart {
    ZarnApplication& Application = App();
    QCustomPlot Plot;
    TestChart() {
        Plot.resize(590, 456);
        Plot.plotLayout()->insertRow(0);
        Plot.plotLayout()->addElement(
            0, 0, new QCPTextElement(&Plot, kTitle, Look::Font(QStringLiteral("Arial"), 12, true)));
        for (const QColor& c : {kRed, kGreen}) {
            QCPGraph* g = Plot.addGraph();
            g->setPen(QPen(c, 2));
            for (int k = 0; k <= 40; ++k)
                g->addData(k * 0.5, c == kRed ? 900 + 60.0 * k : 1400 - 10.0 * k);
        }
        Plot.graph(0)->setName(QStringLiteral("Поверхность"));
        Plot.graph(1)->setName(QStringLiteral("Центр"));
        Plot.legend->setVisible(true);
        Plot.xAxis->setLabel(QStringLiteral("z,м"));
        Plot.yAxis->setLabel(QStringLiteral("T,°С"));
        Plot.xAxis->setRange(0, 20);
        Plot.yAxis->setRange(600, 1600);
        Plot.replot();
    }
    QRect PlotArea() { return Plot.axisRect()->rect(); }
};

uint16_t Word(const QByteArray& D, qsizetype At) {
    return static_cast<uint16_t>(uint8_t(D[At]) | (uint8_t(D[At + 1]) << 8));
}
uint32_t Dword(const QByteArray& D, qsizetype At) { return Word(D, At) | (uint32_t(Word(D, At + 2)) << 16); }

struct WmfRecord {
    uint16_t Function;
    std::vector<uint16_t> Params;
    int16_t P(size_t K) const { return static_cast<int16_t>(Params.at(K)); }
    QByteArray Bytes(size_t FirstWord, int Count) const {
        QByteArray b;
        for (int k = 0; k < Count; ++k) {
            const uint16_t w = Params.at(FirstWord + size_t(k) / 2);
            b.append(char(k % 2 ? w >> 8 : w & 0xFF));
        }
        return b;
    }
};

// The records after the two headers; fails the test when their sizes do not
// add up to the file.
std::vector<WmfRecord> Records(const QByteArray& D) {
    std::vector<WmfRecord> out;
    qsizetype at = 22 + 18;
    while (at + 6 <= D.size()) {
        const uint32_t size = Dword(D, at);
        EXPECT_GE(size, 3u);
        if (size < 3 || at + qsizetype(size) * 2 > D.size())
            break;
        WmfRecord r{Word(D, at + 4), {}};
        for (uint32_t k = 3; k < size; ++k)
            r.Params.push_back(Word(D, at + qsizetype(k) * 2));
        out.push_back(std::move(r));
        at += qsizetype(size) * 2;
    }
    EXPECT_EQ(at, D.size());
    return out;
}

// The object index each record creates (the lowest free slot: the writer
// never frees one before the end).
std::map<int, const WmfRecord*> Created(const std::vector<WmfRecord>& Rs) {
    std::map<int, const WmfRecord*> objects;
    for (const WmfRecord& r : Rs)
        if (r.Function == 0x02FA || r.Function == 0x02FB || r.Function == 0x02FC)
            objects[int(objects.size())] = &r;
    return objects;
}

TEST(ChartMetafile, HeadersAndRecordStreamReadBack) {
    TestChart chart;
    // A long blue series, drawn point by point: its line needs several
    // records, each ending where the next begins.
    QCPGraph* dense = chart.Plot.addGraph();
    dense->setPen(QPen(Qt::blue));
    dense->setAdaptiveSampling(false);
    for (int k = 0; k < 20000; ++k)
        dense->addData(k * 0.001, 1000 + 300 * std::sin(k * 0.05));
    const QByteArray d = ChartMetafile(chart.Plot);
    ASSERT_GT(d.size(), 40);
    EXPECT_EQ(Dword(d, 0), 0x9AC6CDD7u);
    EXPECT_EQ(Word(d, 6), 0);    // left
    EXPECT_EQ(Word(d, 8), 0);    // top
    EXPECT_EQ(Word(d, 10), 590); // right
    EXPECT_EQ(Word(d, 12), 456); // bottom
    EXPECT_EQ(Word(d, 14), 96);  // units per inch
    uint16_t sum = 0;
    for (int k = 0; k < 10; ++k)
        sum ^= Word(d, 2 * k);
    EXPECT_EQ(Word(d, 20), sum);

    EXPECT_EQ(Word(d, 22), 1);       // in memory
    EXPECT_EQ(Word(d, 24), 9);       // header words
    EXPECT_EQ(Word(d, 26), 0x0300);  // version
    EXPECT_EQ(qsizetype(Dword(d, 28)) * 2, d.size() - 22);
    const uint16_t objects = Word(d, 32);
    const uint32_t maxRecord = Dword(d, 34);

    const std::vector<WmfRecord> rs = Records(d);
    ASSERT_FALSE(rs.empty());
    EXPECT_EQ(rs.back().Function, 0x0000);
    EXPECT_TRUE(rs.back().Params.empty());
    const std::set<uint16_t> known = {0x0000, 0x001E, 0x0102, 0x0103, 0x0106, 0x0127, 0x012D, 0x012E,
                                      0x01F0, 0x0209, 0x020B, 0x020C, 0x0213, 0x0214, 0x02FA, 0x02FB,
                                      0x02FC, 0x0324, 0x0325, 0x0416, 0x0418, 0x041B, 0x0538, 0x0A32,
                                      0x0F43};
    const auto created = Created(rs);
    EXPECT_EQ(created.size(), objects);
    int depth = 0;
    std::map<uint16_t, int> counts;
    for (const WmfRecord& r : rs) {
        EXPECT_TRUE(known.count(r.Function)) << std::hex << r.Function;
        EXPECT_LE(r.Params.size() + 3, maxRecord);
        ++counts[r.Function];
        if (r.Function == 0x012D) {
            EXPECT_LT(r.Params.at(0), objects);
        }
        if (r.Function == 0x001E)
            ++depth;
        if (r.Function == 0x0127) {
            EXPECT_GE(--depth, 0);
        }
    }
    EXPECT_EQ(depth, 0);
    // The window's picture is a placeable metafile in pixels.
    EXPECT_EQ(rs[1].Function, 0x020B);
    EXPECT_EQ(rs[2].Function, 0x020C);
    EXPECT_EQ(rs[2].P(0), 456);
    EXPECT_EQ(rs[2].P(1), 590);
    for (const uint16_t f : {0x02FA, 0x02FC, 0x02FB, 0x012D, 0x0325, 0x041B, 0x0A32, 0x0416, 0x0209})
        EXPECT_GT(counts[f], 0) << std::hex << f;
    EXPECT_EQ(counts[0x01F0], objects);  // every object deleted before the end

    int pen = -1;
    std::vector<const WmfRecord*> blue;
    for (const WmfRecord& r : rs) {
        if (r.Function == 0x012D && created.at(r.Params[0])->Function == 0x02FA)
            pen = r.Params[0];
        if (r.Function == 0x0325 && created.at(pen)->Params[4] == 255)
            blue.push_back(&r);
    }
    ASSERT_GE(blue.size(), 2u);
    for (size_t k = 0; k < blue.size(); ++k) {
        const int n = blue[k]->P(0);
        EXPECT_EQ(blue[k]->Params.size(), 1 + 2 * size_t(n));
        EXPECT_LE(n, 8000);
        if (k + 1 < blue.size()) {
            EXPECT_EQ(blue[k]->P(2 * n - 1), blue[k + 1]->P(1));  // x
            EXPECT_EQ(blue[k]->P(2 * n), blue[k + 1]->P(2));      // y
        }
    }
}

TEST(ChartMetafile, TextsAreWindows1251WithTheirFonts) {
    TestChart chart;
    const std::vector<WmfRecord> rs = Records(ChartMetafile(chart.Plot));
    const auto created = Created(rs);
    std::set<QByteArray> texts;
    int selectedFont = -1;
    std::vector<std::pair<QByteArray, int>> textFonts;
    for (const WmfRecord& r : rs) {
        if (r.Function == 0x012D && created.count(r.Params[0]) && created.at(r.Params[0])->Function == 0x02FB)
            selectedFont = r.Params[0];
        if (r.Function == 0x0A32) {
            const int n = r.P(2);
            EXPECT_EQ(r.Params[3], 0);  // no options, so no rectangle
            const QByteArray s = r.Bytes(4, n);
            // One advance per character after the padded string.
            EXPECT_EQ(r.Params.size(), 4 + size_t(n + 1) / 2 + size_t(n));
            texts.insert(s);
            textFonts.emplace_back(s, selectedFont);
        }
    }
    EXPECT_TRUE(texts.count(ToWindows1251(kTitle)));
    const QByteArray rawTitle("\xD2\xE5\xEC\xEF\xE5\xF0\xE0\xF2\xF3\xF0\xE0 \xEF\xEE\xE2\xE5\xF0\xF5\xED\xEE\xF1\xF2\xE8");
    EXPECT_TRUE(texts.count(rawTitle));
    for (const auto& [text, font] : textFonts) {
        ASSERT_GE(font, 0) << text.toStdString();
        const WmfRecord& f = *created.at(font);
        EXPECT_EQ(f.Params[6] >> 8, 204);  // Cyrillic character set
        if (text == rawTitle) {
            EXPECT_EQ(f.Bytes(9, 6), QByteArray("Arial\0", 6));
            EXPECT_EQ(f.P(0), -16);    // 12 pt bold Arial: 16 px
            EXPECT_EQ(f.P(4), 700);    // bold
        }
    }
    // The left axis' title runs upwards.
    bool upright = false;
    for (const auto& [text, font] : textFonts)
        if (text.startsWith("T,\xB0") || text.endsWith("\xB0\xD1"))
            upright = created.at(font)->P(2) == 900;
    EXPECT_TRUE(upright);
}

// Each series line drawn in the metafile, with the clip rectangle in force
// when it is drawn.
TEST(ChartMetafile, SeriesLinesAreClippedToThePlotArea) {
    TestChart chart;
    const std::vector<WmfRecord> rs = Records(ChartMetafile(chart.Plot));
    const auto created = Created(rs);
    std::vector<QRect> clips{QRect(0, 0, 590, 456)};
    int pen = -1, redLines = 0;
    for (const WmfRecord& r : rs) {
        switch (r.Function) {
        case 0x001E:
            clips.push_back(clips.back());
            break;
        case 0x0127:
            clips.pop_back();
            break;
        case 0x0416:  // bottom, right, top, left; right and bottom exclusive
            clips.back() &= QRect(QPoint(r.P(3), r.P(2)), QPoint(r.P(1) - 1, r.P(0) - 1));
            break;
        case 0x012D:
            if (created.at(r.Params[0])->Function == 0x02FA)
                pen = r.Params[0];
            break;
        case 0x0325: {
            const WmfRecord& p = *created.at(pen);
            if (p.Params[3] != 255 || p.Params[4] != 0)  // red, green 0, blue 0
                break;
            ++redLines;
            EXPECT_EQ(p.P(1), 2);  // the series pen's width
            const QRect area = chart.PlotArea();
            EXPECT_LE(std::abs(clips.back().top() - area.top()), 1);
            EXPECT_LE(std::abs(clips.back().bottom() - area.bottom()), 1);
            EXPECT_LE(std::abs(clips.back().left() - area.left()), 1);
            EXPECT_LE(std::abs(clips.back().right() - area.right()), 1);
            // The line itself leaves the plot area: only the clip cuts it.
            int top = 10000;
            for (int k = 0; k < r.P(0); ++k)
                top = std::min<int>(top, r.P(2 + 2 * k));
            EXPECT_LT(top, area.top());
            break;
        }
        default:
            break;
        }
    }
    EXPECT_GE(redLines, 1);
}

// A chart's background picture goes into the file as a 24-bit bitmap record
// stretched over its place.
TEST(ChartMetafile, PicturesAreBitmapRecords) {
    App();
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(kRed);
    image.setPixel(0, 2, qRgb(0, 0, 255));  // bottom left
    WmfPaintDevice device(100, 80);
    QPainter painter(&device);
    painter.drawImage(QRect(10, 20, 40, 30), image);
    painter.end();
    const std::vector<WmfRecord> rs = Records(device.Data());
    const auto dib = std::find_if(rs.begin(), rs.end(), [](const WmfRecord& r) { return r.Function == 0x0F43; });
    ASSERT_NE(dib, rs.end());
    const WmfRecord& r = *dib;
    EXPECT_EQ(r.Params[0] | (r.Params[1] << 16), 0x00CC0020);  // copies the source
    EXPECT_EQ(std::vector<int>({r.P(3), r.P(4), r.P(7), r.P(8), r.P(9), r.P(10)}),
              std::vector<int>({3, 4, 30, 40, 20, 10}));  // source and target, height first
    const QByteArray info = r.Bytes(11, 40 + 3 * 12);
    EXPECT_EQ(Dword(info, 0), 40u);
    EXPECT_EQ(Dword(info, 4), 4u);
    EXPECT_EQ(Dword(info, 8), 3u);
    EXPECT_EQ(Word(info, 14), 24);
    // Rows run from the bottom, pixels blue, green, red.
    EXPECT_EQ(info.mid(40, 6), QByteArray("\xFF\0\0\0\0\xFF", 6));
}

TEST(ChartMetafile, Windows1251Table) {
    const struct {
        QString Text;
        QByteArray Bytes;
    } cases[] = {
        {QStringLiteral("z,м"), QByteArray("z,\xEC")},
        {QStringLiteral("АЯая"), QByteArray("\xC0\xDF\xE0\xFF")},
        {QStringLiteral("Ёё"), QByteArray("\xA8\xB8")},
        {QStringLiteral("T,°С №1"), QByteArray("T,\xB0\xD1 \xB9" "1")},
        {QStringLiteral("€—«»"), QByteArray("\x88\x97\xAB\xBB")},
        {QStringLiteral("中é") + QString::fromUcs4(U"\U0001F600"), QByteArray("???")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToWindows1251(c.Text), c.Bytes) << c.Text.toStdString();
}

// Pixels of Colour in Image, inside and outside Area.
std::pair<int, int> Count(const QImage& Image, const QColor& Colour, const QRect& Area) {
    int in = 0, out = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) == Colour)
                ++(Area.contains(x, y) ? in : out);
    return {in, out};
}

TEST(ChartBitmap, ChartSizeClippedAnd24BitBmp) {
    TestChart chart;
    const QImage image = ChartBitmap(chart.Plot);
    ASSERT_EQ(image.size(), QSize(590, 456));
    // The red series runs above the left axis' range and stops at the plot
    // area's edge (its legend sample lies inside the area too).
    const auto [in, out] = Count(image, kRed, chart.PlotArea().adjusted(-1, -1, 1, 1));
    EXPECT_GT(in, 100);
    EXPECT_EQ(out, 0);

    const QByteArray bmp = EncodeBmp24(image);
    ASSERT_GT(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(Dword(bmp, 2), uint32_t(bmp.size()));
    EXPECT_EQ(Dword(bmp, 18), 590u);
    EXPECT_EQ(Dword(bmp, 22), 456u);
    EXPECT_EQ(Word(bmp, 28), 24);
}

TEST(ChartJpegPicture, CaptionLinesBelowTheChartOnItsBackground) {
    TestChart chart;
    TDataCross cross{};
    cross.LXHalf = 0.125;
    cross.LYHalf = 0.75;
    const int h = QFontMetrics(Look::Font(QStringLiteral("Arial"), 10, true)).height();
    const QImage bitmap = ChartBitmap(chart.Plot);
    for (const QColor& back : {Look::WindowBack, Look::White}) {
        QGuiApplication::clipboard()->clear();
        const QImage pic = ChartJpegPicture(chart.Plot, back, cross, 1.0 / 60);
        ASSERT_EQ(pic.size(), QSize(590, 456 + 2 * h));
        EXPECT_EQ(pic.copy(0, 0, 590, 456).convertToFormat(QImage::Format_RGB32), bitmap);
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(590, 456));
        // Each line's ink starts at x 20; left of it and on the right end
        // there is only the background.
        for (int line = 0; line < 2; ++line) {
            const QRect band(0, 456 + line * h, 590, h);
            const auto [navy, other] = Count(pic.copy(band), Look::Navy, QRect(20, 0, 570, h));
            EXPECT_GT(navy, 30) << line;
            EXPECT_EQ(other, 0) << line;
            const auto [backLeft, _] = Count(pic.copy(band), back, QRect(0, 0, 20, h));
            EXPECT_EQ(backLeft, 20 * h);
            EXPECT_EQ(pic.pixelColor(585, band.top() + h / 2), back);
        }
    }
}

// The files of a zip container, inflated.
std::map<std::string, QByteArray> Unzip(const QByteArray& Z) {
    std::map<std::string, QByteArray> files;
    qsizetype end = Z.size() - 22;
    while (end >= 0 && Dword(Z, end) != 0x06054B50)
        --end;
    if (end < 0)
        return files;
    const int count = Word(Z, end + 10);
    qsizetype at = Dword(Z, end + 16);
    for (int k = 0; k < count && Dword(Z, at) == 0x02014B50; ++k) {
        const int method = Word(Z, at + 10);
        const uint32_t packed = Dword(Z, at + 20), size = Dword(Z, at + 24);
        const int nameLen = Word(Z, at + 28), extraLen = Word(Z, at + 30), commentLen = Word(Z, at + 32);
        const qsizetype local = Dword(Z, at + 42);
        const std::string name = Z.mid(at + 46, nameLen).toStdString();
        const qsizetype data = local + 30 + Word(Z, local + 26) + Word(Z, local + 28);
        QByteArray out(qsizetype(size), '\0');
        if (method == 0) {
            out = Z.mid(data, packed);
        } else {
            z_stream s{};
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Z.constData() + data));
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef*>(out.data());
            s.avail_out = size;
            EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END) << name;
            inflateEnd(&s);
        }
        files[name] = out;
        at += 46 + nameLen + extraLen + commentLen;
    }
    return files;
}

// Cell reference ("B3") to its value text, for the number cells of a sheet;
// other cells give their type prefixed with '?'.
std::map<std::string, std::string> SheetCells(const QByteArray& Xml, std::set<int>& Rows) {
    std::map<std::string, std::string> cells;
    QXmlStreamReader x(Xml);
    std::string ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row")
            Rows.insert(x.attributes().value("r").toInt());
        if (x.name() == u"c") {
            ref = x.attributes().value("r").toString().toStdString();
            type = x.attributes().value("t").toString().toStdString();
            cells[ref] = "?" + type;
        }
        if (x.name() == u"v" && type.empty())
            cells[ref] = x.readElementText().toStdString();
    }
    EXPECT_FALSE(x.hasError());
    return cells;
}

// A locale whose numbers have a decimal comma, as on a Russian desktop: the
// system's ru_RU.UTF-8, or one built from the locales package into Dir.
locale_t CommaLocale(const QTemporaryDir& Dir) {
    if (locale_t l = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", locale_t(nullptr)))
        return l;
    QProcess::execute(QStringLiteral("localedef"),
                      {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                       Dir.filePath(QStringLiteral("ru_RU.UTF-8"))});
    const QByteArray kept = qgetenv("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(Dir.path()));
    locale_t l = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", locale_t(nullptr));
    if (kept.isEmpty())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", kept);
    return l;
}

// Writes the table below as a workbook, with the calling thread under the
// given locale (none: the process's), and checks it read back.
void CheckWorkbook(locale_t Locale) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("таблица.xlsx"));
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    // Column 0 the X values, then a full series, a series with a gap and a
    // text that is no number, and an empty series (header only).
    const std::vector<std::vector<std::string>> cells = {
        {"z,м", "0,000", "1,500", "-2,25E+03"},
        {" T,°С - 1 ", "1530,00", "1529,50", "1528,00"},
        {" T,°С - 2 ", "", "abc", "1 500"},
        {" T,°С - 3 "},
    };
    const locale_t kept = Locale ? uselocale(Locale) : locale_t(nullptr);
    SaveTableAsXlsx(cells, name);
    if (Locale)
        uselocale(kept);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("таблица.xlsx")});

    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto files = Unzip(f.readAll());
    ASSERT_TRUE(files.count("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(files.count("xl/worksheets/sheet2.xml"));
    EXPECT_EQ(files.at("xl/workbook.xml").count("<sheet "), 1);
    const QByteArray& xml = files.at("xl/worksheets/sheet1.xml");
    std::set<int> rows;
    const auto sheet = SheetCells(xml, rows);
    const std::map<std::string, std::string> expected = {
        {"A2", "0"},    {"A3", "1.5"},    {"A4", "-2250"},
        {"B2", "1530"}, {"B3", "1529.5"}, {"B4", "1528"},
    };
    EXPECT_EQ(sheet, expected);
    EXPECT_EQ(rows, (std::set<int>{2, 3, 4}));
    // The page margins are numbers too.
    EXPECT_NE(xml.indexOf("<pageMargins left=\"0.7\""), -1) << xml.toStdString();
}

TEST(TableWorkbook, OneSheetRowOneEmptyNumbersAsNumbers) {
    App();
    CheckWorkbook(nullptr);
}

// Qt takes the process locale from the environment; a Russian one writes
// 1,5 with printf.  The workbook's XML keeps its decimal points.
TEST(TableWorkbook, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    App();
    QTemporaryDir dir;
    const locale_t comma = CommaLocale(dir);
    ASSERT_TRUE(comma) << "no ru_RU.UTF-8 locale, and localedef could not build one (package locales)";
    const locale_t kept = uselocale(comma);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    uselocale(kept);
    EXPECT_STREQ(text, "1,5");
    CheckWorkbook(comma);
    freelocale(comma);
}

TEST(TableWorkbook, FailureNamesTheFileAndLeavesNothing) {
    App();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("нет/таблица.xlsx"));
    try {
        SaveTableAsXlsx({{"x", "1"}}, name);
        ADD_FAILURE() << "no error";
    } catch (const EZarnError& e) {
        EXPECT_NE(std::string(e.what()).find(name.toStdString()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The workbook is saved into the user's folder even when the system's
// temporary folder cannot be used (TMPDIR names a file here, which no one
// can create files in, root included), and leaves no working file there.
TEST(TableWorkbook, SavedWithoutTheSystemsTemporaryFolder) {
    App();
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("tmp"));
    QFile block(notAFolder);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    const QByteArray kept = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    const QString name = dir.filePath(QStringLiteral("мои таблицы/таблица.xlsx"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("мои таблицы")));
    std::string error;
    try {
        SaveTableAsXlsx({{"x", "1", "2"}}, name);
    } catch (const EZarnError& e) {
        error = e.what();
    }
    if (kept.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", kept);
    EXPECT_EQ(error, "");
    EXPECT_GT(QFileInfo(name).size(), 0);
    EXPECT_EQ(QDir(QFileInfo(name).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("таблица.xlsx")});
}

}  // namespace

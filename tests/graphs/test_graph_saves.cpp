// The save group of a graph window: the format chosen, the dialogs asked, and
// the files written through them.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include "GraphFixture.h"
#include "data/uprErrors.h"
#include "graphs/uprGrExport.h"
#include "platform/FileDialogs.h"
#include "platform/JpegIO.h"
#include "platform/uprLook.h"
#include "tests/ChildTest.h"

namespace {

class GraphSaves : public GraphFixture {
protected:
    // The dialog answers Name (empty: cancelled) and remembers what it was asked.
    void Answer(const QString& Name) {
        TfmGrChart::SaveDialog = [this, Name](QWidget*, const TSaveDialogRequest& r) {
            Asked.push_back(r);
            return Name.isEmpty() ? QString() : Dir.filePath(Name);
        };
    }
    QByteArray Read(const QString& Name) {
        QFile f(Dir.filePath(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }
    static uint32_t Dword(const QByteArray& D, int At) {
        return uint32_t(uint8_t(D[At])) | uint32_t(uint8_t(D[At + 1])) << 8 |
               uint32_t(uint8_t(D[At + 2])) << 16 | uint32_t(uint8_t(D[At + 3])) << 24;
    }

    QTemporaryDir Dir;
    std::vector<TSaveDialogRequest> Asked;
};

// Each format's caption is drawn whole, inside the group's border, in the
// fonts the machine has (the fallback fonts are wider than the designed one).
TEST_F(GraphSaves, TheFormatCaptionsFitInsideTheGroup) {
    TfmGrChart* w = Open(gkDrawRate);
    const QRect inside = w->GroupBox3->contentsRect();
    for (QRadioButton* r : {w->rbSaveToBmp, w->rbSaveToWMF, w->rbSaveToJPG, w->rbSaveToXls}) {
        SCOPED_TRACE(r->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(r);
        option.text = r->text();
        const QRect caption = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, r);
        EXPECT_GE(caption.width(), r->fontMetrics().horizontalAdvance(r->text()));
        EXPECT_TRUE(inside.contains(r->geometry())) << r->geometry().right() << " > " << inside.right();
    }
    EXPECT_LT(w->GroupBox3->geometry().right(), w->Panel1->x());
}

TEST_F(GraphSaves, EachFormatAsksItsDialogAndWritesItsFile) {
    Advance(5);
    TfmGrChart* w = Open(gkTVert);
    // A new window saves a metafile; a cancelled dialog writes nothing.
    EXPECT_TRUE(w->rbSaveToWMF->isChecked());
    Answer({});
    w->btSaveClick();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Filter, QStringLiteral("MetaFiles (*.wmf)"));
    EXPECT_TRUE(Asked[0].Picture);
    EXPECT_TRUE(Asked[0].Title.isEmpty());
    EXPECT_TRUE(Files().isEmpty());

    // A name without extension gets the format's own.
    Answer(QStringLiteral("график"));
    w->btSaveClick();
    const QByteArray wmf = Read(QStringLiteral("график.wmf"));
    ASSERT_GE(wmf.size(), 22 + 18);
    EXPECT_EQ(Dword(wmf, 0), 0x9AC6CDD7u);

    w->rbSaveToBmp->setChecked(true);
    Answer(QStringLiteral("g.bmp"));
    w->btSaveClick();
    EXPECT_EQ(Asked.back().Filter, QStringLiteral("Файлы BMP (*.bmp)"));
    const QByteArray bmp = Read(QStringLiteral("g.bmp"));
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(Dword(bmp, 18), 590u);
    EXPECT_EQ(Dword(bmp, 22), 456u);

    // JPEG in black and white: the caption lines below the chart on white.
    w->RadioButton1->setChecked(true);
    w->rbSaveToJPG->setChecked(true);
    Answer(QStringLiteral("g.jpg"));
    w->btSaveClick();
    EXPECT_EQ(Asked.back().Title, QStringLiteral("Сохранить график"));
    EXPECT_EQ(Asked.back().Filter, QStringLiteral("Файлы JPEG (*.jpg)"));
    QImage jpeg;
    ASSERT_TRUE(ReadJpeg(Dir.filePath(QStringLiteral("g.jpg")), jpeg));
    EXPECT_EQ(jpeg.width(), 590);
    const int h = QFontMetrics(Look::Font(QStringLiteral("Arial"), 10, true)).height();
    EXPECT_NEAR(jpeg.height(), 456 + 2 * h, 2);
    const QColor corner = jpeg.pixelColor(585, jpeg.height() - 3);
    EXPECT_GT(std::min({corner.red(), corner.green(), corner.blue()}), 245);
    // The picture dialog keeps the title the JPEG export gave it.
    w->rbSaveToBmp->setChecked(true);
    Answer({});
    w->btSaveClick();
    EXPECT_EQ(Asked.back().Title, QStringLiteral("Сохранить график"));

    // The workbook: only while the table is shown, written from the table.
    w->ShowTable();
    w->rbSaveToXls->setChecked(true);
    w->HideTable();
    Answer(QStringLiteral("g"));
    w->btSaveClick();
    EXPECT_EQ(Asked.back().Filter, QStringLiteral("Файлы Excel (*.xlsx)"));
    EXPECT_FALSE(Asked.back().Picture);
    EXPECT_EQ(Asked.back().DefaultExt, QStringLiteral("xlsx"));
    EXPECT_EQ(Read(QStringLiteral("g.xlsx")).left(2), QByteArray("PK"));
    const auto cells = w->TableCells();
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0].size(), 7u);
    EXPECT_EQ(cells[0][1], "0,000");
    EXPECT_EQ(cells[8][1], "1473,00");
    EXPECT_EQ(Files().size(), 4);
}

TEST_F(GraphSaves, SeriesLinesStayInsideThePlotAreaInTheBitmap) {
    Advance(5);
    TfmGrChart* w = Open(gkTAxisHor);
    // The axis narrowed: the profile runs far beyond the plot area.
    w->EdHorzMin->setText(QStringLiteral("-10"));
    w->EdHorzMax->setText(QStringLiteral("10"));
    w->rbSaveToBmp->setChecked(true);
    Answer(QStringLiteral("clip.bmp"));
    w->btSaveClick();
    w->btSaveClick();  // a second export draws clipped as well
    const QImage image(Dir.filePath(QStringLiteral("clip.bmp")));
    ASSERT_EQ(image.size(), QSize(590, 456));
    const QRect plot = w->Chart1->axisRect()->rect().adjusted(-1, -1, 1, 1);
    const QRect legend = w->Chart1->legend->outerRect();
    const QColor line(255, 0, 128);
    int inside = 0, outside = 0, legendLine = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == line)
                ++(plot.contains(x, y) ? inside : legend.contains(x, y) ? legendLine : outside);
    EXPECT_GT(inside, 0);
    EXPECT_GT(legendLine, 0);
    EXPECT_EQ(outside, 0);
}

// The legend's frame is closed on all four sides in the saved picture: its
// right and bottom lines stand inside the chart, not one pixel past it.
TEST_F(GraphSaves, TheLegendsFrameIsWholeInTheBitmap) {
    TfmGrChart* w = Open(gkTAxisHor);
    w->rbSaveToBmp->setChecked(true);
    Answer(QStringLiteral("legend.bmp"));
    w->btSaveClick();
    const QImage image(Dir.filePath(QStringLiteral("legend.bmp")));
    ASSERT_EQ(image.size(), QSize(590, 456));
    const QRect legend = w->Chart1->legend->outerRect();
    const QColor frame = w->Chart1->legend->borderPen().color();
    const int midX = legend.center().x(), midY = legend.center().y();
    // A frame drawn on the rectangle covers its right and bottom lines plus one.
    const QPoint sides[] = {{legend.left(), midY}, {legend.right() + 1, midY},
                            {midX, legend.top()}, {midX, legend.bottom() + 1}};
    for (const QPoint& p : sides) {
        ASSERT_TRUE(image.rect().contains(p)) << p.x() << ", " << p.y();
        EXPECT_EQ(image.pixelColor(p), frame) << p.x() << ", " << p.y();
    }
}

TEST_F(GraphSaves, AFileThatCannotBeWrittenIsReportedWithItsName) {
    TfmGrChart* w = Open(gkDrawRate);
    Answer(QStringLiteral("нет/g.wmf"));
    try {
        w->btSaveClick();
        ADD_FAILURE() << "no error";
    } catch (const EZarnError& e) {
        EXPECT_NE(std::string(e.what()).find("g.wmf"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Files().isEmpty());
}

// The graph window stays on top: the box that reports a failed save belongs to
// it, though the window manager made another window active when the dialog
// closed; otherwise the box opens behind the graph window.
TEST_F(GraphSaves, AFailedSaveIsReportedInABoxOfTheGraphWindow) {
    TfmGrChart* w = Open(gkDrawRate);
    w->rbSaveToBmp->setChecked(true);
    QWidget other;
    other.show();
    TfmGrChart::SaveDialog = [&](QWidget*, const TSaveDialogRequest&) {
        other.activateWindow();
        SpinUntil([&] { return QApplication::activeWindow() == &other; });
        return Dir.filePath(QStringLiteral("нет/x.bmp"));
    };
    QWidget* owner = nullptr;
    QString text;
    ModalWatcher box([&](QWidget* m) {
        owner = m->parentWidget();
        if (auto* mb = qobject_cast<QMessageBox*>(m))
            text = mb->text();
        CloseModal(m, true);
    });
    Click(w->btSave);
    EXPECT_EQ(box.Seen, 1);
    EXPECT_EQ(owner, w);
    EXPECT_TRUE(text.contains(QStringLiteral("x.bmp"))) << text.toStdString();
    EXPECT_TRUE(Files().isEmpty());
}

// The program's own save dialog lists the folder by the files' names (reading
// no file: some never end) and saves under the name typed into it.
TEST_F(GraphSaves, TheRealDialogShowsTypesByNameAndSavesUnderTheNameTyped) {
    TfmGrChart* w = Open(gkDrawRate);
    w->rbSaveToBmp->setChecked(true);
    TfmGrChart::SaveDialog = &TfmGrChart::RunFileDialog;
    bool seen = false;
    ModalWatcher dialog([&](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        if (!d)
            return CloseModal(m, false);
        seen = true;
        EXPECT_EQ(d->parentWidget(), w);
        EXPECT_EQ(d->iconProvider(), NameOnlyIconProvider());
        d->setDirectory(Dir.path());
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("g"));
        QMetaObject::invokeMethod(d, "accept");
    });
    w->btSaveClick();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Files(), QStringList(QStringLiteral("g.bmp")));
    EXPECT_EQ(Read(QStringLiteral("g.bmp")).left(2), QByteArray("BM"));
}

// Where the run of this test program with a scaled screen leaves its chart.
constexpr char kScaledChartFile[] = "ZARN_SCALED_CHART_FILE";

// Run only as the child of the next test, on a screen scaled by 1.5: writes
// the chart's bitmap (lossless) where the parent asks.
TEST_F(GraphSaves, DISABLED_ChartBitmapOnAScaledScreen) {
    const QString file = qEnvironmentVariable(kScaledChartFile);
    ASSERT_FALSE(file.isEmpty());
    Advance(5);
    ASSERT_TRUE(ChartBitmap(*Open(gkTVert)->Chart1).save(file, "PNG"));
}

// A chart's picture is the same pixel for pixel on a scaled screen (a HiDPI
// laptop's 150 %, or a font resolution of 144) as on an unscaled one: there
// Qt draws the texts unhinted by default, which moved and reshaped the
// letters of every saved graph.
TEST_F(GraphSaves, TheChartBitmapDoesNotChangeWithTheScreensScale) {
    Advance(5);
    const QImage here = ChartBitmap(*Open(gkTVert)->Chart1);
    ASSERT_EQ(here.size(), QSize(590, 456));
    const QString file = Dir.filePath(QStringLiteral("scaled.png"));
    for (const char* scaling : {"QT_SCALE_FACTOR=1.5", "QT_FONT_DPI=144"}) {
        QFile::remove(file);
        const QString setting = QString::fromLatin1(scaling);
        const TChildRun run = RunChildTest(QStringLiteral("GraphSaves.DISABLED_ChartBitmapOnAScaledScreen"),
                                           {{setting.section('=', 0, 0), setting.section('=', 1)},
                                            {QString::fromLatin1(kScaledChartFile), file}});
        ASSERT_TRUE(run.Passed) << scaling << run.Output;
        const QImage scaled(file);
        ASSERT_EQ(scaled.size(), here.size()) << scaling;
        int differing = 0;
        for (int y = 0; y < here.height(); ++y)
            for (int x = 0; x < here.width(); ++x)
                differing += here.pixel(x, y) != scaled.pixel(x, y);
        EXPECT_EQ(differing, 0) << scaling;
    }
}

}  // namespace

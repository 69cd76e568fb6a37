// Saved pictures of the diagram windows: caption block, composed pictures,
// the files and the save dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "DiagFixture.h"
#include "data/uprErrors.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/uprDiagCross.h"
#include "diagrams/uprDiagFiles.h"
#include "diagrams/uprDiagWork.h"
#include "diagrams/uprTaskDiagrams.h"
#include "platform/FileDialogs.h"
#include "platform/ImageView.h"
#include "platform/uprControls.h"
#include "platform/JpegIO.h"
#include "platform/uprLook.h"

namespace {

// Drives the save commands of the two diagram windows and checks the pictures they compose and the
// files they write. The fixture swaps the global save dialog for a canned answer, so a click runs
// without user input, and the composed picture is then read from the window's imSave. Vertical
// positions are built from the caption line height, because the diagram sits below four caption
// lines. Windows, diagrams and the task are globals, so TearDown clears them between tests. The
// last test opens the real dialog instead.
const QRgb Back = Look::DiagramBack.rgb();
const QRgb Silver = Look::Silver.rgb();
const QRgb Navy = Look::Navy.rgb();

// The caption line height of saved pictures.
int LineH() {
    // The 1 x 1 canvas is never drawn on; it only gives access to the metrics of the caption font,
    // so the expected sizes follow whatever font is installed.
    Canvas c(1, 1);
    SetCaptionFont(c);
    return c.TextHeight("A");
}

// Area is inclusive at both ends and must lie inside Image. Pixels are forced opaque before the
// comparison, so Colour must carry alpha 0xff, as the constants above do.
bool HasColour(const QImage& Image, QRgb Colour, QRect Area) {
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if ((Image.pixel(x, y) | 0xff000000u) == Colour)
                return true;
    return false;
}

// Every pixel of Part equals Whole's at Offset.
bool SamePixels(const QImage& Whole, QPoint Offset, const QImage& Part) {
    // Part must fit inside Whole at Offset, since no bounds are checked here. Alpha is masked on
    // both sides, so only the RGB values count.
    for (int y = 0; y < Part.height(); ++y)
        for (int x = 0; x < Part.width(); ++x)
            if ((Whole.pixel(Offset.x() + x, Offset.y() + y) | 0xff000000u) != (Part.pixel(x, y) | 0xff000000u))
                return false;
    return true;
}

// Reads four bytes as a little-endian number; At + 3 must be inside B. The top byte is widened to
// unsigned before its shift, as a value of 128 or more shifted by 24 would not fit a signed int.
uint32_t U32(const QByteArray& B, int At) {
    return uint8_t(B[At]) | uint8_t(B[At + 1]) << 8 | uint8_t(B[At + 2]) << 16 | uint32_t(uint8_t(B[At + 3])) << 24;
}

// A file that cannot be opened gives an empty array, which the callers catch with a size check
// before they index into it.
QByteArray Bytes(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a fresh default task at a known position, its own temporary folder and a dialog
// that can be scripted through Answer.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        StartDefaultTask();
        // These two values are behind the expected captions: 1.02 prints as "1,02 м", and 61.2 s
        // as 1 min 1 sec with the fraction dropped.
        Task->State.Pos.Z = 1.02;
        Task->State.Pos.Time = 61.2;
        ASSERT_TRUE(Dir.isValid());
        Saved = SavePictureDialog;
    }
    void TearDown() override {
        // The scripted dialog captures this fixture, so it must be replaced before the fixture is
        // destroyed. The windows and diagrams then go before the task. Deleting a window that a
        // test never created is a null delete and does nothing.
        SavePictureDialog = Saved;
        delete fmDiagCross.data();
        CrossDiagram.reset();
        XZDiagram.reset();
        delete fmDiagWork.data();
        Task.reset();
    }
    // The dialog answers Name with the JPEG filter (or cancels for an empty name).
    void Answer(const QString& Name, TPictureFormat Filter = TPictureFormat::Jpeg) {
        // Name and Filter are captured by value because the call comes later, from inside a click
        // handler. Titles grows with each call, cancelled ones included, so tests with several
        // saves look at its last entry.
        SavePictureDialog = [this, Name, Filter](QWidget*, const QString& Title) -> std::optional<TSaveChoice> {
            Titles << Title;
            if (Name.isEmpty())
                return std::nullopt;
            return TSaveChoice{Name, Filter};
        };
    }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    // Lists plain files only, sorted by name; a subfolder does not appear.
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files); }

    QTemporaryDir Dir;
    QStringList Titles;
    TSaveDialogCall Saved;
};

TEST_F(FilesTest, CaptionBlockOfTheDefaultTask) {
    const auto lines = DiagramCaption("ПОЛЕ ТЕМПЕРАТУР", "Поперечное сечение z=");
    EXPECT_EQ(lines[0], "ПОЛЕ ТЕМПЕРАТУР");
    EXPECT_EQ(lines[1], "Слябовая заготовка 250мм x 1500мм");
    EXPECT_EQ(lines[2], "Скорость=1 м/мин");
    EXPECT_EQ(lines[3], "Поперечное сечение z=1,02 м  Время=1 мин 1 сек ");
}

// The window's fields are those of its last drawing: a task that has gone on
// since then does not move the saved picture's position.
TEST_F(FilesTest, CrossPictureTakesThePositionOfTheSectionItShows) {
    fmDiagCross = new TfmDiagCross;
    fmDiagCross->show();
    TfmDiagCross& w = *fmDiagCross;
    // The window was drawn at 1.02 m when it was shown. Moving the task now, without a redraw,
    // separates the drawn position from the current one.
    Task->State.Pos.Z = 123.45;
    Task->State.Pos.Time = 7407;
    Answer(Path("temper.bmp"));
    w.lbSaveTemprClick();
    Canvas probe(1, 1);
    SetCaptionFont(probe);
    const TAxisPoint drawn{1.02, 61.2, 0, 0};
    const auto lines = DiagramCaption("", "Поперечное сечение z=", drawn);
    EXPECT_EQ(lines[3], "Поперечное сечение z=1,02 м  Время=1 мин 1 сек ");
    // The width is the 20 px left margin plus the longest caption line, so it reveals which
    // position was printed without reading any text from the picture.
    EXPECT_EQ(w.imSave->Picture.Width(), 20 + probe.TextWidth(lines[3]));
    // Guards the check above: if both positions gave lines of equal width, the width could not
    // tell them apart.
    EXPECT_NE(probe.TextWidth(lines[3]), probe.TextWidth(DiagramCaption("", "Поперечное сечение z=")[3]));
}

TEST_F(FilesTest, CrossPictureHoldsItsCaptionTheFieldAndTheKeyedLegend) {
    fmDiagCross = new TfmDiagCross;
    fmDiagCross->show();
    TfmDiagCross& w = *fmDiagCross;
    Answer(Path("temper.bmp"));
    w.lbSaveClick();
    // Visibility is asked relative to the window, so the answer depends on the panel's own state
    // and not on whether the window is on screen.
    EXPECT_TRUE(w.pnSave->isVisibleTo(&w));
    w.lbSaveTemprClick();
    EXPECT_EQ(Titles, QStringList{"Сохранить диаграмму поля температур"});
    EXPECT_TRUE(w.pnSave->isHidden());

    const QImage& pic = w.imSave->Picture.Image();
    const int h = LineH();
    // 228 + 85 px would cut the position line: the picture grows to hold it.
    Canvas probe(1, 1);
    SetCaptionFont(probe);
    const int line4 = probe.TextWidth(DiagramCaption("", "Поперечное сечение z=")[3]);
    // 313 is 228 + 85, the diagram and legend side by side. The size check below only covers the
    // widened picture if the caption really needs more than that.
    ASSERT_GT(20 + line4, 313);
    // The height 478 is 2 * (149 + 60) + 60, the formula used further down with NY = 150, plus the
    // four caption lines.
    EXPECT_EQ(pic.size(), QSize(20 + line4, 478 + 4 * h));
    EXPECT_TRUE(SamePixels(pic, QPoint(0, 4 * h), w.imTemper->Picture.Image()));
    // The legend's silver is keyed out: the background shows; its boxes stay.
    EXPECT_FALSE(HasColour(pic, Silver, pic.rect()));
    EXPECT_EQ(pic.pixel(228, 4 * h) | 0xff000000u, Back);
    // The sample is 9 px into the legend, which starts at x 228, and two text lines plus 7 px
    // down, which lands inside its top box.
    EXPECT_EQ(pic.pixel(228 + 9, 4 * h + 2 * w.imIndT->Picture.TextHeight("1") + 7) | 0xff000000u,
              TempColours[10].rgb());
    // Caption ink in the four lines, from x 20 on.
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(HasColour(pic, Navy, QRect(20, k * h, pic.width() - 20, h))) << k;
    EXPECT_FALSE(HasColour(pic, Navy, QRect(0, 0, 20, 4 * h)));

    // The file: a 24-bit bitmap whose pixels are the composed picture's.
    const QByteArray bmp = Bytes(Path("temper.bmp"));
    // A BMP starts with a 14-byte file header and a 40-byte info header. More than 54 bytes means
    // there is pixel data and that the header offsets read below exist.
    ASSERT_GT(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(U32(bmp, 18), uint32_t(pic.width()));
    EXPECT_EQ(U32(bmp, 22), uint32_t(pic.height()));
    EXPECT_EQ(uint8_t(bmp[28]), 24);
    QImage back;
    ASSERT_TRUE(back.loadFromData(bmp, "BMP"));
    // Both images are brought to one format first, since QImage equality should depend on the
    // pixels here and not on how each is stored.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), pic.convertToFormat(QImage::Format_RGB32));

    // The solid-fraction picture, after a task on another grid: its own size.
    Task->Cross.NY = 60;
    w.ShowFields();
    Answer(Path("ksi"));
    w.lbSaveKSIClick();
    EXPECT_EQ(Titles.last(), "Сохранить диаграмму поля твердой фазы");
    // With NY = 60 this is 2 * 119 + 60 = 298 px below the caption, well under the 478 of the
    // first picture, so a size left over from the earlier save would show.
    EXPECT_EQ(w.imSave->Picture.Height(), 2 * (59 + 60) + 60 + 4 * h);
    QImage jpeg;
    ASSERT_TRUE(ReadJpeg(Path("ksi.jpg"), jpeg));  // the filter's suffix was appended
    EXPECT_EQ(jpeg.size(), w.imSave->Picture.Image().size());

    // On a grid of few nodes across the width the legend reaches lower than
    // the diagram: the picture holds all of it.
    for (const int ny : {2, 3, 4, 5, 6}) {
        Task->Cross.NY = ny;
        w.ShowFields();
        Answer(Path("ksi.bmp"), TPictureFormat::Bmp);
        w.lbSaveKSIClick();
        const QImage& small = w.imSave->Picture.Image();
        const QImage& legend = w.imIndKSI->Picture.Image();
        const int diagramW = w.imKSI->Picture.Width();
        // Counts legend pixels that did not reach the picture. Silver ones are skipped because
        // they are keyed out; the others must appear to the right of the diagram in the same
        // colour. The contains test comes first so that a picture that is too short counts as a
        // loss instead of being read out of range.
        int lost = 0;
        for (int y = 0; y < legend.height(); ++y)
            for (int x = 0; x < legend.width(); ++x)
                if ((legend.pixel(x, y) | 0xff000000u) != Silver &&
                    !(small.rect().contains(diagramW + x, 4 * h + y) &&
                      small.pixel(diagramW + x, 4 * h + y) == (legend.pixel(x, y) | 0xff000000u)))
                    ++lost;
        EXPECT_EQ(lost, 0) << ny << " nodes";
        // For ny = 2 the diagram part is 2 * (1 + 60) + 60 = 182 px. This is only a lower bound,
        // since the legend may need more height.
        EXPECT_GE(small.height(), 4 * h + 2 * (ny - 1 + 60) + 60) << ny << " nodes";
    }
}

TEST_F(FilesTest, LongitudinalPictureReservesTheLegendColumnForEveryKind) {
    fmDiagWork = new TfmDiagWork;
    XZDiagram = std::make_unique<TXZDiagram>();
    XZDiagram->Setup();
    XZDiagram->Start();
    for (int k = 0; k < 30; ++k) XZDiagram->Step();
    TfmDiagWork& w = *fmDiagWork;
    const int h = LineH();
    const QImage& diagram = w.ImCutXZ->Picture.Image();
    const QImage& tLegend = w.ImTInd->Picture.Image();
    const QImage& ksiLegend = w.ImKsiInd->Picture.Image();
    // Measured in the composed picture; subtracting 4 * h gives the same spot in a legend's own
    // picture.
    const int boxY = 4 * h + 2 * w.ImTInd->Picture.TextHeight("1") + 7;  // inside the top box

    Answer(Path("a.JPG"));
    w.CBFields->setCurrentIndex(2);
    w.lbSaveClick();
    EXPECT_EQ(Titles, QStringList{"Сохранить диаграмму"});
    // This reference follows the window's live picture, so after the second save below it shows
    // the new composition.
    const QImage& pic = w.imSave->Picture.Image();
    EXPECT_EQ(pic.size(), QSize(1900 + 134, 900 + 4 * h));
    EXPECT_TRUE(SamePixels(pic, QPoint(134, 4 * h), diagram));
    EXPECT_FALSE(HasColour(pic, Silver, pic.rect()));
    EXPECT_EQ(pic.pixel(1 + 9, boxY) | 0xff000000u, TempColours[10].rgb());
    // With both legends shown, they start at x 1 and x 68, 67 px apart, and two such columns make
    // up the 134 px in front of the diagram.
    EXPECT_EQ(pic.pixel(68 + 9, boxY) | 0xff000000u, SolidColours[11].rgb());
    // The two legends must differ at the sampled spot, or the checks above would pass even with
    // the same legend drawn twice.
    EXPECT_NE(tLegend.pixel(9, boxY - 4 * h), ksiLegend.pixel(9, boxY - 4 * h));
    // An upper-case suffix writes a baseline JFIF file.
    const QByteArray jpg = Bytes(Path("a.JPG"));
    ASSERT_GT(jpg.size(), 100);
    EXPECT_EQ(uint8_t(jpg[0]), 0xFF);
    EXPECT_EQ(uint8_t(jpg[1]), 0xD8);
    // JFIF follows the start marker, the segment marker and a length, two bytes each. The explicit
    // length 5 keeps the closing zero byte in the comparison.
    EXPECT_EQ(jpg.mid(6, 5), QByteArray("JFIF\0", 5));
    // FF C0 marks a baseline frame and FF C2 a progressive one. Compressed data cannot imitate
    // them, as an FF byte there is followed by 00 or a restart marker.
    EXPECT_TRUE(jpg.contains("\xFF\xC0"));
    EXPECT_FALSE(jpg.contains("\xFF\xC2"));
    QImage back;
    ASSERT_TRUE(DecodeJpeg(jpg, back));
    ASSERT_EQ(back.size(), pic.size());
    // JPEG is lossy, so one point of the diagram is compared per channel with a tolerance of 8
    // instead of exactly.
    const QColor in = back.pixelColor(134 + 600, 4 * h + 600), out = QColor(pic.pixel(134 + 600, 4 * h + 600));
    EXPECT_NEAR(in.red(), out.red(), 8);
    EXPECT_NEAR(in.green(), out.green(), 8);
    EXPECT_NEAR(in.blue(), out.blue(), 8);

    // Kind 1: one legend at x 2, the diagram where it was.
    Answer(Path("b.jpeg"));
    w.CBFields->setCurrentIndex(0);
    w.lbSaveClick();
    EXPECT_EQ(pic.size(), QSize(1900 + 134, 900 + 4 * h));
    EXPECT_EQ(pic.pixel(2 + 9, boxY) | 0xff000000u, TempColours[10].rgb());
    // The second column is still reserved but holds only background, which is what keeps the
    // diagram at x 134.
    EXPECT_EQ(pic.pixel(68 + 9, boxY) | 0xff000000u, Back);
    EXPECT_TRUE(SamePixels(pic, QPoint(134, 4 * h), w.ImCutXZ->Picture.Image()));
    // Both suffixes are kept as typed, with no extra ".jpg" added, and no other file is left in
    // the folder.
    EXPECT_EQ(Files(), QStringList({"a.JPG", "b.jpeg"}));
}

// The picture grows by a band at each output period: its caption gives the
// position of the last band, not that of a task that has gone on since.
TEST_F(FilesTest, LongitudinalPictureTakesThePositionOfItsLastBand) {
    fmDiagWork = new TfmDiagWork;
    XZDiagram = std::make_unique<TXZDiagram>();
    XZDiagram->Setup();
    XZDiagram->Start();
    XZDiagram->Step();  // at 1,02 m
    Task->State.Pos.Z = 21.837;
    Task->State.Pos.Time = 1310.2;
    TfmDiagWork& w = *fmDiagWork;
    Answer(Path("long.bmp"), TPictureFormat::Bmp);
    w.lbSaveClick();
    // Composes the expected picture from the window's current images, so two results can differ
    // only through the position passed in.
    const auto composed = [&](const TAxisPoint& At) {
        Canvas c(1, 1);
        ComposeLongitudinalPicture(c, w.ImCutXZ->Picture, w.ImTInd->Picture, w.ImKsiInd->Picture,
                                   XZDiagram->FieldsKind, At);
        return c.Image().convertToFormat(QImage::Format_RGB32);
    };
    const QImage saved = w.imSave->Picture.Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved, composed(TAxisPoint{1.02, 61.2, 0, 0}));
    // Shows that the position does change the pixels; without this the equality above could hold
    // for any caption.
    EXPECT_NE(saved, composed(Task->State.Pos));
}

TEST_F(FilesTest, NamesThatAskForNoKnownFormatOrCannotBeWrittenFailNamingTheFile) {
    fmDiagWork = new TfmDiagWork;
    XZDiagram = std::make_unique<TXZDiagram>();
    XZDiagram->Setup();
    XZDiagram->Start();
    TfmDiagWork& w = *fmDiagWork;
    // A folder with a valid picture suffix passes the format check but cannot be opened as a file
    // for writing.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.jpg"));
    // The cases are an unknown suffix, an empty suffix, a missing folder and a name taken by a
    // folder. The first two fail on the format, the others on writing.
    const QString cases[] = {Path("a.png"), Path("a."), Path("no/such/folder/a.jpg"), Path("folder.jpg")};
    for (const QString& name : cases) {
        Answer(name);
        try {
            w.lbSaveClick();
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const EZarnError& e) {
            // Only the last part of the path is searched for, so the message may give the full
            // path or just the name.
            EXPECT_NE(std::string(e.what()).find(QFileInfo(name).fileName().toStdString()), std::string::npos)
                << e.what();
        }
    }
    // The folder made above is not counted, because Files lists plain files only.
    EXPECT_EQ(Files(), QStringList{});
    // A cancelled dialog writes nothing; the cross-section window closes its
    // save panel all the same, and keeps it open after a failure.
    Answer(QString());
    w.lbSaveClick();
    fmDiagCross = new TfmDiagCross;
    fmDiagCross->show();
    fmDiagCross->lbSaveClick();
    Answer(Path("x.gif"));
    EXPECT_THROW(fmDiagCross->lbSaveTemprClick(), EZarnError);
    EXPECT_TRUE(fmDiagCross->pnSave->isVisibleTo(fmDiagCross));
    Answer(QString());
    fmDiagCross->lbSaveTemprClick();
    EXPECT_TRUE(fmDiagCross->pnSave->isHidden());
    EXPECT_EQ(Files(), QStringList{});
}

TEST_F(FilesTest, TheRealDialogAppendsTheFiltersSuffixAndKeepsItsStateOffDisk) {
    bool seen = false;
    // AskPictureFileName blocks in the dialog's own event loop, so the steps are queued beforehand
    // and run once that loop starts. Capturing locals by reference works because the call returns
    // only after the dialog closes.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Сохранить диаграмму");
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Файлы JPEG (*.jpg)", "Файлы BMP (*.bmp)"}));
        // It lists a folder by the files' names, reading none of them.
        EXPECT_EQ(dialog->iconProvider(), NameOnlyIconProvider());
        dialog->setDirectory(Dir.path());
        dialog->selectNameFilter("Файлы BMP (*.bmp)");
        // Selecting a filter from code does not emit this signal, so it is sent by hand to run the
        // same handlers as a user's choice.
        emit dialog->filterSelected("Файлы BMP (*.bmp)");
        dialog->findChild<QLineEdit*>()->setText("picture");
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto choice = AskPictureFileName(nullptr, "Сохранить диаграмму");
    // Without this flag, a callback that found no file dialog would leave its checks silently
    // skipped.
    ASSERT_TRUE(seen);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->FileName, Path("picture.bmp"));
    EXPECT_EQ(choice->Filter, TPictureFormat::Bmp);
    // The dialog's history and folder go nowhere.
    EXPECT_TRUE(QSettings(QSettings::UserScope, "QtProject").fileName().startsWith("/dev/null/"));

    // The second round rejects the dialog, which must give an empty result instead of a choice
    // with an empty name.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            QMetaObject::invokeMethod(dialog, "reject");
    });
    EXPECT_FALSE(AskPictureFileName(nullptr, "Сохранить диаграмму"));
}

}  // namespace

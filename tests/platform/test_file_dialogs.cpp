// The program's file dialogs show a folder without reading any of its files.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformApp.h"
#include "platform/FileDialogs.h"
#include "platform/JpegIO.h"

namespace {

// A folder of entries whose types their names do not all tell, and a watch
// on it that hears of every file of the folder opened or read.
class ShownFolder : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformApp();
        ASSERT_TRUE(Dir.isValid());
        // Qt's own provider reads a file whose name has no known suffix to
        // learn its type (here it would find a PNG picture).
        Write(QStringLiteral("kmsg"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        Write(QStringLiteral("graph.jpg"), "\xff\xd8\xff");
        Write(QStringLiteral("data.DAT"), "1234");
        ASSERT_EQ(mkfifo(QFile::encodeName(Dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder")));
        Watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(Watch, 0);
        ASSERT_GE(inotify_add_watch(Watch, QFile::encodeName(Dir.path()).constData(), IN_OPEN | IN_ACCESS),
                  0);
    }
    void TearDown() override {
        if (Watch >= 0)
            close(Watch);
    }

    void Write(const QString& Name, const QByteArray& Bytes) {
        QFile f(Dir.filePath(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }

    // Shows the folder in Dialog until its model has listed it, every entry
    // with its icon and type (within the time limit).
    bool ShowFolder(QFileDialog& Dialog) {
        auto* model = Dialog.findChild<QFileSystemModel*>();
        if (!model)
            return false;
        bool loaded = false;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &Dialog,
                         [&](const QString& Path) { loaded = loaded || Path == Dir.path(); });
        Dialog.setDirectory(Dir.path());
        Dialog.show();
        QElapsedTimer elapsed;
        elapsed.start();
        while (!loaded && elapsed.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return loaded;
    }

    // The files of the folder opened or read since the last call, by name
    // (the folder itself, which the dialog lists, left out).
    std::string Touched() {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = read(Watch, buffer, sizeof buffer)) > 0)
            for (const char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && !names.contains(QString::fromUtf8(e->name)))
                    names << QString::fromUtf8(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        return names.join(u' ').toStdString();
    }

    QTemporaryDir Dir;
    int Watch = -1;
};

TEST_F(ShownFolder, IsListedWithoutOpeningAFileAndTheNameTypedIsTaken) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    ShowTypesByName(dialog);
    ASSERT_TRUE(ShowFolder(dialog)) << "the folder was never listed";
    EXPECT_EQ(Touched(), "");

    // Each entry is still shown with its kind and a type from its name (the
    // pipe, a system entry, is not listed).
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const struct {
        const char* Name;
        bool Folder;
    } entries[] = {{"kmsg", false}, {"graph.jpg", false}, {"data.DAT", false}, {"folder", true}};
    for (const auto& e : entries) {
        const QModelIndex index = model->index(Dir.filePath(QString::fromUtf8(e.Name)));
        ASSERT_TRUE(index.isValid()) << e.Name;
        EXPECT_EQ(model->isDir(index), e.Folder) << e.Name;
        EXPECT_FALSE(model->type(index).isEmpty()) << e.Name;
        EXPECT_FALSE(model->fileIcon(index).isNull()) << e.Name;
    }
    EXPECT_NE(model->type(model->index(Dir.filePath(QStringLiteral("graph.jpg")))),
              model->type(model->index(Dir.filePath(QStringLiteral("kmsg")))));

    // A name typed in the folder is what the dialog answers.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("chart.bmp"));
    QMetaObject::invokeMethod(&dialog, "accept");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList(Dir.filePath(QStringLiteral("chart.bmp"))));
    EXPECT_EQ(Touched(), "");
}

// A save dialog answers the name typed whole, double quotes included (Qt's
// own reads «"a" "b"» as two names and answered one of them), relative to
// the folder shown (or to the home folder after "~") and with the default
// suffix when the name has none; a folder typed is opened.
TEST(SaveDialogs, TakeTheTypedNameWholeWithItsQuotes) {
    PlatformApp();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("\"отчеты\"/2027")));
    const QString quoted = dir.filePath(QStringLiteral("\"отчеты\""));
    const struct {
        QString Typed;
        QString Chosen;  // empty: the dialog stays open in Opened
        QString Opened;
    } cases[] = {
        {QStringLiteral("chart.bmp"), dir.filePath(QStringLiteral("chart.bmp")), {}},
        {QStringLiteral("он сказал \"да\".bmp"), dir.filePath(QStringLiteral("он сказал \"да\".bmp")), {}},
        {QStringLiteral("\"a\" \"b\""), dir.filePath(QStringLiteral("\"a\" \"b\".jpg")), {}},
        {quoted + QStringLiteral("/2027/поле"), quoted + QStringLiteral("/2027/поле.jpg"), {}},
        {QStringLiteral("~/\"h\".bmp"), QDir::homePath() + QStringLiteral("/\"h\".bmp"), {}},
        {QStringLiteral("\"отчеты\""), {}, quoted},
    };
    for (const auto& c : cases) {
        TSaveFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        dialog.setDirectory(dir.path());
        QString selected;
        QObject::connect(&dialog, &QFileDialog::fileSelected, [&](const QString& F) { selected = F; });
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(c.Typed);
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_EQ(dialog.ChosenFile(), c.Chosen) << c.Typed.toStdString();
        EXPECT_EQ(selected, c.Chosen) << c.Typed.toStdString();
        EXPECT_EQ(dialog.result(), c.Chosen.isEmpty() ? QDialog::Rejected : QDialog::Accepted)
            << c.Typed.toStdString();
        if (!c.Opened.isEmpty()) {
            EXPECT_EQ(dialog.directory().absolutePath(), c.Opened);
        }
    }
}

// An existing file typed with quotes is replaced only when the user says so,
// as Qt's dialog asks for a name without them.
TEST(SaveDialogs, AskBeforeReplacingAFileTypedWithQuotes) {
    PlatformApp();
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("рисунок \"1\".jpg"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        TSaveFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDirectory(dir.path());
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("рисунок \"1\".jpg"));
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = true;
            box->button(answer)->click();
        });
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_TRUE(asked);
        EXPECT_EQ(dialog.ChosenFile(), answer == QMessageBox::Yes ? existing : QString());
    }
}

// A save dialog opens in the folder of the last file chosen in one; a dialog
// cancelled changes nothing, and a folder that has gone is not opened.
TEST(SaveDialogs, OpenInTheFolderOfTheLastChosenFile) {
    PlatformApp();
    QTemporaryDir first, second;
    const auto choose = [](const QString& Folder, bool Accept) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        ShowTypesByName(dialog);
        OpenInLastFolder(dialog);
        const QString opened = dialog.directory().absolutePath();
        dialog.setDirectory(Folder);
        dialog.selectFile(QDir(Folder).filePath(QStringLiteral("picture.jpg")));
        QMetaObject::invokeMethod(&dialog, Accept ? "accept" : "reject");
        return opened;
    };
    choose(first.path(), true);
    EXPECT_EQ(choose(second.path(), false), QDir(first.path()).absolutePath());
    EXPECT_EQ(choose(second.path(), true), QDir(first.path()).absolutePath());
    EXPECT_EQ(choose(first.path(), true), QDir(second.path()).absolutePath());
    const QString gone = first.path();
    first.remove();
    EXPECT_NE(choose(second.path(), true), gone);
}

// The picture dialog previews the picture that is current in it; a file
// that is no picture, or a pipe (which would wait for ever), shows none.
TEST(SaveDialogs, PreviewTheCurrentPicture) {
    PlatformApp();
    QTemporaryDir dir;
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("wide.bmp")), "BMP"));
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(dir.filePath(QStringLiteral("small.bmp")), "BMP"));
    QFile junk(dir.filePath(QStringLiteral("junk.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.bmp"))).constData(), 0600), 0);
    // A JPEG is decoded at a smaller scale for the pane; one whose header
    // asks for a picture too large even at an eighth is not decoded at all.
    QImage photo(1000, 800, QImage::Format_RGB32);
    photo.fill(Qt::green);
    QFile jpeg(dir.filePath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
    jpeg.write(EncodeJpeg(photo));
    jpeg.close();
    QImage tiny(16, 16, QImage::Format_RGB32);
    tiny.fill(Qt::black);
    QByteArray huge = EncodeJpeg(tiny);
    const int sof = int(huge.indexOf("\xFF\xC0"));
    ASSERT_GT(sof, 0);
    for (int k : {5, 7})  // height and width: 40000
        huge[sof + k] = char(40000 >> 8), huge[sof + k + 1] = char(40000 & 0xFF);
    QFile big(dir.filePath(QStringLiteral("huge.jpg")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(huge);
    big.close();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    ShowTypesByName(dialog);
    ShowPicturePreview(dialog);
    auto* preview = dialog.findChild<QLabel*>(QStringLiteral("PicturePreview"));
    ASSERT_TRUE(preview);
    const struct {
        const char* Name;
        QSize Shown;  // 0 x 0: no picture
    } cases[] = {{"wide.bmp", {160, 40}},   {"junk.bmp", {0, 0}},    {"small.bmp", {40, 30}},
                 {"photo.jpg", {160, 128}}, {"huge.jpg", {0, 0}},    {"pipe.bmp", {0, 0}},
                 {"missing.bmp", {0, 0}}};
    for (const auto& c : cases) {
        emit dialog.currentChanged(dir.filePath(QLatin1String(c.Name)));
        EXPECT_EQ(preview->pixmap().size(), c.Shown) << c.Name;
    }
    // Another file type lists other files: the pane is emptied.
    emit dialog.currentChanged(dir.filePath(QStringLiteral("small.bmp")));
    emit dialog.filterSelected(QStringLiteral("*.jpg"));
    EXPECT_TRUE(preview->pixmap().isNull());
}

}  // namespace

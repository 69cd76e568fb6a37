/*
 * Composes a diagram, its legends and a four-line caption into one picture and writes it as JPEG
 * or BMP. Both compose functions run in the same order: caption text, caption font, measuring,
 * layout, background, diagram, legends, caption. The layout needs the measured text, and the
 * background fill would wipe out anything painted earlier. Legends are copied without their silver
 * background, so silver must not be used for anything in a legend that has to appear.
 */
#include "diagrams/uprDiagFiles.h"

#include <QFileDialog>
#include <algorithm>

#include "data/uprCaptions.h"
#include "data/uprErrors.h"
#include "data/uprInitData.h"
#include "diagrams/uprDiagWork.h"
#include "model/uprResearchTools.h"
#include "platform/FileDialogs.h"
#include "platform/uprLook.h"
#include "platform/uprSaveFiles.h"

TSaveDialogCall SavePictureDialog = AskPictureFileName;

namespace {

const QString JpegFilter = QStringLiteral("Файлы JPEG (*.jpg)");
const QString BmpFilter = QStringLiteral("Файлы BMP (*.bmp)");

// How far down Source has anything drawn: the rows below hold only the key
// colour, which DrawKeyed leaves out.
int KeyedHeight(const Canvas& Source) {
    // The alpha byte is masked off here and in each comparison, so only red, green and blue
    // decide. Rows are read as QRgb, which requires images of 32 bits per pixel.
    const QRgb key = Look::Silver.rgb() & 0x00ffffffu;
    const QImage& src = Source.Image();
    // Scans from the bottom up and stops at the first row with another colour: if row 179 is the
    // last one drawn on, the result is 180. An entirely silver picture gives 0.
    for (int y = src.height() - 1; y >= 0; --y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if ((s[x] & 0x00ffffffu) != key)
                return y + 1;
    }
    return 0;
}

// Copies Source into Target at (X, Y), leaving out its silver (key) pixels.
void DrawKeyed(Canvas& Target, int X, int Y, const Canvas& Source) {
    const QRgb key = Look::Silver.rgb() & 0x00ffffffu;
    QImage& dst = Target.Image();
    const QImage& src = Source.Image();
    for (int y = 0; y < src.height(); ++y) {
        const int ty = Y + y;
        // Rows and columns that fall outside Target are skipped, so a legend placed partly beyond
        // the edge is clipped instead of writing outside the pixel buffer.
        if (ty < 0 || ty >= dst.height())
            continue;
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(dst.scanLine(ty));
        for (int x = 0; x < src.width(); ++x) {
            const int tx = X + x;
            // Copied pixels are made fully opaque, whatever alpha they had in Source.
            if (tx >= 0 && tx < dst.width() && (s[x] & 0x00ffffffu) != key)
                d[tx] = s[x] | 0xff000000u;
        }
    }
}

int WidestLine(const Canvas& C, const std::array<QString, 4>& Lines) {
    int w = 0;
    for (const QString& l : Lines)
        w = std::max(w, C.TextWidth(l));
    return w;
}

// The picture's size and background.
void StartPicture(Canvas& Target, const TComposedLayout& L) {
    Target.BrushColor = Look::DiagramBack;
    Target.BrushStyle = TBrushStyle::Solid;
    // The size is set before the fill, so that ClientRect covers the whole new picture.
    Target.SetSize(L.Width, L.Height);
    Target.FillRect(Target.ClientRect());
}

void WriteCaption(Canvas& Target, const TComposedLayout& L, const std::array<QString, 4>& Lines, int H) {
    Target.SetBrush(Look::DiagramBack, TBrushStyle::Solid);
    // Line k starts at k * H: with H = 16 the four lines stand at 0, 16, 32 and 48.
    for (int k = 0; k < 4; ++k)
        Target.TextOut(L.CaptionX, k * H, Lines[k]);
}

}  // namespace

std::optional<TSaveChoice> AskPictureFileName(QWidget* Parent, const QString& Title) {
    TSaveFileDialog dialog(Parent, Title);
    ShowTypesByName(dialog);
    OpenInLastFolder(dialog);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({JpegFilter, BmpFilter});
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    ShowPicturePreview(dialog);
    // Keeps the default suffix in step with the selected filter, so that a name typed without one
    // gets bmp after a switch to the BMP filter. The initial jpg matches the first filter in the
    // list.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& Filter) {
        dialog.setDefaultSuffix(Filter == BmpFilter ? QStringLiteral("bmp") : QStringLiteral("jpg"));
    });
    // An accepted dialog with an empty file name counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
        return std::nullopt;
    return TSaveChoice{dialog.ChosenFile(),
                       dialog.selectedNameFilter() == BmpFilter ? TPictureFormat::Bmp : TPictureFormat::Jpeg};
}

void SetCaptionFont(Canvas& Image) { Image.SetFont(QStringLiteral("Arial"), 10, Look::Navy, true); }

std::array<QString, 4> DiagramCaption(const QString& Title, const QString& Prefix) {
    return DiagramCaption(Title, Prefix, Task ? Task->ShownState().Pos : TAxisPoint{});
}

std::array<QString, 4> DiagramCaption(const QString& Title, const QString& Prefix, const TAxisPoint& pos) {
    // Only the position comes from the caller; the section size and the speed are those in force
    // at the time of the call. Without a task a default TDataCross stands in, so the caption still
    // has four lines.
    const TDataCross cross = Task ? Task->Cross : TDataCross{};
    return {Title, QString::fromStdString(CaptionSectionSize(cross)),
            QString::fromStdString(CaptionSpeed(DrawRate)),
            QString::fromStdString(CaptionPosition(Prefix.toStdString(), pos.Z, pos.Time))};
}

void ComposeLongitudinalPicture(Canvas& Target, const Canvas& Image, const Canvas& TInd,
                                const Canvas& KsiInd, uint8_t Kind, const TAxisPoint& Drawn) {
    // The range check guards the index into FieldKindNames; other kinds get an empty title.
    const QString title = Kind >= 1 && Kind <= 3 ? FieldKindNames[Kind] : QString();
    const auto lines = DiagramCaption(title, QStringLiteral(" z="), Drawn);
    // Set before measuring: the line height and the widest line feed the layout and hold only for
    // this font.
    SetCaptionFont(Target);
    const int h = Target.TextHeight(QStringLiteral("A"));
    const TComposedLayout L = LongitudinalLayout(Image.Width(), Image.Height(), TInd.Width(),
                                                 KsiInd.Width(), Kind, h, WidestLine(Target, lines));
    StartPicture(Target, L);
    Target.Draw(L.DiagramX, L.DiagramY, Image.Image());
    // The layout decides from Kind which legends appear; a hidden one has its width passed in but
    // is not drawn.
    if (L.Legends[0].Shown)
        DrawKeyed(Target, L.Legends[0].X, L.Legends[0].Y, TInd);
    if (L.Legends[1].Shown)
        DrawKeyed(Target, L.Legends[1].X, L.Legends[1].Y, KsiInd);
    WriteCaption(Target, L, lines, h);
}

void ComposeCrossPicture(Canvas& Target, const QString& Caption, const Canvas& Diagram,
                         const Canvas& Indicator, const TAxisPoint& Drawn) {
    const auto lines = DiagramCaption(Caption, QStringLiteral("Поперечное сечение z="), Drawn);
    SetCaptionFont(Target);
    const int h = Target.TextHeight(QStringLiteral("A"));
    // The legend's height is passed as its drawn part only, so that empty silver rows at its
    // bottom do not count in the layout.
    const TComposedLayout L = CrossLayout(Diagram.Width(), Diagram.Height(), Indicator.Width(),
                                          KeyedHeight(Indicator), h, WidestLine(Target, lines));
    StartPicture(Target, L);
    Target.Draw(L.DiagramX, L.DiagramY, Diagram.Image());
    DrawKeyed(Target, L.Legends[0].X, L.Legends[0].Y, Indicator);
    WriteCaption(Target, L, lines, h);
}

QString WritePictureFile(const QImage& Picture, const TSaveChoice& Choice) {
    // The name and the format both come from PictureFileFor, which weighs the typed name and the
    // selected filter; the name returned to the caller is therefore this one, not Choice.FileName.
    const TPictureFile file = PictureFileFor(Choice.FileName.toStdString(), Choice.Filter);
    const QString name = QString::fromStdString(file.FileName);
    switch (file.Format) {
    case TPictureFormat::Jpeg:
        SaveImageAsJpeg(Picture, name);
        break;
    case TPictureFormat::Bmp:
        SaveImageAsBmp(Picture, name);
        break;
    // Raised before either save call is reached, so an unsupported suffix leaves no file behind.
    default:
        throw EZarnError("Рисунок не сохранен в файл " + name.toStdString() +
                         ": имя файла должно оканчиваться на .jpg, .jpeg или .bmp");
    }
    return name;
}

#include "graphs/uprGrExport.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <qcustomplot.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <locale.h>

#include "data/uprCaptions.h"
#include "data/uprConv.h"
#include "data/uprErrors.h"
#include "platform/Canvas.h"
#include "platform/WmfPaintDevice.h"
#include "platform/uprLook.h"
#include "platform/uprSaveFiles.h"

QImage ChartBitmap(QCustomPlot& Chart) {
    const int w = Chart.width(), h = Chart.height();
    if (w <= 0 || h <= 0)
        return QImage();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    Chart.toPainter(&painter, w, h);
    painter.end();
    return image;
}

QByteArray ChartMetafile(QCustomPlot& Chart) {
    const int w = Chart.width(), h = Chart.height();
    WmfPaintDevice device(w, h);
    QCPPainter painter(&device);
    // Drawn as for a vector file: no half-pixel shifts, texts as texts.
    painter.setMode(QCPPainter::pmVectorized);
    Chart.toPainter(&painter, w, h);
    painter.end();
    return device.Data();
}

QImage ChartJpegPicture(QCustomPlot& Chart, const QColor& Background, const TDataCross& Cross, double DrawRate) {
    const QImage chart = ChartBitmap(Chart);
    QGuiApplication::clipboard()->setImage(chart);
    Canvas picture;
    picture.SetFont(QStringLiteral("Arial"), 10, Look::Navy, true);
    const int h = picture.TextHeight(QStringLiteral("A"));
    picture.SetBrush(Background);
    picture.SetSize(chart.width(), chart.height() + 2 * h);
    picture.FillRect(picture.ClientRect());
    picture.Draw(0, 0, chart);
    picture.TextOut(20, chart.height(), QString::fromStdString(CaptionSectionSize(Cross)));
    picture.TextOut(20, chart.height() + h, QString::fromStdString(CaptionSpeed(DrawRate)));
    return picture.Image();
}

namespace {

// libxlsxwriter writes the numbers of the sheet's XML (cell values, page
// margins) with the C library's printf, which follows the locale's decimal
// point.  Qt sets the process locale from the environment, so on a Russian
// desktop the workbook held "1,5" where XML needs "1.5", a file that
// spreadsheets repair or refuse.  The thread that writes a workbook does so
// under the C locale; the other threads keep theirs.
class TCLocaleOnThisThread {
public:
    TCLocaleOnThisThread() : C_(newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) {
        if (C_)
            Kept_ = uselocale(C_);
    }
    ~TCLocaleOnThisThread() {
        if (!C_)
            return;
        uselocale(Kept_);
        freelocale(C_);
    }
    TCLocaleOnThisThread(const TCLocaleOnThisThread&) = delete;
    TCLocaleOnThisThread& operator=(const TCLocaleOnThisThread&) = delete;

private:
    locale_t C_;
    locale_t Kept_ = LC_GLOBAL_LOCALE;
};

// The workbook as libxlsxwriter writes it into Name, keeping its own working
// files in Folder; an error text, or empty.
std::string WriteWorkbook(const std::vector<std::vector<std::string>>& Cells, const QByteArray& Name,
                          const QByteArray& Folder, const QString& FileName) {
    const TCLocaleOnThisThread numbersWithPoints;
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(Folder.constData());
    errno = 0;
    lxw_workbook* book = workbook_new_opt(Name.constData(), &options);
    if (!book)
        return WriteFailureReason(FileName, QFileDevice::NoError, errno);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Лист1");
    std::string failure = sheet ? "" : "ошибка записи";
    for (size_t c = 0; c < Cells.size() && failure.empty(); ++c)
        // Row 0 of the table is its header; table row r goes to sheet row r
        // (counted from 0), so the sheet's first row stays empty.
        for (size_t r = 1; r < Cells[c].size(); ++r) {
            const std::optional<double> value = TryStrToFloat(Cells[c][r]);
            if (!value)
                continue;
            if (r > LXW_ROW_MAX - 1 || c > LXW_COL_MAX - 1 ||
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), *value,
                                       nullptr) != LXW_NO_ERROR) {
                failure = "таблица не помещается на лист";
                break;
            }
        }
    // Closing writes the file and frees the workbook, also after a failure.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (failure.empty() && closed != LXW_NO_ERROR)
        failure = WriteFailureReason(FileName, QFileDevice::NoError, errno);
    return failure;
}

}  // namespace

void SaveTableAsXlsx(const std::vector<std::vector<std::string>>& Cells, const QString& FileName) {
    // libxlsxwriter writes to a named file: a private temporary one, whose
    // bytes then go to the user's file as every saved file does, whole or not
    // at all.  It and libxlsxwriter's working files stand in the folder of
    // the user's file, so the save needs no other folder than that one: the
    // system's temporary folder may be missing, full or not writable.  The
    // temporary file is removed when it goes out of scope.
    const auto fail = [&](const std::string& Reason) {
        throw EZarnError("Не удалось записать файл " + FileName.toStdString() + ": " + Reason);
    };
    const QString folder = QFileInfo(FileName).absolutePath();
    QTemporaryFile temp(folder + QStringLiteral("/.ZARN-XXXXXX.xlsx"));
    errno = 0;
    if (!temp.open())
        fail(WriteFailureReason(FileName, temp.error(), errno));
    temp.close();
    const std::string failure =
        WriteWorkbook(Cells, QFile::encodeName(temp.fileName()), QFile::encodeName(folder), FileName);
    if (!failure.empty())
        fail(failure);
    QFile written(temp.fileName());
    if (!written.open(QIODevice::ReadOnly))
        fail("ошибка записи");
    const QByteArray bytes = written.readAll();
    written.close();
    WriteFileAtomically(FileName, bytes);
}

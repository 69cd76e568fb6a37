#include "graphs/uprGrExport.h"

#include "data/uprErrors.h"

QImage ChartBitmap(QCustomPlot&) { throw EZarnError("не построено"); }

QByteArray ChartMetafile(QCustomPlot&) { throw EZarnError("не построено"); }

QImage ChartJpegPicture(QCustomPlot&, const QColor&, const TDataCross&, double)
{
    throw EZarnError("не построено");
}

void SaveTableAsXlsx(const std::vector<std::vector<std::string>>&, const QString&)
{
    throw EZarnError("не построено");
}

#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <string>
#include <vector>
#include "data/uprDataCross.h"
class QCustomPlot;
// The chart drawn on a bitmap of the chart's size.
QImage ChartBitmap(QCustomPlot& Chart);
// The chart as a placeable Windows metafile at its size.
QByteArray ChartMetafile(QCustomPlot& Chart);
// The JPEG export's picture: the chart, then the two caption lines (section size, speed) on
// Background below it; also leaves the chart bitmap on the clipboard.
QImage ChartJpegPicture(QCustomPlot& Chart, const QColor& Background, const TDataCross& Cross, double DrawRate);
// The value table as an .xlsx workbook: Cells[c][r] is the text of table column c, row r
// (row 0 the header, not written); row 1 of the sheet stays empty; numbers as numbers, an
// empty or non-number cell stays empty; written atomically, EZarnError naming the file.
void SaveTableAsXlsx(const std::vector<std::vector<std::string>>& Cells, const QString& FileName);

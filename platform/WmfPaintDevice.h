#pragma once
// A paint device that records what a QPainter draws on it as a placeable
// Windows metafile: 16-bit records in pixels (one logical unit per pixel,
// 96 units per inch), texts in Windows-1251 with their font records, the
// painter's clip as a clip rectangle.  Pictures (pixmaps and images) are
// written as device-independent bitmaps.
//
//     WmfPaintDevice device(590, 456);
//     QPainter painter(&device);
//     ... draw ...
//     painter.end();
//     QByteArray file = device.Data();

#include <QByteArray>
#include <QPaintDevice>
#include <QString>
#include <memory>

class WmfPaintEngine;

class WmfPaintDevice : public QPaintDevice {
public:
    WmfPaintDevice(int Width, int Height);
    ~WmfPaintDevice() override;
    WmfPaintDevice(const WmfPaintDevice&) = delete;
    WmfPaintDevice& operator=(const WmfPaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    // The whole file: placeable header, metafile header, the records painted
    // so far and the closing record.  Call it after the painter has ended.
    QByteArray Data() const;

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    int Width_, Height_;
    std::unique_ptr<WmfPaintEngine> Engine_;
};

// The text in the Windows-1251 code page: ASCII, the Russian letters and the
// other characters of the page; anything else becomes '?', one per character.
QByteArray ToWindows1251(const QString& Text);

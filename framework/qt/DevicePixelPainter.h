#pragma once
// Fills lines in whole device pixels. A widget owns the device pixels between its logical edges, each edge
// rounded (as the toolkit clips and scrolls), so at a fractional device pixel ratio a logical pixel holds
// floor(ratio) or one more device pixels, depending on where it lies. A line fills LineWidth() of them, the
// same number everywhere. While this lives, its painter draws in device pixels.

#include <QColor>
#include <QRect>
#include <QTransform>
#include <Qt>

class QPainter;

namespace Ovelund {

class DevicePixelPainter {
public:
    explicit DevicePixelPainter(QPainter& painter);
    ~DevicePixelPainter();
    DevicePixelPainter(const DevicePixelPainter&) = delete;
    DevicePixelPainter& operator=(const DevicePixelPainter&) = delete;

    // The device pixels that `area`, in the painter's logical coordinates, owns.
    QRect Map(const QRect& area) const;
    // floor(ratio), at least 1: as many device pixels as every logical pixel holds.
    int LineWidth() const { return lineWidth_; }

    void Fill(const QRect& deviceArea, const QColor& color);
    // `area` is one logical pixel across `orientation`: fills all its device pixels along the line and its
    // first LineWidth() across it.
    void FillLine(const QRect& area, Qt::Orientation orientation, const QColor& color);
    // The frame along the inside of `area`'s edges, LineWidth() device pixels wide.
    void FillFrame(const QRect& area, const QColor& color);

private:
    QPainter& painter_;
    QTransform toDevice_;
    int lineWidth_ = 1;
};

} // namespace Ovelund

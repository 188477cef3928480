/*
 * Makes a painter draw in device pixels for as long as this object lives. The constructor records
 * the painter's device transform, takes the line width from its horizontal scale and replaces the
 * world transform so that coordinates reach the device unscaled; the destructor gives the old
 * state back. Map rounds a logical rectangle to device pixels, and FillLine and FillFrame cut
 * Map's result to the line width before calling Fill.
 */
#include "framework/qt/DevicePixelPainter.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Ovelund {

DevicePixelPainter::DevicePixelPainter(QPainter& painter)
    : painter_(painter), toDevice_(painter.deviceTransform()) {
    // A ratio of 2 may come out a hair below 2 from a product of factors.
    lineWidth_ = std::max(1, static_cast<int>(std::floor(toDevice_.m11() + 1e-6)));
    // Saved before the world transform changes, so that restore() in the destructor brings back
    // the caller's transform.
    painter_.save();
    // The world transform that makes the device transform the identity.
    painter_.setWorldTransform(toDevice_.inverted() * painter_.worldTransform());
}

DevicePixelPainter::~DevicePixelPainter() {
    painter_.restore();
}

QRect DevicePixelPainter::Map(const QRect& area) const {
    const QRectF mapped = toDevice_.mapRect(QRectF(area));
    // QRect's right and bottom are inclusive, hence the minus one: at ratio 1.5 a rectangle at x
    // 1, one pixel wide, maps to 1.5 to 3.0, which rounds to 2 and 3, so it owns device column 2
    // alone.
    return QRect(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                 QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1));
}

void DevicePixelPainter::Fill(const QRect& deviceArea, const QColor& color) {
    painter_.fillRect(deviceArea, color);
}

void DevicePixelPainter::FillLine(const QRect& area, Qt::Orientation orientation, const QColor& color) {
    QRect line = Map(area);
    if (orientation == Qt::Vertical) {
        line.setWidth(std::min(line.width(), lineWidth_));
    } else {
        line.setHeight(std::min(line.height(), lineWidth_));
    }
    Fill(line, color);
}

void DevicePixelPainter::FillFrame(const QRect& area, const QColor& color) {
    const QRect outer = Map(area);
    // Capped at half the width and height so that opposite strips never overlap; an area under two
    // device pixels across draws nothing.
    const int across = std::min({lineWidth_, outer.width() / 2, outer.height() / 2});
    if (across <= 0) {
        return;
    }
    const int sideHeight = outer.height() - 2 * across;
    Fill(QRect(outer.left(), outer.top(), outer.width(), across), color);
    Fill(QRect(outer.left(), outer.bottom() - across + 1, outer.width(), across), color);
    Fill(QRect(outer.left(), outer.top() + across, across, sideHeight), color);
    Fill(QRect(outer.right() - across + 1, outer.top() + across, across, sideHeight), color);
}

} // namespace Ovelund

/*
 * Renders SVG text into an icon of several sizes: the text is parsed once, then drawn whole into a
 * cleared square image at each size, and each image is added as one pixmap.
 */
#include "framework/qt/SvgIcon.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace Ovelund {

QIcon IconFromSvg(const String& svg) {
    if (svg.empty())
        return {};
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // Ends the painting before the image is read into a pixmap.
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace Ovelund

/*
 * Turns the icon's pixel map into the images a panel receives: IconImage enlarges it, ToIconPixmap
 * packs an image into bytes, and IconPixmapsForPanel does both for four scales.
 */
#include "desktop/tray/icon_pixmaps.h"

#include <QtEndian>

#include "tools/icongen/icon_image.h"

namespace tray {

QImage IconImage(int scale) {
    const int size = icongen::kIconSize * scale;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division repeats each source pixel: at scale 3, x of 0 to 2 reads column 0
            // and 3 to 5 column 1. A pixel without a colour becomes transparent.
            const auto colour = icongen::ColourOf(icongen::kPixelMap[y / scale][x / scale]);
            image.setPixel(x, y, colour ? qRgb(colour->red, colour->green, colour->blue) : qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

IconPixmaps IconPixmapsForPanel() {
    IconPixmaps pixmaps;
    for (int scale : {1, 2, 3, 4}) {
        pixmaps.append(ToIconPixmap(IconImage(scale)));
    }
    return pixmaps;
}

IconPixmap ToIconPixmap(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    IconPixmap pixmap{argb.width(), argb.height(), {}};
    pixmap.argb.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, out += 4) {
            // Big-endian order gives the bytes A, R, G, B on any machine: opaque red 0xffff0000 is
            // written as ff ff 00 00.
            qToBigEndian<quint32>(row[x], out);
        }
    }
    return pixmap;
}

}  // namespace tray

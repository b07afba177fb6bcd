#pragma once

#include <QImage>

#include "desktop/tray/dbus_types.h"

namespace tray {

// The project's RC icon (tools/icongen's picture), each pixel drawn as a square of scale x scale.
QImage IconImage(int scale);

// The icon at the sizes a panel picks from, as StatusNotifierItem's IconPixmap carries them.
IconPixmaps IconPixmapsForPanel();

// ARGB32 pixels in network byte order, row by row.
IconPixmap ToIconPixmap(const QImage& image);

}  // namespace tray

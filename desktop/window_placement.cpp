#include "desktop/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <vector>

#include "core/placement.h"

namespace {

core::Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

}  // namespace

void PlaceAtBottomRight(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    std::vector<core::Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        monitors.push_back({ToRect(screen->geometry()), ToRect(screen->availableGeometry()),
                            screen == QGuiApplication::primaryScreen()});
    }
    window.adjustSize();
    const QRect outer = window.frameGeometry();
    const core::Point corner = core::PlaceAtPrimaryWorkArea(monitors, outer.width(), outer.height(),
                                                            {window.x(), window.y()});
    window.move(corner.x, corner.y);
}

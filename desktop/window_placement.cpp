#include "desktop/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <vector>

#include "core/placement.h"

namespace {

core::Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

void Place(QWidget& window) {
    std::vector<core::Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        monitors.push_back({ToRect(screen->geometry()), ToRect(screen->availableGeometry()),
                            screen == QGuiApplication::primaryScreen()});
    }
    const QRect outer = window.frameGeometry();
    const core::Point corner = core::PlaceAtPrimaryWorkArea(monitors, outer.width(), outer.height(),
                                                            {window.x(), window.y()});
    window.move(corner.x, corner.y);
}

// A window manager adds its frame (title bar, borders) only once the window is mapped, so the first placement
// cannot count it and the frame would stick out past the corner by its own size. The first time the frame
// is known, the window is placed again with it; once the window has been hidden, its place is the user's.
class FramePlacement : public QObject {
public:
    explicit FramePlacement(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            deleteLater();
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && window_.isVisible() &&
                   window_.frameGeometry() != window_.geometry()) {
            window_.removeEventFilter(this);
            Place(window_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void PlaceAtBottomRight(QWidget& window) {
    // A Wayland window cannot place itself: the compositor places it, at each show (sway centres it, weston
    // picks a new place every time), so the corner and the place kept after hiding are X11's only.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    window.adjustSize();
    Place(window);
    new FramePlacement(window);
}

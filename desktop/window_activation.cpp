#include "desktop/window_activation.h"

#include <QApplication>
#include <QWidget>

#include "desktop/wayland_attention.h"

void BringForward(QWidget &window, const QString &activationToken) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt's Wayland shell hands the compositor the token it finds here when the
        // window asks to be activated. It is cleared after, so that no later
        // activation passes off a spent token as new.
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        window.activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    window.activateWindow();
    if (!AskWaylandAttention(*window.windowHandle())) QApplication::alert(&window);
}

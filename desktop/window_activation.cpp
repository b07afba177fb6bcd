#include "desktop/window_activation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "desktop/wayland_attention.h"

namespace {

void Activate(QWidget& window, const QString& activationToken) {
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt's Wayland shell hands the compositor the token it finds here when the window asks to be
        // activated. It is cleared after, so that no later activation passes off a spent token as new.
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        window.activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    window.activateWindow();
    if (!AskWaylandAttention(*window.windowHandle())) QApplication::alert(&window);
}

// A compositor (and an X server) acts on an activation only for a window that is on the screen: a window
// just shown is there once it has drawn its first frame, which Qt does as it handles the first expose.
class ActivateWhenDrawn : public QObject {
public:
    ActivateWhenDrawn(QWidget& window, QString activationToken)
        : QObject(window.windowHandle()), window_(window), activationToken_(std::move(activationToken)) {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            QTimer::singleShot(0, &window_, [&window = window_, token = activationToken_] { Activate(window, token); });
            deleteLater();
        } else if (event->type() == QEvent::Hide) {
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QString activationToken_;
};

}  // namespace

void BringForward(QWidget& window, const QString& activationToken) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    if (window.windowHandle()->isExposed()) {
        Activate(window, activationToken);
    } else {
        new ActivateWhenDrawn(window, activationToken);
    }
}

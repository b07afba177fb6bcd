// The reference for the desktop program's CPU while its channels stream: the least a Qt Widgets window can do
// to show moving bars, five bars repainted once per frame of its screen, with nothing decoded. Given a node, it
// also reads all that is pending there once per frame, and nothing else of it.
//   minimal_qt_bars [node]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "linux/unique_fd.h"

namespace {

class Bars : public QWidget {
public:
    void Next() {
        ++frame_;
        update(kLeft, kTop, kWidth, kRows * kRowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int row = 0; row < kRows; ++row) {
            const QRect bar(kLeft, kTop + row * kRowHeight, kWidth, kRowHeight - 4);
            painter.fillRect(bar, palette().color(QPalette::Base));
            painter.fillRect(bar.adjusted(0, 0, (frame_ + row * 40) % kWidth - kWidth, 0),
                             palette().color(QPalette::Highlight));
        }
    }

private:
    static constexpr int kRows = 5, kRowHeight = 18, kLeft = 28, kTop = 2, kWidth = 250;
    int frame_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Minimal bars"));
    Bars window;
    window.resize(330, 490);
    window.show();
    const tarvik::UniqueFd node(argc > 1 ? ::open(argv[1], O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
    QTimer frames;
    frames.setInterval(static_cast<int>(std::ceil(1000.0 / window.screen()->refreshRate())));
    QObject::connect(&frames, &QTimer::timeout, &window, [&window, &node] {
        char report[64];
        while (node && ::read(node.Get(), report, sizeof report) > 0) {
        }
        window.Next();
    });
    frames.start();
    return application.exec();
}

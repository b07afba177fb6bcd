// The reference for the desktop program's CPU while its channels stream: the least a Qt Widgets window can do
// to show moving bars, five bars repainted once per frame of its screen, with nothing read and nothing decoded.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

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
    QTimer frames;
    frames.setInterval(static_cast<int>(std::ceil(1000.0 / window.screen()->refreshRate())));
    QObject::connect(&frames, &QTimer::timeout, &window, &Bars::Next);
    frames.start();
    return application.exec();
}

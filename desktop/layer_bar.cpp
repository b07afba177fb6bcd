#include "desktop/layer_bar.h"

#include <QPainter>
#include <algorithm>

LayerBar::LayerBar(QWidget* parent) : QProgressBar(parent) {
    // The number is drawn here, at the end, clear of a dead band hatched in the middle.
    setTextVisible(false);
    ShowNothing();
}

void LayerBar::Show(int value, int minimum, int maximum) {
    if (shown_ == value && minimum == this->minimum() && maximum == this->maximum()) return;
    shown_ = value;
    // A range of one value (min = max) still draws, as a full bar.
    setRange(minimum, std::max(maximum, minimum + 1));
    setValue(std::clamp(value, minimum, this->maximum()));
    update();
}

void LayerBar::ShowNothing() {
    shown_.reset();
    reset();
    update();
}

void LayerBar::SetDeadBand(std::optional<Band> band) {
    if (band == band_) return;
    band_ = band;
    update();
}

void LayerBar::SetPrefix(const QString& prefix) {
    if (prefix == prefix_) return;
    prefix_ = prefix;
    update();
}

QString LayerBar::text() const {
    if (!shown_) return {};
    return prefix_.isEmpty() ? QString::number(*shown_) : prefix_ + QLatin1Char(' ') + QString::number(*shown_);
}

QSize LayerBar::sizeHint() const { return {120, QProgressBar::sizeHint().height()}; }

void LayerBar::paintEvent(QPaintEvent* event) {
    QProgressBar::paintEvent(event);
    QPainter painter(this);
    const double span = std::max(maximum() - minimum(), 1);
    const auto x = [&](int value) {
        return static_cast<int>(std::clamp((value - minimum()) / span, 0.0, 1.0) * (width() - 1));
    };
    if (band_) {
        const int left = x(band_->low);
        const int right = std::max(x(band_->high), left + 1);
        QColor ink = palette().color(QPalette::WindowText);
        ink.setAlpha(150);
        painter.fillRect(QRect(left, 1, right - left + 1, height() - 2), QBrush(ink, Qt::BDiagPattern));
        painter.setPen(ink);
        painter.drawLine(left, 0, left, height() - 1);
        painter.drawLine(right, 0, right, height() - 1);
    }
    const QString number = text();
    if (number.isEmpty()) return;
    // Over the filled part in the colour for text on it, over the rest in the colour for text.
    const QRect room = rect().adjusted(4, 0, -6, 0);
    const int fill = x(value());
    painter.setClipRect(QRect(0, 0, fill, height()));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, number);
    painter.setClipRect(QRect(fill, 0, width() - fill, height()));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, number);
}

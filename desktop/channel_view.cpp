#include "desktop/channel_view.h"

#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kRowHeight = 18;
constexpr int kNameWidth = 28;
constexpr int kValueWidth = 44;
constexpr int kLampSize = 14;
// The adapter's five axes and its row of buttons: the window keeps its size (and its corner) when they come.
constexpr int kReservedRows = 6;

}  // namespace

ChannelView::ChannelView(QWidget* parent) : QWidget(parent) {
    // It paints all of itself, so a frame does not repaint the window behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, &ChannelView::NextFrame);
}

void ChannelView::Show(const core::ChannelState& state) {
    if (state == state_) return;
    const bool rowsChanged = state.axes.size() != state_.axes.size() || state.buttons.size() != state_.buttons.size();
    state_ = state;
    if (rowsChanged) updateGeometry();
    if (frame_.isActive()) {
        dirty_ = true;
        return;
    }
    update();
    frame_.start(FrameInterval());
}

int ChannelView::FrameInterval() const {
    const qreal rate = screen() ? screen()->refreshRate() : 60.0;
    return static_cast<int>(1000.0 / std::max<qreal>(rate, 1.0));
}

void ChannelView::Clear() { Show({}); }

void ChannelView::NextFrame() {
    if (!dirty_) return;
    dirty_ = false;
    update();
    frame_.start();
}

QSize ChannelView::sizeHint() const {
    const int rows = static_cast<int>(state_.axes.size()) + (state_.buttons.empty() ? 0 : 1);
    return {240, std::max(rows, kReservedRows) * kRowHeight + 4};
}

void ChannelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    const int barLeft = kNameWidth;
    const int barWidth = std::max(width() - kNameWidth - kValueWidth - 4, 10);
    int top = 2;
    for (const auto& axis : state_.axes) {
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QRect(0, top, kNameWidth, kRowHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(axis.name));
        const QRect bar(barLeft, top, barWidth, kRowHeight - 4);
        painter.fillRect(bar, colours.color(QPalette::Base));
        const double span = std::max<double>(axis.maximum - axis.minimum, 1);
        const double share = std::clamp((axis.value - axis.minimum) / span, 0.0, 1.0);
        painter.fillRect(QRect(bar.left(), bar.top(), static_cast<int>(bar.width() * share), bar.height()),
                         colours.color(QPalette::Highlight));
        painter.setPen(colours.color(QPalette::Mid));
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QRect(bar.right() + 4, top, kValueWidth, kRowHeight - 4), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(axis.value));
        top += kRowHeight;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    int left = barLeft;
    for (const bool pressed : state_.buttons) {
        painter.setPen(colours.color(QPalette::Mid));
        painter.setBrush(pressed ? colours.color(QPalette::Highlight) : colours.color(QPalette::Base));
        painter.drawEllipse(QRect(left, top, kLampSize, kLampSize));
        left += kLampSize + 6;
    }
}

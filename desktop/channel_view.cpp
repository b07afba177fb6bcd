/*
 * Paints one row for each axis, with name, bar and number, and below them a row of lamps for the
 * buttons. Show compares a new state with the one held and marks only the areas that differ;
 * paintEvent later draws from the held state and skips rows outside the marked region. Both take
 * their geometry from Row and Name, so what is marked is what gets drawn. names_ must keep one
 * entry for each axis, in the same order.
 */
#include "desktop/channel_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowHeight = 18;
constexpr int kNameWidth = 28;
constexpr int kValueWidth = 44;
constexpr int kLampSize = 14;
// The adapter's five axes and its row of buttons: the window keeps its size (and its corner) when they come.
constexpr int kReservedRows = 6;

QStaticText Text(const QString& text) {
    QStaticText laidOut(text);
    // The default format guesses whether a text is rich text; plain text shows a name with angle
    // brackets as it is.
    laidOut.setTextFormat(Qt::PlainText);
    return laidOut;
}

}  // namespace

ChannelView::ChannelView(QWidget* parent) : QWidget(parent), digits_(font()) {
    // It paints all of itself, so a frame does not repaint the window behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChannelView::Show(const core::ChannelState& state) {
    if (state == state_) return;
    // A change in either count can move or remove the button row, so everything is repainted.
    // Otherwise the counts match, and one index serves the old state, the new state and names_.
    const bool rowsChanged = state.axes.size() != state_.axes.size() || state.buttons.size() != state_.buttons.size();
    if (rowsChanged) {
        names_.clear();
        for (const auto& axis : state.axes) names_.push_back(Text(QString::fromStdString(axis.name)));
        update();
    } else {
        for (std::size_t i = 0; i < state.axes.size(); ++i) {
            const core::AxisValue& axis = state.axes[i];
            const core::AxisValue& was = state_.axes[i];
            if (axis.name != was.name) {
                names_[i] = Text(QString::fromStdString(axis.name));
                update(Name(i));
            }
            // The name column stays as it is while a value moves.
            if (!(axis == was)) update(Row(i).adjusted(kNameWidth, 0, 0, 0));
        }
        if (state.buttons != state_.buttons) update(Row(state.axes.size()));
    }
    // update() only queues a paint, so the rows could be marked before the state is replaced.
    // updateGeometry() has to come after, because sizeHint counts the rows of state_.
    state_ = state;
    if (rowsChanged) updateGeometry();
}

void ChannelView::Clear() { Show({}); }

void ChannelView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The glyphs and the laid-out names belong to the old font, so both are made anew before
        // the repaint.
        digits_ = NumberGlyphs(font());
        for (std::size_t i = 0; i < names_.size(); ++i) names_[i] = Text(QString::fromStdString(state_.axes[i].name));
        update();
    }
    QWidget::changeEvent(event);
}

int ChannelView::FrameInterval() const {
    // 60 Hz gives 16.67 and so 17 ms. A rate below 1, zero included, counts as 1 Hz and gives 1000
    // ms rather than a division by zero.
    const qreal rate = screen() ? screen()->refreshRate() : 60.0;
    // Rounded up: 16 ms would be 62.5 frames a second on a 60 Hz screen.
    return static_cast<int>(std::ceil(1000.0 / std::max<qreal>(rate, 1.0)));
}

QRect ChannelView::Row(std::size_t row) const {
    // Row 3 starts at 2 + 3 * 18 = 56.
    return {0, 2 + static_cast<int>(row) * kRowHeight, width(), kRowHeight};
}

// Moves the right edge so that kNameWidth is left: at a width of 240 it shifts by 28 - 240 = -212.
QRect ChannelView::Name(std::size_t row) const { return Row(row).adjusted(0, 0, kNameWidth - width(), 0); }

QSize ChannelView::sizeHint() const {
    const int rows = static_cast<int>(state_.axes.size()) + (state_.buttons.empty() ? 0 : 1);
    // At least six rows, 6 * 18 + 4 = 112 pixels; the 4 is the margin of 2 above and below.
    return {240, std::max(rows, kReservedRows) * kRowHeight + 4};
}

void ChannelView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette& colours = palette();
    // The widget is declared opaque, so Qt clears nothing for it; an area left unfilled here would
    // show stale pixels.
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    const int barLeft = kNameWidth;
    const int barWidth = std::max(width() - kNameWidth - kValueWidth - 4, 10);
    const int textHeight = kRowHeight - 4;
    for (std::size_t i = 0; i < state_.axes.size(); ++i) {
        if (!event->region().intersects(Row(i))) continue;
        const auto& axis = state_.axes[i];
        const int top = Row(i).top();
        painter.setPen(colours.color(QPalette::WindowText));
        if (event->region().intersects(Name(i))) {
            const QSizeF name = names_[i].size();
            painter.drawStaticText(QPointF(0, top + (textHeight - name.height()) / 2), names_[i]);
        }
        const QRect bar(barLeft, top, barWidth, textHeight);
        painter.fillRect(bar, colours.color(QPalette::Base));
        // A span of at least 1 avoids dividing by zero when both limits are equal. With limits 0
        // and 255, a value of 51 is a share of 0.2 and fills 32 of 164 pixels.
        const double span = std::max<double>(axis.maximum - axis.minimum, 1);
        const double share = std::clamp((axis.value - axis.minimum) / span, 0.0, 1.0);
        painter.fillRect(QRect(bar.left(), bar.top(), static_cast<int>(bar.width() * share), bar.height()),
                         colours.color(QPalette::Highlight));
        painter.setPen(colours.color(QPalette::Mid));
        // A one-pixel outline is drawn one pixel beyond the rectangle's size, so the size is
        // reduced to keep it inside the bar.
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
        painter.setPen(colours.color(QPalette::WindowText));
        // right() is the last column inside the bar: at a width of 240 the bar covers 28 to 191
        // and the number ends at 239.
        const int valueRight = bar.right() + 4 + kValueWidth;
        if (digits_.Valid()) {
            const qreal baseline = top + (textHeight - digits_.Height()) / 2 + digits_.Ascent();
            painter.drawGlyphRun(QPointF(), digits_.Run(axis.value, valueRight, baseline));
        } else {
            painter.drawText(QRect(valueRight - kValueWidth, top, kValueWidth, textHeight),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(axis.value));
        }
    }
    if (!event->region().intersects(Row(state_.axes.size()))) return;
    const int top = Row(state_.axes.size()).top();
    painter.setRenderHint(QPainter::Antialiasing);
    int left = barLeft;
    for (const bool pressed : state_.buttons) {
        painter.setPen(colours.color(QPalette::Mid));
        painter.setBrush(pressed ? colours.color(QPalette::Highlight) : colours.color(QPalette::Base));
        painter.drawEllipse(QRect(left, top, kLampSize, kLampSize));
        left += kLampSize + 6;
    }
}

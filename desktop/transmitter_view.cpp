/*
 * Draws a transmitter with QPainter and marks the stick or switches the user is to move. The
 * setters only store their value and schedule a repaint; paintEvent works out the whole picture
 * again from mode_, move_, switchesMarked_, the widget's size and its palette. GimbalOf ties a
 * stick function to the left or right square, so the mode decides both where the throttle stick
 * rests and which square is highlighted.
 */
#include "desktop/transmitter_view.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

bool Vertical(core::StickFunction function) {
    return function == core::StickFunction::Pitch || function == core::StickFunction::Throttle;
}

// An arrow along the line, its head at `to`.
void DrawArrow(QPainter& painter, QPointF from, QPointF to) {
    painter.drawLine(from, to);
    const QPointF way = to - from;
    const double length = std::hypot(way.x(), way.y());
    // Equal ends give no direction, and the division below would be by zero.
    if (length <= 0) return;
    // The head is 12 long and 7.2 to each side: for an arrow pointing right, along is (12, 0) and
    // across is (0, 7.2), so the two rear corners lie 12 behind the tip, 7.2 above and below the
    // line.
    const QPointF along = way / length * 12.0;
    const QPointF across(-along.y() * 0.6, along.x() * 0.6);
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - along + across);
    head.lineTo(to - along - across);
    head.closeSubpath();
    // Filled with the brush the caller has set.
    painter.drawPath(head);
}

}  // namespace

TransmitterView::TransmitterView(QWidget* parent) : QWidget(parent) {
    // The height stays at sizeHint's 180 while the width may grow; from a width of 360 on, the
    // height limits the drawing.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TransmitterView::SetMode(int mode) {
    mode_ = mode;
    update();
}

void TransmitterView::SetMove(std::optional<core::StickFunction> function) {
    move_ = function;
    update();
}

void TransmitterView::SetSwitchesMarked(bool marked) {
    switchesMarked_ = marked;
    update();
}

int TransmitterView::GimbalOf(core::StickFunction function) const {
    switch (function) {
        case core::StickFunction::Yaw:
            return 0;
        case core::StickFunction::Roll:
            return 1;
        case core::StickFunction::Throttle:
            // A mode other than 2 counts as Mode 1. Throttle and pitch are on opposite gimbals
            // either way, so a pitch stick starts from the centre in paintEvent.
            return mode_ == 2 ? 0 : 1;
        case core::StickFunction::Pitch:
            return mode_ == 2 ? 1 : 0;
    }
    // Reached only by a value outside the four cases.
    return 0;
}

void TransmitterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QColor ink = colours.color(QPalette::WindowText);
    const QColor marked = colours.color(QPalette::Highlight);

    // The 60 is three margins of 20 beside and between the gimbals; the 30 is 14 above the case,
    // 12 within it and 4 below. At 320 x 180 side is min(150, 130) = 130 and the case 320 x 142.
    const double side = std::min(height() - 30.0, (width() - 60.0) / 2.0);
    const QRectF body(width() / 2.0 - side - 30, 14, 2 * side + 60, side + 12);
    painter.setPen(QPen(ink, 2));
    painter.setBrush(colours.color(QPalette::Button));
    painter.drawRoundedRect(body, 18, 18);
    // The aerial, so that the drawing reads as a transmitter seen from the front.
    painter.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), 0));

    // Two toggle switches on each shoulder: a collar on the case and a lever leaning outwards.
    const QColor switchInk = switchesMarked_ ? marked : ink;
    for (const double offset : {24.0, 48.0}) {
        // This side is -1 for left or 1 for right and hides the gimbal size of the same name until
        // the loop ends.
        for (const int side : {-1, 1}) {
            const double x = side < 0 ? body.left() + offset : body.right() - offset;
            painter.setPen(QPen(switchInk, 1.5));
            painter.setBrush(switchInk);
            painter.drawRect(QRectF(x - 6, body.top() - 3, 12, 4));
            painter.setPen(QPen(switchInk, switchesMarked_ ? 4 : 2.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(x, body.top() - 2), QPointF(x + side * 5, body.top() - 12));
        }
    }

    for (int gimbal = 0; gimbal < 2; ++gimbal) {
        const double gap = side * 0.12;
        // With side 130 the gap is 15.6: the squares are 114.4 wide and start 27.8 and 177.8 from
        // the case's left edge.
        const QRectF square(body.left() + 20 + gimbal * (side + 20) + gap / 2, body.top() + 6 + gap / 2, side - gap,
                            side - gap);
        const bool highlighted = move_ && GimbalOf(*move_) == gimbal;
        painter.setPen(QPen(highlighted ? marked : ink, highlighted ? 3 : 1.5));
        painter.setBrush(colours.color(QPalette::Base));
        painter.drawRoundedRect(square, 8, 8);
        painter.drawLine(QPointF(square.center().x(), square.top() + 6), QPointF(square.center().x(), square.bottom() - 6));
        painter.drawLine(QPointF(square.left() + 6, square.center().y()), QPointF(square.right() - 6, square.center().y()));

        // At rest the sticks are centred, the throttle stick down; the one asked for is drawn where it goes.
        const double reach = square.width() / 2 - 12;
        QPointF stick = square.center();
        // y grows downwards, so adding lowers the stick.
        if (GimbalOf(core::StickFunction::Throttle) == gimbal) stick.ry() += reach;
        if (highlighted) {
            // Set from the centre, not subtracted: the throttle stick has just been lowered by
            // reach, and taking reach off again would only centre it.
            if (*move_ == core::StickFunction::Throttle) stick.ry() = square.center().y() - reach;
            else if (Vertical(*move_)) stick.ry() -= reach;
            else stick.rx() += reach;
        }
        painter.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(square.center(), stick);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(highlighted ? marked : ink);
        painter.drawEllipse(stick, 8, 8);

        if (highlighted) {
            painter.setPen(QPen(marked, 3));
            painter.setBrush(marked);
            const QPointF centre = square.center();
            if (*move_ == core::StickFunction::Throttle) {
                // The throttle's arrow covers the full travel, twice reach; the other arrows start
                // at the middle.
                DrawArrow(painter, {square.left() + 10, centre.y() + reach}, {square.left() + 10, centre.y() - reach});
            } else if (Vertical(*move_)) {
                DrawArrow(painter, {square.left() + 10, centre.y()}, {square.left() + 10, centre.y() - reach});
            } else {
                DrawArrow(painter, {centre.x(), square.bottom() - 10}, {centre.x() + reach, square.bottom() - 10});
            }
        }
    }
}

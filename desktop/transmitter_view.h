#pragma once

#include <QWidget>

#include <optional>

#include "core/setup_target.h"

// A transmitter from the front: two gimbals and the switches on its shoulders, the stick that the setup
// asks for highlighted with an arrow for its way, or the switches when it asks for them. In Mode 2 throttle and yaw are on the left stick, pitch and roll on the right; Mode 1 has throttle
// and pitch changed over.
class TransmitterView : public QWidget {
    Q_OBJECT

public:
    explicit TransmitterView(QWidget* parent = nullptr);

    void SetMode(int mode);
    // The function to move, or none: the sticks at rest, throttle down.
    void SetMove(std::optional<core::StickFunction> function);
    void SetSwitchesMarked(bool marked);

    int Mode() const { return mode_; }
    std::optional<core::StickFunction> Move() const { return move_; }
    bool SwitchesMarked() const { return switchesMarked_; }
    // 0 for the left gimbal, 1 for the right, in this mode.
    int GimbalOf(core::StickFunction function) const;

    QSize sizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mode_ = 2;
    std::optional<core::StickFunction> move_;
    bool switchesMarked_ = false;
};

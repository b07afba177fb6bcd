#pragma once

#include <QRegion>
#include <QStaticText>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "core/channel_state.h"

// The adapter's channels as a game sees them: a bar per axis, a lamp per button. However fast reports come,
// it repaints at most once per frame of the screen it is on, and only the rows that changed.
class ChannelView : public QWidget {
    Q_OBJECT

public:
    explicit ChannelView(QWidget* parent = nullptr);

    void Show(const core::ChannelState& state);
    void Clear();
    const core::ChannelState& Shown() const { return state_; }
    // The refresh interval of the screen it is on, in milliseconds.
    int FrameInterval() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NextFrame();
    QRect Row(std::size_t row) const;

    core::ChannelState state_;
    // Laid out once per change, not once per paint.
    std::vector<QStaticText> names_;
    std::vector<QStaticText> values_;
    QTimer frame_;  // runs only while reports keep coming
    QRegion dirty_;
};

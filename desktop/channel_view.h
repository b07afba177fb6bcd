#pragma once

#include <QStaticText>
#include <QWidget>

#include <vector>

#include "core/channel_state.h"
#include "desktop/number_glyphs.h"

// The adapter's channels as a game sees them: a bar per axis, a lamp per button. It repaints only what changed,
// once per state shown: the adapter session shows at most one state per frame of the screen (FrameInterval),
// however fast reports come.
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
    void changeEvent(QEvent* event) override;

private:
    QRect Row(std::size_t row) const;
    QRect Name(std::size_t row) const;

    core::ChannelState state_;
    // Laid out once per change of the axes, not once per paint; the values, which change every frame, are
    // drawn from glyphs looked up once per font.
    std::vector<QStaticText> names_;
    NumberGlyphs digits_;
};

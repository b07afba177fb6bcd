#pragma once

#include <QProgressBar>
#include <optional>

// One layer's value of one axis as a bar with its number, in that layer's own range; a dead band, the values that a
// game reads as the centre, is hatched over it. A progress bar, so that a screen reader reads its value and range.
class LayerBar : public QProgressBar {
    Q_OBJECT

public:
    struct Band {
        int low;
        int high;

        bool operator==(const Band&) const = default;
    };

    explicit LayerBar(QWidget* parent = nullptr);

    // A value outside the range shows at its end, with its own number.
    void Show(int value, int minimum, int maximum);
    // Nothing read: an empty bar without a number.
    void ShowNothing();
    void SetDeadBand(std::optional<Band> band);
    // Words before the number, such as the game-controller element the value becomes.
    void SetPrefix(const QString& prefix);
    const std::optional<Band>& DeadBand() const { return band_; }
    // The value as last shown, unclamped; none when nothing is shown.
    const std::optional<int>& Shown() const { return shown_; }

    QString text() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> shown_;
    std::optional<Band> band_;
    QString prefix_;
};

#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QSpinBox;

// The adapter's window: the eight option boxes in bit order, then "ab Kanal", the first button channel and
// "zu Buttons".
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    QCheckBox* OptionBox(std::size_t bit) const { return optionBoxes_[bit]; }
    QSpinBox* ChannelSpinBox() const { return channel_; }

private:
    std::array<QCheckBox*, 8> optionBoxes_{};
    QLabel* fromChannel_ = nullptr;
    QSpinBox* channel_ = nullptr;
    QLabel* toButtons_ = nullptr;
};

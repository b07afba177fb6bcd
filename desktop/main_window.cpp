#include "desktop/main_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/config_report.h"

namespace {

constexpr const char* kOptionCaptions[] = {"X invertieren",          "Y invertieren",          "Z invertieren",
                                           "rX invertieren",         "rY invertieren",         "Kanal 1 und 2 tauschen",
                                           "Kanal 3 und 4 tauschen", "Kanal  1,2 und Kanal 3,4 tauschen"};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Tarvik RC"));
    auto* column = new QVBoxLayout(this);
    for (std::size_t bit = 0; bit < optionBoxes_.size(); ++bit) {
        optionBoxes_[bit] = new QCheckBox(QString::fromUtf8(kOptionCaptions[bit]), this);
        column->addWidget(optionBoxes_[bit]);
    }
    auto* channelRow = new QHBoxLayout;
    fromChannel_ = new QLabel(QStringLiteral("ab Kanal"), this);
    channel_ = new QSpinBox(this);
    channel_->setRange(core::kFirstButtonChannelMin, core::kFirstButtonChannelMax);
    channel_->setValue(core::kFirstButtonChannelStart);
    toButtons_ = new QLabel(QStringLiteral("zu Buttons"), this);
    channelRow->addWidget(fromChannel_);
    channelRow->addWidget(channel_);
    channelRow->addWidget(toButtons_);
    channelRow->addStretch();
    column->addLayout(channelRow);
}

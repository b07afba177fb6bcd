#include "desktop/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "desktop/adapter_lines.h"
#include "desktop/adapter_session.h"
#include "desktop/channel_view.h"
#include "desktop/main_window_design.h"
#include "desktop/setup_dialog.h"
#include "desktop/translation.h"
#include "linux/adapter_name.h"
#include "linux/config_file.h"

namespace {

QCheckBox* NewBox(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(caption);
    return box;
}

QFrame* NewRule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), session_(new AdapterSession(this)), configFile_(tarvik::ConfigFilePath()) {
    setWindowTitle(QStringLiteral("Tarvik RC"));
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);

    for (std::size_t bit = 0; bit < optionBoxes_.size(); ++bit) {
        const auto& box = design::kOptionBoxes[bit];
        optionBoxes_[bit] = NewBox(Caption(box.caption), box.name, this);
        column->addWidget(optionBoxes_[bit]);
        connect(optionBoxes_[bit], &QCheckBox::toggled, this, &MainWindow::OptionsChanged);
    }

    auto* channelRow = new QHBoxLayout;
    fromChannel_ = new QLabel(Caption(design::kFromChannel.caption), this);
    fromChannel_->setObjectName(QString::fromLatin1(design::kFromChannel.name));
    channel_ = new QSpinBox(this);
    channel_->setObjectName(QString::fromLatin1(design::kChannelToButtons));
    channel_->setRange(core::kFirstButtonChannelMin, core::kFirstButtonChannelMax);
    channel_->setValue(core::kFirstButtonChannelStart);
    channel_->setAlignment(Qt::AlignRight);
    // Typed digits count once the entry is committed (Enter or leaving the field), so 10 is sent as 10 alone.
    channel_->setKeyboardTracking(false);
    toButtons_ = new QLabel(Caption(design::kToButtons.caption), this);
    toButtons_->setObjectName(QString::fromLatin1(design::kToButtons.name));
    fromChannel_->setBuddy(channel_);
    channel_->setAccessibleName(fromChannel_->text() + QLatin1Char(' ') + toButtons_->text());
    channelRow->addWidget(fromChannel_);
    channelRow->addWidget(channel_);
    channelRow->addWidget(toButtons_);
    channelRow->addStretch();
    column->addLayout(channelRow);
    connect(channel_, &QSpinBox::valueChanged, this, &MainWindow::OptionsChanged);

    column->addWidget(NewRule(this));
    selector_ = new QComboBox(this);
    selector_->setObjectName(QStringLiteral("AdapterSelector"));
    selector_->setAccessibleName(tr("Adapter"));
    column->addWidget(selector_);
    connect(selector_, &QComboBox::activated, this, [this](int index) {
        if (session_->Taken() != static_cast<std::size_t>(index)) session_->Take(static_cast<std::size_t>(index));
    });

    channels_ = new ChannelView(this);
    channels_->setObjectName(QStringLiteral("Channels"));
    channels_->setAccessibleName(tr("Kanäle"));
    column->addWidget(channels_);

    setUp_ = new QPushButton(tr("Einrichten..."), this);
    setUp_->setObjectName(QStringLiteral("SetUp"));
    column->addWidget(setUp_, 0, Qt::AlignLeft);
    connect(setUp_, &QPushButton::clicked, this, &MainWindow::OpenSetup);

    column->addWidget(NewRule(this));
    sendOnPlug_ = NewBox(tr("Gespeicherte Konfiguration beim Einstecken senden"), "SendOnPlug", this);
    column->addWidget(sendOnPlug_);
    startWithSession_ = NewBox(tr("Mit der Sitzung starten"), "StartWithSession", this);
    column->addWidget(startWithSession_);
    connect(startWithSession_, &QCheckBox::toggled, this, &MainWindow::startWithSessionToggled);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(status_);

    ShowSaved();
    connect(sendOnPlug_, &QCheckBox::toggled, this, &MainWindow::Save);
    connect(session_, &AdapterSession::changed, this, &MainWindow::AdaptersChanged);
    connect(session_, &AdapterSession::taken, this, &MainWindow::SendOnTake);
    connect(session_, &AdapterSession::channelsRead, channels_, &ChannelView::Show);
    connect(session_, &AdapterSession::readsDropped, this, [this](std::size_t count) {
        ShowStatus(DroppedLine(session_->Present()[*session_->Taken()], count));
    });
    session_->Start();
    if (!configProblem_.isEmpty()) ShowStatus(configProblem_);
}

void MainWindow::ShowSaved() {
    const tarvik::LoadedConfig loaded = tarvik::LoadConfig(configFile_);
    configSaved_ = loaded.found && loaded.problem.empty();
    configProblem_ = QString::fromStdString(loaded.problem);
    config_ = loaded.config;
    ShowOptions(config_.options);
    sendOnPlug_->setChecked(config_.sendOnTake);
}

// Shows options sent otherwise than by the boxes, without sending them again.
void MainWindow::ShowOptions(const core::AdapterOptions& options) {
    for (std::size_t bit = 0; bit < optionBoxes_.size(); ++bit) {
        const QSignalBlocker quiet(optionBoxes_[bit]);
        optionBoxes_[bit]->setChecked(options.options[bit]);
    }
    const QSignalBlocker quiet(channel_);
    channel_->setValue(static_cast<int>(options.firstButtonChannel));
}

void MainWindow::Save() {
    configSaved_ = true;
    config_.options = Options();
    config_.sendOnTake = sendOnPlug_->isChecked();
    const std::string failed = tarvik::SaveConfig(configFile_, config_);
    if (!failed.empty()) ShowStatus(QString::fromStdString(failed));
}

void MainWindow::OpenSetup() {
    config_.options = Options();
    auto* dialog = new SetupDialog(session_, config_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SetupDialog::configured, this, [this](const core::AdapterOptions& options, core::AdapterReading reading) {
        ShowOptions(options);
        config_.reading = reading;
        Save();
    });
    connect(dialog, &SetupDialog::stickModeChosen, this, [this](int mode) {
        config_.stickMode = mode;
        Save();
    });
    dialog->open();
}

void MainWindow::SendOnTake() {
    if (!configSaved_ || !sendOnPlug_->isChecked()) return;
    if (const QString refused = session_->Send(Options()); !refused.isEmpty()) ShowStatus(refused);
}

core::AdapterOptions MainWindow::Options() const {
    core::AdapterOptions options;
    for (std::size_t bit = 0; bit < optionBoxes_.size(); ++bit) options.options[bit] = optionBoxes_[bit]->isChecked();
    options.firstButtonChannel = channel_->value();
    return options;
}

bool MainWindow::HoldsAdapter() const { return held_; }

void MainWindow::setStartWithSession(bool start) {
    const QSignalBlocker quiet(startWithSession_);
    startWithSession_->setChecked(start);
}

void MainWindow::OptionsChanged() {
    const QString refused = session_->Send(Options());
    if (!refused.isEmpty()) {
        ShowStatus(refused);
    } else if (held_) {
        ShowStatus(QString::fromStdString(tarvik::Describe(session_->Present()[*session_->Taken()])));
    }
    Save();
}

void MainWindow::AdaptersChanged() {
    const auto& present = session_->Present();
    {
        const QSignalBlocker quiet(selector_);
        selector_->clear();
        for (const auto& adapter : present) selector_->addItem(QString::fromStdString(tarvik::Describe(adapter)));
        if (session_->Taken()) selector_->setCurrentIndex(static_cast<int>(*session_->Taken()));
    }
    selector_->setVisible(present.size() > 1);

    const bool held = session_->State() == AdapterSession::Access::Held;
    for (QWidget* control : std::initializer_list<QWidget*>{optionBoxes_[0], optionBoxes_[1], optionBoxes_[2],
                                                            optionBoxes_[3], optionBoxes_[4], optionBoxes_[5],
                                                            optionBoxes_[6], optionBoxes_[7], channel_, fromChannel_,
                                                            toButtons_, setUp_}) {
        control->setEnabled(held);
    }
    if (!held) channels_->Clear();
    switch (session_->State()) {
        case AdapterSession::Access::None:
            // A device refused names itself and why, as `tarvik-rc list` does.
            ShowStatus(session_->Refused().empty() ? tr("Kein Adapter angeschlossen")
                                                   : RefusalLine(session_->Refused().front()));
            break;
        case AdapterSession::Access::PermissionDenied:
            ShowStatus(AdapterSession::PermissionLine(present[*session_->Taken()].node));
            break;
        case AdapterSession::Access::Held:
            ShowStatus(QString::fromStdString(tarvik::Describe(present[*session_->Taken()])));
            break;
    }
    if (held != held_) {
        held_ = held;
        emit adapterHeldChanged(held);
    }
}

void MainWindow::ShowStatus(const QString& line) { status_->setText(line); }

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    session_->SetFrameInterval(channels_->FrameInterval());
    session_->SetReading(true);
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    session_->SetReading(false);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closingHides_) {
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}

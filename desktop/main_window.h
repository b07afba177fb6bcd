#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "core/config_report.h"
#include "core/saved_config.h"

class AdapterSession;
class ChannelView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The adapter's window: the eight option boxes in bit order, then "ab Kanal", the first button channel and
// "zu Buttons"; the adapter selector, the channels live, "Einrichten..." (the guided setup), the program's
// settings and a status line. Every change of an option sends the whole configuration to the adapter held.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    QCheckBox* OptionBox(std::size_t bit) const { return optionBoxes_[bit]; }
    QSpinBox* ChannelSpinBox() const { return channel_; }
    QComboBox* AdapterSelector() const { return selector_; }
    ChannelView* Channels() const { return channels_; }
    QPushButton* SetUpButton() const { return setUp_; }
    QLabel* StatusLine() const { return status_; }
    QCheckBox* StartWithSessionBox() const { return startWithSession_; }
    QCheckBox* SendOnPlugBox() const { return sendOnPlug_; }

    core::AdapterOptions Options() const;
    bool HoldsAdapter() const;

    // While a tray icon shows, closing the window hides it; otherwise closing quits.
    void setClosingHides(bool hides) { closingHides_ = hides; }
    void setStartWithSession(bool start);
    // The status line, also for what the session around the window has to say.
    void ShowStatus(const QString& line);

signals:
    void adapterHeldChanged(bool held);
    void startWithSessionToggled(bool start);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OptionsChanged();
    void ShowSaved();
    void ShowOptions(const core::AdapterOptions& options);
    void OpenSetup();
    void Save();
    void SendOnTake();
    void AdaptersChanged();

    std::array<QCheckBox*, 8> optionBoxes_{};
    QLabel* fromChannel_ = nullptr;
    QSpinBox* channel_ = nullptr;
    QLabel* toButtons_ = nullptr;
    QComboBox* selector_ = nullptr;
    ChannelView* channels_ = nullptr;
    QPushButton* setUp_ = nullptr;
    QCheckBox* sendOnPlug_ = nullptr;
    QCheckBox* startWithSession_ = nullptr;
    QLabel* status_ = nullptr;
    AdapterSession* session_ = nullptr;
    bool closingHides_ = false;
    bool held_ = false;
    const std::string configFile_;
    core::SavedConfig config_;  // as saved last: the boxes' options and what only the file keeps
    bool configSaved_ = false;  // there is a configuration of the user's to send when an adapter is taken
    QString configProblem_;
};

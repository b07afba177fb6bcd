#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/channel_state.h"
#include "core/saved_config.h"
#include "core/setup_sequence.h"

class AdapterSession;
class ChannelView;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TransmitterView;

// "Einrichten...": the guided setup of core::SetupSequence, as the command runs it, on the window's adapter
// session: each prompt with the transmitter drawn, the channels live, and the outcome; at the end the
// switches step, whose proposal "Kanal N verwenden" takes and "Überspringen" skips. Cancelling, closing or
// any failure but an unplug sends the configuration saved before the setup began back to the adapter; so do
// hiding the window it belongs to, which hides it too, and the program's quit.
class SetupDialog : public QDialog {
    Q_OBJECT

public:
    // What the game sees after this setup, as the command's setup gives it by default.
    static constexpr core::SetupTarget kTarget = core::SetupTarget::Rc;

    SetupDialog(AdapterSession* session, const core::SavedConfig& saved, QWidget* parent = nullptr);

    QComboBox* ModeSelector() const { return mode_; }
    TransmitterView* Transmitter() const { return transmitter_; }
    QLabel* PromptLine() const { return prompt_; }
    QLabel* Outcome() const { return outcome_; }
    ChannelView* Channels() const { return channels_; }
    QLabel* Findings() const { return findings_; }
    // While the rest prompt waits: which channel keeps it waiting.
    QLabel* Unsettled() const { return unsettled_; }
    // During the switches step; null before it.
    QPushButton* UseButton() const { return use_; }
    QPushButton* SkipButton() const { return skip_; }
    bool Ended() const { return ended_; }

    void reject() override;
    // Where the window saved what the setup found, for the outcome; called while `configured` is handled.
    void SetSavedLine(const QString& line);

signals:
    // The setup's options were sent and confirmed by its check.
    void configured(const core::AdapterOptions& options, core::AdapterReading reading);
    void stickModeChosen(int mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::SampleTime Now() const;
    void OnChannels(const core::ChannelState& state);
    void OnSessionChanged();
    void OnSent(quint64 ticket);
    void OnSendFailed(const QString& line, quint64 ticket);
    void Take(const std::vector<core::SetupEvent>& events);
    void Show(const core::SendOptions& send);
    void Show(const core::ShowPrompt& prompt);
    void Show(const core::FunctionSeen& seen);
    void Show(const core::SwitchesFound& found);
    void Show(const core::TryAgain& again);
    void Show(const core::SetupDone& done);
    void Show(const core::SetupFailed& failed);
    void ShowUnsettled();
    void End(const QString& heading, const QString& outcome);

    AdapterSession* const session_;
    const core::SavedConfig saved_;
    const std::string syspath_;  // of the adapter held when the setup began
    core::SetupSequence sequence_;
    QElapsedTimer clock_;
    QTimer tick_;  // while the setup runs
    bool ended_ = false;
    bool checking_ = false;
    std::deque<core::SetupEvent> waiting_;  // for the send awaited
    quint64 awaited_ = 0;                   // the send not yet known to be written
    QString refusal_;                       // of the first send that failed
    QString savedLine_;
    QComboBox* mode_ = nullptr;
    TransmitterView* transmitter_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* unsettled_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* findings_ = nullptr;
    ChannelView* channels_ = nullptr;
    QLabel* outcome_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* skip_ = nullptr;
};

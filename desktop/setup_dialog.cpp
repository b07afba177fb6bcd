#include "desktop/setup_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/option_captions.h"
#include "core/options_text.h"
#include "desktop/adapter_session.h"
#include "desktop/channel_view.h"
#include "desktop/translation.h"
#include "desktop/transmitter_view.h"

namespace {

QString FunctionWord(core::StickFunction function) {
    switch (function) {
        case core::StickFunction::Roll:
            return SetupDialog::tr("Rollen");
        case core::StickFunction::Pitch:
            return SetupDialog::tr("Nicken");
        case core::StickFunction::Throttle:
            return SetupDialog::tr("Gas");
        case core::StickFunction::Yaw:
            return SetupDialog::tr("Gieren");
    }
    return {};
}

QString MoveText(core::StickFunction function) {
    switch (function) {
        case core::StickFunction::Roll:
            return SetupDialog::tr("Rollen nach rechts");
        case core::StickFunction::Pitch:
            return SetupDialog::tr("Nicken nach vorn (Nase runter)");
        case core::StickFunction::Throttle:
            return SetupDialog::tr("Gas nach oben");
        case core::StickFunction::Yaw:
            return SetupDialog::tr("Gieren nach rechts");
    }
    return {};
}

// The options as the window's boxes name them; the bytes are for the tooltip.
QString OptionsWords(const core::AdapterOptions& options) {
    QStringList words;
    for (std::size_t bit = 0; bit < core::kOptionCaptions.size(); ++bit) {
        if (options.options[bit]) words << Caption(core::kOptionCaptions[bit]);
    }
    return words.isEmpty() ? SetupDialog::tr("keine Option gesetzt") : words.join(QStringLiteral(", "));
}

QString Bytes(const core::AdapterOptions& options) {
    return QString::fromStdString(core::ReportHex(core::EncodeConfigReport(options)));
}

QString UnsettledLine(const std::vector<std::size_t>& axes) {
    if (axes.empty()) return {};
    QStringList channels;
    for (const std::size_t axis : axes) channels << QString::number(axis + 1);
    return (axes.size() == 1 ? SetupDialog::tr("Kanal %1 ist nicht in Ruhe")
                             : SetupDialog::tr("Kanäle %1 sind nicht in Ruhe"))
        .arg(channels.join(QStringLiteral(", ")));
}

// As often as the command ticks.
constexpr int kTickMs = 250;

std::string HeldSyspath(const AdapterSession& session) {
    if (session.State() != AdapterSession::Access::Held) return {};
    return session.Present()[*session.Taken()].syspath;
}

}  // namespace

SetupDialog::SetupDialog(AdapterSession* session, const core::SavedConfig& saved, QWidget* parent)
    : QDialog(parent),
      session_(session),
      saved_(saved),
      syspath_(HeldSyspath(*session)),
      sequence_(saved.options, kTarget, saved.reading) {
    setWindowTitle(tr("Einrichten"));
    setObjectName(QStringLiteral("SetupDialog"));
    auto* column = new QVBoxLayout(this);

    auto* modeRow = new QHBoxLayout;
    auto* modeLabel = new QLabel(tr("Knüppelbelegung:"), this);
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("StickMode"));
    mode_->addItem(tr("Mode 1 (Gas rechts)"), 1);
    mode_->addItem(tr("Mode 2 (Gas links)"), 2);
    mode_->setCurrentIndex(saved.stickMode == 1 ? 0 : 1);
    modeLabel->setBuddy(mode_);
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(mode_);
    modeRow->addStretch();
    column->addLayout(modeRow);

    transmitter_ = new TransmitterView(this);
    transmitter_->setObjectName(QStringLiteral("Transmitter"));
    transmitter_->SetMode(saved.stickMode);
    column->addWidget(transmitter_);
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] {
        const int mode = mode_->currentData().toInt();
        transmitter_->SetMode(mode);
        emit stickModeChosen(mode);
    });

    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("Prompt"));
    QFont bigger = prompt_->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
    bigger.setBold(true);
    prompt_->setFont(bigger);
    prompt_->setWordWrap(true);
    column->addWidget(prompt_);
    unsettled_ = new QLabel(this);
    unsettled_->setObjectName(QStringLiteral("Unsettled"));
    unsettled_->setWordWrap(true);
    column->addWidget(unsettled_);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    column->addWidget(progress_);
    findings_ = new QLabel(this);
    findings_->setObjectName(QStringLiteral("Findings"));
    findings_->setWordWrap(true);
    column->addWidget(findings_);

    channels_ = new ChannelView(this);
    channels_->setObjectName(QStringLiteral("SetupChannels"));
    channels_->setAccessibleName(tr("Kanäle"));
    // Room for the adapter's rows from the start, so that the dialog does not squeeze them.
    channels_->setMinimumHeight(channels_->sizeHint().height());
    column->addWidget(channels_);

    outcome_ = new QLabel(this);
    outcome_->setObjectName(QStringLiteral("Outcome"));
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(outcome_);

    buttons_ = new QDialogButtonBox(this);
    buttons_->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons_, &QDialogButtonBox::rejected, this, &SetupDialog::reject);
    column->addWidget(buttons_);
    // As wide from the start as the switches step's row of buttons, the widest row the dialog shows, so that it keeps
    // one width from its first prompt to its outcome; the lines wrap within it.
    {
        std::unique_ptr<QPushButton> skip(buttons_->addButton(tr("Überspringen"), QDialogButtonBox::ActionRole));
        std::unique_ptr<QPushButton> use(buttons_->addButton(
            tr("Kanal %1 verwenden").arg(core::kFirstButtonChannelMax), QDialogButtonBox::AcceptRole));
        setFixedWidth(sizeHint().width());
    }

    // Time passes for the sequence even while no report comes: a device may report only on change, and
    // a stick held still at its end then sends nothing.
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, [this] {
        Take(sequence_.Tick(Now()));
        ShowUnsettled();
    });
    connect(session_, &AdapterSession::channelsRead, this, &SetupDialog::OnChannels);
    connect(session_, &AdapterSession::changed, this, &SetupDialog::OnSessionChanged);
    connect(session_, &AdapterSession::sent, this, &SetupDialog::OnSent);
    connect(session_, &AdapterSession::sendFailed, this, &SetupDialog::OnSendFailed);
    // Leaving the window (to the tray) or the program (Beenden, logout) leaves the setup: the saved
    // configuration goes back at once, where an unseen setup would wait, unread, for its time-out.
    if (parent) parent->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SetupDialog::reject);

    clock_.start();
    if (syspath_.empty()) {
        Take(sequence_.Unplugged());
    } else {
        Take(sequence_.Start(Now()));
        // What the adapter showed before: a device that reports only on change may send nothing more while the
        // sticks rest. Under other options a value that differs comes as soon as the adapter takes the neutral ones.
        if (!ended_ && session_->LastChannels()) OnChannels(*session_->LastChannels());
        if (!ended_) tick_.start();
    }
}

core::SampleTime SetupDialog::Now() const { return core::SampleTime(clock_.elapsed()); }

// The dialog closes now, and at the program's quit no send's outcome comes any more: nothing waits for the send not yet
// known to be written. A setup under way voids what waited for it and sends the saved configuration back behind it;
// one that has ended keeps what it found, which its last send takes to the adapter.
void SetupDialog::reject() {
    if (!sequence_.Finished()) waiting_.clear();
    awaited_ = 0;
    Take(sequence_.Cancel());
    QDialog::reject();
}

bool SetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Hide) reject();
    return QDialog::eventFilter(watched, event);
}

void SetupDialog::OnChannels(const core::ChannelState& state) {
    channels_->Show(state);
    if (sequence_.Finished()) return;
    Take(sequence_.Sample(state, Now()));
    progress_->setValue(static_cast<int>(std::lround(sequence_.Progress() * 100)));
    ShowUnsettled();
}

void SetupDialog::ShowUnsettled() {
    unsettled_->setText(ended_ ? QString() : UnsettledLine(sequence_.Unsettled(Now())));
}

void SetupDialog::SetSavedLine(const QString& line) { savedLine_ = line; }

void SetupDialog::OnSessionChanged() {
    if (HeldSyspath(*session_) != syspath_) Take(sequence_.Unplugged());
}

// The adapter is written off this thread: what the sequence asked for after a send waits until that send is
// known to be written, so that a refusal voids it as the sequence's rule says.
void SetupDialog::Take(const std::vector<core::SetupEvent>& events) {
    waiting_.insert(waiting_.end(), events.begin(), events.end());
    while (!ended_ && awaited_ == 0 && !waiting_.empty()) {
        const core::SetupEvent event = std::move(waiting_.front());
        waiting_.pop_front();
        std::visit([this](const auto& e) { Show(e); }, event);
    }
}

void SetupDialog::OnSent(quint64 ticket) {
    if (ticket != awaited_) return;
    awaited_ = 0;
    Take({});
}

void SetupDialog::OnSendFailed(const QString& line, quint64 ticket) {
    if (ticket != awaited_) return;
    awaited_ = 0;
    waiting_.clear();
    if (refusal_.isEmpty()) refusal_ = line;
    Take(sequence_.SendFailed());
}

void SetupDialog::Show(const core::SendOptions& send) {
    awaited_ = session_->Send(send.options);
    using Purpose = core::SendOptions::Purpose;
    if (send.purpose == Purpose::Restore || send.purpose == Purpose::Neutral || send.purpose == Purpose::Final) return;
    findings_->setToolTip(Bytes(send.options));
    if (send.purpose == Purpose::LookForSwitches) {
        findings_->setText(
            tr("Buttons vorübergehend ab Kanal %1, damit Schalter auf den Kanälen %2 bis %3 zu sehen sind")
                .arg(core::kLookingFirstButtonChannel)
                .arg(core::kFirstSwitchChannel)
                .arg(core::kFirstButtonChannelMax));
        return;
    }
    QString line = tr("Gesendet: %1").arg(OptionsWords(send.options));
    if (send.purpose == Purpose::SolvedAgain) {
        line = tr("Die Prüfung zeigt, dass der Adapter die Optionen anders liest; neu berechnet") + QLatin1Char('\n') +
               line;
    }
    findings_->setText(line);
}

void SetupDialog::Show(const core::ShowPrompt& prompt) {
    if (prompt.prompt == core::SetupPrompt::Switches) {
        prompt_->setText(tr("Die Schalter umlegen, die Buttons sein sollen"));
        transmitter_->SetMove(std::nullopt);
        transmitter_->SetSwitchesMarked(true);
        progress_->hide();
        skip_ = buttons_->addButton(tr("Überspringen"), QDialogButtonBox::ActionRole);
        skip_->setObjectName(QStringLiteral("SkipSwitches"));
        use_ = buttons_->addButton(tr("Kanal verwenden"), QDialogButtonBox::AcceptRole);
        use_->setObjectName(QStringLiteral("UseSwitch"));
        use_->setEnabled(false);
        connect(skip_, &QPushButton::clicked, this, [this] { Take(sequence_.SkipSwitches()); });
        connect(use_, &QPushButton::clicked, this, [this] { Take(sequence_.TakeSwitch()); });
        return;
    }
    checking_ = prompt.check > 0;
    const bool rest = prompt.prompt == core::SetupPrompt::Rest;
    const QString text = rest ? tr("Knüppel in die Mitte, Gas ganz nach unten") : MoveText(prompt.function);
    prompt_->setText(checking_ ? tr("Prüfung: %1").arg(text) : text);
    transmitter_->SetMove(rest ? std::nullopt : std::optional(prompt.function));
    progress_->setValue(0);
}

void SetupDialog::Show(const core::FunctionSeen& seen) {
    if (checking_) return;  // a check's findings only tell whether it passed
    findings_->setText(tr("%1: Kanal %2, %3")
                           .arg(FunctionWord(seen.function))
                           .arg(seen.movement.axis + 1)
                           .arg(seen.movement.direction > 0 ? tr("steigend") : tr("fallend")));
}

void SetupDialog::Show(const core::SwitchesFound& found) {
    if (found.channels.empty()) {
        findings_->setText(tr("Gerade kein Schalter umgelegt"));
        use_->setText(tr("Kanal verwenden"));
        use_->setEnabled(false);
        return;
    }
    QStringList channels;
    for (const int channel : found.channels) channels << QString::number(channel);
    findings_->setText((found.channels.size() == 1 ? tr("Schalter auf Kanal %1") : tr("Schalter auf den Kanälen %1"))
                           .arg(channels.join(QStringLiteral(", "))));
    use_->setText(tr("Kanal %1 verwenden").arg(found.channels.front()));
    use_->setEnabled(true);
    use_->setDefault(true);
}

void SetupDialog::Show(const core::TryAgain& again) {
    findings_->setText(again.reason == core::TryAgainReason::SeveralAxes
                           ? tr("Mehr als eine Achse bewegt: noch einmal")
                           : tr("Dieser Knüppel wurde schon gefunden: noch einmal"));
}

void SetupDialog::Show(const core::SetupDone& done) {
    // The window saves what was found, and says where, before the outcome is written.
    savedLine_.clear();
    emit configured(done.options, done.reading);
    const int buttons = static_cast<int>(done.options.firstButtonChannel);
    QStringList lines;
    if (done.buttons == core::ButtonsChoice::TimedOut) {
        lines << tr("Kein Schalter innerhalb von 30 s übernommen; die Buttons bleiben ab Kanal %1.").arg(buttons);
    }
    lines << tr("Prüfung bestanden: Rollen, Nicken, Gas und Gieren kommen an, wie ein Spiel sie erwartet.");
    QString set = tr("Eingestellt: %1").arg(OptionsWords(done.options));
    if (buttons != static_cast<int>(saved_.options.firstButtonChannel)) set += tr(", Buttons ab Kanal %1").arg(buttons);
    lines << set;
    if (!savedLine_.isEmpty()) lines << savedLine_;
    outcome_->setToolTip(Bytes(done.options));
    End(tr("Eingerichtet"), lines.join(QLatin1Char('\n')));
}

void SetupDialog::Show(const core::SetupFailed& failed) {
    const QString restored = tr("Die vorher gespeicherte Konfiguration ist zurückgesendet.");
    outcome_->setToolTip(Bytes(saved_.options));
    const QString heading = tr("Nicht eingerichtet");
    switch (failed.reason) {
        case core::SetupFailure::Cancelled:
            return End(heading, tr("Abgebrochen. %1").arg(restored));
        case core::SetupFailure::TimedOut:
            return End(heading, tr("Keine Bewegung innerhalb von 30 s. %1").arg(restored));
        case core::SetupFailure::NotSettled:
            return End(heading, tr("Die Knüppel kamen nicht in der Mitte zur Ruhe: loslassen (%1). %2")
                                    .arg(UnsettledLine(failed.unsettled), restored));
        case core::SetupFailure::Unreachable:
            return End(heading,
                       tr("Der Sender sendet seine ersten vier Kanäle in der Reihenfolge %1, die der Adapter nicht auf "
                          "AETR bringen kann: die Kanalreihenfolge (Channel map) im Systemmenü des Senders auf AETR "
                          "stellen und erneut einrichten.")
                           .arg(QString::fromStdString(failed.order)) +
                       QLatin1Char('\n') + restored);
        case core::SetupFailure::NoReadingFits:
            return End(
                heading,
                tr("Die Prüfung passt zu keiner Art, wie der Adapter seine Optionen lesen kann. %1").arg(restored));
        case core::SetupFailure::Unplugged:
            outcome_->setToolTip({});
            return End(heading, tr("Der Adapter wurde während der Einrichtung abgezogen; nichts gespeichert."));
        case core::SetupFailure::SendFailed:
            return End(
                heading,
                refusal_ + QLatin1Char('\n') +
                    (failed.restored
                         ? restored
                         : tr("Die vorher gespeicherte Konfiguration konnte auch nicht zurückgesendet werden.")));
    }
}

void SetupDialog::End(const QString& heading, const QString& outcome) {
    tick_.stop();
    transmitter_->SetMove(std::nullopt);
    transmitter_->SetSwitchesMarked(false);
    prompt_->setText(heading);
    unsettled_->clear();
    progress_->hide();
    outcome_->setText(outcome);
    // The button that ended the setup may be the one whose click is still being handled.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        button->hide();
        button->deleteLater();
    }
    use_ = skip_ = nullptr;
    buttons_->addButton(tr("Schließen"), QDialogButtonBox::RejectRole);
    ended_ = true;
}

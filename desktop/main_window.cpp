#include "desktop/main_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "desktop/adapter_lines.h"
#include "desktop/adapter_session.h"
#include "desktop/channel_view.h"
#include "desktop/error_lines.h"
#include "desktop/filter_release.h"
#include "desktop/games_view.h"
#include "desktop/main_window_design.h"
#include "desktop/profile_bar.h"
#include "desktop/run_follower.h"
#include "desktop/setup_dialog.h"
#include "desktop/translation.h"
#include "linux/adapter_name.h"
#include "linux/config_file.h"
#include "linux/profile_path.h"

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
    profiles_ = new ProfileBar(this);
    profiles_->setObjectName(QStringLiteral("Profiles"));
    column->addWidget(profiles_);
    column->addWidget(NewRule(this));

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
    games_ = new QPushButton(tr("Was Spiele sehen..."), this);
    games_->setObjectName(QStringLiteral("WhatGamesSee"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(setUp_);
    buttonRow->addWidget(games_);
    buttonRow->addStretch();
    column->addLayout(buttonRow);
    connect(setUp_, &QPushButton::clicked, this, &MainWindow::OpenSetup);
    connect(games_, &QPushButton::clicked, this, &MainWindow::OpenGames);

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

    // Half a second after the last change: key repeat on the spin box and quick clicks are one save.
    saveSoon_.setSingleShot(true);
    saveSoon_.setInterval(500);
    connect(&saveSoon_, &QTimer::timeout, this, &MainWindow::Save);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::Save);
    // The folders, not the file: a save elsewhere renames a new file over it, which ends a watch on the file.
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        WatchFolders();
        Follow();
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &MainWindow::Follow);
    runs_ = new RunFollower(this);
    connect(runs_, &RunFollower::changed, this, &MainWindow::Follow);
    WatchFolders();
    Follow();
    Show(config_);
    connect(sendOnPlug_, &QCheckBox::toggled, this, [this](bool on) { Changed({.sendOnTake = on}); });
    connect(session_, &AdapterSession::changed, this, &MainWindow::AdaptersChanged);
    connect(session_, &AdapterSession::taken, this, &MainWindow::SendOnTake);
    connect(session_, &AdapterSession::sendFailed, this, &MainWindow::ShowStatus);
    connect(session_->Filters(), &FilterRelease::stayed, this, &MainWindow::ShowStatus);
    connect(session_, &AdapterSession::channelsRead, channels_, &ChannelView::Show);
    connect(session_, &AdapterSession::readsDropped, this, [this](std::size_t count) {
        ShowStatus(DroppedLine(session_->Present()[*session_->Taken()], count));
    });
    ConnectProfiles();
    session_->Start();
    QStringList problems;
    for (const QString& line : {configProblem_, skippedLine_}) {
        if (!line.isEmpty()) problems << line;
    }
    if (!problems.isEmpty()) ShowStatus(problems.join(QLatin1Char('\n')));
}

void MainWindow::ConnectProfiles() {
    connect(profiles_, &ProfileBar::useRequested, this, &MainWindow::ChooseProfile);
    // A new profile starts as what the window shows, and is the one in use from then on.
    connect(profiles_, &ProfileBar::createRequested, this, [this](const QString& name) {
        Save();
        if (!Refused(tarvik::SaveProfile(configFile_, name.toStdString(), config_))) ChooseProfile(name);
    });
    connect(profiles_, &ProfileBar::renameRequested, this, [this](const QString& from, const QString& to) {
        Save();
        Refused(tarvik::RenameProfile(configFile_, from.toStdString(), to.toStdString()));
        Follow();
    });
    connect(profiles_, &ProfileBar::removeRequested, this, [this](const QString& name) {
        if (!Refused(tarvik::RemoveProfile(configFile_, name.toStdString()))) {
            ShowStatus(tr("Profil „%1“ gelöscht").arg(name));
        }
        Follow();
    });
    connect(profiles_, &ProfileBar::exportRequested, this, [this](const QString& name, const QString& file) {
        Save();
        // The file dialog has asked before a file is replaced.
        if (!Refused(tarvik::ExportProfile(configFile_, name.toStdString(), file.toStdString(), true))) {
            ShowStatus(tr("Profil „%1“ nach %2 exportiert").arg(name, file));
        }
    });
    connect(profiles_, &ProfileBar::importRequested, this, [this](const QString& file) {
        const tarvik::ProfileOutcome imported = tarvik::ImportProfile(configFile_, file.toStdString(), std::nullopt);
        if (!Refused(imported)) {
            ShowStatus(tr("%1 als Profil „%2“ importiert").arg(file, QString::fromStdString(imported.config.profile)));
        }
        Follow();
    });
}

bool MainWindow::Refused(const tarvik::ProfileOutcome& outcome) {
    if (outcome.error) {
        ShowStatus(ConfigErrorLine(outcome.error));
        return true;
    }
    if (outcome.refusal) {
        ShowStatus(ProfileRefusalLine(outcome.refusal));
        return true;
    }
    return false;
}

// What is not saved yet goes into the profile it was made in, before the other one is taken. A setup under way was
// begun on the profile left: it ends, sending that profile back, so that the one chosen is what the adapter keeps.
void MainWindow::ChooseProfile(const QString& name) {
    // The run gives its game its profile also at a plug: another one here would last only until then.
    if (!runProfile_.isEmpty()) {
        if (name != runProfile_) {
            ShowStatus(tr("Ein Spiel läuft mit dem Profil „%1“; ein anderes lässt sich nach dem Spiel wählen")
                           .arg(runProfile_));
            profiles_->Show(profileNames_, runProfile_);
        }
        return;
    }
    if (setup_) setup_->reject();
    Save();
    if (Refused(tarvik::UseProfile(configFile_, name.toStdString()))) {
        Follow();
        return;
    }
    Follow();
    session_->Send(config_.options);
    if (held_) ShowStatus(QString::fromStdString(tarvik::Describe(session_->Present()[*session_->Taken()])));
}

MainWindow::~MainWindow() { Save(); }

// Reads the file as it is now; the changes not saved yet stay over it. Nothing is sent: whoever changed the file sent
// its options. While a run gives its game a profile, that profile's options show.
void MainWindow::Follow() {
    tarvik::ProfileList list = tarvik::LoadProfiles(configFile_);
    if (const QString run = HeldByRun(list); run != runProfile_) {
        // What was changed and not saved yet goes where it was made, before the other one shows.
        Save();
        ShowStatus(run.isEmpty()
                       ? tr("Das Spiel mit dem Profil „%1“ ist zu Ende").arg(runProfile_)
                       : tr("Ein Spiel läuft mit dem Profil „%1“: der Adapter hat es, und Änderungen gehen in dieses "
                            "Profil")
                             .arg(run));
        runProfile_ = run;
        list = tarvik::LoadProfiles(configFile_);
    }
    const tarvik::LoadedConfig loaded = tarvik::LoadConfig(configFile_);
    FollowOthers(loaded);
    core::SavedConfig shown = loaded.config;
    const tarvik::Profile* held = runProfile_.isEmpty() ? nullptr : list.Find(runProfile_.toStdString());
    if (held) shown.options = held->config.options;
    unsaved_.ApplyTo(shown);
    configSaved_ = (loaded.found && !loaded.error) || unsaved_.options || held;
    const QString problem = ConfigErrorLine(loaded.error);
    if (problem != configProblem_) {
        configProblem_ = problem;
        if (!problem.isEmpty()) ShowStatus(problem);
    }
    if (shown != config_) Show(shown);
    profiles_->Selector()->setEnabled(!held);
    // Before the main file exists there is nothing to make the first profile of; the first save makes it.
    if (loaded.found || held) {
        FollowProfiles(list, held ? runProfile_ : QString::fromStdString(list.inUse));
    } else {
        ShowProfiles({}, {});
    }
}

QString MainWindow::HeldByRun(const tarvik::ProfileList& list) const {
    const QString run = runs_->Profile();
    return !run.isEmpty() && list.Find(run.toStdString()) ? run : QString();
}

// Another program took another profile into use: what was changed here and not saved yet goes into the profile it was
// changed in, not over the one taken. One renamed meanwhile is the one in use now, and takes it.
void MainWindow::SaveIntoProfileLeft(const tarvik::LoadedConfig& loaded) {
    if (unsaved_.Empty() || !loaded.found || loaded.error || loaded.config.profile == config_.profile) return;
    const tarvik::ProfileList list = tarvik::LoadProfiles(configFile_);
    const tarvik::Profile* left = list.Find(config_.profile);
    if (!left) return;
    core::SavedConfig changed = left->config;
    unsaved_.ApplyTo(changed);
    if (Refused(tarvik::SaveProfile(configFile_, config_.profile, changed))) return;
    // Whether the configuration is sent on a plug belongs to the main file, whichever profile is in use.
    unsaved_ = {.sendOnTake = unsaved_.sendOnTake};
}

void MainWindow::FollowOthers(const tarvik::LoadedConfig& loaded) {
    SaveIntoProfileLeft(loaded);
    if (!loaded.found || loaded.error) return;
    // Options another program saved after a change here came later, and that program sent them: they win, so that the
    // adapter has what the window shows and the file holds.
    if (loaded.config.options != fileOptions_) unsaved_.options.reset();
    fileOptions_ = loaded.config.options;
}

void MainWindow::FollowProfiles(const tarvik::ProfileList& list, const QString& inUse) {
    QStringList skipped;
    for (const tarvik::ConfigError& damaged : list.damaged) {
        const QString file = QString::fromStdString(damaged.path);
        if (!skippedFiles_.contains(file)) {
            skippedFiles_.insert(file);
            skipped << SkippedProfileLine(damaged);
        }
    }
    if (list.error) skipped << ConfigErrorLine(list.error);
    if (!skipped.isEmpty()) {
        skippedLine_ = skipped.join(QLatin1Char('\n'));
        ShowStatus(skippedLine_);
    }
    QStringList names;
    for (const tarvik::Profile& profile : list.profiles) names << QString::fromStdString(profile.name);
    ShowProfiles(names, inUse);
}

void MainWindow::ShowProfiles(const QStringList& names, const QString& inUse) {
    if (names == profileNames_ && inUse == profileInUse_) return;
    profileNames_ = names;
    profileInUse_ = inUse;
    profiles_->Show(names, inUse);
    emit profilesChanged(names, inUse);
}

void MainWindow::Show(const core::SavedConfig& config) {
    config_ = config;
    session_->SetKernelFilter(config_.kernelFilter);
    if (gamesView_) gamesView_->SetConfig(config_);
    ShowOptions(config_.options);
    const QSignalBlocker quiet(sendOnPlug_);
    sendOnPlug_->setChecked(config_.sendOnTake);
}

// The file's folder, the folder of the file its links name and the profiles folder; a folder not made yet is watched
// through the nearest one that is.
void MainWindow::WatchFolders() {
    if (configFile_.empty()) return;
    int linkError = 0;
    QStringList wanted;
    for (const std::string& file : {configFile_, tarvik::ConfigFileTarget(configFile_, linkError)}) {
        QFileInfo folder(QFileInfo(QString::fromStdString(file)).absolutePath());
        while (!folder.isDir() && !folder.isRoot()) folder = QFileInfo(folder.absolutePath());
        wanted << folder.absoluteFilePath();
        if (QFileInfo(QString::fromStdString(file)).isFile()) wanted << QString::fromStdString(file);
    }
    QFileInfo profiles(QString::fromStdString(tarvik::ProfilesFolder(configFile_)));
    while (!profiles.isDir() && !profiles.isRoot()) profiles = QFileInfo(profiles.absolutePath());
    wanted << profiles.absoluteFilePath();
    wanted.removeDuplicates();
    // A watch needs the right to read: what may not be read is left out, and watched once the folder's watch sees its
    // mode change.
    wanted.removeIf([](const QString& path) {
        return ::faccessat(AT_FDCWD, path.toLocal8Bit().constData(), R_OK, AT_EACCESS) != 0;
    });
    const QStringList watched = watcher_->files() + watcher_->directories();
    for (const QString& path : watched) {
        if (!wanted.contains(path)) watcher_->removePath(path);
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path)) watcher_->addPath(path);
    }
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

void MainWindow::Changed(const tarvik::ConfigChange& change) {
    change.ApplyTo(config_);
    if (change.options) configSaved_ = true;
    if (change.options) {
        // Sent just now, after what the file holds: this change wins over it.
        const tarvik::LoadedConfig now = tarvik::LoadConfig(configFile_);
        if (now.found && !now.error) fileOptions_ = now.config.options;
        unsaved_.options = change.options;
    }
    if (change.sendOnTake) unsaved_.sendOnTake = change.sendOnTake;
    if (change.reading) unsaved_.reading = change.reading;
    if (change.stickMode) unsaved_.stickMode = change.stickMode;
    if (change.target) unsaved_.target = change.target;
    if (change.kernelFilter) unsaved_.kernelFilter = change.kernelFilter;
    // The run reads its profile's file at a plug: a change of it is saved at once.
    if (change.options && !runProfile_.isEmpty()) {
        Save();
    } else {
        saveSoon_.start();
    }
}

// A save that fails keeps its changes for the next one; the status line says why.
void MainWindow::Save() {
    saveSoon_.stop();
    if (unsaved_.options && !runProfile_.isEmpty() && !SaveIntoRun()) return;
    if (unsaved_.Empty()) return;
    FollowOthers(tarvik::LoadConfig(configFile_));
    if (unsaved_.Empty()) return;
    const tarvik::UpdatedConfig updated = tarvik::UpdateConfig(configFile_, unsaved_);
    if (updated.error) {
        ShowStatus(ConfigErrorLine(updated.error));
        return;
    }
    unsaved_ = {};
    const core::AdapterOptions shown = config_.options;
    config_ = updated.after;
    if (!runProfile_.isEmpty()) config_.options = shown;
    fileOptions_ = updated.after.options;
    configSaved_ = true;
    configProblem_.clear();
}

// The options go into the run's profile; the other keys belong to the main file, whichever profile is shown.
bool MainWindow::SaveIntoRun() {
    const tarvik::ProfileList list = tarvik::LoadProfiles(configFile_);
    const tarvik::Profile* held = list.Find(runProfile_.toStdString());
    if (!held) return true;
    core::SavedConfig changed = held->config;
    changed.options = *unsaved_.options;
    if (Refused(tarvik::SaveProfile(configFile_, runProfile_.toStdString(), changed))) return false;
    unsaved_.options.reset();
    return true;
}

void MainWindow::OpenSetup() {
    Follow();
    auto* dialog = new SetupDialog(session_, config_, this);
    setup_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SetupDialog::configured, this,
            [this, dialog](const core::AdapterOptions& options, core::AdapterReading reading) {
                ShowOptions(options);
                Changed({.options = options, .reading = reading, .target = SetupDialog::kTarget});
                Save();
                if (!unsaved_.Empty()) return dialog->SetSavedLine(status_->text());
                // The first save makes the first profile.
                Follow();
                dialog->SetSavedLine(profileInUse_.isEmpty() ? tr("Gespeichert.")
                                                             : tr("Gespeichert im Profil „%1“.").arg(profileInUse_));
            });
    connect(dialog, &SetupDialog::stickModeChosen, this, [this](int mode) { Changed({.stickMode = mode}); });
    dialog->open();
}

void MainWindow::OpenGames() {
    if (!gamesView_) {
        gamesView_ = new GamesView(session_, this);
        // "Totzone entfernen": kept off from now on, in the profile in use, and taken off now.
        connect(gamesView_, &GamesView::filtersOffRequested, this, [this] {
            Changed({.kernelFilter = core::KernelFilter::Off});
            Save();
            session_->SetKernelFilter(core::KernelFilter::Off);
            session_->TakeFiltersOff();
        });
    }
    gamesView_->SetConfig(config_);
    gamesView_->show();
    gamesView_->raise();
    gamesView_->activateWindow();
}

// What the file holds now is sent, also when the command changed it while the window waited.
void MainWindow::SendOnTake() {
    Follow();
    // The run sends its profile's file at a plug: what was changed here goes into it first.
    if (!runProfile_.isEmpty()) Save();
    if (!configSaved_ || !config_.sendOnTake) return;
    session_->Send(config_.options);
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
    session_->Send(Options());
    if (!runProfile_.isEmpty()) {
        ShowStatus(tr("Geändert im Profil „%1“, mit dem das Spiel läuft").arg(runProfile_));
    } else if (held_) {
        ShowStatus(QString::fromStdString(tarvik::Describe(session_->Present()[*session_->Taken()])));
    }
    Changed({.options = Options()});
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

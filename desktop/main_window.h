#pragma once

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <string>

#include "core/config_report.h"
#include "core/saved_config.h"
#include "linux/config_store.h"
#include "linux/profile_store.h"

class AdapterSession;
class ChannelView;
class GamesView;
class ProfileBar;
class RunFollower;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QSpinBox;
class SetupDialog;

// The adapter's window: the profiles, the eight option boxes in bit order, then "ab Kanal", the first button channel
// and "zu Buttons"; the adapter selector, the channels live, "Einrichten..." (the guided setup), the program's settings
// and a status line. Every change of an option sends the whole configuration to the adapter held at once; the file is
// saved once the changes stop, and at the end, into the profile in use. The window follows the file and the profiles
// folder: what the command saves shows here, and a save writes only the keys changed here. While `tarvik-rc run` gives
// a game a profile, the adapter holds that one: the window shows it, and an option changed goes into it.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Saves what is not saved yet.
    ~MainWindow() override;

    QCheckBox* OptionBox(std::size_t bit) const { return optionBoxes_[bit]; }
    QSpinBox* ChannelSpinBox() const { return channel_; }
    QComboBox* AdapterSelector() const { return selector_; }
    ChannelView* Channels() const { return channels_; }
    QPushButton* SetUpButton() const { return setUp_; }
    QPushButton* GamesButton() const { return games_; }
    // "Was Spiele sehen", once opened; null before.
    GamesView* Games() const { return gamesView_; }
    QLabel* StatusLine() const { return status_; }
    QCheckBox* StartWithSessionBox() const { return startWithSession_; }
    QCheckBox* SendOnPlugBox() const { return sendOnPlug_; }
    ProfileBar* Profiles() const { return profiles_; }
    const QStringList& ProfileNames() const { return profileNames_; }
    const QString& ProfileInUse() const { return profileInUse_; }

    core::AdapterOptions Options() const;
    bool HoldsAdapter() const;

    // While a tray icon shows, closing the window hides it; otherwise closing quits.
    void setClosingHides(bool hides) { closingHides_ = hides; }
    void setStartWithSession(bool start);
    // The status line, also for what the session around the window has to say.
    void ShowStatus(const QString& line);
    // Makes the profile the one in use, shows it and sends it to the adapter held.
    void ChooseProfile(const QString& name);

signals:
    // The profiles as the folder has them now, and the one in use.
    void profilesChanged(const QStringList& names, const QString& inUse);
    void adapterHeldChanged(bool held);
    void startWithSessionToggled(bool start);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OptionsChanged();
    void Follow();
    // What another program changed in the file since it was last read here.
    void FollowOthers(const tarvik::LoadedConfig& loaded);
    void SaveIntoProfileLeft(const tarvik::LoadedConfig& loaded);
    void Show(const core::SavedConfig& config);
    void WatchFolders();
    void ShowOptions(const core::AdapterOptions& options);
    void OpenSetup();
    void OpenGames();
    void Changed(const tarvik::ConfigChange& change);
    void Save();
    void SendOnTake();
    void AdaptersChanged();
    void FollowProfiles(const tarvik::ProfileList& list, const QString& inUse);
    // The profile a run going on gave its game, when it is one of the profiles: the one the adapter holds.
    QString HeldByRun(const tarvik::ProfileList& list) const;
    // False when the change could not go into the run's profile; the status line says why.
    bool SaveIntoRun();
    void ShowProfiles(const QStringList& names, const QString& inUse);
    void ConnectProfiles();
    // The status line for a refusal or an error; false when there was none.
    bool Refused(const tarvik::ProfileOutcome& outcome);

    ProfileBar* profiles_ = nullptr;
    std::array<QCheckBox*, 8> optionBoxes_{};
    QLabel* fromChannel_ = nullptr;
    QSpinBox* channel_ = nullptr;
    QLabel* toButtons_ = nullptr;
    QComboBox* selector_ = nullptr;
    ChannelView* channels_ = nullptr;
    QPushButton* setUp_ = nullptr;
    QPushButton* games_ = nullptr;
    GamesView* gamesView_ = nullptr;  // made when first opened: nothing of it while in the tray
    QCheckBox* sendOnPlug_ = nullptr;
    QCheckBox* startWithSession_ = nullptr;
    QLabel* status_ = nullptr;
    AdapterSession* session_ = nullptr;
    bool closingHides_ = false;
    bool held_ = false;
    const std::string configFile_;
    core::SavedConfig config_;          // as the file has it, with the changes not saved yet: what the window shows
    tarvik::ConfigChange unsaved_;      // the keys changed here since the last save
    core::AdapterOptions fileOptions_;  // as the file had them when last read or saved here
    bool configSaved_ = false;          // there is a configuration of the user's to send when an adapter is taken
    QString configProblem_;             // the line for the file as last read, empty when it was sound or missing
    QTimer saveSoon_;                   // restarted by each change: the save comes once they stop
    QFileSystemWatcher* watcher_ = nullptr;
    QPointer<SetupDialog> setup_;  // while open
    QStringList profileNames_;
    QString profileInUse_;
    QString skippedLine_;         // the last files named, for the status line at the start
    QSet<QString> skippedFiles_;  // the damaged profile files named already: each is named once
    RunFollower* runs_ = nullptr;
    // While a run goes on with a profile of its own: that profile. The window shows it and sends it on a plug, as the
    // run does, and a change of an option goes into it.
    QString runProfile_;
};

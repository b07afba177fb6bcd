#pragma once

#include <QString>
#include <utility>

// The per-user "start with the session" entry, $XDG_CONFIG_HOME/autostart/<app ID>.desktop, as the freedesktop
// autostart rules have it. The entry starts the program with --hidden, by its installed command's name as the
// desktop file does: the running binary's path is gone once a package upgrade has replaced it.
class Autostart {
public:
    static constexpr char kHiddenOption[] = "hidden";

    // entryPath: where the entry lives; DefaultEntryPath() outside tests.
    explicit Autostart(QString entryPath) : entryPath_(std::move(entryPath)) {}

    // autostart/<appId>.desktop in the user's configuration folder; empty when there is no home to put it in.
    static QString DefaultEntryPath(const QString& appId);
    // The entry that starts program (a command name or an absolute path) hidden, quoted as the Desktop Entry
    // rules ask.
    static QString EntryText(const QString& program, const QString& appId, const QString& name);
    // Whether an entry naming command would start anything: it is on the search path.
    static bool Startable(const QString& command);

    const QString& entryPath() const { return entryPath_; }
    bool isEnabled() const;
    // Writes the entry atomically (a temporary file, then rename); the empty string or the reason it failed.
    QString enable(const QString& entryText) const;
    // Removes the entry; an entry that is not there is no error.
    QString disable() const;

private:
    QString entryPath_;
};

/*
 * Builds, writes, finds and removes the desktop entry that starts the program with the session.
 * The caller makes the text with EntryText and hands it to enable. Whether autostart is on is not
 * remembered but read from the file system at each call, so an entry deleted by hand counts as
 * off.
 */
#include "desktop/autostart.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "desktop/one_line.h"
#include "linux/config_file.h"

namespace {

// Desktop Entry "string" escapes, which apply to every value.
QString EscapeString(QString value) {
    // The backslash must be replaced first; later it would double the backslashes that the other
    // replacements put in.
    return value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

// One Exec argument: quoted when it holds a reserved character, and '%' doubled so it is no field code.
QString ExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    if (std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); })) {
        quoted.clear();
        for (QChar c : argument) {
            // Within double quotes these four still need a backslash; for the other reserved
            // characters the quotes are enough.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
                quoted += QLatin1Char('\\');
            }
            quoted += c;
        }
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
}

}  // namespace

QString Autostart::DefaultEntryPath(const QString& appId) {
    const QString configHome = QString::fromStdString(tarvik::ConfigHome());
    // The empty path carries through the class: isEnabled is then false and enable returns a
    // reason.
    return configHome.isEmpty() ? QString() : configHome + QLatin1String("/autostart/") + appId + QLatin1String(".desktop");
}

QString Autostart::EntryText(const QString& program, const QString& appId, const QString& name) {
    // Exec takes two layers, argument quoting inside and string escapes outside: /a$b becomes
    // "/a\$b" and then "/a\\$b" in the file. TryExec is a plain path, not a command line, so it
    // gets the string escapes alone.
    return QLatin1String("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=") +
           EscapeString(name) + QLatin1String("\nExec=") +
           EscapeString(ExecArgument(program) + QLatin1String(" --") + QLatin1String(kHiddenOption)) +
           // Once the program is removed, the session skips the entry instead of failing on it.
           QLatin1String("\nTryExec=") + EscapeString(program) + QLatin1String("\nIcon=") + EscapeString(appId) +
           QLatin1String("\nTerminal=false\n");
}

bool Autostart::Startable(const QString& command) { return !QStandardPaths::findExecutable(command).isEmpty(); }

bool Autostart::isEnabled() const { return !entryPath_.isEmpty() && QFileInfo(entryPath_).isFile(); }

QString Autostart::enable(const QString& entryText) const {
    if (entryPath_.isEmpty()) {
        return QStringLiteral("no autostart folder: neither XDG_CONFIG_HOME nor the home folder is known");
    }
    const QString folder = QFileInfo(entryPath_).absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("cannot make %1").arg(folder);
    }
    QSaveFile file(entryPath_);
    // The final name is touched only by commit(). If any of the three steps fails, an entry
    // already there stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText.toUtf8()) < 0 || !file.commit()) {
        return QStringLiteral("cannot write %1: %2").arg(entryPath_, OneLine(file.errorString()));
    }
    return {};
}

QString Autostart::disable() const {
    QFile file(entryPath_);
    if (file.exists() && !file.remove()) {
        return QStringLiteral("cannot remove %1: %2").arg(entryPath_, OneLine(file.errorString()));
    }
    return {};
}

/*
 * Turns errno values, configuration errors and profile refusals into sentences for the window. The
 * German text is both source and lookup key: Qt gives it back unchanged when no translator has an
 * entry for it under the same context. ConfigErrorLine and ProfileRefusalLine choose a sentence by
 * kind and fill in paths, names and, where the system gave a reason, the words of SystemErrorText.
 * An empty string means that there is nothing to report.
 */
#include "desktop/error_lines.h"

#include <QCoreApplication>

#include <cerrno>

#include "linux/profile_store.h"

namespace {

// The text is kept untranslated: the table is a compile-time constant, while the language is known
// at run time. SystemErrorText translates it at the call.
struct ErrorName {
    int error;
    const char* german;
};

// What opening, reading and writing a hidraw node and saving a file in the home folder can give.
constexpr ErrorName kErrorNames[] = {
    {EACCES, QT_TRANSLATE_NOOP("SystemError", "Zugriff verweigert")},
    {EPERM, QT_TRANSLATE_NOOP("SystemError", "Vorgang nicht erlaubt")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemError", "Datei oder Ordner nicht vorhanden")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemError", "Kein Ordner")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemError", "Ist ein Ordner")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemError", "Ordner nicht leer")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemError", "Kein Platz mehr auf dem Gerät")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemError", "Speicherkontingent erschöpft")},
    {EROFS, QT_TRANSLATE_NOOP("SystemError", "Dateisystem nur lesbar")},
    {EIO, QT_TRANSLATE_NOOP("SystemError", "Ein-/Ausgabefehler")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemError", "Zu viele Ebenen symbolischer Verknüpfungen")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemError", "Dateiname zu lang")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemError", "Zu viele offene Dateien")},
    {ENOMEM, QT_TRANSLATE_NOOP("SystemError", "Nicht genügend Speicher")},
    {ENODEV, QT_TRANSLATE_NOOP("SystemError", "Gerät nicht vorhanden")},
    {ENXIO, QT_TRANSLATE_NOOP("SystemError", "Gerät oder Adresse nicht vorhanden")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemError", "Gerät belegt")},
    {EPIPE, QT_TRANSLATE_NOOP("SystemError", "Verbindung unterbrochen")},
    {EPROTO, QT_TRANSLATE_NOOP("SystemError", "Protokollfehler")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("SystemError", "Zeitüberschreitung")},
    {EINVAL, QT_TRANSLATE_NOOP("SystemError", "Ungültiges Argument")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemError", "Vorübergehend nicht verfügbar")},
};

// The context is part of the lookup: under another one the entry is not found and the German text
// appears whatever the language.
QString Translated(const char* german) { return QCoreApplication::translate("ConfigError", german); }

}  // namespace

// Searches from the top. On Linux EACCES is 13, so 13 stops at the first entry and gives „Zugriff
// verweigert“ or its translation.
QString SystemErrorText(int error) {
    for (const ErrorName& name : kErrorNames) {
        if (name.error == error) return QCoreApplication::translate("SystemError", name.german);
    }
    // An errno outside the table keeps its number: EFBIG, 27 on Linux, becomes „Systemfehler 27“.
    // The number goes in after the translation, so one entry serves them all.
    return QCoreApplication::translate("SystemError", "Systemfehler %1").arg(error);
}

QString ConfigErrorLine(const tarvik::ConfigError& error) {
    using Kind = tarvik::ConfigError::Kind;
    const QString path = QString::fromStdString(error.path);
    const QString folder = QString::fromStdString(error.folder);
    // Made before the kind is known. An error of 0 gives „Systemfehler 0“ here, which is dropped
    // by the kinds whose sentence has no place for it.
    const QString system = SystemErrorText(error.error);
    switch (error.kind) {
        case Kind::None:
            return {};
        case Kind::NoHome:
            return Translated(
                "Keine Konfigurationsdatei: weder XDG_CONFIG_HOME noch "
                "der Benutzerordner ist bekannt");
        case Kind::CannotRead:
            // One arg call with several values fills the places in one pass. Chained calls would
            // also search the path just inserted: with a folder named „a%2“ the system's words
            // would land in the path.
            return Translated("%1: nicht lesbar: %2").arg(path, system);
        case Kind::NotRegular:
            return Translated("%1: keine gewöhnliche Datei").arg(path);
        case Kind::Damaged:
            // The parser's detail is the command's English; `tarvik-rc apply` and `set` name it.
            return Translated(
                       "%1: keine gültige tarvik-rc-Konfiguration; die nächste "
                       "Änderung ersetzt sie")
                .arg(path);
        case Kind::CannotCreateFolder:
            return Translated("Speichern in %1 nicht möglich: Ordner %2 nicht anlegbar: %3").arg(path, folder, system);
        case Kind::CannotCreateFile:
            return Translated("Speichern in %1 nicht möglich: keine Datei in %2 anlegbar: %3")
                .arg(path, folder, system);
        case Kind::WritingFailed:
            return Translated("Speichern in %1 nicht möglich: Schreiben fehlgeschlagen: %2").arg(path, system);
        case Kind::CannotReplace:
            return Translated("Speichern in %1 nicht möglich: %2").arg(path, system);
        case Kind::FolderInTheWay:
            return Translated(
                       "Speichern in %1 nicht möglich: dort liegt ein Ordner "
                       "mit Dateien; ihn verschieben, "
                       "dann speichert die nächste Änderung")
                .arg(path);
    }
    // Reached by a value that no case names. As there is no default label, a compiler's switch
    // warning can point out a Kind added without a sentence.
    return {};
}

QString SkippedProfileLine(const tarvik::ConfigError& error) {
    // The configuration's sentence for Damaged says that the next change replaces the file; a
    // profile is reported as skipped instead. The other kinds share their words.
    if (error.kind != tarvik::ConfigError::Kind::Damaged) return ConfigErrorLine(error);
    return QCoreApplication::translate("ProfileError", "%1: kein gültiges Profil, übersprungen")
        .arg(QString::fromStdString(error.path));
}

QString ProfileRefusalLine(const tarvik::ProfileRefusal& refusal) {
    using Kind = tarvik::ProfileRefusal::Kind;
    const QString name = QString::fromStdString(refusal.name);
    // lupdate cannot follow a literal through the lambda, so the ones below carry
    // QT_TRANSLATE_NOOP. Marker and lambda must name the same context.
    const auto line = [](const char* german) { return QCoreApplication::translate("ProfileError", german); };
    switch (refusal.kind) {
        case Kind::None:
            return {};
        case Kind::BadName:
            // The store's reason is the command's English, as the parser's lines are.
            return line(QT_TRANSLATE_NOOP("ProfileError", "„%1“ kann kein Profil heißen: %2"))
                .arg(name, QString::fromStdString(refusal.detail));
        case Kind::NoSuchProfile:
            return line(QT_TRANSLATE_NOOP("ProfileError", "Kein Profil „%1“")).arg(name);
        case Kind::Exists:
            return line(QT_TRANSLATE_NOOP("ProfileError", "Ein Profil „%1“ gibt es schon")).arg(name);
        case Kind::InUse:
            return line(QT_TRANSLATE_NOOP("ProfileError",
                                          "Das Profil „%1“ ist in Gebrauch und bleibt; erst ein anderes wählen"))
                .arg(name);
        case Kind::NoSuchFile:
            return line(QT_TRANSLATE_NOOP("ProfileError", "%1: Datei nicht vorhanden")).arg(name);
        case Kind::Damaged:
            return line(QT_TRANSLATE_NOOP("ProfileError", "%1: keine gültige tarvik-rc-Konfiguration: %2"))
                .arg(name, QString::fromStdString(refusal.detail));
        case Kind::CannotRemove:
            return line(QT_TRANSLATE_NOOP("ProfileError", "%1: nicht löschbar: %2"))
                .arg(name, SystemErrorText(refusal.error));
        case Kind::NoSuchFolder:
            return line(QT_TRANSLATE_NOOP("ProfileError", "%1: Ordner nicht vorhanden")).arg(name);
        case Kind::FileExists:
            return line(QT_TRANSLATE_NOOP("ProfileError", "%1: Datei gibt es schon")).arg(name);
    }
    return {};
}

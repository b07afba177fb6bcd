#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One program per session: the first start owns the app ID as a name on the session bus and answers
// org.freedesktop.Application.Activate at the app ID's object path; a later start asks it to come up.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Claim { First, AlreadyRunning, Failed };

    SingleInstance(QDBusConnection bus, QString appId, QObject* parent = nullptr);

    // Takes the name without queueing; on Failed, error() says why.
    Claim claim();
    // Asks the program that owns the name to bring its window up, with Activate's platform data; false (and
    // error()) when it does not answer.
    bool activateRunning(const QVariantMap& platformData);
    // Activate's platform data for this start: activation-token and desktop-startup-id, each where set. Read
    // before QApplication, since Qt's X11 plugin takes DESKTOP_STARTUP_ID out of the environment.
    static QVariantMap LaunchPlatformData();
    QString error() const { return error_; }

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

signals:
    // The token to activate the window with; empty when the second start had none.
    void activationRequested(const QString& activationToken);

private:
    QString objectPath() const;

    QDBusConnection bus_;
    QString appId_;
    QString error_;
};

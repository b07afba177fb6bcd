// The start-with-session entry and the window's behaviour when no tray icon can show (offscreen, no bus).
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "desktop/app_id.h"
#include "desktop/autostart.h"
#include "desktop/session.h"

namespace {

QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QDBusConnection NoBus() { return QDBusConnection(QStringLiteral("no bus")); }

}  // namespace

class TrayAutostartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = scratch_.filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name, folder.toUtf8());
        }
    }

    void EntryPathFollowsXdgConfigHome_data() {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << QByteArray("/tmp/tarvik-config") << QStringLiteral("/tmp/tarvik-config");
        QTest::newRow("relative is ignored") << QByteArray("relative/config") << QStringLiteral("HOME/.config");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("HOME/.config");
    }
    void EntryPathFollowsXdgConfigHome() {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, folder);
        qputenv("HOME", scratch_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome);
        folder.replace(QLatin1String("HOME"), scratch_.path());
        QCOMPARE(Autostart::DefaultEntryPath(QString::fromLatin1(kAppId)),
                 folder + QLatin1String("/autostart/org.tarvikrc.TarvikRC.desktop"));
    }

    // Exec quotes by the Desktop Entry rules, then the string escapes double every backslash; '%' is doubled.
    void EntryStartsTheProgramHidden_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("tryExec");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/tarvik-rc-gui")
                               << QStringLiteral("/usr/bin/tarvik-rc-gui --hidden")
                               << QStringLiteral("/usr/bin/tarvik-rc-gui");
        QTest::newRow("reserved characters") << QStringLiteral("/opt/Tarvik RC/$v%1\\bin")
                                             << QStringLiteral("\"/opt/Tarvik RC/\\\\$v%%1\\\\\\\\bin\" --hidden")
                                             << QStringLiteral("/opt/Tarvik RC/$v%1\\\\bin");
        QTest::newRow("percent only") << QStringLiteral("/opt/100%/gui") << QStringLiteral("/opt/100%%/gui --hidden")
                                      << QStringLiteral("/opt/100%/gui");
    }
    void EntryStartsTheProgramHidden() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QFETCH(QString, tryExec);
        const QStringList lines = Autostart::EntryText(program, QString::fromLatin1(kAppId), QStringLiteral("Tarvik RC"))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                                     QStringLiteral("Name=Tarvik RC"), QStringLiteral("Exec=") + exec,
                                     QStringLiteral("TryExec=") + tryExec,
                                     QStringLiteral("Icon=org.tarvikrc.TarvikRC"), QStringLiteral("Terminal=false")}));
    }

    void EntryIsAValidDesktopEntry() {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty()) QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        const QString path = scratch_.filePath(QStringLiteral("valid/org.tarvikrc.TarvikRC.desktop"));
        const QString text = Autostart::EntryText(QStringLiteral("/opt/Tarvik RC/$v%1\\bin"),
                                                  QString::fromLatin1(kAppId), QStringLiteral("Tarvik RC"));
        QCOMPARE(Autostart(path).enable(text), QString());
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {path});
        QVERIFY(validate.waitForFinished());
        QCOMPARE(QString::fromUtf8(validate.readAll()), QString());
        QCOMPARE(validate.exitCode(), 0);
    }

    void SettingWritesAndRemovesTheEntry() {
        const QString path = scratch_.filePath(QStringLiteral("config/autostart/org.tarvikrc.TarvikRC.desktop"));
        QWidget window;
        Session session(window, NoBus(), Autostart(path));
        QSignalSpy corrected(&session, &Session::startWithSessionChanged);
        QVERIFY(!session.startsWithSession());

        session.setStartWithSession(true);
        QVERIFY(session.startsWithSession());
        QCOMPARE(ReadAll(path), Autostart::EntryText(QCoreApplication::applicationFilePath(),
                                                     QString::fromLatin1(kAppId), QApplication::applicationName()));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

        session.setStartWithSession(false);
        QVERIFY(!QFile::exists(path));
        session.setStartWithSession(false);
        QVERIFY(!session.startsWithSession());
        QCOMPARE(corrected.count(), 0);
    }

    void AnEntryThatCannotBeWrittenIsReported() {
        QFile blocker(scratch_.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QWidget window;
        Session session(window, NoBus(), Autostart(scratch_.filePath(QStringLiteral("autostart/x.desktop"))));
        QSignalSpy corrected(&session, &Session::startWithSessionChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^tarvik-rc-gui: cannot make .*autostart$")));
        session.setStartWithSession(true);
        QCOMPARE(corrected.count(), 1);
        QCOMPARE(corrected.first().first().toBool(), false);
    }

    // No bus, so no tray: --hidden shows the window all the same, and closing it ends the program.
    void WithoutATrayTheWindowShowsAndClosingQuits() {
        QWidget window;
        Session session(window, NoBus(), Autostart(scratch_.filePath(QStringLiteral("x.desktop"))));
        session.start(true);
        QVERIFY(window.isVisible());
        QCOMPARE(session.trayState(), tray::TrayIcon::State::Absent);
        QVERIFY(QApplication::quitOnLastWindowClosed());
        session.adapterTaken();
        session.adapterReleased();
        QVERIFY(window.isVisible());
    }

private:
    QTemporaryDir scratch_;
};

QTEST_MAIN(TrayAutostartTest)
#include "tray_autostart_test.moc"

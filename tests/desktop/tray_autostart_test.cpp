// The start-with-session entry behind the window's box, and the window when no tray icon can show (no bus).
#include <QCheckBox>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QLabel>
#include <QTest>

#include <filesystem>

#include "desktop/app_id.h"
#include "desktop/autostart.h"
#include "desktop/main_window.h"
#include "desktop/session.h"
#include "desktop/translation.h"
#include "scratch.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

// No connection was ever opened under this name, so Qt gives one that is not connected. The tests
// then behave alike with and without a session bus on the machine.
QDBusConnection NoBus() { return QDBusConnection(QStringLiteral("no bus")); }

// The text expected for a program, built with the application's own id and name, so the tests of
// the box compare whole files.
QString Entry(const QString& program) {
    return Autostart::EntryText(program, QString::fromLatin1(kAppId), QStringLiteral("Tarvik RC"));
}

// The search path of a session where the package is installed: tarvik-rc-gui is an executable file on it.
class InstalledCommand {
public:
    // Only the presence of the file matters, as nothing here runs it; the execute permission is
    // needed because a search for a command passes over files without it.
    InstalledCommand() {
        const std::string command = folder_.Path() + "/tarvik-rc-gui";
        WriteFile(command, "#!/bin/sh\n");
        std::filesystem::permissions(command, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    }

private:
    // The folder has to be declared before the variable: path_ is initialised from its path, and
    // on destruction path_ goes first, while the folder still exists. PATH is this folder alone,
    // so a copy installed on the machine is not found.
    ScratchFolder folder_;
    EnvironmentVariable path_{"PATH", folder_.Path()};
};

}  // namespace

// The first tests look at the entry alone: where it goes, its text and its validity. The others
// put a Session between a MainWindow and an Autostart with a path in a scratch folder, and click
// the window's box, so the real autostart folder is not touched.
class TrayAutostartTest : public QObject {
    Q_OBJECT

private slots:
    // HOME in the expected folder is a placeholder that the test replaces with the home folder it
    // sets. The relative row follows the XDG rule that such a path counts as not set.
    void EntryPathFollowsXdgConfigHome_data() {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << QByteArray("/tmp/tarvik-config") << QStringLiteral("/tmp/tarvik-config");
        QTest::newRow("relative is ignored") << QByteArray("relative/config") << QStringLiteral("HOME/.config");
        QTest::newRow("unset") << QByteArray() << QStringLiteral("HOME/.config");
    }
    void EntryPathFollowsXdgConfigHome() {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, folder);
        const EnvironmentVariable home("HOME", "/home/pilot");
        // An empty column means that the variable is removed, not set to nothing.
        const EnvironmentVariable xdg("XDG_CONFIG_HOME", configHome.isEmpty() ? std::nullopt
                                                                               : std::optional(configHome.toStdString()));
        folder.replace(QLatin1String("HOME"), QLatin1String("/home/pilot"));
        QCOMPARE(Autostart::DefaultEntryPath(QString::fromLatin1(kAppId)),
                 folder + QLatin1String("/autostart/org.tarvikrc.TarvikRC.desktop"));
    }

    // Exec quotes by the Desktop Entry rules, then the string escapes double every backslash; '%' is doubled.
    void EntryStartsTheProgramHidden_data() {
        // For $v%1\bin the Exec quoting gives \$v%%1\\bin, and doubling each backslash then gives
        // \\$v%%1\\\\bin. TryExec is a plain string without quotes or field codes, so only its one
        // backslash is doubled and the percent sign stays single.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("tryExec");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/tarvik-rc-gui")
                               << QStringLiteral("/usr/bin/tarvik-rc-gui --hidden")
                               << QStringLiteral("/usr/bin/tarvik-rc-gui");
        QTest::newRow("reserved characters") << QStringLiteral("/opt/Tarvik RC/$v%1\\bin")
                                             << QStringLiteral("\"/opt/Tarvik RC/\\\\$v%%1\\\\\\\\bin\" --hidden")
                                             << QStringLiteral("/opt/Tarvik RC/$v%1\\\\bin");
        // A percent sign is doubled in Exec but is no reason for quotes.
        QTest::newRow("percent only") << QStringLiteral("/opt/100%/gui") << QStringLiteral("/opt/100%%/gui --hidden")
                                      << QStringLiteral("/opt/100%/gui");
    }
    void EntryStartsTheProgramHidden() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QFETCH(QString, tryExec);
        // All lines are compared in order, so an added or missing key fails too. Empty parts are
        // dropped because of the line break at the end.
        QCOMPARE(Entry(program).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                              QStringLiteral("Name=Tarvik RC"), QStringLiteral("Exec=") + exec,
                              QStringLiteral("TryExec=") + tryExec, QStringLiteral("Icon=org.tarvikrc.TarvikRC"),
                              QStringLiteral("Terminal=false")}));
    }

    void EntryIsAValidDesktopEntry() {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty()) QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        const ScratchFolder scratch;
        const QString path = QString::fromStdString(scratch.Path()) + QLatin1String("/org.tarvikrc.TarvikRC.desktop");
        // enable gives the error as text, and an empty one means that the file was written. The
        // path with a space, a dollar sign, a percent sign and a backslash is the hardest one for
        // the validator.
        QCOMPARE(Autostart(path).enable(Entry(QStringLiteral("/opt/Tarvik RC/$v%1\\bin"))), QString());
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {path});
        QVERIFY(validate.waitForFinished());
        // Both output channels are merged and must be empty, so a mere warning fails the test even
        // when the exit code is 0.
        QCOMPARE(QString::fromUtf8(validate.readAll()), QString());
        QCOMPARE(validate.exitCode(), 0);
    }

    // By the command's name, as the desktop file starts it: the path of the running binary is empty once an
    // upgrade has replaced it, and in a build folder it is no installed program.
    void TheWindowsBoxWritesAndRemovesTheEntry() {
        Testbed bed;
        const ScratchConfigHome config;
        const InstalledCommand installed;
        const ScratchFolder scratch;
        // The folder autostart does not exist yet, so ticking the box also has to make it.
        const QString path = QString::fromStdString(scratch.Path()) + QLatin1String("/autostart/x.desktop");
        MainWindow window;
        Session session(window, NoBus(), Autostart(path));
        session.start(false);
        QCheckBox* box = window.StartWithSessionBox();
        QVERIFY(!box->isChecked());

        Tick(box);
        QCOMPARE(QString::fromStdString(ReadFile(path.toStdString())), Entry(QStringLiteral("tarvik-rc-gui")));
        // Hidden files are listed too, so a temporary file left beside the entry would show.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.desktop")});

        {  // the next start finds the entry and ticks the box
            MainWindow next;
            // Not started: making the session is enough to read the entry and tick the box.
            Session nextSession(next, NoBus(), Autostart(path));
            QVERIFY(next.StartWithSessionBox()->isChecked());
        }

        // The box is ticked, so this click clears it, and the file has to go with it.
        Tick(box);
        QVERIFY(!box->isChecked());
        QVERIFY(!QFile::exists(path));
    }

    void AnEntryThatCannotBeWrittenLeavesTheBoxUnticked() {
        Testbed bed;
        const ScratchConfigHome config;
        const InstalledCommand installed;
        const ScratchFolder scratch;
        // A plain file takes the name of the folder, so the folder cannot be made. This fails for
        // root as well, which a missing permission would not.
        WriteFile(scratch.Path() + "/autostart", "a file where the folder would be");
        MainWindow window;
        Session session(window, NoBus(), Autostart(QString::fromStdString(scratch.Path() + "/autostart/x.desktop")));
        session.start(false);
        // Has to come before the click that causes the warning. The test also fails if the warning
        // does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^tarvik-rc-gui: cannot make .*autostart$")));
        Tick(window.StartWithSessionBox());
        // The user's click had ticked the box; the failure has to take that back, so that the box
        // shows what is true on disk.
        QVERIFY(!window.StartWithSessionBox()->isChecked());
    }

    void AnEntryThatWouldStartNothingIsNotWritten_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("line");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringLiteral("Nicht mit der Sitzung gestartet: tarvik-rc-gui ist nicht installiert "
                                                  "(nicht im Suchpfad)");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << QStringLiteral("Not started with the session: tarvik-rc-gui is not installed (not "
                                                   "on the search path)");
    }
    void AnEntryThatWouldStartNothingIsNotWritten() {
        QFETCH(QLocale, locale);
        QFETCH(QString, line);
        Testbed bed;
        const ScratchConfigHome config;
        const ScratchFolder scratch;
        // The folder is empty and is the whole search path, so the command cannot be found even on
        // a machine that has it installed.
        const EnvironmentVariable path("PATH", scratch.Path());
        // Set before the window is made and while the click is handled, as the line for the user
        // is put together then.
        InstallTranslation(*qApp, locale);
        const QString entry = QString::fromStdString(scratch.Path() + "/autostart/x.desktop");
        MainWindow window;
        Session session(window, NoBus(), Autostart(entry));
        session.start(false);
        Tick(window.StartWithSessionBox());
        // The translation belongs to the application, which later tests share. It is reset before
        // the checks because a failing check returns at once and would leave German behind.
        InstallTranslation(*qApp, QLocale::c());
        QVERIFY(!window.StartWithSessionBox()->isChecked());
        QVERIFY(!QFile::exists(entry));
        // The user is told why the box did not stay ticked, and the line keeps the language it was
        // written in.
        QCOMPARE(window.StatusLine()->text(), line);
    }

    // No bus, so no tray: --hidden shows the window all the same, a close is not refused, and an adapter's
    // coming and going leaves the window where it is.
    void WithoutATrayTheWindowShowsAndClosingIsAccepted() {
        Testbed bed;
        const ScratchConfigHome config;
        const ScratchFolder scratch;
        MainWindow window;
        Session session(window, NoBus(), Autostart(QString::fromStdString(scratch.Path() + "/x.desktop")));
        // Asks for a hidden start. With no icon to bring the window back, it would be out of
        // reach, so it is shown.
        session.start(true);
        QVERIFY(window.isVisible());
        QCOMPARE(session.trayState(), tray::TrayIcon::State::Absent);

        const std::string adapter = bed.AddHidraw({0, kAdapterDescriptor});
        bed.Uevent(adapter, "add");
        // Waits until the window has really taken the adapter; without that the unplug below would
        // test nothing.
        QTRY_VERIFY(window.HoldsAdapter());
        bed.Unplug(adapter);
        QTRY_VERIFY(!window.HoldsAdapter());
        QVERIFY(window.isVisible());

        // The counterpart of a close that hides: here it is accepted and gives true, since a
        // window hidden without a tray could not be opened again.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }
};

static RegisterTestClass<TrayAutostartTest> registered;
#include "tray_autostart_test.moc"

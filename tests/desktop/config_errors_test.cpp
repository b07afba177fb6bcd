// What stands where the file belongs, and the lines that say so: each whole in the window's language, the system's
// error included.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "desktop/translation.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

constexpr uid_t kNobody = 65534;

// `lstat` does not follow links, so a link to a file does not count as one; neither does a path
// that is missing.
bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

class ConfigErrorsTest : public QObject {
    Q_OBJECT

private slots:
    // The last test installs German, while the other tests compare English lines.
    void cleanup() { InstallTranslation(*qApp, QLocale::c()); }

    // A file its owner may not read would keep what was just chosen from the next start: the save makes it 0600.
    void AnUnreadableFileIsSavedAsOneTheUserReads() {
        const ScratchConfigHome home;
        // `SaveConfig` returns the error text, so an empty string means that the file was written.
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), core::SavedConfig{}), std::string());
        QCOMPARE(::chmod(home.ConfigFile().c_str(), 0), 0);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        Tick(window.OptionBox(3));
        struct stat status {};
        // The old file with mode 0 stays in place until the save, so the wait is for any
        // permission bit to appear. The mask 07777 strips the file type, which `st_mode` also
        // holds.
        QTRY_VERIFY(::stat(home.ConfigFile().c_str(), &status) == 0 && (status.st_mode & 07777) != 0);
        QCOMPARE(status.st_mode & 07777, 0600u);
        // A readable file is not enough: it must also hold the option that was just ticked.
        QVERIFY(core::ParseSavedConfig(ReadFile(home.ConfigFile())).config.options.options[3]);
    }

    // A watch needs the right to read: the window does not ask for one on a file its user may not read, so nothing
    // spills onto standard error. Root reads every file; the window starts as nobody, as the files' owner.
    void AFileTheUserMayNotReadIsNotWatched() {
        const ScratchConfigHome home;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), core::SavedConfig{}), std::string());
        QCOMPARE(::chmod(home.ConfigFile().c_str(), 0), 0);
        // Permission bits do not stop root, so as root the test has to change its user for the
        // mode 0 to matter. Any other user already owns these files.
        const bool root = ::geteuid() == 0;
        const std::filesystem::path folder = std::filesystem::path(home.ConfigFile()).parent_path();
        // The folders change owner along with the file, as the window will run as that user and
        // has to work inside them.
        for (const auto& path : {folder.parent_path(), folder, std::filesystem::path(home.ConfigFile())}) {
            if (root) QCOMPARE(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        const ScratchFolder runtime;
        // Qt warns about a runtime folder that belongs to somebody else, so this one is handed
        // over too.
        if (root) QCOMPARE(::chown(runtime.Path().c_str(), kNobody, kNobody), 0);
        const EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.Path());
        // A message handler is a plain function pointer, so the lambda cannot capture anything; it
        // reaches the list and the previous handler through statics. The list outlives one run of
        // the test and is cleared first.
        static QStringList said;
        said.clear();
        static QtMessageHandler passOn = nullptr;
        passOn = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& line) {
            said << line;
            // Messages still go to the previous handler, so the test's output loses nothing.
            passOn(type, context, line);
        });
        // Only the effective user changes. The real one stays root, which is what allows the
        // switch back below.
        if (root) QCOMPARE(::seteuid(kNobody), 0);
        {
            // The inner block ends the window while the user is still switched, so its destructor
            // runs under the same rights as the rest of its life.
            MainWindow window;
            QVERIFY(window.StatusLine()->text().contains(QString::fromStdString(home.ConfigFile())));
        }
        if (root) QCOMPARE(::seteuid(0), 0);
        qInstallMessageHandler(passOn);
        // Only lines about adding a watch count; other messages from Qt do not fail the test.
        QCOMPARE(said.filter(QStringLiteral("inotify_add_watch")), QStringList());
    }

    void AnEmptyFolderInPlaceOfTheFileIsReplaced() {
        const ScratchConfigHome home;
        // Makes a folder at the file's own path, along with its parents.
        std::filesystem::create_directories(home.ConfigFile());
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        Tick(window.OptionBox(0));
        QTRY_VERIFY(IsRegularFile(home.ConfigFile()));
        QVERIFY(core::ParseSavedConfig(ReadFile(home.ConfigFile())).config.options.options[0]);
    }

    // The folder is someone's: it stays, the line says what to do, and once it is moved the next change saves.
    void AFolderWithFilesInPlaceOfTheFileIsLeftAndTheLineSaysWhatToDo() {
        const ScratchConfigHome home;
        std::filesystem::create_directories(home.ConfigFile());
        // One file inside is the whole difference from the test before: this folder is not empty
        // and must not be removed.
        WriteFile(home.ConfigFile() + "/notes", "mine\n");
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        Tick(window.OptionBox(0));
        const QString path = QString::fromStdString(home.ConfigFile());
        QTRY_COMPARE(window.StatusLine()->text(), QStringLiteral("Cannot save %1: a folder with files in it is "
                                                                 "in its place; move it away, and the "
                                                                 "next change is saved")
                                                      .arg(path));
        QCOMPARE(ReadFile(home.ConfigFile() + "/notes"), std::string("mine\n"));

        // Frees the path without touching the notes, as the line asked the user to do.
        std::filesystem::rename(home.ConfigFile(), home.ConfigFile() + ".notes");
        Tick(window.OptionBox(1));
        QTRY_VERIFY(IsRegularFile(home.ConfigFile()));
        const core::SavedConfig saved = core::ParseSavedConfig(ReadFile(home.ConfigFile())).config;
        // Option 0 was ticked while saving failed. It must be in the file as well, so the failed
        // change is carried along by the next save.
        QVERIFY(saved.options.options[0] && saved.options.options[1]);
    }

    // In `notSaved`, %1 stands for the file and %2 for its folder; the test fills them in, since
    // the scratch paths are known only when it runs.
    void EachLineIsWholeInTheWindowsLanguage_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("notSaved");
        QTest::addColumn<QString>("notSent");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringLiteral(
                                       "Speichern in %1 nicht möglich: keine Datei in %2 "
                                       "anlegbar: Kein Ordner")
                                << QStringLiteral(
                                       "Senden an /dev/hidraw0 fehlgeschlagen: Kein Platz "
                                       "mehr auf dem Gerät");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << QStringLiteral("Cannot save %1: cannot create a file in %2: Not a directory")
                                 << QStringLiteral("Sending to /dev/hidraw0 failed: No space left on device");
    }

    void EachLineIsWholeInTheWindowsLanguage() {
        QFETCH(QLocale, locale);
        QFETCH(QString, notSaved);
        QFETCH(QString, notSent);
        const ScratchConfigHome home;
        // A file where the configuration's folder belongs.
        const std::string folder = std::filesystem::path(home.ConfigFile()).parent_path();
        // Nothing can be created below a regular file: the system answers ENOTDIR, the "Not a
        // directory" at the end of the expected line.
        WriteFile(folder, "");
        InstallTranslation(*qApp, locale);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        Tick(window.OptionBox(0));
        // Giving both paths in one call replaces both markers in a single pass, so a percent sign
        // in a path is not taken for a marker.
        QTRY_COMPARE(window.StatusLine()->text(),
                     notSaved.arg(QString::fromStdString(home.ConfigFile()), QString::fromStdString(folder)));

        // Every write to /dev/full fails with ENOSPC, which gives a real system error for the
        // sending. The line still names /dev/hidraw0, the node the window knows.
        bed.RedirectNode(0, "/dev/full");
        Tick(window.OptionBox(1));
        // The failed send must take the place of the line about the failed save.
        QTRY_COMPARE(window.StatusLine()->text(), notSent);
    }
};

static RegisterTestClass<ConfigErrorsTest> registered;
#include "config_errors_test.moc"

// The window and `tarvik-rc run`, two processes, answer one plug: while a run gives its game a profile, the window
// shows that one as the adapter's, sends it at a plug as the run does, and a click changes it; after the game the
// window is back on the profile in use.
#include <signal.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "desktop/profile_bar.h"
#include "linux/config_file.h"
#include "linux/profile_store.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

const char* const kAdapterSyspath =
    "/sys/devices/pci0000:00/usb1/1-0/1-0:1.0/"
    "0003:07C0:1110.0000/hidraw/hidraw0";

// The next report the run sends: a process that starts or ends (under the sanitizers, on a loaded machine) may take
// longer to send than the node's quiet time, so it is waited for up to about 9 s.
std::string RunsReport(Testbed& bed, int number) {
    std::string written;
    for (int tries = 0; tries < 30 && written.empty(); ++tries) written = Written(bed, number, 1);
    return written;
}

// A game started through the real command, in the same testbed and runtime folder as the window; it runs until the
// test ends it as a launcher stops it.
class RunningGame {
public:
    RunningGame(const QString& profile, const std::string& record) {
        run_.setProcessChannelMode(QProcess::ForwardedChannels);
        run_.start(QStringLiteral(TARVIK_RC_BINARY),
                   {QStringLiteral("run"), QStringLiteral("--profile"), profile, QStringLiteral("--"),
                    QStringLiteral(FAKE_GAME_BINARY), QString::fromStdString(record), QStringLiteral("wait")});
        run_.waitForStarted();
    }
    ~RunningGame() { End(); }
    void End() {
        if (run_.state() == QProcess::NotRunning) return;
        ::kill(static_cast<pid_t>(run_.processId()), SIGTERM);
        run_.waitForFinished(5000);
    }

private:
    QProcess run_;
};

}  // namespace

class RunFollowTest : public QObject {
    Q_OBJECT

private slots:
    void TheRunsProfileIsShownSentOnPlugAndChangedByAClick() {
        const ScratchConfigHome home;
        const ScratchFolder runtime;
        const EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.Path());
        const ScratchFolder games;
        SaveTwoProfiles(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));

        RunningGame game(QStringLiteral("Quad"), games.Path() + "/game");
        QCOMPARE(RunsReport(bed, 0), std::string("00 02 09"));
        QTRY_COMPARE(window.Profiles()->Selector()->currentText(), QStringLiteral("Quad"));
        QVERIFY(window.OptionBox(1)->isChecked() && !window.OptionBox(0)->isChecked());
        QCOMPARE(window.ChannelSpinBox()->value(), 9);

        // Both answer the plug, with the same report.
        bed.Unplug(kAdapterSyspath);
        QTRY_VERIFY(OptionsDisabled(window));
        bed.Uevent(bed.AddHidraw({1, kAdapterDescriptor}), "add");
        QTRY_VERIFY(OptionsEnabled(window));
        // The testbed's plug and its add event each reach the run; every report is Quad's.
        // Read until the node has been quiet for about a second, so that a late send of the run's is not taken
        // for the click's below.
        std::string plugged;
        for (int quiet = 0, tries = 0; quiet < 3 && tries < 40; ++tries) {
            const std::string more = Written(bed, 1, 4);
            quiet = more.empty() ? quiet + 1 : 0;
            if (!more.empty()) plugged += (plugged.empty() ? "" : " ") + more;
        }
        QVERIFY2(
            !plugged.empty() && QString::fromStdString(plugged).remove(QStringLiteral("00 02 09")).trimmed().isEmpty(),
            plugged.c_str());

        // A click changes the profile the adapter holds, and says so; the profile in use after the game stays.
        Tick(window.OptionBox(2));
        QCOMPARE(Written(bed, 1, 1), std::string("00 06 09"));
        QVERIFY(window.StatusLine()->text().contains(QStringLiteral("Quad")));
        core::AdapterOptions changed = ProfileOptions(home, "Quad");
        QVERIFY(changed.options[1] && changed.options[2]);
        QCOMPARE(ProfileOptions(home, "Default").options[0], true);
        QCOMPARE(ProfileOptions(home, "Default").options[2], false);

        game.End();
        QCOMPARE(RunsReport(bed, 1), std::string("00 01 0C"));
        QTRY_COMPARE(window.Profiles()->Selector()->currentText(), QStringLiteral("Default"));
        QVERIFY(window.OptionBox(0)->isChecked() && !window.OptionBox(2)->isChecked());
        QCOMPARE(Written(bed, 1, 1), std::string());
    }
};

static RegisterTestClass<RunFollowTest> registered;
#include "run_follow_test.moc"

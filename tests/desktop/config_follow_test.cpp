// The window and the command share one file: what the command saves while the window runs shows in the window, is what
// a plug sends, and stays when the window saves its own change. Each step's time is printed as a timeline.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QSpinBox>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/config_report.h"
#include "core/options_text.h"
#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "linux/config_file.h"
#include "linux/unique_fd.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

const char* const kAdapterSyspath =
    "/sys/devices/pci0000:00/usb1/1-0/1-0:1.0/"
    "0003:07C0:1110.0000/hidraw/hidraw0";

// The real command, run to its end, in the same testbed (its environment is this process's).
QString RunTarvik(const QStringList& arguments) {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(QStringLiteral(TARVIK_RC_BINARY), arguments);
    if (!command.waitForFinished(10000) || command.exitCode() != 0) {
        qWarning("tarvik-rc %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), command.readAll().constData());
        return {};
    }
    return QString::fromUtf8(command.readAll()).trimmed();
}

core::SavedConfig Saved(const ScratchConfigHome& home) {
    return core::ParseSavedConfig(ReadFile(home.ConfigFile())).config;
}

// How many times a new file was renamed in as the configuration since the watch began.
class Renames {
public:
    explicit Renames(const std::string& file)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::filesystem::path(file).filename()) {
        ::inotify_add_watch(fd_.Get(), std::filesystem::path(file).parent_path().c_str(), IN_MOVED_TO);
    }
    int Count() {
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(fd_.Get(), events, sizeof events)) > 0;) {
            for (char* at = events; at < events + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && name_ == event->name) ++count_;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    tarvik::UniqueFd fd_;
    std::string name_;
    int count_ = 0;
};

class Timeline {
public:
    Timeline() { clock_.start(); }
    void Mark(const QString& what) { lines_ << QStringLiteral("%1 ms  %2").arg(clock_.elapsed(), 6).arg(what); }
    ~Timeline() { qInfo("timeline:\n%s", qPrintable(lines_.join(QLatin1Char('\n')))); }

private:
    QElapsedTimer clock_;
    QStringList lines_;
};

}  // namespace

class ConfigFollowTest : public QObject {
    Q_OBJECT

private slots:
    void WhatTheCommandSavesIsShownSentOnPlugKeptOnTickAndAtRestart() {
        const ScratchConfigHome home;
        Timeline timeline;
        // A setup run earlier saved how the adapter reads its options and which transmitter it drew.
        core::SavedConfig setUp;
        setUp.options.options[0] = true;
        setUp.reading = core::kAdapterReadings[2];
        setUp.stickMode = 1;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), setUp), std::string());
        Testbed bed;
        const std::string adapter = bed.AddHidraw({0, kAdapterDescriptor});
        auto window = std::make_unique<MainWindow>();
        window->show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));
        timeline.Mark(QStringLiteral("window up, sent 00 01 0C on take (invert x, from the file)"));

        QCOMPARE(RunTarvik({QStringLiteral("set"), QStringLiteral("--invert"), QStringLiteral("y")}),
                 QStringLiteral("wrote 00 02 0C to /dev/hidraw0"));
        QCOMPARE(Written(bed, 0, 1), std::string("00 02 0C"));
        timeline.Mark(QStringLiteral("tarvik-rc set --invert y ended"));
        QElapsedTimer followed;
        followed.start();
        QTRY_VERIFY_WITH_TIMEOUT(window->OptionBox(1)->isChecked() && !window->OptionBox(0)->isChecked(), 1000);
        timeline.Mark(QStringLiteral("window shows invert y, %1 ms after the command ended").arg(followed.elapsed()));
        QCOMPARE(Written(bed, 0, 1), std::string());  // the command sent it already

        bed.Unplug(kAdapterSyspath);
        QTRY_VERIFY(OptionsDisabled(*window));
        // Another save while no adapter is there, just before the plug.
        core::SavedConfig changed = Saved(home);
        changed.options.firstButtonChannel = 9;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), changed), std::string());
        bed.Uevent(bed.AddHidraw({1, kAdapterDescriptor}), "add");
        QTRY_VERIFY(OptionsEnabled(*window));
        QCOMPARE(Written(bed, 1, 2), std::string("00 02 09"));
        timeline.Mark(
            QStringLiteral("unplugged, file changed to buttons from 9, "
                           "plugged: sent 00 02 09, the file's"));

        Tick(window->OptionBox(2));
        QCOMPARE(Written(bed, 1, 1), std::string("00 06 09"));
        timeline.Mark(QStringLiteral("ticked invert z: sent 00 06 09 at once"));
        core::SavedConfig expected = changed;
        expected.options.options[2] = true;
        QTRY_COMPARE(Saved(home), expected);
        timeline.Mark(
            QStringLiteral("saved: invert y,z from 9, adapter-reading "
                           "and stick-mode as the setup left them"));

        window.reset();
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(window->OptionBox(1)->isChecked() && window->OptionBox(2)->isChecked());
        QCOMPARE(window->ChannelSpinBox()->value(), 9);
        QCOMPARE(Written(bed, 1, 2), std::string("00 06 09"));
        QCOMPARE(Saved(home), expected);
        timeline.Mark(QStringLiteral("restarted: shows and sends 00 06 09"));
    }

    // The command's set within the half second after a tick comes later, and sent its options last: the window, the
    // file and the adapter all keep the command's.
    void TheCommandsSetAfterATickNotSavedYetIsWhatStays() {
        const ScratchConfigHome home;
        core::SavedConfig before;
        before.options.options[0] = true;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), before), std::string());
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));

        Tick(window.OptionBox(2));
        QCOMPARE(RunTarvik({QStringLiteral("set"), QStringLiteral("--invert"), QStringLiteral("y")}),
                 QStringLiteral("wrote 00 02 0C to /dev/hidraw0"));
        QCOMPARE(Written(bed, 0, 2), std::string("00 05 0C 00 02 0C"));
        QTRY_VERIFY_WITH_TIMEOUT(window.OptionBox(1)->isChecked(), 1000);
        QTest::qWait(700);
        const std::string last = core::ReportHex(core::EncodeConfigReport(Saved(home).options));
        QCOMPARE(last, std::string("00 02 0C"));
        QCOMPARE(core::ReportHex(core::EncodeConfigReport(window.Options())), last);
        QCOMPARE(Written(bed, 0, 1), std::string());
    }

    // Key repeat on the spin box: every step is sent at once, the file is written once they stop.
    void StepsAreSentAtOnceAndSavedOnceAfterTheyStop() {
        const ScratchConfigHome home;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), core::SavedConfig{}), std::string());
        Renames renames(home.ConfigFile());
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 00 0C"));
        window.ChannelSpinBox()->setFocus();
        for (int step = 0; step < 4; ++step) QTest::keyClick(window.ChannelSpinBox(), Qt::Key_Down);
        QCOMPARE(Written(bed, 0, 4), std::string("00 00 0B 00 00 0A 00 00 09 00 00 08"));
        QCOMPARE(Saved(home).options.firstButtonChannel, 12u);
        QTRY_COMPARE(Saved(home).options.firstButtonChannel, 8u);
        QCOMPARE(renames.Count(), 1);
    }

    // A profiles folder that cannot be made, as a link to a synced folder not mounted yet, is no reason to write the
    // main file: following the folders reads only, and the user's own change is one save.
    void AProfilesFolderThatCannotBeMadeIsNotWrittenOverAndOver() {
        const ScratchConfigHome home;
        core::SavedConfig saved;
        saved.options.options[0] = true;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), saved), std::string());
        const std::filesystem::path folder = std::filesystem::path(home.ConfigFile()).parent_path();
        std::filesystem::create_directory_symlink(folder / "not-mounted/profiles", folder / "profiles");
        Renames renames(home.ConfigFile());
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));
        QCOMPARE(window.ProfileInUse(), QStringLiteral("Default"));
        // A rewrite of the file wakes the folder's watch at once: a loop would have come round many times by now.
        QTest::qWait(300);
        QCOMPARE(renames.Count(), 0);

        Tick(window.OptionBox(2));
        QTRY_VERIFY(Saved(home).options.options[2]);
        QTest::qWait(300);
        QCOMPARE(renames.Count(), 1);
    }

    // The end of the program saves a change made within the last half second.
    void AChangeNotSavedYetIsSavedAtTheEnd() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        {
            MainWindow window;
            window.show();
            Tick(window.OptionBox(3));
            QVERIFY(!std::filesystem::exists(home.ConfigFile()));
        }
        QVERIFY(Saved(home).options.options[3]);
    }
};

static RegisterTestClass<ConfigFollowTest> registered;
#include "config_follow_test.moc"

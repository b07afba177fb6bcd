// The configuration last set is shown at the next start, sent once when an adapter is taken unless that is
// turned off, saved once the changes stop; a damaged file is reported once and replaced on the next change.
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include "core/profile_name.h"
#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

core::SavedConfig YInvertedFrom5(bool sendOnTake) {
    core::SavedConfig config;
    config.options.options[1] = true;
    config.options.firstButtonChannel = 5;
    config.sendOnTake = sendOnTake;
    return config;
}

void Save(const ScratchConfigHome& home, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(home.ConfigFile()).parent_path());
    WriteFile(home.ConfigFile(), text);
}

core::SavedConfig Saved(const ScratchConfigHome& home) {
    const core::ParsedConfig parsed = core::ParseSavedConfig(ReadFile(home.ConfigFile()));
    if (!parsed.problem.empty()) qWarning("%s", parsed.problem.c_str());
    return parsed.config;
}

}  // namespace

class SavedConfigTest : public QObject {
    Q_OBJECT

private slots:
    void ShownAtStartAndSentOnceWhenTheAdapterIsTaken() {
        const ScratchConfigHome home;
        Save(home, core::FormatSavedConfig(YInvertedFrom5(true)));
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QVERIFY(window.OptionBox(1)->isChecked());
        QCOMPARE(window.ChannelSpinBox()->value(), 5);
        QVERIFY(window.SendOnPlugBox()->isChecked());
        QCOMPARE(Written(bed, 0, 2), std::string("00 02 05"));

        bed.Unplug("/sys/devices/pci0000:00/usb1/1-0/1-0:1.0/0003:07C0:1110.0000/hidraw/hidraw0");
        QTRY_VERIFY(OptionsDisabled(window));
        bed.Uevent(bed.AddHidraw({1, kAdapterDescriptor}), "add");
        QTRY_VERIFY(OptionsEnabled(window));
        QCOMPARE(Written(bed, 1, 2), std::string("00 02 05"));
    }

    void NotSentWhenTurnedOffAndSavedOnEveryChange() {
        const ScratchConfigHome home;
        Save(home, core::FormatSavedConfig(YInvertedFrom5(false)));
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QVERIFY(window.OptionBox(1)->isChecked());
        QVERIFY(!window.SendOnPlugBox()->isChecked());
        QCOMPARE(Written(bed, 0, 1), std::string());

        Tick(window.OptionBox(7));
        QCOMPARE(Written(bed, 0, 1), std::string("00 82 05"));
        core::SavedConfig expected = YInvertedFrom5(false);
        expected.options.options[7] = true;
        // Following the file reads only: it names no profile until the user changes the profiles.
        QTRY_COMPARE(Saved(home), expected);

        Tick(window.SendOnPlugBox());
        expected.sendOnTake = true;
        QTRY_COMPARE(Saved(home), expected);
        QCOMPARE(Written(bed, 0, 1), std::string());  // the setting itself is not sent
    }

    void ADamagedFileIsReportedOnceAndReplacedOnTheNextChange() {
        const ScratchConfigHome home;
        Save(home, "# tarvik-rc configuration\ninvert = sideways\n");
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        const QString line = window.StatusLine()->text();
        QVERIFY2(line.startsWith(QString::fromStdString(home.ConfigFile())), qPrintable(line));
        QVERIFY(!line.contains(QLatin1Char('\n')));
        for (std::size_t bit = 0; bit < 8; ++bit) QVERIFY(!window.OptionBox(bit)->isChecked());
        QCOMPARE(window.ChannelSpinBox()->value(), 12);
        QCOMPARE(Written(bed, 0, 1), std::string());  // nothing of the user's to send

        Tick(window.OptionBox(0));
        QCOMPARE(Written(bed, 0, 1), std::string("00 01 0C"));
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("/dev/hidraw0  usb 1-0"));
        core::SavedConfig expected;
        expected.options.options[0] = true;
        // The file replaced; the next look reads only, so it names no profile yet.
        QTRY_COMPARE(Saved(home), expected);
    }
};

static RegisterTestClass<SavedConfigTest> registered;
#include "saved_config_test.moc"

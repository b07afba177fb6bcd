// What games see, in the window: the layers side by side in their view, and the kernel's dead band and smoothing
// taken off at each send, on the testbed's event and js nodes, which model hid-input, the input core, evdev and
// joydev (game_nodes.h).
#include "desktop/games_view.h"

#include <sys/stat.h>

#include <filesystem>

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/joydev_correction.h"
#include "desktop/adapter_session.h"
#include "desktop/filter_release.h"
#include "desktop/layer_bar.h"
#include "desktop/main_window.h"
#include "desktop/translation.h"
#include "linux/config_file.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

using core::GameAxis;
using core::GameWarning;
using Layer = GamesView::Layer;

// hid-input's filters at the plug for the adapter's range 0..1023: fuzz 3, flat 63, and joydev's dead band.
bool FiltersOn(const GameNodes& game) {
    for (int code = 0; code < 5; ++code) {
        const core::AbsInfo abs = game.Abs(code);
        if (abs.fuzz != 3 || abs.flat != 63 || !core::HasDeadBand(game.Correction(code))) return false;
    }
    return true;
}

// No smoothing, no flat, and a js correction over the whole range without a dead band.
bool FiltersOff(const GameNodes& game) {
    for (int code = 0; code < 5; ++code) {
        const core::AbsInfo abs = game.Abs(code);
        const core::JsCorrection js = game.Correction(code);
        if (abs.fuzz != 0 || abs.flat != 0 || abs.minimum != 0 || abs.maximum != 1023) return false;
        if (js.type != core::JsCorrection::kBroken || js.coef[0] != 511 || js.coef[1] != 511 ||
            js.coef[2] != (1 << 29) / 511 || js.coef[3] != (1 << 29) / 511) {
            return false;
        }
    }
    return true;
}

core::SavedConfig Saved(core::KernelFilter filter) {
    core::SavedConfig config;
    config.kernelFilter = filter;
    return config;
}

// Null when the click opened no view.
GamesView* OpenView(MainWindow& window) {
    QTest::mouseClick(window.GamesButton(), Qt::LeftButton);
    GamesView* view = window.Games();
    return view && QTest::qWaitFor([&] { return view->isVisible(); }) ? view : nullptr;
}

// The adapter reports a stick moved: its hidraw report and what hid-input makes of it on the game nodes.
void Move(Testbed& bed, int number, int x, int z) {
    WriteAll(bed.NodeFd(number), InputReport(x, 511, z, 511, 511, 0));
    bed.Game(number).Move(0, x);
    bed.Game(number).Move(2, z);
}

// The variables that decide what SDL and Proton do, unset as in a plain session.
struct PlainGameEnvironment {
    EnvironmentVariable proton{"PROTON_ENABLE_HIDRAW", std::nullopt};
    EnvironmentVariable mappings{"SDL_GAMECONTROLLERCONFIG", std::nullopt};
    EnvironmentVariable deadzones{"SDL_LINUX_JOYSTICK_DEADZONES", std::nullopt};
};

}  // namespace

class GamesViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallTranslation(*qApp, QLocale::c()); }

    // Nothing saved, so nothing sent: the filters hid-input set at the plug are on.
    void ShowsEachLayerWithTheDeadBandOnTheHidBarAndTheWarnings() {
        const ScratchConfigHome home;
        const PlainGameEnvironment plain;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        GameNodes& game = bed.AddInputDevice(0);
        MainWindow window;
        window.show();
        GamesView* view = OpenView(window);
        QVERIFY(view);
        QVERIFY(FiltersOn(game));

        QCOMPARE(view->NodesLine()->text(), QStringLiteral("/dev/hidraw0, /dev/input/event0, /dev/input/js0"));
        QCOMPARE(view->SdlLine()->text(), QStringLiteral("SDL: a joystick"));
        QCOMPARE(view->Warnings(),
                 (std::vector<GameWarning>{GameWarning::DeadBand, GameWarning::Smoothing, GameWarning::ProtonSdl}));
        QTRY_VERIFY(view->FixButton(GameWarning::DeadBand)->isVisible());
        QVERIFY(view->WarningLine(GameWarning::ProtonSdl)->isVisible());
        QCOMPARE(view->FixButton(GameWarning::DeadBand)->text(), QStringLiteral("Remove dead band"));
        QCOMPARE(view->FixButton(GameWarning::DeadBand)->accessibleName(), QStringLiteral("Remove dead band"));
        QCOMPARE(view->FixButton(GameWarning::Smoothing)->text(), QStringLiteral("Turn smoothing off"));
        QVERIFY(!view->FixButton(GameWarning::ProtonSdl));
        QVERIFY(view->WarningLine(GameWarning::ProtonSdl)
                    ->text()
                    .contains(QStringLiteral("PROTON_ENABLE_HIDRAW=0x07C0/0x1110")));
        // joydev's dead band from flat 63 around the centre 511, in the HID values it holds at 0.
        QVERIFY(view->Bar(GameAxis::X, Layer::Hid)->DeadBand() == (LayerBar::Band{448, 574}));
        QCOMPARE(view->Bar(GameAxis::Z, Layer::Sdl)->accessibleName(), QStringLiteral("Z SDL"));

        const struct {
            const char* name;
            int raw;
            int js;
            int sdl;  // as Debian 12's SDL 2.26.5 printed them
        } cases[] = {
            {"full travel down", 0, -32767, -32768},
            {"a quarter", 256, -16342, -16368},
            {"2% off the centre, inside the dead band", 531, 0, 1249},
            {"full travel up", 1023, 32767, 32767},
        };
        for (const auto& c : cases) {
            Move(bed, 0, c.raw, 511);
            QTRY_VERIFY2(view->Bar(GameAxis::X, Layer::Sdl)->Shown() == c.sdl, c.name);
            QTRY_VERIFY2(view->Bar(GameAxis::X, Layer::Hid)->Shown() == c.raw, c.name);
            QVERIFY2(view->Bar(GameAxis::X, Layer::Js)->Shown() == c.js, c.name);
        }
    }

    // With gamepad buttons SDL makes the adapter a controller of its own mapping, with Z its left trigger.
    void AGamepadShowsTheThrottleAsTheTriggerItBecomes() {
        const ScratchConfigHome home;
        const PlainGameEnvironment plain;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        GameNodes::Options gamepad;
        gamepad.buttons = GameNodes::Buttons::Gamepad;
        bed.AddInputDevice(0, gamepad);
        MainWindow window;
        window.show();
        GamesView* view = OpenView(window);
        QVERIFY(view);
        QCOMPARE(view->SdlLine()->text(), QStringLiteral("SDL: a game controller, by SDL's own mapping"));
        QVERIFY(std::ranges::count(view->Warnings(), GameWarning::GameController) == 1);
        QVERIFY(!view->FixButton(GameWarning::GameController));
        // The throttle at the centre reads half pressed; the sticks stay axes.
        QCOMPARE(view->Bar(GameAxis::Z, Layer::Sdl)->text(), QStringLiteral("lefttrigger 16367"));
        QCOMPARE(view->Bar(GameAxis::Z, Layer::Sdl)->minimum(), 0);
        QCOMPARE(view->Bar(GameAxis::X, Layer::Sdl)->text(), QStringLiteral("leftx -33"));
        Move(bed, 0, 511, 0);
        QTRY_COMPARE(view->Bar(GameAxis::Z, Layer::Sdl)->text(), QStringLiteral("lefttrigger 0"));
    }

    void TheFixTakesTheFiltersOffAndKeepsThemOffInTheProfile() {
        const ScratchConfigHome home;
        const PlainGameEnvironment plain;
        // A setup has run: the axes are named by the functions it put on them too.
        core::SavedConfig kept = Saved(core::KernelFilter::Keep);
        kept.target = core::SetupTarget::Rc;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), kept), std::string());
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        GameNodes& game = bed.AddInputDevice(0);
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 1), std::string("00 00 0C"));  // sent on take, the filters kept
        QVERIFY(FiltersOn(game));
        GamesView* view = OpenView(window);
        QVERIFY(view);
        QCOMPARE(view->AxisName(GameAxis::Z)->text(), QStringLiteral("Z · Throttle"));
        QCOMPARE(view->AxisName(GameAxis::Ry)->text(), QStringLiteral("Ry"));
        QCOMPARE(view->Bar(GameAxis::X, Layer::Js)->accessibleName(), QStringLiteral("X · Roll js"));
        Move(bed, 0, 531, 511);
        QTRY_COMPARE(view->Bar(GameAxis::X, Layer::Hid)->Shown(), std::optional<int>(531));
        QCOMPARE(view->Bar(GameAxis::X, Layer::Js)->Shown(), std::optional<int>(0));

        QTest::mouseClick(view->FixButton(GameWarning::DeadBand), Qt::LeftButton);
        QTRY_VERIFY(FiltersOff(game));
        QTRY_COMPARE(view->Warnings(), (std::vector<GameWarning>{GameWarning::ProtonSdl}));
        QVERIFY(!view->Bar(GameAxis::X, Layer::Hid)->DeadBand());
        QCOMPARE(tarvik::LoadConfig(home.ConfigFile()).config.kernelFilter, core::KernelFilter::Off);
        QVERIFY(view->FiltersOutcome()->text().isEmpty());
        // 2% off the centre now reaches a js reader.
        Move(bed, 0, 541, 511);
        QTRY_COMPARE(view->Bar(GameAxis::X, Layer::Hid)->Shown(), std::optional<int>(541));
        QTRY_VERIFY(view->Bar(GameAxis::X, Layer::Js)->Shown().value_or(0) > 1000);
    }

    // A tool such as jscal left an axis without a correction: a js reader gets raw values, and the fix sets one.
    void AJsAxisLeftWithoutACorrectionIsSaidAndTheFixSetsOne() {
        const ScratchConfigHome home;
        const PlainGameEnvironment plain;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        GameNodes& game = bed.AddInputDevice(0);
        game.SetCorrection(1, core::JsCorrection{});
        MainWindow window;
        window.show();
        GamesView* view = OpenView(window);
        QVERIFY(view);
        QCOMPARE(view->WarningLine(QStringLiteral("no-correction"))->text(),
                 QStringLiteral("The js node has no correction for Y: a js reader gets the raw HID values instead of "
                                "−32767..32767"));
        QCOMPARE(view->Bar(GameAxis::Y, Layer::Js)->Shown(), std::optional<int>(511));
        QTest::mouseClick(view->FixButton(QStringLiteral("no-correction")), Qt::LeftButton);
        QTRY_VERIFY(FiltersOff(game));
        QTRY_VERIFY(!view->WarningLine(QStringLiteral("no-correction")));
    }

    // The window sends on take and on plug; hid-input may make the input device before or after the hidraw node.
    void EachSendOnTakeAndOnPlugTakesTheFiltersOffUnlessKept() {
        const struct {
            const char* name;
            core::KernelFilter saved;
            bool inputNodesFirst;
            bool off;
        } cases[] = {
            {"off, the hidraw node first", core::KernelFilter::Off, false, true},
            {"off, the input nodes first", core::KernelFilter::Off, true, true},
            {"kept", core::KernelFilter::Keep, false, false},
        };
        for (const auto& c : cases) {
            const ScratchConfigHome home;
            QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), Saved(c.saved)), std::string());
            Testbed bed;
            // Present at the start: taken, sent.
            const std::string firstHidraw = bed.AddHidraw({0, kAdapterDescriptor});
            GameNodes& first = bed.AddInputDevice(0);
            MainWindow window;
            window.show();
            QCOMPARE(Written(bed, 0, 1), std::string("00 00 0C"));
            if (c.off) QTRY_VERIFY2(FiltersOff(first), c.name);
            QVERIFY2(c.off || FiltersOn(first), c.name);

            // Plugged in: the first one goes, the second comes.
            bed.RemoveInputDevice(0);
            bed.Unplug(firstHidraw);
            QTRY_VERIFY(!window.HoldsAdapter());
            const std::string hidraw = bed.AddHidraw({1, kAdapterDescriptor});
            GameNodes* second = nullptr;
            if (c.inputNodesFirst) second = &bed.AddInputDevice(1);
            bed.Uevent(hidraw, "add");
            QTRY_VERIFY(window.HoldsAdapter());
            QCOMPARE(Written(bed, 1, 1), std::string("00 00 0C"));
            if (!c.inputNodesFirst) second = &bed.AddInputDevice(1);
            if (c.off) {
                QTRY_VERIFY2(FiltersOff(*second), c.name);
            } else {
                QTest::qWait(100);
                QVERIFY2(FiltersOn(*second), c.name);
            }
        }
    }

    // A node the user may not write keeps its filters; that is said once, naming it and the rule that gives
    // access, and the report is sent all the same.
    void ANodeTheUserMayNotWriteIsNamedWithTheRuleAndTheReportStillGoes() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        GameNodes& game = bed.AddInputDevice(0);
        MainWindow window;  // nothing saved: nothing sent yet
        window.show();
        QSignalSpy tries(window.findChild<AdapterSession*>()->Filters(), &FilterRelease::tookOff);
        // The adapter's own rule lets the user write the hidraw node; no rule gives it the game nodes.
        QCOMPARE(::chmod("/dev/hidraw0", 0666), 0);
        QCOMPARE(::chmod(Testbed::EventNode(0).c_str(), 0444), 0);
        QCOMPARE(::chmod(Testbed::JsNode(0).c_str(), 0444), 0);
        // The click's save, half a second later, may fall in the time the user is without access to the nodes: the
        // configuration's folder is the user's all the same.
        const std::filesystem::path folder = std::filesystem::path(home.ConfigFile()).parent_path();
        std::filesystem::create_directories(folder);
        QCOMPARE(::chmod(folder.parent_path().c_str(), 0777), 0);
        QCOMPARE(::chmod(folder.c_str(), 0777), 0);
        const QString expected = QStringLiteral(
            "The dead band and smoothing stay on %1: no write access. systemd's rule 70-uaccess.rules gives the "
            "seat's user the event and js nodes of a joystick");
        {
            const UserWithoutWriteAccess user;
            Tick(window.OptionBox(2));
            QCOMPARE(Written(bed, 0, 1), std::string("00 04 0C"));
            QTRY_COMPARE(window.StatusLine()->text(), expected.arg(QStringLiteral("/dev/input/event0")) +
                                                          QLatin1Char('\n') +
                                                          expected.arg(QStringLiteral("/dev/input/js0")));
        }
        QVERIFY(FiltersOn(game));
        // Said once while the adapter is held, not at every click.
        window.ShowStatus({});
        {
            const UserWithoutWriteAccess user;
            Tick(window.OptionBox(2));
            QCOMPARE(Written(bed, 0, 1), std::string("00 00 0C"));
            QTRY_COMPARE(tries.count(), 2);
        }
        QTest::qWait(50);
        QVERIFY2(!window.StatusLine()->text().contains(QStringLiteral("70-uaccess")),
                 qPrintable(window.StatusLine()->text()));
        QVERIFY(FiltersOn(game));
    }

    // The event node is open only while the view shows; hidden with the window into the tray, nothing is read.
    void ReadsTheEventNodeOnlyWhileShown() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        bed.AddInputDevice(0);
        MainWindow window;
        window.show();
        QVERIFY(!window.Games());  // not made before it is opened
        GamesView* view = OpenView(window);
        QVERIFY(view);
        QVERIFY(view->ReadsEventNode());
        Move(bed, 0, 1023, 511);
        QTRY_COMPARE(view->Bar(GameAxis::X, Layer::Sdl)->Shown(), std::optional<int>(32767));

        window.hide();
        QVERIFY(!view->isVisible());
        QVERIFY(!view->ReadsEventNode());
        Move(bed, 0, 0, 511);
        QTest::qWait(100);
        QCOMPARE(view->Bar(GameAxis::X, Layer::Sdl)->Shown(), std::optional<int>(32767));

        window.show();
        QVERIFY(!view->isVisible());
        QVERIFY(OpenView(window) == view);
        QVERIFY(view->ReadsEventNode());
        // Read afresh at the open: the value the kernel holds now.
        QCOMPARE(view->Bar(GameAxis::X, Layer::Sdl)->Shown(), std::optional<int>(-32768));
        view->close();
        QVERIFY(!view->ReadsEventNode());
    }
};

static RegisterTestClass<GamesViewTest> registered;

#include "games_view_test.moc"

// "Set up..." runs the guided setup against a fake adapter with a radio behind it: the bytes reached, the
// refusal of an order the options cannot bring to AETR, and the saved configuration sent back on cancel,
// on closing, on hiding the window, on a time-out and on unplug.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/movement_detector.h"
#include "core/options_text.h"
#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "desktop/setup_dialog.h"
#include "desktop/translation.h"
#include "desktop/transmitter_view.h"
#include "linux/profile_store.h"
#include "fake_stick_adapter.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

using core::AdapterReading;

// How the fake adapter applies the swap options: this one swaps within 1-2 and 3-4 first and then
// exchanges the two pairs, the other does it the other way round. The same option byte can
// therefore give two different channel orders.
constexpr AdapterReading kPairLastAxis{core::SwapOrder::SinglesThenPair, core::InvertSide::OutputAxis};
constexpr AdapterReading kPairFirstAxis{core::SwapOrder::PairThenSingles, core::InvertSide::OutputAxis};

// Invert x, buttons from channel 7: 00 01 07, sent when the window takes the adapter; the profile Default in use.
const std::string kSavedBefore =
    "# tarvik-rc configuration\ninvert = x\nswap =\nbuttons-from = 7\nsend-on-plug = yes\nadapter-reading =\n"
    "stick-mode = 2\ntarget =\nkernel-filter = off\ngame-controller = sticks\nprofile = Default\n";

// Writes the configuration file and stores the same settings as the profile Default, which the
// file names as the one in use. The last check shows that saving the profile leaves the file as it
// was, so later comparisons with kSavedBefore show only what the setup wrote.
void SaveBefore(const ScratchConfigHome& home) {
    std::filesystem::create_directories(std::filesystem::path(home.ConfigFile()).parent_path());
    WriteFile(home.ConfigFile(), kSavedBefore);
    QVERIFY(!tarvik::SaveProfile(home.ConfigFile(), "Default", core::ParseSavedConfig(kSavedBefore).config).error);
    QCOMPARE(ReadFile(home.ConfigFile()), kSavedBefore);
}

// Clicks the button and gives the dialog only if it is visible, else null, which the callers
// check. The dialog has to be open when the click returns, so the setup cannot run in an event
// loop of its own. An earlier dialog must be deleted before a second call, or findChild could give
// that one.
SetupDialog* OpenSetup(MainWindow& window) {
    QTest::mouseClick(window.SetUpButton(), Qt::LeftButton);
    auto* dialog = window.findChild<SetupDialog*>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Longer than the dialog waits for a stick before it gives up.
constexpr int kPastTheTimeOutMs = static_cast<int>((core::kMovementTimeout + std::chrono::seconds(10)).count());

// Compared with the label's text as shown, so it has to match the untranslated prompt letter for
// letter.
const QString kSwitchesPrompt = QStringLiteral("Flip the switches you want as buttons");

// The default answer at the switches. The adapter is not needed, but the parameter keeps the
// signature that Follow calls.
void Skip(SetupDialog* dialog, FakeStickAdapter&) { QTest::mouseClick(dialog->SkipButton(), Qt::LeftButton); }

// Each switch rests long enough at each end to count as resting there.
void Flip(FakeStickAdapter& adapter, const std::vector<int>& channels) {
    // One end, the other, and back: two full changes, about 2.1 s in all. The channels given move
    // together, and the wait comes once for each position, not for each channel.
    for (const double position : {1.0, -1.0, 1.0}) {
        for (const int channel : channels) adapter.SetSwitch(channel, position);
        QTest::qWait(700);
    }
}

// Does what each prompt asks until the setup ends or `stopAt` is shown, and at the switches what
// `atSwitches` does; gives the prompts seen. A stick moved stays held for `letGoMs` after the next prompt.
QStringList Follow(SetupDialog* dialog, FakeStickAdapter& adapter, const QString& stopAt = {},
                   const std::function<void(SetupDialog*, FakeStickAdapter&)>& atSwitches = Skip, int letGoMs = 0) {
    // The index in this list is what adapter.Move gets, so the order has to be that of
    // core::StickFunction: roll, pitch, throttle, yaw.
    const QStringList moves = {"Roll right", "Pitch forward (nose down)", "Throttle up", "Yaw right"};
    QStringList prompts;
    QString shown;
    while (!dialog->Ended()) {
        // Waits for a prompt other than the one handled last. The 35 s are more than the 30 s the
        // dialog waits for a movement, so a setup that gets no answer ends by itself before this
        // gives up.
        if (!QTest::qWaitFor([&] { return dialog->Ended() || dialog->PromptLine()->text() != shown; }, 35000)) break;
        // Asked again before the text is read: an ended setup has cleared its prompt line, and
        // that change is not a prompt to record.
        if (dialog->Ended()) break;
        shown = dialog->PromptLine()->text();
        prompts << shown;
        // Stops before anything is done, so the caller gets the dialog with this prompt still
        // unanswered.
        if (shown == stopAt) break;
        if (shown == kSwitchesPrompt) {
            // The answer may take long and use both the dialog and the adapter. The prompt stays
            // in `shown`, so the next round waits for whatever follows it.
            atSwitches(dialog, adapter);
            continue;
        }
        // The check asks for the same movements under a prefix of seven characters: "Check: Roll
        // right" is answered as "Roll right". The list of prompts keeps the full text, which lets
        // the tests count the checks.
        const QString prompt = shown.startsWith("Check: ") ? shown.mid(7) : shown;
        if (prompt == "Centre the sticks, throttle down") {
            // The stick moved last is still held during this wait; only Rest lets it go.
            QTest::qWait(letGoMs);
            adapter.Rest();
        }
        // A text that is none of the four moves nothing, and the loop goes on to wait for the next
        // prompt.
        for (qsizetype f = 0; f < moves.size(); ++f) {
            if (prompt == moves[f]) adapter.Move(static_cast<std::size_t>(f));
        }
    }
    return prompts;
}

// What the fake adapter took, once what was written last has reached it.
std::vector<std::string> Received(FakeStickAdapter& adapter) {
    // The reports pass through the node to the fake adapter, so the list is read only after a
    // pause in which the events are handled.
    QTest::qWait(200);
    return adapter.Received();
}

// The options the window shows, in the hex form of a report, so that they compare directly with
// what the adapter received.
std::string WindowBytes(const MainWindow& window) { return core::ReportHex(core::EncodeConfigReport(window.Options())); }

}  // namespace

// Most of the work is in Follow, which plays the pilot, and in FakeStickAdapter, which answers on
// the node and keeps the reports. A run starts with the saved report, sent as the window takes the
// adapter, and then the neutral one, 00 00 07, under which the sticks are read. In each test the
// Testbed is declared before the window, so the window goes first and never outlives the nodes it
// works on.
class SetupDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Prompts and outcomes are compared as English text, so the locale
    // of the machine must not choose a translation.
    void initTestCase() { InstallTranslation(*qApp, QLocale::c()); }

    void OnlyWhileAnAdapterIsHeld() {
        const ScratchConfigHome home;
        Testbed bed;
        MainWindow window;
        window.show();
        QVERIFY(!window.SetUpButton()->isEnabled());
        QCOMPARE(window.SetUpButton()->text(), QStringLiteral("Set up..."));
        // Adding the node alone tells a running window nothing; the event does. The other tests
        // add the node before the window is made and need no event.
        bed.Uevent(bed.AddHidraw({0, kAdapterDescriptor}), "add");
        QTRY_VERIFY(window.SetUpButton()->isEnabled());
    }

    // Why the TREA row needs two tries: swap 3-4 makes TRAE and the exchange of the pairs then
    // AETR, which is C0. An adapter that exchanges the pairs first turns TREA into EATR, and swap
    // 3-4 leaves EART, so the check fails. For that adapter the answer is swap 1-2 after the
    // exchange, EATR to AETR, which is A0.
    void ReachesTheRightBytesAndTheWindowShowsThem() {
        // In the second byte the low bits invert and the high ones swap: AERT needs swap 3-4, 40,
        // and the reversed pitch needs invert y, 02, together 42. The third byte is the first
        // button channel, here the saved 7.
        const struct {
            const char* name;
            const char* order;
            std::array<int, 4> direction;
            AdapterReading reading;
            std::vector<std::string> sent;  // after the neutral configuration
            QString outcome;
            int checks;
        } cases[] = {
            {"AETR", "AETR", {1, 1, 1, 1}, kPairLastAxis, {"00 00 07"},
             "Sent and checked: 00 00 07: no swaps, no inversions", 1},
            {"AERT, pitch reversed", "AERT", {1, -1, 1, 1}, kPairLastAxis, {"00 42 07"},
             "Sent and checked: 00 42 07: swap 3-4, invert y", 1},
            {"TREA, the adapter reading the pair first", "TREA", {1, 1, 1, 1}, kPairFirstAxis,
             {"00 C0 07", "00 A0 07"}, "Sent and checked: 00 A0 07: swap 1-2, swap 12-34", 2},
        };
        for (const auto& c : cases) {
            // The rows are a plain loop within one test function, so this line is what tells in
            // the log which row a failure belongs to.
            qInfo("%s", c.name);
            const ScratchConfigHome home;
            SaveBefore(home);
            Testbed bed;
            bed.AddHidraw({0, kAdapterDescriptor});
            // The radio's channel order and stick directions, and the way this adapter reads the
            // options. The setup is told none of it and has to find it from the movements.
            FakeStickAdapter adapter(bed.NodeFd(0), {c.order, c.direction, {}}, c.reading);
            MainWindow window;
            window.show();
            SetupDialog* dialog = OpenSetup(window);
            QVERIFY(dialog);
            QVERIFY(dialog->isModal());
            const QStringList prompts = Follow(dialog, adapter);
            QVERIFY(dialog->Ended());
            QCOMPARE(dialog->Outcome()->text(), c.outcome);
            // Roll is the first movement of a check, so its count is the number of configurations
            // that were tried.
            QCOMPARE(prompts.count("Check: Roll right"), c.checks);

            // Then, while the switches are watched, buttons from channel 6; skipped, the saved first button
            // channel again.
            std::vector<std::string> expected = {"00 01 07", "00 00 07"};
            // For the AERT row the whole list becomes 00 01 07, 00 00 07, 00 42 07, 00 42 06, 00
            // 42 07.
            expected.insert(expected.end(), c.sent.begin(), c.sent.end());
            // The first six characters are the first two bytes with their spaces, "00 42 " for
            // example; only the button channel is replaced.
            expected.push_back(c.sent.back().substr(0, 6) + "06");
            expected.push_back(c.sent.back());
            QCOMPARE(Received(adapter), expected);
            QCOMPARE(WindowBytes(window), c.sent.back());
            const core::ParsedConfig saved = core::ParseSavedConfig(ReadFile(home.ConfigFile()));
            QCOMPARE(saved.problem, std::string());
            QCOMPARE(core::ReportHex(core::EncodeConfigReport(saved.config.options)), c.sent.back());
            // The saved file left adapter-reading empty, so the value can only come from this
            // setup. For the TREA row it is the second reading, the one whose check passed.
            QVERIFY(saved.config.reading == c.reading);
            QVERIFY(saved.config.sendOnTake);
        }
    }

    // A person holds each stick until after the next prompt, on an adapter that reports only on change.
    void FinishesWithAPersonWhoHoldsEachStickPastTheNextPrompt() {
        const ScratchConfigHome home;
        SaveBefore(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        // With reports only on change, a stick held still sends nothing more, so the setup cannot
        // count on a steady flow of readings to notice that it is being held.
        FakeStickAdapter adapter(bed.NodeFd(0), {"TREA", {1, 1, 1, 1}, {}}, kPairFirstAxis,
                                 FakeStickAdapter::Reports::OnChange);
        MainWindow window;
        window.show();
        SetupDialog* dialog = OpenSetup(window);
        QVERIFY(dialog);
        // Each stick stays deflected for 1.5 s after the prompt to centre has appeared. Skip is
        // named only because the delay is the argument after it.
        const QStringList prompts = Follow(dialog, adapter, {}, Skip, 1500);
        QVERIFY(dialog->Ended());
        QCOMPARE(dialog->Outcome()->text(), QStringLiteral("Sent and checked: 00 A0 07: swap 1-2, swap 12-34"));
        QCOMPARE(prompts.count("Check: Roll right"), 2);
        // The same six reports as for TREA in the table above: slow hands must not cost another
        // try.
        QCOMPARE(Received(adapter),
                 (std::vector<std::string>{"00 01 07", "00 00 07", "00 C0 07", "00 A0 07", "00 A0 06", "00 A0 07"}));
    }

    // An adapter that reports only on change and holds the neutral options the setup sends (here those saved) sends
    // nothing while the sticks rest: the rest is what it showed when the window opened.
    void TakesTheRestFromAnAdapterThatSendsNothingWhileTheSticksRest() {
        const ScratchConfigHome home;
        core::SavedConfig neutral;
        // With nothing inverted or swapped and buttons from channel 7, the saved report is 00 00
        // 07, the same bytes as the setup's neutral one.
        neutral.options.firstButtonChannel = 7;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), neutral), std::string());
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        FakeStickAdapter adapter(bed.NodeFd(0), {"AETR", {1, 1, 1, 1}, {}}, kPairLastAxis,
                                 FakeStickAdapter::Reports::OnChange);
        // The fake adapter counts these options as already in force, so neither the send on taking
        // it nor the neutral one changes its readings, and it has no reason to report.
        adapter.Configured(neutral.options);
        MainWindow window;
        window.show();
        SetupDialog* dialog = OpenSetup(window);
        QVERIFY(dialog);
        Follow(dialog, adapter);
        QVERIFY(dialog->Ended());
        QCOMPARE(dialog->Outcome()->text(), QStringLiteral("Sent and checked: 00 00 07: no swaps, no inversions"));
        // The first three are equal but have different causes: taking the adapter, the neutral
        // start, and the result for a radio that needs no change. Then come the watch for switches
        // with channel 6 and the skip.
        QCOMPARE(Received(adapter),
                 (std::vector<std::string>{"00 00 07", "00 00 07", "00 00 07", "00 00 06", "00 00 07"}));
    }

    // The setup's own rule for a send that fails: the configuration saved before is tried once, and the
    // outcome says that it could not be sent back either.
    void ASendThatFailsTriesTheSavedConfigurationOnceAndSaysSo() {
        const ScratchConfigHome home;
        SaveBefore(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        FakeStickAdapter adapter(bed.NodeFd(0), {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis);
        MainWindow window;
        window.show();
        SetupDialog* dialog = OpenSetup(window);
        QVERIFY(dialog);
        // Yaw is the last of the four movements. It is left undone here so that the node can be
        // changed before the setup has a result to send.
        QCOMPARE(Follow(dialog, adapter, "Yaw right").back(), QStringLiteral("Yaw right"));
        // Every write to /dev/full fails with "No space left on device", which gives a send that
        // fails at once instead of one that waits.
        bed.RedirectNode(0, "/dev/full");
        // Completes the order and the directions, and the send of the result follows from it
        // without another prompt being answered.
        adapter.Move(core::Index(core::StickFunction::Yaw));
        QTRY_VERIFY(dialog->Ended());
        QCOMPARE(dialog->Outcome()->text(),
                 QStringLiteral("Sending to /dev/hidraw0 failed: No space left on device\nThe configuration saved "
                                "before, 00 01 07, could not be sent back either."));
        // Neither the result nor the saved configuration arrived: the adapter still has the
        // neutral options from the start.
        QCOMPARE(Received(adapter), (std::vector<std::string>{"00 01 07", "00 00 07"}));
        QCOMPARE(ReadFile(home.ConfigFile()), kSavedBefore);
        dialog->close();
    }

    // The swaps keep channels 1 and 2 together as a pair, and 3 and 4. AETR needs roll and pitch
    // in one pair, but TAER has throttle with roll and pitch with yaw, so no combination of the
    // three swaps can reach it.
    void RefusesTaerWithTheSentence() {
        const ScratchConfigHome home;
        SaveBefore(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        FakeStickAdapter adapter(bed.NodeFd(0), {"TAER", {1, 1, 1, 1}, {}}, kPairLastAxis);
        MainWindow window;
        window.show();
        SetupDialog* dialog = OpenSetup(window);
        QVERIFY(dialog);
        const QStringList prompts = Follow(dialog, adapter);
        QCOMPARE(dialog->Outcome()->text(),
                 QStringLiteral("The radio sends its first four channels in the order TAER, which the adapter cannot "
                                "bring to AETR: set the channel order (channel map) to AETR in the radio's system menu "
                                "and set up again.\nSent back the configuration saved before: 00 01 07"));
        // The order is known to be out of reach before anything is tried, so there is no candidate
        // to check and none among the reports below.
        QCOMPARE(prompts.filter("Check: ").size(), 0);
        QCOMPARE(Received(adapter), (std::vector<std::string>{"00 01 07", "00 00 07", "00 01 07"}));
        QCOMPARE(WindowBytes(window), std::string("00 01 07"));
        QCOMPARE(ReadFile(home.ConfigFile()), kSavedBefore);
    }

    // Each row names the prompt at which the setup is left and the way it is left: the dialog's
    // button, closing, Escape, or hiding the window. They cover the first round, the check and the
    // switches.
    void CancelClosingAndHidingTheWindowSendTheSavedConfigurationBack() {
        const struct {
            QString at;
            std::function<void(SetupDialog*)> end;
        } cases[] = {
            {"Pitch forward (nose down)",
             [](SetupDialog* dialog) { dialog->findChild<QDialogButtonBox*>()->buttons().front()->click(); }},
            {"Check: Throttle up", [](SetupDialog* dialog) { dialog->close(); }},
            {"Yaw right", [](SetupDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
            {kSwitchesPrompt, [](SetupDialog* dialog) { dialog->close(); }},
            // A click on the tray icon hides the window, and the setup with it: unseen and unread, it would
            // wait for its time-out.
            {"Roll right", [](SetupDialog* dialog) { dialog->parentWidget()->hide(); }},
            {"Check: Pitch forward (nose down)", [](SetupDialog* dialog) { dialog->parentWidget()->hide(); }},
        };
        for (const auto& c : cases) {
            qInfo("%s", qPrintable(c.at));
            const ScratchConfigHome home;
            SaveBefore(home);
            Testbed bed;
            bed.AddHidraw({0, kAdapterDescriptor});
            FakeStickAdapter adapter(bed.NodeFd(0), {"AERT", {1, 1, 1, 1}, {}}, kPairLastAxis);
            MainWindow window;
            window.show();
            // QPointer becomes null when the dialog is deleted, which is how the wait below can
            // tell deleted from merely hidden.
            QPointer<SetupDialog> dialog = OpenSetup(window);
            QVERIFY(dialog);
            // Follow also returns when the setup ends early, so the last prompt is compared to
            // make sure that the intended moment was reached.
            QCOMPARE(Follow(dialog, adapter, c.at).back(), c.at);
            c.end(dialog);
            QTRY_VERIFY(!dialog);  // closed and gone
            const std::vector<std::string> received = Received(adapter);
            // Three is the least: saved, neutral, saved again. A row left during the check or at
            // the switches has also sent a candidate, so only the second report and the last are
            // compared.
            QVERIFY(received.size() >= 3);
            QCOMPARE(received[1], std::string("00 00 07"));
            QCOMPARE(received.back(), std::string("00 01 07"));
            QCOMPARE(WindowBytes(window), std::string("00 01 07"));
            // Even the row left at the switches, where a result has already passed its check, must
            // not write anything to the file.
            QCOMPARE(ReadFile(home.ConfigFile()), kSavedBefore);
        }
    }

    // A profile picked in the tray menu while the setup runs ends it: the profile it began on goes back, then the one
    // picked, which the adapter keeps and the window shows; neither profile takes anything of the setup.
    void AProfilePickedDuringTheSetupEndsItAndIsWhatTheAdapterKeeps() {
        const ScratchConfigHome home;
        SaveBefore(home);
        core::SavedConfig quad;
        // Option 1 is invert y, bit 02, so this profile's report is 00 02 09 and cannot be
        // mistaken for the saved 00 01 07 or for anything the setup sends.
        quad.options.options[1] = true;
        quad.options.firstButtonChannel = 9;
        QVERIFY(!tarvik::SaveProfile(home.ConfigFile(), "Quad", quad).error);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        FakeStickAdapter adapter(bed.NodeFd(0), {"AERT", {1, 1, 1, 1}, {}}, kPairLastAxis);
        MainWindow window;
        window.show();
        QPointer<SetupDialog> dialog = OpenSetup(window);
        QVERIFY(dialog);
        QCOMPARE(Follow(dialog, adapter, "Pitch forward (nose down)").back(),
                 QStringLiteral("Pitch forward (nose down)"));

        // Called directly on the window, since the dialog is modal and a menu outside the window
        // is not held up by it.
        window.ChooseProfile(QStringLiteral("Quad"));
        if (dialog) dialog->close();  // as the user would close a setup left open
        QTRY_VERIFY(!dialog);
        const std::vector<std::string> received = Received(adapter);
        // At least four: saved, neutral, saved again, then Quad. The order of the last two
        // matters, because the adapter keeps whatever comes last.
        QVERIFY(received.size() >= 4);
        QCOMPARE(received[received.size() - 2], std::string("00 01 07"));
        QCOMPARE(received.back(), std::string("00 02 09"));
        QCOMPARE(WindowBytes(window), std::string("00 02 09"));
        QCOMPARE(tarvik::LoadConfig(home.ConfigFile()).config.profile, std::string("Quad"));
        // Both profiles are read back from disk: the switch must not store the neutral or
        // half-found options under either name.
        QCOMPARE(tarvik::LoadProfiles(home.ConfigFile()).Find("Quad")->config.options, quad.options);
        QCOMPARE(tarvik::LoadProfiles(home.ConfigFile()).Find("Default")->config.options,
                 core::ParseSavedConfig(kSavedBefore).config.options);
    }

    // Closed, or left by the window's hide, while the last report of a setup that has ended still waits for the
    // adapter: what the setup found is kept, as the adapter takes it once it takes reports again.
    void ASetupLeftWhileItsLastSendWaitsKeepsWhatItFound() {
        // Unlike the cancelled runs, these are left after the answer at the switches, so the
        // result counts and must not be taken back.
        const struct {
            const char* name;
            std::function<void(SetupDialog*)> leave;
        } cases[] = {
            {"closed", [](SetupDialog* dialog) { dialog->close(); }},
            {"window hidden", [](SetupDialog* dialog) { dialog->parentWidget()->hide(); }},
        };
        for (const auto& c : cases) {
            qInfo("%s", c.name);
            const ScratchConfigHome home;
            SaveBefore(home);
            Testbed bed;
            bed.AddHidraw({0, kAdapterDescriptor});
            FakeStickAdapter adapter(bed.NodeFd(0), {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis);
            MainWindow window;
            window.show();
            QPointer<SetupDialog> dialog = OpenSetup(window);
            QVERIFY(dialog);
            QCOMPARE(Follow(dialog, adapter, kSwitchesPrompt).back(), kSwitchesPrompt);
            // Made only now: the prompts before this need an adapter that takes its reports and
            // answers. From here on a write has to wait until the node is drained.
            const StalledNode node(bed, 0);
            // Skipping ends the setup with the report 00 42 07, which cannot be delivered yet; the
            // dialog is left in that state.
            QTest::mouseClick(dialog->SkipButton(), Qt::LeftButton);
            c.leave(dialog);
            QTRY_VERIFY(!dialog);
            std::string taken;
            // The macro evaluates its condition again on each try, so the bytes are added up in
            // `taken`. One report is three bytes, and they come after the filler that blocked the
            // node.
            QTRY_VERIFY((taken += Drain(node.Fd())).size() >= node.Filler() + 3);
            QCOMPARE(Hex(taken.substr(node.Filler())), std::string("00 42 07"));
            // Saved as well as sent: the file has to hold the result although the dialog was gone
            // before the adapter took it.
            const core::SavedConfig saved = core::ParseSavedConfig(ReadFile(home.ConfigFile())).config;
            QCOMPARE(core::ReportHex(core::EncodeConfigReport(saved.options)), std::string("00 42 07"));
            QCOMPARE(WindowBytes(window), std::string("00 42 07"));
        }
    }

    // Waits the dialog's real 30 s: it keeps its own clock.
    void ATimeOutSendsTheSavedConfigurationBack() {
        const ScratchConfigHome home;
        SaveBefore(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        FakeStickAdapter adapter(bed.NodeFd(0), {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis);
        MainWindow window;
        window.show();
        SetupDialog* dialog = OpenSetup(window);
        QVERIFY(dialog);
        // Stops at the third movement and then does nothing, so two answers are already known when
        // the time runs out; neither may be kept.
        QCOMPARE(Follow(dialog, adapter, "Throttle up").back(), QStringLiteral("Throttle up"));
        // The plain QTRY_VERIFY gives up after 5 s, long before the dialog does, so this one waits
        // 10 s beyond the dialog's own limit.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->Ended(), kPastTheTimeOutMs);
        QCOMPARE(dialog->Outcome()->text(),
                 QStringLiteral("No movement within 30 s. Sent back the configuration saved before: 00 01 07"));
        QVERIFY(dialog->isVisible());  // the outcome stays until the user closes it
        QCOMPARE(dialog->PromptLine()->text(), QString());
        QCOMPARE(Received(adapter), (std::vector<std::string>{"00 01 07", "00 00 07", "00 01 07"}));
        QCOMPARE(WindowBytes(window), std::string("00 01 07"));
        QCOMPARE(ReadFile(home.ConfigFile()), kSavedBefore);
        dialog->close();
    }

    // The window stays through both halves, since the same one must let go of the first adapter
    // and take the second.
    void UnplugEndsItAndThePlugSendsTheSavedConfiguration() {
        const ScratchConfigHome home;
        SaveBefore(home);
        Testbed bed;
        const std::string syspath = bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        {
            // The block ends the fake adapter and the use of its node before the second adapter
            // comes.
            FakeStickAdapter adapter(bed.NodeFd(0), {"AETR", {1, 1, 1, 1}, {}}, kPairLastAxis);
            SetupDialog* dialog = OpenSetup(window);
            QVERIFY(dialog);
            Follow(dialog, adapter, "Throttle up");
            bed.Unplug(syspath);
            QTRY_VERIFY(dialog->Ended());
            QCOMPARE(dialog->Outcome()->text(), QStringLiteral("The adapter was unplugged during the setup; nothing saved."));
            QVERIFY(!window.SetUpButton()->isEnabled());
            // Nothing is sent back here as there is no adapter to send to: the list ends with the
            // neutral report. The saved configuration waits for the next plug.
            QCOMPARE(Received(adapter), (std::vector<std::string>{"00 01 07", "00 00 07"}));
            dialog->close();
        }
        QCOMPARE(ReadFile(home.ConfigFile()), kSavedBefore);
        // The adapter returns under another number, hidraw1, so the window has to follow the event
        // and not the old node.
        bed.Uevent(bed.AddHidraw({1, kAdapterDescriptor}), "add");
        QTRY_VERIFY(window.SetUpButton()->isEnabled());
        // The saved file has send-on-plug = yes, so taking the adapter sends it 00 01 07 and the
        // neutral options of the broken setup are not left in force.
        QCOMPARE(Written(bed, 1, 1), std::string("00 01 07"));
    }

    // The row with 8 and 6 is given out of order on purpose: the finding lists them as 6, 8 and
    // the button offers 6. The row that skips shows that a switch merely found changes nothing and
    // the saved 7 remains.
    void ProposesTheLowestSwitchAsTheFirstButtonChannel() {
        const struct {
            const char* name;
            std::vector<int> flip;
            bool take;
            QString found;
            QString use;
            std::string final;
            QString outcome;
        } cases[] = {
            {"channel 5, taken", {5}, true, "Switch on channel 5", "Use channel 5", "00 42 05",
             "Sent and checked: 00 42 05: swap 3-4, invert y, buttons from channel 5"},
            {"channels 8 and 6, taken", {8, 6}, true, "Switches on channels 6, 8", "Use channel 6", "00 42 06",
             "Sent and checked: 00 42 06: swap 3-4, invert y, buttons from channel 6"},
            {"channel 5, skipped", {5}, false, "Switch on channel 5", "Use channel 5", "00 42 07",
             "Sent and checked: 00 42 07: swap 3-4, invert y"},
        };
        for (const auto& c : cases) {
            qInfo("%s", c.name);
            const ScratchConfigHome home;
            SaveBefore(home);
            Testbed bed;
            bed.AddHidraw({0, kAdapterDescriptor});
            FakeStickAdapter adapter(bed.NodeFd(0), {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis);
            MainWindow window;
            window.show();
            SetupDialog* dialog = OpenSetup(window);
            QVERIFY(dialog);
            // A check that fails inside the lambda leaves only the lambda, and Follow goes on. The
            // flag shows that the prompt came up and was answered to the end.
            bool answered = false;
            Follow(dialog, adapter, {}, [&](SetupDialog* d, FakeStickAdapter& a) {
                QVERIFY(d->Transmitter()->SwitchesMarked());
                // Nothing has been flipped yet, so there is no channel to use and only skipping is
                // open.
                QVERIFY(!d->UseButton()->isEnabled());
                Flip(a, c.flip);
                // The finding depends on reports that are still on their way, so it is waited for;
                // the button's text and state belong to the same finding and are compared at once.
                QTRY_COMPARE(d->Findings()->text(), c.found);
                QCOMPARE(d->UseButton()->text(), c.use);
                QVERIFY(d->UseButton()->isEnabled());
                QTest::mouseClick(c.take ? d->UseButton() : d->SkipButton(), Qt::LeftButton);
                answered = true;
            });
            QVERIFY(answered);
            QVERIFY(dialog->Ended());
            QCOMPARE(dialog->Outcome()->text(), c.outcome);
            // The fourth report is the one under which the switches are watched, and the answer
            // always sends one more. With channel 6 taken the list therefore ends in 00 42 06
            // twice.
            QCOMPARE(Received(adapter), (std::vector<std::string>{"00 01 07", "00 00 07", "00 42 07", "00 42 06", c.final}));
            QCOMPARE(WindowBytes(window), c.final);
            QCOMPARE(core::ReportHex(core::EncodeConfigReport(
                         core::ParseSavedConfig(ReadFile(home.ConfigFile())).config.options)),
                     c.final);
        }
    }

    // The saved file starts with stick mode 2, and the choice must outlive a setup that is
    // cancelled, although nothing else of such a setup is kept.
    void TheStickModeChosenIsDrawnAndRemembered() {
        const ScratchConfigHome home;
        SaveBefore(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QPointer<SetupDialog> dialog = OpenSetup(window);
        QVERIFY(dialog);
        QCOMPARE(dialog->Transmitter()->Mode(), 2);
        QCOMPARE(dialog->Transmitter()->GimbalOf(core::StickFunction::Throttle), 0);
        // The selector counts from 0 and the modes from 1, so index 0 is mode 1. Throttle and
        // pitch change places between the two gimbals: throttle goes from 0 to 1 and pitch comes
        // to 0.
        dialog->ModeSelector()->setCurrentIndex(0);
        QCOMPARE(dialog->Transmitter()->Mode(), 1);
        QCOMPARE(dialog->Transmitter()->GimbalOf(core::StickFunction::Throttle), 1);
        QCOMPARE(dialog->Transmitter()->GimbalOf(core::StickFunction::Pitch), 0);
        dialog->reject();
        // The first dialog has to be deleted before the second is opened, because OpenSetup looks
        // for a dialog among the window's children.
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(core::ParseSavedConfig(ReadFile(home.ConfigFile())).config.stickMode, 1);

        dialog = OpenSetup(window);
        QVERIFY(dialog);
        // Taken from the saved mode, not left over in a widget: this is a new dialog.
        QCOMPARE(dialog->Transmitter()->Mode(), 1);
        QCOMPARE(dialog->ModeSelector()->currentIndex(), 0);
        dialog->reject();
    }
};

static RegisterTestClass<SetupDialogTest> registered;
#include "setup_dialog_test.moc"

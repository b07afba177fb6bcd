// The channels live: bars and lamps follow the adapter's input reports while the window is shown.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include "desktop/adapter_session.h"
#include "desktop/channel_view.h"
#include "desktop/main_window.h"
#include "desktop/translation.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

// Empty as long as no report has been shown, which the tests on dropped reads rely on.
std::vector<int> Axes(const ChannelView& view) {
    std::vector<int> values;
    for (const auto& axis : view.Shown().axes) values.push_back(axis.value);
    return values;
}

// One character per button, lowest bit first: 0x05 has bits 0 and 2 set and gives "#.#.....".
std::string Lamps(const ChannelView& view) {
    std::string lamps;
    for (const bool on : view.Shown().buttons) lamps += on ? '#' : '.';
    return lamps;
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

}  // namespace

class ChannelsTest : public QObject {
    Q_OBJECT

private slots:
    // Once for the whole class, as no test here changes the language; the status lines below are
    // compared in English.
    void initTestCase() { InstallTranslation(*qApp, QLocale::c()); }

    void BarsFollowReplayedReportsAsAGameSeesThem() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        const ChannelView& view = *window.Channels();

        // No option is ticked in the window. Each case replays what an adapter sends once it has
        // applied the option itself: inverting turns 100 into 1023 - 100 = 923 and 900 into 123.
        // The view has to show the values as they arrive, without applying the option a second
        // time.
        const struct {
            const char* name;
            std::string report;
            std::vector<int> axes;
            const char* lamps;
        } cases[] = {
            {"start state", InputReport(100, 900, 511, 0, 1023, 0x00), {100, 900, 511, 0, 1023}, "........"},
            {"X and Y inverted", InputReport(923, 123, 511, 0, 1023, 0x00), {923, 123, 511, 0, 1023}, "........"},
            {"channels 1 and 2 swapped",
             InputReport(900, 100, 511, 0, 1023, 0x00),
             {900, 100, 511, 0, 1023},
             "........"},
            {"pairs swapped", InputReport(511, 0, 100, 900, 1023, 0x00), {511, 0, 100, 900, 1023}, "........"},
            {"buttons from channel 5", InputReport(100, 900, 511, 0, 0, 0x05), {100, 900, 511, 0, 0}, "#.#....."},
        };
        for (const auto& c : cases) {
            WriteAll(bed.NodeFd(0), c.report);
            // Reading happens in the event loop, so the values are polled for. Neighbouring cases
            // differ in their axes, so the wait cannot pass on the previous report, and the lamps
            // can then be checked at once.
            QTRY_VERIFY2(Axes(view) == c.axes, c.name);
            QCOMPARE(Lamps(view), std::string(c.lamps));
        }
        QCOMPARE(view.Shown().axes.front().name, std::string("X"));
        QCOMPARE(view.Shown().axes.back().name, std::string("Ry"));
    }

    // A device that reports only on change sends nothing while its sticks rest, and an open sees nothing sent before
    // it: what it holds is asked of it.
    void ShowsAnAdapterThatSendsNothingWhileItsSticksRest() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        // Written before the window exists, so its later open cannot find this report in the
        // stream.
        WriteAll(bed.NodeFd(0), InputReport(511, 512, 0, 511, 0, 0x03));
        MainWindow window;
        window.show();
        QTRY_VERIFY(Axes(*window.Channels()) == (std::vector<int>{511, 512, 0, 511, 0}));
        QCOMPARE(Lamps(*window.Channels()), std::string("##......"));
    }

    // hidraw hands over one report per read: one of another length is dropped and counted in the status
    // line, and the next report reads as sent.
    void AReadThatIsNoReportIsDroppedCountedAndShown() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        const ChannelView& view = *window.Channels();

        WriteAll(bed.NodeFd(0), InputReport(1, 2, 3, 4, 5, 0x00) + '\0');  // padded to 12 bytes
        QTRY_COMPARE(window.StatusLine()->text(),
                     QStringLiteral("/dev/hidraw0  usb 1-0; reads dropped: 1, not an input report of this adapter"));
        // Four bytes of the eleven: too short is dropped like too long. The first drop was awaited
        // above, so the count must now go from 1 to 2.
        WriteAll(bed.NodeFd(0), InputReport(1, 2, 3, 4, 5, 0x00).substr(0, 4));
        QTRY_COMPARE(window.StatusLine()->text(),
                     QStringLiteral("/dev/hidraw0  usb 1-0; reads dropped: 2, not an input report of this adapter"));
        // Neither read was decoded in part: the view still has no values at all.
        QVERIFY(Axes(view).empty());

        WriteAll(bed.NodeFd(0), InputReport(10, 20, 30, 40, 50, 0x01));
        QTRY_VERIFY(Axes(view) == (std::vector<int>{10, 20, 30, 40, 50}));
        QCOMPARE(Lamps(view), std::string("#......."));
    }

    void ReadsNothingWhileHiddenAndRepaintsPerFrameNotPerReport() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        const ChannelView& view = *window.Channels();
        WriteAll(bed.NodeFd(0), InputReport(1, 2, 3, 4, 5, 0));
        QTRY_VERIFY(Axes(view) == (std::vector<int>{1, 2, 3, 4, 5}));

        window.hide();
        WriteAll(bed.NodeFd(0), InputReport(9, 9, 9, 9, 9, 0));
        // That nothing happens cannot be polled for, so the test gives a wrong read 200 ms to show
        // up.
        QTest::qWait(200);
        QVERIFY(Axes(view) == (std::vector<int>{1, 2, 3, 4, 5}));
        window.show();
        // Reading again: whatever was left from before is read with this one.
        WriteAll(bed.NodeFd(0), InputReport(7, 7, 7, 7, 7, 0));
        QTRY_VERIFY(Axes(view) == (std::vector<int>{7, 7, 7, 7, 7}));

        PaintCounter counter;
        // Installed only now, so the paints from the steps above are not counted.
        window.Channels()->installEventFilter(&counter);
        // As many as the kernel's queue holds for a reader: all of them pending at once.
        constexpr int kReports = 64;
        for (int i = 0; i < kReports; ++i) WriteAll(bed.NodeFd(0), InputReport(i, 0, 0, 0, 0, 0));
        // The first axis carries the report's number, so 63 there means the last of the 64 has
        // been shown.
        QTRY_VERIFY(!Axes(view).empty() && Axes(view).front() == kReports - 1);
        // Leaves time for late repaints before the count is checked.
        QTest::qWait(50);
        // The limit is 64 / 4 = 16: one repaint per report would give about 64 and fail.
        QVERIFY2(counter.paints < kReports / 4, qPrintable(QString::number(counter.paints)));
    }

    void AStreamIsReadOncePerFrameNotOncePerReport() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        const ChannelView& view = *window.Channels();
        // Counts the rounds of reading, however many reports one round takes in.
        QSignalSpy reads(window.findChild<AdapterSession*>(), &AdapterSession::channelsRead);

        constexpr int kReports = 200;
        QElapsedTimer streaming;
        streaming.start();
        // Counts from 1, so the last report carries 200, the value awaited below. The short wait
        // in each round runs the event loop, so the window can read while the stream is still
        // going.
        for (int i = 1; i <= kReports; ++i) {
            WriteAll(bed.NodeFd(0), InputReport(i, 0, 0, 0, 0, 0));
            QTest::qWait(1);
        }
        QTRY_VERIFY(!Axes(view).empty() && Axes(view).front() == kReports);
        // Whole frames in the measured time, plus two for the partial ones at either end. With an
        // interval of 16 ms and 400 ms of streaming, 25 + 2 = 27 reads would be allowed for 200
        // reports.
        const qint64 frames = streaming.elapsed() / view.FrameInterval() + 2;
        QVERIFY2(reads.count() <= frames,
                 qPrintable(QStringLiteral("%1 reads in %2 frames").arg(reads.count()).arg(frames)));
    }

    // A device that really sends reports of another length, at the rate of a stream: each is dropped and
    // counted, and the status line says so at most once per frame, not once per report.
    void ReportsOfAnotherLengthAtStreamRateRewriteTheStatusOncePerFrame() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        // A window that is not exposed gets no paint events, and the limit on repaints would then
        // hold without proving anything.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy drops(window.findChild<AdapterSession*>(), &AdapterSession::readsDropped);
        PaintCounter paints;
        window.StatusLine()->installEventFilter(&paints);

        constexpr int kReports = 200;
        QElapsedTimer streaming;
        streaming.start();
        for (int i = 1; i <= kReports; ++i) {
            WriteAll(bed.NodeFd(0), InputReport(i, 0, 0, 0, 0, 0) + '\0');  // one byte too long
            QTest::qWait(1);
        }
        // The total must reach all 200 although the line is rewritten far less often: drops are
        // gathered between updates, not lost.
        QTRY_COMPARE(window.StatusLine()->text(),
                     QStringLiteral("/dev/hidraw0  usb 1-0; reads dropped: %1, not an input report of this adapter")
                         .arg(kReports));
        const qint64 frames = streaming.elapsed() / window.Channels()->FrameInterval() + 2;
        QVERIFY2(drops.count() <= frames,
                 qPrintable(QStringLiteral("%1 status lines in %2 frames").arg(drops.count()).arg(frames)));
        // The same limit for the label itself: the signal could be rare and the label still
        // repaint too often.
        QVERIFY2(
            paints.paints <= frames,
            qPrintable(QStringLiteral("%1 repaints of the status line in %2 frames").arg(paints.paints).arg(frames)));
        // None of the overlong reports was cut to length and shown.
        QVERIFY(Axes(*window.Channels()).empty());
    }
};

static RegisterTestClass<ChannelsTest> registered;
#include "channels_test.moc"

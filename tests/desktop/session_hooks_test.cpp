// What the tray and the session use of the window: closing that hides, and the start-with-the-session box.
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include "desktop/main_window.h"
#include "test_classes.h"
#include "window_driver.h"

// Two tests of one MainWindow each, driven through the calls and the signal that a tray or session
// would use.
class SessionHooksTest : public QObject {
    Q_OBJECT

private slots:
    void ClosingHidesOnlyWhileAskedTo() {
        const ScratchConfigHome home;
        Testbed bed;
        MainWindow window;
        window.show();
        window.setClosingHides(true);
        // A refused close gives false, yet the window must be gone from the screen: it was hidden,
        // not closed.
        QVERIFY(window.close() == false);
        QVERIFY(!window.isVisible());
        window.show();
        window.setClosingHides(false);
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    void StartWithTheSessionIsToggledByTheUserAndSetQuietly() {
        const ScratchConfigHome home;
        Testbed bed;
        MainWindow window;
        window.show();
        QSignalSpy toggled(&window, &MainWindow::startWithSessionToggled);
        // Set by the program, the box changes without the signal; otherwise reading the state back
        // would count as a user's choice.
        window.setStartWithSession(true);
        QVERIFY(window.StartWithSessionBox()->isChecked());
        QCOMPARE(toggled.count(), 0);
        // The box was just ticked, so this click clears it and the one signal carries false.
        Tick(window.StartWithSessionBox());
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), false);
    }
};

// Built before main runs, and its constructor does the registering; nothing refers to the variable
// by name.
static RegisterTestClass<SessionHooksTest> registered;
#include "session_hooks_test.moc"

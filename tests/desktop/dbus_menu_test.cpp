// The tray menu as panels read it: a click names an item by the id the panel read in its last layout, which may be
// older than the menu, as a profile saved or removed by the command changes the menu while it is open.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "desktop/tray/dbus_menu.h"
#include "test_classes.h"

namespace {

int IdOf(tray::DBusMenu& exported, const QString& label) {
    tray::MenuLayoutItem layout;
    exported.GetLayout(0, -1, {}, layout);
    for (const tray::MenuLayoutItem& item : layout.children) {
        if (item.properties.value(QStringLiteral("label")).toString() == label) return item.id;
    }
    return 0;
}

}  // namespace

class DBusMenuTest : public QObject {
    Q_OBJECT

private slots:
    // A click read before a profile came above, or before the profile was removed, reaches the item the panel showed,
    // or none: never the one that took its place.
    void AClickOnAnOlderLayoutReachesTheItemShownOrNone() {
        QMenu menu;
        QAction* quad = menu.addAction(QStringLiteral("Quad"));
        menu.addSeparator();
        QAction* quit = menu.addAction(QStringLiteral("Beenden"));
        tray::DBusMenu exported(&menu, nullptr);
        const int quadId = IdOf(exported, QStringLiteral("Quad"));
        const int quitId = IdOf(exported, QStringLiteral("Beenden"));
        QSignalSpy quadPicked(quad, &QAction::triggered);
        QSignalSpy quitPicked(quit, &QAction::triggered);

        menu.insertAction(quad, new QAction(QStringLiteral("Default"), &menu));
        exported.Event(quadId, QStringLiteral("clicked"), {}, 0);
        QTRY_COMPARE(quadPicked.count(), 1);

        delete quad;
        auto* plane = new QAction(QStringLiteral("Plane"), &menu);
        menu.insertAction(menu.actions().constFirst(), plane);
        QSignalSpy planePicked(plane, &QAction::triggered);
        exported.Event(quadId, QStringLiteral("clicked"), {}, 0);
        exported.Event(quitId, QStringLiteral("clicked"), {}, 0);
        QTRY_COMPARE(quitPicked.count(), 1);
        QCOMPARE(planePicked.count(), 0);
        QCOMPARE(IdOf(exported, QStringLiteral("Beenden")), quitId);
    }
};

static RegisterTestClass<DBusMenuTest> registered;
#include "dbus_menu_test.moc"

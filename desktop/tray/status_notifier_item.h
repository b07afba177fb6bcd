#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QPoint>
#include <QString>

#include "desktop/tray/dbus_types.h"

namespace tray {

// The program's org.kde.StatusNotifierItem, exported at /StatusNotifierItem: what a panel reads to draw the
// icon, and the clicks it passes back. The values are fixed for the item's life.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(QString IconName READ iconName CONSTANT)
    Q_PROPERTY(QList<tray::IconPixmap> IconPixmap READ iconPixmap CONSTANT)
    Q_PROPERTY(tray::ToolTip ToolTip READ toolTip CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu READ menu CONSTANT)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT)

public:
    static constexpr char kObjectPath[] = "/StatusNotifierItem";

    // id names the icon in the theme as well (the app ID); title is what the panel shows as its name.
    StatusNotifierItem(QString id, QString title, QString menuPath, QObject* parent);

    QString id() const { return id_; }
    QString title() const { return title_; }
    QString category() const { return QStringLiteral("Hardware"); }
    QString status() const { return QStringLiteral("Active"); }
    QString iconName() const { return id_; }
    IconPixmaps iconPixmap() const { return pixmaps_; }
    ToolTip toolTip() const { return {id_, pixmaps_, title_, {}}; }
    QDBusObjectPath menu() const { return menuPath_; }
    bool itemIsMenu() const { return false; }

public slots:
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    // The icon has nothing to scroll through.
    Q_SCRIPTABLE void Scroll([[maybe_unused]] int delta, [[maybe_unused]] const QString& orientation) {}

signals:
    // The interface's change signals, for panels to follow; this item's icon and status do not change.
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewStatus(const QString& status);

    void activated();
    void secondaryActivated();
    // From panels that draw no dbusmenu of their own: show the menu at this screen position.
    void contextMenuRequested(QPoint position);

private:
    QString id_;
    QString title_;
    QDBusObjectPath menuPath_;
    IconPixmaps pixmaps_;
};

}  // namespace tray

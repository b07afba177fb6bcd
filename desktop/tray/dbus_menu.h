#pragma once

#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include "desktop/tray/dbus_types.h"

class QAction;
class QMenu;

namespace tray {

// A flat QMenu as com.canonical.dbusmenu, exported at /MenuBar: panels read its layout and send clicks back.
// Each action has its own item id from 1 on, kept while it is in the menu and never given to another, so that a
// panel's click on a layout read before a change still reaches the item it showed, or none; 0 is the root. An action
// added, removed or changed is a new layout; a checkable action is a radio item in an exclusive group, else a
// checkmark.
class DBusMenu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT)
    Q_PROPERTY(QString TextDirection READ textDirection CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)

public:
    static constexpr char kObjectPath[] = "/MenuBar";

    DBusMenu(QMenu* menu, QObject* parent);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }

public slots:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                tray::MenuLayoutItem& layout);
    Q_SCRIPTABLE QList<tray::MenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                                    const QStringList& propertyNames);
    Q_SCRIPTABLE void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    Q_SCRIPTABLE bool AboutToShow(int id);

signals:
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* actionOf(int id) const;
    void Number(const QAction* action);
    QVariantMap propertiesOf(const QAction& action, const QStringList& names) const;

    QMenu* menu_;
    QHash<const QAction*, int> ids_;
    int lastId_ = 0;
    uint revision_ = 1;
};

}  // namespace tray

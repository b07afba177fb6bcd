#pragma once

// The structures the StatusNotifierItem and dbusmenu interfaces carry, with their D-Bus marshalling.
#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace tray {

// One image of an icon: width, height and ARGB32 pixels in network byte order, signature (iiay).
struct IconPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using IconPixmaps = QList<IconPixmap>;

// (sa(iiay)ss): icon name, icon images, title, description.
struct ToolTip {
    QString iconName;
    IconPixmaps icon;
    QString title;
    QString description;
};

// A dbusmenu node (ia{sv}av): its id, its properties and its children, each child a variant of a node.
struct MenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayoutItem> children;
};

// (ia{sv}): one item's properties, as GetGroupProperties answers them.
struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

// Makes the types above known to QtDBus; call once before exporting an object that uses them.
void RegisterDBusTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const IconPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, IconPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const ToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, ToolTip& toolTip);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemProperties& item);

}  // namespace tray

Q_DECLARE_METATYPE(tray::IconPixmap)
Q_DECLARE_METATYPE(tray::ToolTip)
Q_DECLARE_METATYPE(tray::MenuLayoutItem)
Q_DECLARE_METATYPE(tray::MenuItemProperties)

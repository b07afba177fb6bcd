/*
 * Serves a QMenu to panels over D-Bus and turns their clicks back into QAction triggers. Numbering
 * gives each action an id in ids_; GetLayout and GetGroupProperties send those ids out with
 * properties computed from the live actions, and Event looks the id up again. The event filter
 * watches the menu, keeps ids_ in step and announces each change with a higher revision_, upon
 * which a panel can read the layout anew.
 */
#include "desktop/tray/dbus_menu.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>

namespace tray {

namespace {

// Qt marks the mnemonic with '&', dbusmenu with '_'.
QString DBusMenuLabel(QString text) {
    // Literal underscores are doubled first; done after the loop, this would also double the
    // mnemonic's own underscore. "&Save_as && quit" becomes "_Save__as & quit".
    text.replace(QLatin1Char('_'), QLatin1String("__"));
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // The bounds check comes first because the text may end in a single '&', which then
            // becomes '_'.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                label += QLatin1Char('&');
                ++i;
            } else {
                label += QLatin1Char('_');
            }
        } else {
            label += text[i];
        }
    }
    return label;
}

}  // namespace

DBusMenu::DBusMenu(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {
    // Actions already in the menu send no ActionAdded to the filter installed below, so they are
    // numbered here.
    for (const QAction* action : menu_->actions()) Number(action);
    menu_->installEventFilter(this);
}

// Incremented before use, so the first id is 1 and 0 stays free for the root.
void DBusMenu::Number(const QAction* action) { ids_.insert(action, ++lastId_); }

bool DBusMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ActionAdded:
            Number(static_cast<QActionEvent*>(event)->action());
            // Parent 0 marks the whole layout as changed. revision_ starts at 1, so the first
            // change announces 2, which GetLayout then returns.
            emit LayoutUpdated(++revision_, 0);
            break;
        case QEvent::ActionRemoved:
            ids_.remove(static_cast<QActionEvent*>(event)->action());
            emit LayoutUpdated(++revision_, 0);
            break;
        case QEvent::ActionChanged:
            emit LayoutUpdated(++revision_, 0);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

QString DBusMenu::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

// QtDBus sends the return value first and the non-const reference after it, so the reply is the
// revision, then the layout. An unknown id gets a node with that id and no properties.
uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                         MenuLayoutItem& layout) {
    layout = {parentId, {}, {}};
    if (parentId == 0) {
        layout.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        // Depth 0 asks for the root alone; any other value, negative ones included, gives the same
        // single level, as the menu is flat.
        if (recursionDepth != 0) {
            for (const QAction* action : menu_->actions()) {
                layout.children.append({ids_.value(action), propertiesOf(*action, propertyNames), {}});
            }
        }
    } else if (const QAction* action = actionOf(parentId)) {
        layout.properties = propertiesOf(*action, propertyNames);
    }
    return revision_;
}

QList<MenuItemProperties> DBusMenu::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
    QList<MenuItemProperties> items;
    for (int id : ids) {
        // Ids no longer in the menu are left out, so the answer can be shorter than the request.
        if (const QAction* action = actionOf(id)) {
            items.append({id, propertiesOf(*action, propertyNames)});
        }
    }
    return items;
}

void DBusMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    QAction* action = actionOf(id);
    if (action && eventId == QLatin1String("clicked") && action->isEnabled()) {
        // After the reply: the action may end the program.
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    }
}

// False tells the panel that it need not read the layout again before showing it; changes are
// announced by LayoutUpdated.
bool DBusMenu::AboutToShow(int) { return false; }

QAction* DBusMenu::actionOf(int id) const {
    for (QAction* action : menu_->actions()) {
        if (ids_.value(action) == id) return action;
    }
    return nullptr;
}

// Only what differs from dbusmenu's defaults (enabled, visible, a standard item) is sent.
QVariantMap DBusMenu::propertiesOf(const QAction& action, const QStringList& names) const {
    QVariantMap properties;
    if (action.isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), DBusMenuLabel(action.text()));
    }
    if (action.isCheckable()) {
        const bool radio = action.actionGroup() && action.actionGroup()->isExclusive();
        properties.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
    }
    if (!action.isEnabled()) {
        properties.insert(QStringLiteral("enabled"), false);
    }
    if (!action.isVisible()) {
        properties.insert(QStringLiteral("visible"), false);
    }
    // An empty list of names asks for all properties. With only "label" requested, a disabled
    // action loses its "enabled" entry here.
    if (!names.isEmpty()) {
        for (auto it = properties.begin(); it != properties.end();) {
            it = names.contains(it.key()) ? std::next(it) : properties.erase(it);
        }
    }
    return properties;
}

}  // namespace tray

/*
 * Holds the tray icon's fixed values, with its images rendered once on construction, and passes a
 * panel's calls on as Qt signals; only the context menu keeps the screen position.
 */
#include "desktop/tray/status_notifier_item.h"

#include <utility>

#include "desktop/tray/icon_pixmaps.h"

namespace tray {

StatusNotifierItem::StatusNotifierItem(QString id, QString title, QString menuPath, QObject* parent)
    : QObject(parent),
      id_(std::move(id)),
      title_(std::move(title)),
      menuPath_(std::move(menuPath)),
      pixmaps_(IconPixmapsForPanel()) {}

void StatusNotifierItem::Activate(int, int) { emit activated(); }

void StatusNotifierItem::SecondaryActivate(int, int) { emit secondaryActivated(); }

void StatusNotifierItem::ContextMenu(int x, int y) { emit contextMenuRequested(QPoint(x, y)); }

}  // namespace tray

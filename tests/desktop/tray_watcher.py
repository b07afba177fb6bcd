"""A minimal org.kde.StatusNotifierWatcher that is also the panel: it takes items, reads them and clicks them."""
import signal
import time
import xml.etree.ElementTree as ElementTree

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPERTIES = "org.freedesktop.DBus.Properties"

# Qt and other items read the watcher through a proxy built from this, so the properties must be in it.
INTROSPECTION = """<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg type="s" direction="out"/></method>
  </interface>
</node>"""


def wait_for(predicate, timeout=10.0):
    """Runs the GLib main loop until predicate() is true; False when timeout seconds pass first."""
    deadline = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while not predicate():
        if time.monotonic() > deadline:
            return False
        GLib.timeout_add(20, lambda: False)
        context.iteration(True)
    return True


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, WATCHER_PATH)
        self.bus = bus
        self.items = []  # (bus name, object path) in the order they registered
        self.host_answers = 0  # how often an item asked whether a panel is there
        self.name = None

    def appear(self):
        self.name = dbus.service.BusName(WATCHER, self.bus, do_not_queue=True)

    def vanish(self):
        self.bus.release_name(WATCHER)
        self.name = None
        self.items.clear()
        self.host_answers = 0

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender):
        item = (sender, service) if service.startswith("/") else (service, "/StatusNotifierItem")
        self.items.append(item)
        self.StatusNotifierItemRegistered(item[0] + item[1])

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array([n + p for n, p in self.items], signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        self.host_answers += name == "IsStatusNotifierHostRegistered"
        return self.properties()[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        self.host_answers += 1
        return self.properties()

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return INTROSPECTION


class Item:
    """The panel's view of one registered item."""

    def __init__(self, bus, name, path):
        self.bus = bus
        self.name = name
        self.object = bus.get_object(name, path)

    def properties(self):
        return self.object.GetAll(ITEM, dbus_interface=PROPERTIES)

    def introspected_properties(self):
        xml = self.object.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
        interface = ElementTree.fromstring(xml).find(f"interface[@name='{ITEM}']")
        return {p.get("name"): p.get("type") for p in interface.findall("property")}

    def activate(self):
        self.object.Activate(0, 0, dbus_interface=ITEM)

    def menu(self):
        return self.bus.get_object(self.name, str(self.properties()["Menu"]))

    def menu_labels(self):
        """{label: id} of the menu's top level, as GetLayout(0, -1, []) gives them."""
        _, (_, _, children) = self.menu().GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
        return {str(props["label"]): int(item_id) for item_id, props, _ in children if "label" in props}

    def click(self, label):
        item_id = self.menu_labels()[label]
        self.menu().Event(item_id, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0), dbus_interface=MENU)


def main():
    """Serves as the panel for a program started beside it (bench/run-desktop): prints "ready" once it owns
    the watcher's name; SIGTERM ends it."""
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    watcher = Watcher(dbus.SessionBus())
    watcher.appear()
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()

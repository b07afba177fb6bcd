"""The tray icon, the one-instance name, the start-up without a panel and the quit by a signal, on the real
tarvik-rc-gui.

Run by tray_session on a private session bus and an X display or a Wayland compositor of its own:
tray_test.py PROGRAM CASE OUTPUT_DIR x11|wayland [HELPERS_DIR].
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import dbus
import dbus.mainloop.glib

import png_file
import sway_windows
import x11_windows
from tray_adapter import Testbed
from tray_watcher import Item, Watcher, wait_for

APP_ID = "org.tarvikrc.TarvikRC"
# The menu as each language shows it: (LANG, configure label, quit label).
LANGUAGES = [("de_DE.UTF-8", "Konfiguration...", "Beenden"), ("en_US.UTF-8", "Configure...", "Quit")]
# The platform the cases run on: Qt's plugin for it and the module that sees the windows there. Qt prefers
# Wayland whenever a compositor answers, so the X11 cases name xcb.
PLATFORMS = {"x11": ("xcb", x11_windows), "wayland": ("wayland", sway_windows)}
platform, windows = PLATFORMS["x11"]


class Program:
    def __init__(self, path, *arguments, lang="de_DE.UTF-8", **environment):
        environment = dict(os.environ, LANG=lang, LC_ALL=lang, QT_QPA_PLATFORM=platform, **environment)
        self.process = subprocess.Popen([path, *arguments], env=environment, stderr=subprocess.PIPE, text=True)
        self.error = ""

    def visible(self):
        return bool(windows.visible_windows(self.process.pid))

    def close_window(self):
        for window in windows.visible_windows(self.process.pid):
            windows.close(window)

    def exit_code(self, timeout=10.0):
        """The exit code once it has ended, or None while it still runs after timeout seconds."""
        wait_for(lambda: self.process.poll() is not None, timeout)
        return self.process.poll()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.error = self.process.stderr.read()
        if self.error:
            sys.stderr.write(f"[program's stderr]\n{self.error}")


class Check:
    def __init__(self):
        self.failures = 0

    def __call__(self, condition, what):
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        self.failures += not condition
        return condition


def released(bus):
    """Waits until the ended program's name is free: the bus lets go of it only once it has seen the
    connection close, and a start before that would take itself for a second instance."""
    return wait_for(lambda: not bus.name_has_owner(APP_ID))


def registered_item(bus, watcher, count=1):
    """The count-th item once it has registered and has heard that a panel is there, else None."""
    if not wait_for(lambda: len(watcher.items) >= count and watcher.host_answers >= count):
        return None
    item = Item(bus, *watcher.items[-1])
    # A call answered after the watcher's answer: the program has read that answer by now.
    item.properties()
    return item


def case_registers_and_quits(program, bus, check, output):
    """The item registers with the properties a panel reads, and each language's quit ends the program with 0."""
    watcher = Watcher(bus)
    watcher.appear()
    for lang, configure, quit_label in LANGUAGES:
        run = Program(program, lang=lang)
        try:
            item = registered_item(bus, watcher, LANGUAGES.index((lang, configure, quit_label)) + 1)
            if not check(item is not None, f"{lang}: the item registers with the watcher"):
                continue
            properties = item.properties()
            check(properties["Id"] == APP_ID and properties["IconName"] == APP_ID, f"{lang}: Id and IconName {APP_ID}")
            check(properties["Title"] == "Tarvik RC", f"{lang}: Title Tarvik RC")
            check(properties["Category"] == "Hardware" and properties["Status"] == "Active",
                  f"{lang}: Category Hardware, Status Active")
            check(str(properties["Menu"]) == "/MenuBar" and not properties["ItemIsMenu"],
                  f"{lang}: Menu /MenuBar, ItemIsMenu false")
            pixmaps = [(int(w), int(h), bytes(data)) for w, h, data in properties["IconPixmap"]]
            check([(w, h) for w, h, _ in pixmaps] == [(16, 16), (32, 32), (48, 48), (64, 64)]
                  and all(len(data) == w * h * 4 for w, h, data in pixmaps), f"{lang}: IconPixmap 16 to 64, ARGB32")
            check({"Id", "Title", "Category", "Status", "IconName", "IconPixmap", "ToolTip", "Menu", "ItemIsMenu"}
                  <= item.introspected_properties().keys(), f"{lang}: Introspect lists the item's properties")
            png_file.write_argb_png(os.path.join(output, "tray-icon.png"), *pixmaps[1])
            labels = item.menu_labels()
            check(list(labels) == [configure, quit_label], f"{lang}: menu {list(labels)}")
            check(run.visible(), f"{lang}: started without --hidden, the window shows")
            item.click(quit_label)
            check(run.exit_code() == 0, f"{lang}: '{quit_label}' ends the program with exit code 0")
        finally:
            run.stop()
            released(bus)


def case_no_watcher(program, bus, check, output):
    """Without a panel the window shows (even with --hidden) and closing it ends the program."""
    for arguments in ([], ["--hidden"]):
        run = Program(program, *arguments)
        try:
            shown = check(wait_for(run.visible), f"{arguments}: no watcher, the window shows")
            if shown:
                run.close_window()
                check(run.exit_code() == 0, f"{arguments}: closing the window ends the program with exit code 0")
        finally:
            run.stop()
            released(bus)


def case_no_session_bus(program, bus, check, output):
    """Without a session bus the program runs with its window, says so in one line, and closing it quits: where the
    address names nothing, and where its path is too long for a socket address (libdbus ends that reason with a
    line break)."""
    # A short folder of its own, so that the first address names nothing wherever the build folder lies.
    nowhere = tempfile.mkdtemp(prefix="tarvik-no-bus.", dir="/tmp")
    try:
        for what, address in [("nothing there", f"unix:path={nowhere}/no-bus-here"),
                              ("a path too long", f"unix:path={nowhere}/{'n' * 120}")]:
            run = Program(program, "--hidden", DBUS_SESSION_BUS_ADDRESS=address)
            try:
                if check(wait_for(run.visible), f"{what}: the window shows"):
                    run.close_window()
                    check(run.exit_code() == 0, f"{what}: closing the window ends the program with exit code 0")
            finally:
                run.stop()
            lines = run.error.split("\n")
            check(len(lines) == 2 and lines[1] == "" and "no D-Bus session bus" in lines[0],
                  f"{what}: one line on stderr: {lines}")
    finally:
        os.rmdir(nowhere)


def case_autolaunched_bus(program, bus, check, output):
    """Without a session bus address on an X display, libdbus starts a bus for the display (dbus-launch): it starts
    with no signal blocked, so that the SIGTERM that ends a session ends it."""
    # dbus-launch names the bus it started in a file under the home folder.
    home = tempfile.mkdtemp(prefix="tarvik-home.", dir="/tmp")
    environment = {name: value for name, value in os.environ.items() if name != "DBUS_SESSION_BUS_ADDRESS"}
    run = subprocess.Popen([program], env=dict(environment, HOME=home, QT_QPA_PLATFORM=platform),
                           stderr=subprocess.DEVNULL)

    def bus_pid():
        folder = os.path.join(home, ".dbus", "session-bus")
        for name in os.listdir(folder) if os.path.isdir(folder) else []:
            with open(os.path.join(folder, name)) as named:
                for line in named:
                    if line.startswith("DBUS_SESSION_BUS_PID="):
                        return int(line.split("=")[1])
        return None

    try:
        check(wait_for(lambda: windows.visible_windows(run.pid)), "the window shows")
        if not check(wait_for(lambda: bus_pid() is not None), "a bus is started for the display"):
            return
        daemon = bus_pid()
        with open(f"/proc/{daemon}/status") as status:
            blocked = [line.split()[1] for line in status if line.startswith("SigBlk:")]
        check(blocked == ["0000000000000000"], f"the bus starts with no signal blocked: SigBlk {blocked}")
        os.kill(daemon, signal.SIGTERM)
        check(wait_for(lambda: not running(daemon)), "SIGTERM ends the bus")
    finally:
        run.kill()
        run.wait()
        # The bus and dbus-launch, which would wait for the display's end.
        for pid in ([bus_pid()] if bus_pid() else []) + started_with_home(home):
            if running(pid):
                os.kill(pid, signal.SIGKILL)
        shutil.rmtree(home, ignore_errors=True)


def running(pid):
    """Whether the process is there and not a zombie waiting for its parent."""
    try:
        with open(f"/proc/{pid}/status") as status:
            return not any(line.startswith("State:") and "Z" in line.split()[1] for line in status)
    except FileNotFoundError:
        return False


def started_with_home(home):
    """The processes whose environment names this home folder."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if f"HOME={home}".encode() in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def case_late_watcher(program, bus, check, output):
    """A watcher that comes after the program gets the icon; from then on closing hides; a panel leaving shows it."""
    watcher = Watcher(bus)
    run = Program(program)
    try:
        check(wait_for(run.visible), "no watcher at start: the window shows")
        watcher.appear()
        item = registered_item(bus, watcher)
        if not check(item is not None, "the watcher that appears later gets the item"):
            return
        run.close_window()
        check(wait_for(lambda: not run.visible()), "with the icon showing, closing the window hides it")
        check(run.exit_code(timeout=1.0) is None, "... and the program goes on")
        item.activate()
        check(wait_for(run.visible), "a click on the icon shows the window")
        item.activate()
        check(wait_for(lambda: not run.visible()), "another click hides it")
        watcher.vanish()
        check(wait_for(run.visible), "the panel goes away while the window is hidden: the window shows")
        watcher.appear()
        item = registered_item(bus, watcher)
        check(item is not None, "the panel comes back: the item registers again")
        if item:
            item.click("Konfiguration...")
            check(wait_for(run.visible), "'Konfiguration...' shows the window")
            item.click("Beenden")
            check(run.exit_code() == 0, "'Beenden' ends the program with exit code 0")
    finally:
        run.stop()


def case_second_instance(program, bus, check, output):
    """A second start brings the first one's window up and exits 0; --hidden with a panel starts in the tray."""
    watcher = Watcher(bus)
    watcher.appear()
    first = Program(program, "--hidden")
    try:
        item = registered_item(bus, watcher)
        check(item is not None, "--hidden with a watcher: the item registers")
        check(not wait_for(first.visible, timeout=1.0), "--hidden with a watcher: the window stays hidden")
        calls = []
        bus.add_match_string("type='method_call',interface='org.freedesktop.Application',member='Activate',"
                             "eavesdrop='true'")
        bus.add_message_filter(lambda _, message: calls.append(message.get_args_list()) if
                               message.get_member() == "Activate" else None)
        # The tokens a launcher gives the program it starts.
        second = Program(program, XDG_ACTIVATION_TOKEN="token-1", DESKTOP_STARTUP_ID="startup-2")
        try:
            check(second.exit_code() == 0, "the second start exits with exit code 0")
        finally:
            second.stop()
        check(wait_for(lambda: calls) and {str(key): str(value) for key, value in calls[0][0].items()} ==
              {"activation-token": "token-1", "desktop-startup-id": "startup-2"},
              f"it passes its launcher's tokens in Activate's platform data: {calls}")
        check(wait_for(first.visible), "the second start brings the first one's window up")
        check(len(watcher.items) == 1, "the second start adds no icon")
        check(first.exit_code(timeout=0.5) is None, "the first one goes on")
    finally:
        first.stop()


def case_plug_from_tray(program, bus, check, output):
    """While the window waits in the tray, plugging the adapter brings it up and unplugging puts it back."""
    watcher = Watcher(bus)
    watcher.appear()
    bed = Testbed(os.path.join(os.path.dirname(__file__), "..", "unit", "adapter_descriptors.h"))
    run = Program(program, "--hidden", UMOCKDEV_DIR=bed.root())
    try:
        check(registered_item(bus, watcher) is not None, "--hidden with a watcher: the item registers")
        check(not run.visible(), "the window waits in the tray")
        bed.plug()
        check(wait_for(run.visible), "the adapter plugged in: the window comes up")
        bed.unplug()
        check(wait_for(lambda: not run.visible()), "the adapter unplugged: the window goes back to the tray")
        check(run.exit_code(timeout=0.5) is None, "... and the program goes on")
    finally:
        run.stop()


# Invert x, buttons from channel 7: 00 01 07, sent when the window takes the adapter.
SAVED_BEFORE = ("# tarvik-rc configuration\ninvert = x\nswap =\nbuttons-from = 7\nsend-on-plug = yes\n"
                "adapter-reading =\n")


class Node:
    """The test's end of the adapter's hidraw node: the option reports the program writes, as "00 01 07"."""

    def __init__(self, bed):
        self.fd = bed.bed.get_dev_fd("/dev/hidraw0")
        os.set_blocking(self.fd, False)
        self.bytes = b""

    def received(self):
        try:
            while chunk := os.read(self.fd, 4096):
                self.bytes += chunk
        except (BlockingIOError, OSError):  # EIO: the program has not opened the node (yet, or any more)
            pass
        return [self.bytes[i:i + 3].hex(" ").upper() for i in range(0, len(self.bytes) - 2, 3)]


# Quad: invert y, buttons from channel 9: 00 02 09.
QUAD = "# tarvik-rc configuration\ninvert = y\nswap =\nbuttons-from = 9\nsend-on-plug = yes\nprofile = Quad\n"


def case_profiles_in_menu(program, bus, check, output):
    """The tray menu lists the profiles above the window's entry, the one in use checked; picking one sends it."""
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "tarvik-rc")
    os.makedirs(os.path.join(folder, "profiles"), exist_ok=True)
    for path, text in [("config", SAVED_BEFORE + "profile = Default\n"),
                       ("profiles/Default", SAVED_BEFORE + "profile = Default\n"), ("profiles/Quad", QUAD),
                       ("profiles/R&D", QUAD.replace("profile = Quad", "profile = R&D"))]:
        with open(os.path.join(folder, path), "w") as saved:
            saved.write(text)
    watcher = Watcher(bus)
    watcher.appear()
    bed = Testbed(os.path.join(os.path.dirname(__file__), "..", "unit", "adapter_descriptors.h"))
    bed.plug()
    node = Node(bed)
    run = Program(program, "--hidden", UMOCKDEV_DIR=bed.root())
    try:
        item = registered_item(bus, watcher)
        if not check(item is not None, "the item registers"):
            return
        check(wait_for(lambda: node.received() == ["00 01 07"]), "the profile in use goes to the adapter at the start")

        def toggles():
            _, (_, _, children) = item.menu().GetLayout(0, -1, dbus.Array([], signature="s"),
                                                        dbus_interface="com.canonical.dbusmenu")
            return [(str(p["label"]), str(p.get("toggle-type", "")), int(p.get("toggle-state", -1)))
                    for _, p, _ in children if "label" in p]

        # A name is shown as it is, where a bare '&' would mark a shortcut.
        check(toggles() == [("Default", "radio", 1), ("Quad", "radio", 0), ("R&D", "radio", 0),
                            ("Konfiguration...", "", -1), ("Beenden", "", -1)],
              f"the profiles above the window's entry: {toggles()}")
        item.click("Quad")
        check(wait_for(lambda: node.received() == ["00 01 07", "00 02 09"]), f"Quad is sent: {node.received()}")
        check(wait_for(lambda: toggles()[:2] == [("Default", "radio", 0), ("Quad", "radio", 1)]),
              f"Quad is checked: {toggles()}")
        with open(os.path.join(folder, "config")) as saved:
            check("profile = Quad\n" in saved.read(), "Quad is the profile in use")
    finally:
        run.stop()


def case_signal_during_setup(program, bus, check, output):
    """Each signal that ends the command cleanly (the session's end, the terminal closed, Ctrl-C, Ctrl-\\) while
    "Einrichten..." runs: the program quits cleanly, and the setup's restore sends the saved configuration back
    instead of leaving the adapter on the neutral options."""
    # A signal that ended the program at once would leave a core file in the build folder.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "tarvik-rc")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "config"), "w") as saved:
        saved.write(SAVED_BEFORE)
    for number in [signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT]:
        name = signal.Signals(number).name
        bed = Testbed(os.path.join(os.path.dirname(__file__), "..", "unit", "adapter_descriptors.h"))
        bed.plug()
        node = Node(bed)
        # As a session starts it: the signals at their default disposition (this test ignores none).
        run = Program(program, UMOCKDEV_DIR=bed.root())
        try:
            check(wait_for(lambda: node.received() == ["00 01 07"]), f"{name}: the window takes the adapter")
            # The adapter is taken before the window is mapped: wait for the window too.
            check(wait_for(lambda: x11_windows.visible_windows(run.process.pid)), f"{name}: the window shows")
            window = x11_windows.visible_windows(run.process.pid)[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
            # From the profile selector along the focus chain: New..., Rename..., Export..., Import... (Delete is
            # disabled with one profile), the first box, seven boxes, the channel, then "Einrichten...".
            subprocess.run(["xdotool", "key", "--delay", "30", *["Tab"] * 14, "space"], check=True)
            check(wait_for(lambda: node.received() == ["00 01 07", "00 00 07"]),
                  f"{name}: the setup starts from the neutral options")
            run.process.send_signal(number)
            check(run.exit_code() == 0, f"{name}: the program ends with exit code 0")
            check(node.received() == ["00 01 07", "00 00 07", "00 01 07"],
                  f"{name}: the saved configuration went back: {node.received()}")
        finally:
            run.stop()


def case_placed_inside_a_frame(program, bus, check, output):
    """Under a window manager the window comes up with its frame, title bar included, in the screen's
    bottom-right corner, not sticking out past it by the frame's size."""
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        check(wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout),
            "openbox manages the display")
        run = Program(program)
        try:
            if check(wait_for(run.visible), "without a panel the window shows"):
                window = windows.visible_windows(run.process.pid)[0]
                width, height = x11_windows.screen_size()
                frame = None

                def in_the_corner():
                    nonlocal frame
                    frame = x11_windows.outer_frame(window)
                    return frame is not None and frame[2:] == (width, height)

                wait_for(in_the_corner)
                check(frame is not None and frame[2:] == (width, height) and frame[1] < frame[3],
                      f"the frame {frame} ends at the screen's corner {width}x{height}")
        finally:
            run.stop()
    finally:
        manager.terminate()
        manager.wait()


def case_raise(program, bus, check, output):
    """With another program's window focused, a second start given its launcher's token focuses the window;
    a second start without one marks it urgent, where the compositor hands out focus only for tokens."""
    run = Program(program)
    cover = None
    try:
        check(wait_for(run.visible), "the window shows")
        # Started only once the window is shown: sway focuses whichever maps last.
        cover = subprocess.Popen([os.path.join(helpers, "cover_window")],
                                 env=dict(os.environ, QT_QPA_PLATFORM=platform), stderr=subprocess.DEVNULL)
        covered = check(wait_for(lambda: sway_windows.focused(app_id="org.tarvikrc.Cover")),
                        "another program's window takes the focus")
        # A launcher sets either (GNOME both, to the same token).
        for variable in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"):
            sway_windows.command("[app_id=org.tarvikrc.Cover] focus")
            covered = check(wait_for(lambda: sway_windows.focused(app_id="org.tarvikrc.Cover")),
                            f"{variable}: the other window has the focus")
            token = subprocess.run([os.path.join(helpers, "activation_token")], capture_output=True, text=True,
                                   check=True).stdout.strip()
            second = Program(program, **{variable: token})
            try:
                check(second.exit_code() == 0, f"the second start with {variable} exits with exit code 0")
            finally:
                second.stop()
            check(covered and wait_for(lambda: sway_windows.focused(run.process.pid)),
                  f"{variable}: ... and the window has the focus")
        # sway 1.7 draws a focus that an activation gave only with its next change of layout, and any command,
        # even one that does nothing, makes one; the picture then waits for that frame.
        sway_windows.command("nop")
        time.sleep(0.2)
        subprocess.run(["grim", os.path.join(output, "raised.png")], check=True)
        sway_windows.command("[app_id=org.tarvikrc.Cover] focus")
        sway_windows.command("focus_on_window_activation urgent")
        covered = check(wait_for(lambda: sway_windows.focused(app_id="org.tarvikrc.Cover")),
                        "the other window has the focus again")
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID")}
        second = subprocess.run([program], env=dict(environment, QT_QPA_PLATFORM=platform), timeout=10)
        check(second.returncode == 0, "the second start without a token exits with exit code 0")
        check(covered and wait_for(lambda: sway_windows.urgent(run.process.pid)), "... and the window is urgent")
    finally:
        sway_windows.command("focus_on_window_activation smart")
        if cover is not None:
            cover.kill()
            cover.wait()
        run.stop()


def case_raster_only(program, bus, check, output):
    """Where the compositor draws the frame, the program loads no GL stack and says nothing about it."""
    for lang, _, _ in LANGUAGES:
        run = Program(program, lang=lang)
        try:
            if check(wait_for(run.visible), f"{lang}: the window shows"):
                maps = open(f"/proc/{run.process.pid}/maps").read()
                loaded = sorted({name for name in ("libEGL_mesa", "swrast_dri", "libLLVM") if name in maps})
                check(not loaded, f"{lang}: no GL stack loaded {loaded}")
                # The decoration is agreed on after the window's first commit: sway may show it a moment later.
                check(wait_for(lambda: sway_windows.frame(run.process.pid) == "normal", timeout=5),
                      f"{lang}: sway draws the title bar")
                subprocess.run(["grim", os.path.join(output, f"window-{lang[:2]}.png")], check=True)
                run.close_window()
                check(run.exit_code() == 0, f"{lang}: closing the window ends the program with exit code 0")
        finally:
            run.stop()
            released(bus)
        check(run.error == "", f"{lang}: nothing on stderr")


def main():
    global platform, windows, helpers
    program, case, output, platform_name = sys.argv[1:5]
    helpers = sys.argv[5] if len(sys.argv) > 5 else ""
    platform, windows = PLATFORMS[platform_name]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    check = Check()
    globals()[f"case_{case}"](program, dbus.SessionBus(), check, output)
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""The program's top-level windows on the test's X display: which are mapped, and a close as a window manager sends it."""
import ctypes
import subprocess

_xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XInternAtom.restype = ctypes.c_ulong
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_xlib.XFlush.argtypes = [ctypes.c_void_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

_CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 17)]


def visible_windows(pid):
    """Ids of the mapped windows that belong to process pid."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return [int(line) for line in found.stdout.split()]


def close(window):
    """WM_DELETE_WINDOW, what a window manager sends for the title bar's close button."""
    display = _xlib.XOpenDisplay(None)
    try:
        event = _ClientMessage(type=_CLIENT_MESSAGE, window=window, format=32,
                               message_type=_xlib.XInternAtom(display, b"WM_PROTOCOLS", False))
        event.data[0] = _xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        _xlib.XSendEvent(display, window, False, 0, ctypes.byref(event))
        _xlib.XFlush(display)
    finally:
        _xlib.XCloseDisplay(display)


def _window_info(*arguments):
    shown = subprocess.run(["xwininfo", *arguments], capture_output=True, text=True).stdout
    fields = dict(line.strip().split(":", 1) for line in shown.splitlines() if ":" in line)
    return {name: fields[name].strip() for name in fields}


def screen_size():
    info = _window_info("-root")
    return int(info["Width"]), int(info["Height"])


def outer_frame(window):
    """(left, top, right, bottom) of the window with the frame its window manager put round it, or None
    while the window manager has not said how big that frame is."""
    extents = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], capture_output=True, text=True)
    if "=" not in extents.stdout:
        return None
    left, right, top, bottom = (int(value) for value in extents.stdout.split("=", 1)[1].split(","))
    info = _window_info("-id", str(window))
    x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
    return x - left, y - top, x + int(info["Width"]) + right, y + int(info["Height"]) + bottom

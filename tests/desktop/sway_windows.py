"""The program's windows under the test's sway, as its tree shows them: which are shown, which has the focus,
which is urgent, and a close as the title bar's button sends it."""
import json
import subprocess


def _views():
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], capture_output=True, text=True,
                                     check=True).stdout)
    stack = [tree]
    while stack:
        node = stack.pop()
        stack += node.get("nodes", []) + node.get("floating_nodes", [])
        if node.get("pid") is not None and node.get("type") in ("con", "floating_con"):
            yield node


def _of(pid=None, app_id=None):
    return [view for view in _views() if (pid is None or view["pid"] == pid)
            and (app_id is None or view.get("app_id") == app_id)]


def visible_windows(pid):
    """Ids of the shown windows that belong to process pid."""
    return [view["id"] for view in _of(pid) if view.get("visible")]


def focused(pid=None, app_id=None):
    """True when a window of process pid (or with app_id) has the focus."""
    return any(view.get("focused") for view in _of(pid, app_id))


def urgent(pid):
    return any(view.get("urgent") for view in _of(pid))


def frame(pid):
    """The border sway draws round the process's first window ("normal" is a title bar and edges), or None."""
    views = _of(pid)
    return views[0].get("border") if views else None


def command(text):
    subprocess.run(["swaymsg", text], capture_output=True, text=True, check=True)


def close(window):
    """What sway's kill sends: the xdg close request, as the title bar's close button."""
    command(f"[con_id={window}] kill")

#pragma once

class QWindow;

// Qt 6.4 shows no alert on Wayland. What a compositor takes for one is the window asking to be activated with
// a token it issued for no user's action: GNOME and KDE then mark the window as wanting attention, sway marks
// it urgent (or, told to be "smart", focuses it on a visible workspace). The window must be shown.
// False when the window is not on Wayland or the compositor has no xdg-activation.
bool AskWaylandAttention(QWindow& window);

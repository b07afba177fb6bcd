#pragma once

// Qt 6.4's Wayland plugin loads its EGL buffer integration (libEGL_mesa,
// swrast, libLLVM: some 50 MiB and 80 ms) at the first show only to ask it
// whether Qt may draw the window's frame itself, though the program paints
// raster widgets into shared memory. Where the compositor draws frames (it
// offers xdg-decoration, as sway and KWin do), Qt draws none, and the program
// says so before QApplication, through Qt's own
// QT_WAYLAND_DISABLE_WINDOWDECORATION, which Qt reads before it would load the
// integration: no GL stack, nothing on stderr. Elsewhere (GNOME, weston) Qt
// draws the frame and loads the integration as before. Does nothing when the
// user set the variable, chose another platform, or no Wayland display answers.
void LeaveFramesToWaylandCompositor();

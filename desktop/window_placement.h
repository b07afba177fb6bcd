#pragma once

class QWidget;

// On X11 the window first appears at the bottom-right corner of the primary screen's available area, as on
// Windows; elsewhere (Wayland) the compositor places it.
void PlaceAtBottomRight(QWidget& window);

#pragma once

#include <QString>

class QWidget;

// Brings the window up and forward. On Wayland a compositor focuses a window
// only for an activation token it issued for something the user did (a
// launcher's start): with one, the window asks to be activated with it; without
// one (or on X11, where Qt has no use for it) the window asks to be activated
// and also for the user's attention, which panels show as urgency, so that it
// is never left behind without a sign.
void BringForward(QWidget &window, const QString &activationToken);

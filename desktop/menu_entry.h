#pragma once

#include <QString>

// A name as a menu entry shows it: a single '&' would mark the next letter as the entry's shortcut and vanish.
inline QString MenuEntryText(QString name) { return name.replace(QLatin1Char('&'), QLatin1String("&&")); }

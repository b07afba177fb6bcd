#pragma once

#include <QString>

#include "core/one_line.h"

// core::OneLine for the texts Qt hands over: a D-Bus error's message, a file's errorString.
inline QString OneLine(const QString& message) { return QString::fromStdString(core::OneLine(message.toStdString())); }

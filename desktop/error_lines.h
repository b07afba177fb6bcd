#pragma once

#include <QString>

#include "linux/config_file.h"

// The window's lines for what the system reports, in the window's language: strerror speaks the locale's, which need
// not be the window's.

// The name of an errno the window can meet, or the number for any other.
QString SystemErrorText(int error);

// The status line for a configuration file that could not be read or saved.
QString ConfigErrorLine(const tarvik::ConfigError& error);

namespace tarvik {
struct ProfileRefusal;
}

// The status line for a profile file that was skipped: damaged, or naming a profile another file holds.
QString SkippedProfileLine(const tarvik::ConfigError& error);

// The status line for a change to the profiles that the store refused.
QString ProfileRefusalLine(const tarvik::ProfileRefusal& refusal);

#pragma once

#include <libudev.h>

#include <string>

#include "core/saved_config.h"

namespace tarvik {

// What follows every send of the configuration: with kernel-filter off, the kernel's dead band and smoothing
// taken off the adapter's event and js nodes. A node that cannot be changed is one line on stderr (for one the
// user may not open for writing, with the rule that gives access); the send's outcome and exit code stay.
// `hidrawSyspath` is the adapter's, as Adapter::syspath gives it.
void TakeFiltersOffAfterSend(udev* context, const std::string& hidrawSyspath, core::KernelFilter filter);

}  // namespace tarvik

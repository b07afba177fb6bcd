#pragma once

#include "core/exception.h"
#include "platform/text.h"

namespace platform {

// An error for a failed system call: `what` and the system's text for GetLastError(), raised where this is
// called (so it is never inlined).
[[gnu::noinline]] core::Exception SystemError(const char* what);

}  // namespace platform

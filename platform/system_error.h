#pragma once

#include "core/exception.h"

namespace platform {

// An error for a failed system call: `what` and the system's text for GetLastError().
core::Exception SystemError(const char* what);

// Text conversions between the program's UTF-8 messages and the system's UTF-16.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace platform

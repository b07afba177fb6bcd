#pragma once

#include <string>

namespace core {

// The text of the error box that the message loop shows: the message, ending in a full stop.
std::wstring WithFullStop(std::wstring message);

}  // namespace core

namespace core {

// The text of the box that ends a start-up that failed: the kind of error, the module, the message.
std::wstring StartupErrorText(const std::wstring& kind, const std::wstring& module, const std::wstring& message);

}  // namespace core

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// The text of the error box that the message loop shows: the message, ending in a full stop.
std::wstring WithFullStop(std::wstring message);

}  // namespace core

namespace core {

// The text of the box that ends a start-up that failed: the kind of error, the module, where in the module it
// was raised when that is known (its offset from the module's base: "TarvikRC.exe+0x1A2B3", the form that a
// developer looks up in the map file), and the message.
std::wstring StartupErrorText(const std::wstring& kind, const std::wstring& module,
                              std::optional<std::uintptr_t> offset, const std::wstring& message);

}  // namespace core

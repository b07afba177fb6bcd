/*
 * Opens a device in up to two attempts; null comes back only when both are refused.
 */
#include "core/hid_system.h"

namespace core {

std::unique_ptr<HidConnection> OpenDevice(HidSystem& system, const std::wstring& path) {
    if (auto connection = system.Open(path, HidAccess::ReadWrite)) return connection;
    return system.Open(path, HidAccess::None);
}

}  // namespace core

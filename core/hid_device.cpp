/*
 * Represents one HID device whose connection is opened on demand and reused until it is closed.
 * Reads and writes both go through Connection, which refuses once the device is marked unplugged.
 */
#include "core/hid_device.h"

#include <utility>

namespace core {

HidDevice::HidDevice(HidSystem& system, PresentHidDevice identity, HidAttributes attributes)
    : system_(system), identity_(std::move(identity)), attributes_(attributes) {}

HidCapabilities HidDevice::Capabilities() {
    if (!capabilities_) {
        // Nothing is cached when no connection can be had, so a later call tries again.
        if (HidConnection* connection = Connection()) capabilities_ = connection->ReadCapabilities();
    }
    return capabilities_.value_or(HidCapabilities{});
}

bool HidDevice::WriteOutputReport(const void* data, unsigned long size, unsigned long& written) {
    // Set before the early returns so that a refused write reports zero bytes.
    written = 0;
    if (!checkedOut_) return false;
    HidConnection* connection = Connection();
    return connection && connection->Write(data, size, written);
}

HidConnection* HidDevice::Connection() {
    // A vanished device is never opened again: its path may already name nothing, or something else.
    if (!pluggedIn_) return nullptr;
    if (!connection_) connection_ = OpenDevice(system_, identity_.path);
    return connection_.get();
}

void HidDevice::MarkUnplugged() {
    CloseHandles();
    pluggedIn_ = false;
}

}  // namespace core

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/hid_system.h"

namespace core {

class HidDeviceList;

// One device object of the controller; lent to the program between check-out and check-in.
class HidDevice {
public:
    HidDevice(HidSystem& system, PresentHidDevice identity, HidAttributes attributes);
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    DeviceInstance Instance() const { return identity_.instance; }
    const std::wstring& Path() const { return identity_.path; }
    std::uint16_t VendorId() const { return attributes_.vendorId; }
    std::uint16_t ProductId() const { return attributes_.productId; }
    bool IsPluggedIn() const { return pluggedIn_; }
    bool IsCheckedOut() const { return checkedOut_; }

    // Read on the first request and kept once read; all zero while they cannot be read.
    HidCapabilities Capabilities();

    // One output report of exactly these bytes. Only a plugged-in, checked-out device is opened;
    // the handle then stays open for later writes until check-in or unplug.
    bool WriteOutputReport(const void* data, unsigned long size, unsigned long& written);

private:
    friend class HidDeviceList;

    HidConnection* Connection();
    void CloseHandles() { connection_.reset(); }
    void MarkUnplugged();
    void SetCheckedOut(bool checkedOut) { checkedOut_ = checkedOut; }

    HidSystem& system_;
    const PresentHidDevice identity_;
    const HidAttributes attributes_;
    std::optional<HidCapabilities> capabilities_;
    std::unique_ptr<HidConnection> connection_;
    bool pluggedIn_ = true;
    bool checkedOut_ = false;
};

}  // namespace core

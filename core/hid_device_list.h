#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/adapter_link.h"
#include "core/hid_device.h"
#include "core/hid_system.h"

namespace core {

// Raised synchronously from inside a rescan.
class HidDeviceListEvents {
public:
    // Once per vanished device, checked out or not, before the rescan's DevicesChanged.
    virtual void DeviceUnplugged(HidDevice& device) = 0;
    // Once per rescan in which any device vanished or arrived.
    virtual void DevicesChanged() = 0;

protected:
    ~HidDeviceListEvents() = default;
};

// The controller's ordered list of HID devices: owns the device objects and lends them out.
class HidDeviceList : public HidDeviceLender {
public:
    HidDeviceList(HidSystem& system, HidDeviceListEvents& events);
    HidDeviceList(const HidDeviceList&) = delete;
    HidDeviceList& operator=(const HidDeviceList&) = delete;

    // Diffs the known devices against the present ones by device instance. Only devices whose
    // instance is not known yet are opened; a known, plugged-in device is kept as it is.
    void Rescan();

    bool CheckOutMatching(HidDevice*& device, const std::function<bool(HidDevice&)>& predicate) override;
    // Also callable from inside DeviceUnplugged for the very device reported.
    void CheckInDevice(HidDevice*& device) override;

    std::vector<const HidDevice*> Devices() const;

private:
    std::vector<std::unique_ptr<HidDevice>> OpenArrivals(std::vector<PresentHidDevice> present) const;
    std::vector<HidDevice*> FindVanished(const std::vector<PresentHidDevice>& present) const;
    void RemoveVanishedFree();

    HidSystem& system_;
    HidDeviceListEvents& events_;
    std::vector<std::unique_ptr<HidDevice>> devices_;
};

}  // namespace core

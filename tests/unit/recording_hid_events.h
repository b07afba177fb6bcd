#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/hid_device_list.h"

// Logs the device list's notifications as "unplug <instance>" and "change", then runs the hooks.
class RecordingHidEvents : public core::HidDeviceListEvents {
public:
    std::vector<std::string> log;
    std::function<void(core::HidDevice&)> onUnplug;
    std::function<void()> onChange;

    void DeviceUnplugged(core::HidDevice& device) override {
        log.push_back("unplug " + std::to_string(device.Instance()));
        if (onUnplug) onUnplug(device);
    }

    void DevicesChanged() override {
        log.push_back("change");
        if (onChange) onChange();
    }
};

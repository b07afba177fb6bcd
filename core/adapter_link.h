#pragma once

#include <functional>

#include "core/config_report.h"
#include "core/hid_device.h"

namespace core {

// Who lends the device objects: the controller, or its device list.
class HidDeviceLender {
public:
    // Offers every free device in list order; the first one accepted is checked out into `device`.
    virtual bool CheckOutMatching(HidDevice*& device, const std::function<bool(HidDevice&)>& predicate) = 0;
    virtual void CheckInDevice(HidDevice*& device) = 0;

protected:
    ~HidDeviceLender() = default;
};

// What the link needs of the window that shows the adapter's options.
class OptionView {
public:
    // Switches the option controls together; no tick or value changes and no event fires.
    virtual void SetOptionControlsEnabled(bool enabled) = 0;
    // The window with its taskbar button, brought to the front; or both hidden.
    virtual void ShowMainWindow() = 0;
    virtual void HideMainWindow() = 0;
    // The option boxes in bit order and the first button channel, as the controls show them now.
    virtual AdapterOptions ReadOptions() const = 0;

protected:
    ~OptionView() = default;
};

// Holds at most one adapter: takes the first free one on a device change when none is held, gives it
// back on any unplug (the controller's notifications do not say whether the unplugged device is the
// held one), and sends the whole configuration to it on every change of an option.
class AdapterLink {
public:
    AdapterLink(HidDeviceLender& lender, OptionView& view) : lender_(lender), view_(view) {}
    AdapterLink(const AdapterLink&) = delete;
    AdapterLink& operator=(const AdapterLink&) = delete;

    void DevicesChanged();
    void DeviceUnplugged();
    void OptionsChanged();
    // Gives a held adapter back; nothing when none is held.
    void Release();

    HidDevice* CurrentDevice() const { return current_; }

private:
    HidDeviceLender& lender_;
    OptionView& view_;
    HidDevice* current_ = nullptr;
};

}  // namespace core

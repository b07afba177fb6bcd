#pragma once

#include <windows.h>

#include <functional>

#include "core/exception.h"
#include "core/hid_device.h"
#include "core/hid_device_list.h"
#include "platform/hid_library.h"
#include "platform/message_hook.h"
#include "platform/window.h"

namespace platform {

// The controller's device object, lent to the window between check-out and check-in.
using HidDevice = core::HidDevice;

class EControllerError : public core::Exception {
public:
    [[gnu::noinline]] explicit EControllerError(const std::string& message)
        : Exception(message, __builtin_extract_return_addr(__builtin_return_address(0))) {}
    const char* ClassName() const override { return "platform::EControllerError"; }
};

// Rescans the HID devices whenever the application window hears that device nodes changed.
class HidDeviceController : public MessageHook, public core::HidDeviceLender, private core::HidDeviceListEvents {
public:
    // Throws EControllerError when this process has a controller already.
    explicit HidDeviceController(Window& applicationWindow);
    ~HidDeviceController() override;

    // Hooks the application window and queues the first rescan there, to run from the message loop.
    void Loaded();

    std::function<void(HidDeviceController& sender)> OnDeviceChange;
    std::function<void(HidDevice& hidDev)> OnDeviceUnplug;

    bool CheckOutMatching(HidDevice*& device, const std::function<bool(HidDevice&)>& predicate) override;
    void CheckInDevice(HidDevice*& device) override;

    bool HookMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void DeviceChange();

private:
    // Held first, so that a refused second controller loads and hooks nothing.
    class InstanceSlot {
    public:
        InstanceSlot();
        ~InstanceSlot();
        InstanceSlot(const InstanceSlot&) = delete;
        InstanceSlot& operator=(const InstanceSlot&) = delete;
    };

    void DeviceUnplugged(HidDevice& device) override;
    void DevicesChanged() override;

    InstanceSlot slot_;
    Window& applicationWindow_;
    HidLibrary library_;
    core::HidDeviceList devices_;  // after the library: its devices use the library's functions
    bool hooked_ = false;
};

}  // namespace platform

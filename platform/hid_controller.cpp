/*
 * Ties the device list to the application window. A hooked message about changed device nodes
 * starts a rescan, and the list reports back through DeviceUnplugged and DevicesChanged, which
 * pass the news to the public callbacks if they are set. The hook is placed only by Loaded(), so
 * before that call no device message arrives here.
 */
#include "platform/hid_controller.h"

#include <dbt.h>

namespace platform {

namespace {
bool controllerExists = false;
}

HidDeviceController::InstanceSlot::InstanceSlot() {
    // A throw here leaves the flag set, as it should be: the destructor of a slot that was never
    // completed does not run, and the first controller still holds its claim.
    if (controllerExists) throw EControllerError("Only one TJvHidDeviceController allowed per program");
    controllerExists = true;
}

HidDeviceController::InstanceSlot::~InstanceSlot() { controllerExists = false; }

HidDeviceController::HidDeviceController(Window& applicationWindow)
    : applicationWindow_(applicationWindow), devices_(library_, *this) {}

HidDeviceController::~HidDeviceController() {
    if (hooked_) applicationWindow_.RemoveHook(*this);
}

void HidDeviceController::Loaded() {
    applicationWindow_.AddHook(*this);
    hooked_ = true;
    if (library_.Available()) PostMessageW(applicationWindow_.Handle(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
}

bool HidDeviceController::CheckOutMatching(HidDevice*& device, const std::function<bool(HidDevice&)>& predicate) {
    return devices_.CheckOutMatching(device, predicate);
}

void HidDeviceController::CheckInDevice(HidDevice*& device) { devices_.CheckInDevice(device); }

bool HidDeviceController::HookMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_DEVICECHANGE && wParam == DBT_DEVNODES_CHANGED) DeviceChange();
    // Even after a rescan the message counts as unhandled, so the window goes on to treat it as
    // usual.
    return false;
}

void HidDeviceController::DeviceChange() {
    if (library_.Available()) devices_.Rescan();
}

void HidDeviceController::DeviceUnplugged(HidDevice& device) {
    if (OnDeviceUnplug) OnDeviceUnplug(device);
}

void HidDeviceController::DevicesChanged() {
    if (OnDeviceChange) OnDeviceChange(*this);
}

}  // namespace platform

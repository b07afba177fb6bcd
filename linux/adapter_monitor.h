#pragma once

#include <libudev.h>

#include <optional>
#include <string>

#include "linux/adapter_discovery.h"
#include "linux/udev_handles.h"

namespace tarvik {

// One hidraw uevent as it concerns the adapter: an adapter came, a device with its identifiers came and was
// refused, a hidraw device went (by its syspath; the caller knows whether it held it), or nothing of interest.
struct AdapterEvent {
    enum class Kind { Other, AdapterAdded, Refused, HidrawRemoved };
    Kind kind = Kind::Other;
    std::optional<Adapter> adapter;  // with AdapterAdded
    std::optional<Refusal> refusal;  // with Refused
    std::string syspath;             // of the hidraw device, with HidrawRemoved
};

// Follows hidraw plug and unplug on a udev monitor. Its descriptor becomes readable when an event is pending.
class AdapterMonitor {
public:
    // Watching starts here; scan for present adapters after this, so that one plugged in between is not missed.
    // Fails (not Valid) when udev is unavailable.
    explicit AdapterMonitor(udev* context);

    bool Valid() const { return monitor_ != nullptr; }
    int Fd() const { return udev_monitor_get_fd(monitor_.get()); }

    // The next pending event; Other when none is pending.
    AdapterEvent Receive();

private:
    UniqueUdevMonitor monitor_;
};

}  // namespace tarvik

#pragma once

#include <libudev.h>

#include <optional>
#include <string>

#include "linux/adapter_discovery.h"
#include "linux/udev_handles.h"

namespace tarvik {

// One uevent as it concerns the adapter: an adapter came, a device with its identifiers came and was refused, a
// hidraw device went (by its syspath; the caller knows whether it held it), a game node (event or js) of an
// adapter's input device came, or nothing of interest.
// hid-input may make the input device and its nodes after the hidraw node, so a face that takes the filters
// off at a plug does it again on InputNodeAdded for the adapter it holds.
struct AdapterEvent {
    enum class Kind { Other, AdapterAdded, Refused, HidrawRemoved, InputNodeAdded };
    Kind kind = Kind::Other;
    std::optional<Adapter> adapter;  // with AdapterAdded
    std::optional<Refusal> refusal;  // with Refused
    std::string syspath;             // of the hidraw device, with HidrawRemoved and InputNodeAdded
    std::string node;                // with InputNodeAdded: /dev/input/eventN or /dev/input/jsN
};

// Follows hidraw plug and unplug, and the adapter's game nodes, on a udev monitor. Its descriptor becomes
// readable when an event is pending.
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

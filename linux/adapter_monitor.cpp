/*
 * Turns each pending udev event into one AdapterEvent. The constructor subscribes to two
 * subsystems, and Receive treats them apart: an input event counts only when it adds a game node
 * beside an adapter's hidraw device, while a hidraw event is told by its action. Added hidraw
 * devices go through ExamineHidraw, so a plugged-in device meets the same test as one found by a
 * scan.
 */
#include "linux/adapter_monitor.h"

#include <cstring>

namespace tarvik {

namespace {

// The lengths cover the prefixes without the number: "/dev/input/event7" matches on its first 16
// characters, "/dev/input/mouse0" on neither prefix. An input device that has no node gives null.
bool IsGameNode(const char* devnode) {
    return devnode &&
           (std::strncmp(devnode, "/dev/input/event", 16) == 0 || std::strncmp(devnode, "/dev/input/js", 13) == 0);
}

// The hidraw device beside an input node, under the same `hid` parent with the adapter's identifiers; empty
// when the parent is another device's or its hidraw node is not there yet (its own uevent then follows).
std::string AdapterHidrawBeside(udev_device* inputNode) {
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(inputNode, "hid", nullptr);
    if (!hid) return {};
    if (!AdapterIdentity(hid)) return {};
    UniqueUdevEnumerate enumerate(udev_enumerate_new(udev_device_get_udev(inputNode)));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") < 0 ||
        udev_enumerate_add_match_parent(enumerate.get(), hid) < 0 || udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return {};
    }
    // The entry's name is the syspath, the same form that Adapter and the removal event carry, so
    // the caller can compare them.
    udev_list_entry* first = udev_enumerate_get_list_entry(enumerate.get());
    return first ? udev_list_entry_get_name(first) : "";
}

}  // namespace

// The "udev" source delivers events after udev has processed its rules, when the node and its
// properties are ready. Both filters are set before receiving starts, and a failure of either or
// of the start drops the monitor, which makes Valid false.
AdapterMonitor::AdapterMonitor(udev* context) : monitor_(udev_monitor_new_from_netlink(context, "udev")) {
    if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0 ||
                     udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "input", nullptr) < 0 ||
                     udev_monitor_enable_receiving(monitor_.get()) < 0)) {
        monitor_.reset();
    }
}

AdapterEvent AdapterMonitor::Receive() {
    UniqueUdevDevice device(udev_monitor_receive_device(monitor_.get()));
    if (!device) return {};
    const char* action = udev_device_get_action(device.get());
    const std::string what = action ? action : "";
    const char* subsystem = udev_device_get_subsystem(device.get());
    if (subsystem && std::strcmp(subsystem, "input") == 0) {
        const char* devnode = udev_device_get_devnode(device.get());
        if (what != "add" || !IsGameNode(devnode)) return {};
        std::string hidraw = AdapterHidrawBeside(device.get());
        if (hidraw.empty()) return {};
        return {.kind = AdapterEvent::Kind::InputNodeAdded,
                .adapter = std::nullopt,
                .refusal = std::nullopt,
                .syspath = std::move(hidraw),
                .node = devnode};
    }
    // A removed device can no longer be examined, so the removal of any hidraw device is reported,
    // by syspath alone.
    if (what == "remove") {
        return {.kind = AdapterEvent::Kind::HidrawRemoved,
                .adapter = std::nullopt,
                .refusal = std::nullopt,
                .syspath = udev_device_get_syspath(device.get()),
                .node = {}};
    }
    if (what == "add") {
        auto candidate = ExamineHidraw(device.get());
        if (candidate.adapter) {
            return {.kind = AdapterEvent::Kind::AdapterAdded,
                    .adapter = std::move(candidate.adapter),
                    .refusal = std::nullopt,
                    .syspath = {},
                    .node = {}};
        }
        if (candidate.refusal) {
            return {.kind = AdapterEvent::Kind::Refused,
                    .adapter = std::nullopt,
                    .refusal = std::move(candidate.refusal),
                    .syspath = {},
                    .node = {}};
        }
    }
    // Other actions end here, as do added devices without the adapter's identifiers.
    return {};
}

}  // namespace tarvik

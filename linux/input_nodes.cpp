/*
 * Finds the input device and its event and joystick nodes that belong to a hidraw device. It
 * climbs from the hidraw device to its `hid` parent, then scans the input subsystem below that
 * parent; any failure on the way returns empty fields.
 */
#include "linux/input_nodes.h"

#include <cstring>

#include "linux/udev_handles.h"

namespace tarvik {

InputNodes FindInputNodes(udev* context, const std::string& hidrawSyspath) {
    InputNodes nodes;
    UniqueUdevDevice hidraw(udev_device_new_from_syspath(context, hidrawSyspath.c_str()));
    if (!hidraw) return nodes;
    // The parent is borrowed from `hidraw` and must not be released; it lives as long as `hidraw`
    // does.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw.get(), "hid", nullptr);
    if (!hid) return nodes;
    UniqueUdevEnumerate enumerate(udev_enumerate_new(context));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "input") < 0 ||
        udev_enumerate_add_match_parent(enumerate.get(), hid) < 0 || udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return nodes;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UniqueUdevDevice device(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        // A device can vanish between the scan and this lookup.
        if (!device) continue;
        const char* devnode = udev_device_get_devnode(device.get());
        const char* sysname = udev_device_get_sysname(device.get());
        // The first match of each sort is kept. The lengths cover just the prefix, so any number
        // may follow.
        if (devnode && std::strncmp(devnode, "/dev/input/event", 16) == 0 && nodes.event.empty()) {
            nodes.event = devnode;
        } else if (devnode && std::strncmp(devnode, "/dev/input/js", 13) == 0 && nodes.joystick.empty()) {
            nodes.joystick = devnode;
        } else if (!devnode && sysname && std::strncmp(sysname, "input", 5) == 0 && nodes.inputSyspath.empty()) {
            nodes.inputSyspath = udev_device_get_syspath(device.get());
        }
    }
    return nodes;
}

}  // namespace tarvik

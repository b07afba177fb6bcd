#include "linux/adapter_monitor.h"

namespace tarvik {

AdapterMonitor::AdapterMonitor(udev* context) : monitor_(udev_monitor_new_from_netlink(context, "udev")) {
    if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0 ||
                     udev_monitor_enable_receiving(monitor_.get()) < 0)) {
        monitor_.reset();
    }
}

AdapterEvent AdapterMonitor::Receive() {
    UniqueUdevDevice device(udev_monitor_receive_device(monitor_.get()));
    if (!device) return {};
    const char* action = udev_device_get_action(device.get());
    const std::string what = action ? action : "";
    if (what == "remove") {
        return {.kind = AdapterEvent::Kind::HidrawRemoved, .adapter = std::nullopt, .refusal = std::nullopt,
                .syspath = udev_device_get_syspath(device.get())};
    }
    if (what == "add") {
        auto candidate = ExamineHidraw(device.get());
        if (candidate.adapter) {
            return {.kind = AdapterEvent::Kind::AdapterAdded, .adapter = std::move(candidate.adapter),
                    .refusal = std::nullopt, .syspath = {}};
        }
        if (candidate.refusal) {
            return {.kind = AdapterEvent::Kind::Refused, .adapter = std::nullopt,
                    .refusal = std::move(candidate.refusal), .syspath = {}};
        }
    }
    return {};
}

}  // namespace tarvik

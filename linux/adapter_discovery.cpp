#include "linux/adapter_discovery.h"

#include <cstdio>

#include "core/adapter_match.h"
#include "linux/report_descriptor_source.h"
#include "linux/udev_handles.h"

namespace tarvik {

namespace {

// HID_ID is "bus:vendor:product" in hex, e.g. 0003:000007C0:00001110.
bool AdapterIdentity(udev_device* hid) {
    const char* id = udev_device_get_property_value(hid, "HID_ID");
    unsigned bus = 0, vendor = 0, product = 0;
    if (!id || std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) != 3) return false;
    return vendor <= 0xFFFF && product <= 0xFFFF &&
           core::IsAdapterIdentity(static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product));
}

std::string Text(const char* value) { return value ? value : ""; }

}  // namespace

Candidate ExamineHidraw(udev_device* hidraw) {
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    const char* node = udev_device_get_devnode(hidraw);
    if (!hid || !node || !AdapterIdentity(hid)) return {};

    const auto descriptor = ReadReportDescriptor(udev_device_get_syspath(hid), node);
    if (!descriptor) return {.adapter = std::nullopt, .refusal = std::string(node) + ": report descriptor unreadable"};
    auto parsed = core::ParseReportDescriptor(*descriptor);
    if (!parsed.layout) {
        return {.adapter = std::nullopt, .refusal = std::string(node) + ": report descriptor refused: " + parsed.error};
    }
    const std::uint16_t outputLength = parsed.layout->ReportLength(core::ReportKind::Output);
    if (outputLength != core::kAdapterOutputReportLength) {
        return {.adapter = std::nullopt,
                .refusal = std::string(node) + ": output report of " + std::to_string(outputLength) + " bytes, not " +
                           std::to_string(core::kAdapterOutputReportLength)};
    }

    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    return {.adapter = Adapter{.node = node,
                               .syspath = udev_device_get_syspath(hidraw),
                               .usbPath = usb ? Text(udev_device_get_sysname(usb)) : "",
                               .serial = Text(udev_device_get_property_value(hid, "HID_UNIQ")),
                               .layout = std::move(*parsed.layout)},
            .refusal = {}};
}

Discovery FindAdapters(udev* context) {
    Discovery found;
    UniqueUdevEnumerate enumerate(udev_enumerate_new(context));
    if (!enumerate) return found;
    udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw");
    udev_enumerate_scan_devices(enumerate.get());
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UniqueUdevDevice hidraw(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (!hidraw) continue;
        auto candidate = ExamineHidraw(hidraw.get());
        if (candidate.adapter) found.adapters.push_back(std::move(*candidate.adapter));
        if (!candidate.refusal.empty()) found.refusals.push_back(std::move(candidate.refusal));
    }
    return found;
}

}  // namespace tarvik

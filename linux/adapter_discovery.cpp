/*
 * Sorts the hidraw devices udev knows into adapters, refused look-alikes and devices of no
 * interest. FindAdapters lists them and hands each to ExamineHidraw, which checks the identifiers
 * of the `hid` parent, then reads the report descriptor, then compares its layout. A device that
 * fails the first check is passed over silently; one that fails later yields a refusal with its
 * node and the reason, which RefusalText puts into words.
 */
#include "linux/adapter_discovery.h"

#include <cstdio>

#include "core/adapter_match.h"
#include "linux/report_descriptor_source.h"
#include "linux/udev_handles.h"

namespace tarvik {

namespace {

// udev gives null for a property or name that is absent, and a std::string must not be built from
// null.
std::string Text(const char* value) { return value ? value : ""; }

}  // namespace

// HID_ID is "bus:vendor:product" in hex, e.g. 0003:000007C0:00001110.
bool AdapterIdentity(udev_device* hid) {
    const char* id = udev_device_get_property_value(hid, "HID_ID");
    unsigned bus = 0, vendor = 0, product = 0;
    if (!id || std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) != 3) return false;
    // The range is checked before the cast, which would cut 000107C0 down to 07C0 and let a
    // different vendor pass. The bus is parsed but plays no part in the match.
    return vendor <= 0xFFFF && product <= 0xFFFF &&
           core::IsAdapterIdentity(static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product));
}

std::string RefusalText(const Refusal& refusal) {
    switch (refusal.why) {
        case Refusal::Why::DescriptorUnreadable:
            return refusal.node + ": report descriptor unreadable";
        case Refusal::Why::DescriptorRefused:
            return refusal.node + ": report descriptor refused: " + refusal.parseError;
        case Refusal::Why::OutputLength:
            return refusal.node + ": output report of " + std::to_string(refusal.outputLength) + " bytes, not " +
                   std::to_string(core::kAdapterOutputReportLength);
        case Refusal::Why::NumberedOutput:
            return refusal.node + ": output report numbered (ID " + std::to_string(refusal.outputId) +
                   "), the adapter's has no ID";
    }
    return refusal.node;
}

Candidate ExamineHidraw(udev_device* hidraw) {
    // A parent belongs to its child device: it is not unreferenced here and is valid only as long
    // as hidraw is.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    const char* node = udev_device_get_devnode(hidraw);
    if (!hid || !node || !AdapterIdentity(hid)) return {};

    const std::string syspath = udev_device_get_syspath(hidraw);
    // The reason starts as DescriptorUnreadable, so the return for a missing descriptor need not
    // set it.
    Refusal refusal;
    refusal.node = node;
    refusal.syspath = syspath;
    const auto descriptor = ReadReportDescriptor(udev_device_get_syspath(hid), node);
    if (!descriptor) return {.adapter = std::nullopt, .refusal = std::move(refusal)};
    auto parsed = core::ParseReportDescriptor(*descriptor);
    if (!parsed.layout) {
        refusal.why = Refusal::Why::DescriptorRefused;
        refusal.parseError = std::move(parsed.error);
        return {.adapter = std::nullopt, .refusal = std::move(refusal)};
    }
    const core::LayoutRefusal mismatch = core::CheckAdapterLayout(*parsed.layout);
    switch (mismatch.why) {
        case core::LayoutRefusal::Why::OutputLength:
            refusal.why = Refusal::Why::OutputLength;
            refusal.outputLength = mismatch.outputLength;
            return {.adapter = std::nullopt, .refusal = std::move(refusal)};
        case core::LayoutRefusal::Why::NumberedOutput:
            refusal.why = Refusal::Why::NumberedOutput;
            refusal.outputId = mismatch.outputId;
            return {.adapter = std::nullopt, .refusal = std::move(refusal)};
        case core::LayoutRefusal::Why::None:
            break;
    }

    // Looked up only for the name shown to the user; a device without a USB ancestor is still
    // accepted, with an empty path.
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    return {.adapter = Adapter{.node = node,
                               .syspath = syspath,
                               .usbPath = usb ? Text(udev_device_get_sysname(usb)) : "",
                               .serial = Text(udev_device_get_property_value(hid, "HID_UNIQ")),
                               .layout = std::move(*parsed.layout)},
            .refusal = std::nullopt};
}

// When udev cannot make the enumeration the result is empty, just as when nothing is attached.
Discovery FindAdapters(udev* context) {
    Discovery found;
    UniqueUdevEnumerate enumerate(udev_enumerate_new(context));
    if (!enumerate) return found;
    udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw");
    udev_enumerate_scan_devices(enumerate.get());
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UniqueUdevDevice hidraw(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        // A device can be unplugged between the scan and this lookup; it is skipped and the rest
        // are still examined.
        if (!hidraw) continue;
        auto candidate = ExamineHidraw(hidraw.get());
        if (candidate.adapter) found.adapters.push_back(std::move(*candidate.adapter));
        if (candidate.refusal) found.refusals.push_back(std::move(*candidate.refusal));
    }
    return found;
}

}  // namespace tarvik

/*
 * Keeps the list of device objects in step with what the system reports, and lends devices to
 * callers. A rescan compares instances, opens the newcomers, reports each loss and then announces
 * the change once. A vanished device that is still checked out stays in the list until it is
 * checked in, so the borrower's pointer remains valid.
 */
#include "core/hid_device_list.h"

#include <unordered_set>
#include <utility>

namespace core {

HidDeviceList::HidDeviceList(HidSystem& system, HidDeviceListEvents& events)
    : system_(system), events_(events) {}

void HidDeviceList::Rescan() {
    // A handler that threw during an earlier rescan may have left a vanished device behind.
    RemoveVanishedFree();

    std::vector<PresentHidDevice> present = system_.EnumeratePresent();
    const std::vector<HidDevice*> vanished = FindVanished(present);
    // Arrivals are opened before any event goes out but join the list after the unplug events, so
    // those handlers do not see them in Devices.
    std::vector<std::unique_ptr<HidDevice>> arrivals = OpenArrivals(std::move(present));

    for (HidDevice* device : vanished) {
        // Devices are marked one at a time. The later pointers in vanished stay valid because
        // removal takes only unplugged devices, and those are still marked as plugged in.
        device->MarkUnplugged();
        events_.DeviceUnplugged(*device);
        // The handler may have checked the device in, which released it already.
        RemoveVanishedFree();
    }
    const bool changed = !vanished.empty() || !arrivals.empty();
    for (auto& device : arrivals) devices_.push_back(std::move(device));
    if (changed) events_.DevicesChanged();
}

bool HidDeviceList::CheckOutMatching(HidDevice*& device, const std::function<bool(HidDevice&)>& predicate) {
    device = nullptr;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        HidDevice& candidate = *devices_[i];
        if (!candidate.IsPluggedIn() || candidate.IsCheckedOut()) continue;
        bool accepted = false;
        {
            // The destructor closes the handle the predicate may have opened, even if the
            // predicate throws. An accepted device opens again on its first write.
            struct CloseWhenAnswered {
                HidDevice& device;
                ~CloseWhenAnswered() { device.CloseHandles(); }
            } closer{candidate};
            accepted = predicate(candidate);
        }
        if (accepted) {
            candidate.SetCheckedOut(true);
            device = &candidate;
            return true;
        }
    }
    return false;
}

void HidDeviceList::CheckInDevice(HidDevice*& device) {
    if (!device) return;
    // The caller's pointer is cleared before the object may be destroyed, so it never dangles.
    HidDevice* returned = std::exchange(device, nullptr);
    returned->CloseHandles();
    returned->SetCheckedOut(false);
    // An unplugged device was kept only for its borrower, so it is destroyed here; one still
    // plugged in stays and can be lent again.
    if (!returned->IsPluggedIn()) {
        std::erase_if(devices_, [returned](const auto& known) { return known.get() == returned; });
    }
}

std::vector<const HidDevice*> HidDeviceList::Devices() const {
    std::vector<const HidDevice*> devices;
    devices.reserve(devices_.size());
    for (const auto& device : devices_) devices.push_back(device.get());
    return devices;
}

std::vector<HidDevice*> HidDeviceList::FindVanished(const std::vector<PresentHidDevice>& present) const {
    std::unordered_set<DeviceInstance> presentInstances;
    for (const auto& entry : present) presentInstances.insert(entry.instance);
    std::vector<HidDevice*> vanished;
    for (const auto& device : devices_) {
        // A device already marked unplugged is skipped, so a borrower that holds on to it gets no
        // second report at the next rescan.
        if (device->IsPluggedIn() && !presentInstances.contains(device->Instance())) vanished.push_back(device.get());
    }
    return vanished;
}

std::vector<std::unique_ptr<HidDevice>> HidDeviceList::OpenArrivals(std::vector<PresentHidDevice> present) const {
    std::unordered_set<DeviceInstance> known;
    for (const auto& device : devices_) {
        // An unplugged object still on loan does not count as known. If its instance shows up
        // again, a new object is made beside the old one.
        if (device->IsPluggedIn()) known.insert(device->Instance());
    }
    std::vector<std::unique_ptr<HidDevice>> arrivals;
    for (auto& entry : present) {
        if (known.contains(entry.instance)) continue;
        // Left out silently when it cannot be opened or identified: the next rescan tries again.
        const auto connection = OpenDevice(system_, entry.path);
        if (!connection) continue;
        const auto attributes = connection->ReadAttributes();
        if (!attributes) continue;
        // Also guards against the same instance appearing twice in one enumeration.
        known.insert(entry.instance);
        arrivals.push_back(std::make_unique<HidDevice>(system_, std::move(entry), *attributes));
    }
    return arrivals;
}

void HidDeviceList::RemoveVanishedFree() {
    std::erase_if(devices_, [](const auto& device) { return !device->IsPluggedIn() && !device->IsCheckedOut(); });
}

}  // namespace core

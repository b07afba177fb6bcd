/*
 * Keeps a set of HID devices in memory, hands out connections to them and counts what is done with
 * each one. Tests add devices, set their switches, let the code under test enumerate and open
 * them, and then read the counters and recorded reports. A connection works directly on the
 * device's own record, so switching a device to absent also affects handles that are already open.
 * Devices have to be added before SetPresent or Device names them, since an unknown instance
 * throws.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/hid_system.h"

// A HID system in memory that records what the device list does to each device.
struct FakeHidDevice {
    core::DeviceInstance instance = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t outputReportLength = 0;
    // While this is false the device is not enumerated, cannot be opened, and fails capability
    // reads and writes even through a handle opened earlier. ReadAttributes does not look at it.
    bool present = true;
    bool grantsReadWrite = true;
    bool grantsNoAccess = true;
    bool attributesReadable = true;
    // Counts down by one with each failing read: 1 makes the first read fail and the second
    // succeed. Reads while the device is absent fail without using it up.
    int capabilityFailuresLeft = 0;

    // Attempts are counted whether or not they are granted, so a test can tell a refused open from
    // none at all.
    int readWriteOpenAttempts = 0;
    int noAccessOpenAttempts = 0;
    int openHandles = 0;
    int capabilityReads = 0;
    std::vector<std::vector<std::uint8_t>> reports;

    std::wstring Path() const { return L"\\\\?\\hid#fake#" + std::to_wstring(instance); }
    int OpenAttempts() const { return readWriteOpenAttempts + noAccessOpenAttempts; }
};

inline FakeHidDevice MakeDevice(core::DeviceInstance instance, std::uint16_t vendorId, std::uint16_t productId,
                                std::uint16_t outputReportLength) {
    FakeHidDevice device;
    device.instance = instance;
    device.vendorId = vendorId;
    device.productId = productId;
    device.outputReportLength = outputReportLength;
    return device;
}

// The report length of 3 equals the size of the reports that the device list tests write.
inline FakeHidDevice Adapter(core::DeviceInstance instance) { return MakeDevice(instance, 0x07C0, 0x1110, 3); }

inline FakeHidDevice OtherDevice(core::DeviceInstance instance) { return MakeDevice(instance, 0x845E, 0x0001, 0); }

class FakeHidSystem : public core::HidSystem {
public:
    // Enumerated in the order added, while present.
    FakeHidDevice& Add(FakeHidDevice device) { return devices_.emplace_back(std::move(device)); }

    FakeHidDevice& Device(core::DeviceInstance instance) {
        for (auto& device : devices_) {
            if (device.instance == instance) return device;
        }
        throw std::out_of_range("no fake device with that instance");
    }

    // The list is the complete new state, so devices not named become absent. An unknown instance
    // throws after the flags have been cleared.
    void SetPresent(const std::vector<core::DeviceInstance>& instances) {
        for (auto& device : devices_) device.present = false;
        for (auto instance : instances) Device(instance).present = true;
    }

    int OpenHandles() const { return Sum(&FakeHidDevice::openHandles); }
    int OpenAttempts() const {
        return Sum(&FakeHidDevice::readWriteOpenAttempts) + Sum(&FakeHidDevice::noAccessOpenAttempts);
    }

    std::vector<core::PresentHidDevice> EnumeratePresent() override {
        std::vector<core::PresentHidDevice> present;
        for (const auto& device : devices_) {
            if (device.present) present.push_back({device.instance, device.Path()});
        }
        return present;
    }

    std::unique_ptr<core::HidConnection> Open(const std::wstring& path, core::HidAccess access) override {
        for (auto& device : devices_) {
            if (device.Path() != path) continue;
            const bool readWrite = access == core::HidAccess::ReadWrite;
            // The conditional yields the counter itself, not a copy, so the increment lands in the
            // device. It comes before the refusal below so that failed attempts count too.
            ++(readWrite ? device.readWriteOpenAttempts : device.noAccessOpenAttempts);
            if (!device.present || !(readWrite ? device.grantsReadWrite : device.grantsNoAccess)) return nullptr;
            return std::make_unique<Connection>(device, readWrite);
        }
        return nullptr;
    }

private:
    class Connection : public core::HidConnection {
    public:
        Connection(FakeHidDevice& device, bool readWrite) : device_(device), readWrite_(readWrite) {
            ++device_.openHandles;
        }
        ~Connection() override { --device_.openHandles; }

        std::optional<core::HidAttributes> ReadAttributes() override {
            if (!device_.attributesReadable) return std::nullopt;
            return core::HidAttributes{device_.vendorId, device_.productId};
        }

        std::optional<core::HidCapabilities> ReadCapabilities() override {
            ++device_.capabilityReads;
            if (!device_.present) return std::nullopt;
            if (device_.capabilityFailuresLeft > 0) {
                --device_.capabilityFailuresLeft;
                return std::nullopt;
            }
            return core::HidCapabilities{device_.outputReportLength};
        }

        bool Write(const void* data, unsigned long size, unsigned long& written) override {
            written = 0;
            if (!readWrite_ || !device_.present) return false;
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            // Copies the bytes, so the record stays valid when the caller reuses its buffer.
            device_.reports.emplace_back(bytes, bytes + size);
            written = size;
            return true;
        }

    private:
        FakeHidDevice& device_;
        const bool readWrite_;
    };

    int Sum(int FakeHidDevice::*counter) const {
        int sum = 0;
        for (const auto& device : devices_) sum += device.*counter;
        return sum;
    }

    // A deque keeps references to its elements valid when more are appended at the end. The
    // references returned by Add and those held by open connections rely on this; a vector could
    // move the devices.
    std::deque<FakeHidDevice> devices_;
};

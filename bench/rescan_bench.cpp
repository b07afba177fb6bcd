// Figures for the device list's rescan: wall time and device opens per rescan, against a naive
// rescan that opens every present device each time. Prints a table; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/hid_device_list.h"
#include "core/hid_system.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for CreateFileW on a HID device, which goes through the kernel and the HID class driver.
constexpr auto kOpenCost = std::chrono::microseconds(20);
// Odd, so the median is a single measured time: index 15 / 2 = 7 has seven times on either side.
constexpr int kRepeats = 15;

// Busy-waits instead of sleeping, since a sleep this short can overrun by more than its own length
// and would drown the cost being modelled.
void Spin(Clock::duration duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
    }
}

// Its device list is set by hand between rescans, and each open costs a fixed time. What Measure
// times is therefore the list's own work plus kOpenCost for every open it asks for.
class CostlySystem : public core::HidSystem {
public:
    std::vector<core::PresentHidDevice> present;
    // Runs on across rescans until Measure sets it back to 0.
    int opens = 0;

    std::vector<core::PresentHidDevice> EnumeratePresent() override { return present; }

    std::unique_ptr<core::HidConnection> Open(const std::wstring&, core::HidAccess) override {
        ++opens;
        Spin(kOpenCost);
        return std::make_unique<Connection>();
    }

private:
    class Connection : public core::HidConnection {
    public:
        std::optional<core::HidAttributes> ReadAttributes() override { return core::HidAttributes{0x845E, 0x0001}; }
        std::optional<core::HidCapabilities> ReadCapabilities() override { return core::HidCapabilities{}; }
        bool Write(const void*, unsigned long, unsigned long& written) override {
            written = 0;
            return false;
        }
    };
};

// Both lists report to this, so a handler's work does not enter the times. The overrides are
// private but still reached, because the lists call through the base class.
class NoEvents : public core::HidDeviceListEvents {
    void DeviceUnplugged(core::HidDevice&) override {}
    void DevicesChanged() override {}
};

// The alternative measured against: every present device is opened and identified on every rescan.
class NaiveDeviceList {
public:
    NaiveDeviceList(core::HidSystem& system, core::HidDeviceListEvents& events) : system_(system), events_(events) {}

    void Rescan() {
        std::vector<Known> fresh;
        for (const auto& entry : system_.EnumeratePresent()) {
            const auto connection = core::OpenDevice(system_, entry.path);
            // A device that cannot be opened or read stays out of fresh, and so counts as absent:
            // if it was known before, it is dropped below.
            if (!connection) continue;
            if (const auto attributes = connection->ReadAttributes()) fresh.push_back({entry.instance, *attributes});
        }
        std::unordered_set<core::DeviceInstance> freshInstances, knownInstances;
        for (const auto& device : fresh) freshInstances.insert(device.instance);
        std::vector<Known> next;
        // Devices still present keep their old order and entry, and new ones go behind them. With
        // 0, 1, 2 known and 1, 2, 3 present, next becomes 1, 2 and then 3.
        for (const auto& device : known_) {
            if (freshInstances.contains(device.instance)) next.push_back(device);
            knownInstances.insert(device.instance);
        }
        const std::size_t kept = next.size();
        for (const auto& device : fresh) {
            if (!knownInstances.contains(device.instance)) next.push_back(device);
        }
        // The first test finds a removal, the second an arrival. Comparing the old and new sizes
        // would miss a swap: 0, 1, 2 becoming 1, 2, 3 has size 3 both times, but kept is 2.
        const bool changed = kept != known_.size() || next.size() != kept;
        known_ = std::move(next);
        if (changed) events_.DevicesChanged();
    }

private:
    struct Known {
        core::DeviceInstance instance;
        core::HidAttributes attributes;
    };

    // Held by reference, so the system and the events must outlive the list. Measure declares them
    // first for that reason.
    core::HidSystem& system_;
    core::HidDeviceListEvents& events_;
    std::vector<Known> known_;
};

// Instance and path depend only on the index, so Devices(9) is the start of Devices(10). A list
// primed with the shorter one meets the same devices again, plus one new.
std::vector<core::PresentHidDevice> Devices(int count) {
    std::vector<core::PresentHidDevice> devices;
    for (int i = 0; i < count; ++i) {
        devices.push_back({static_cast<core::DeviceInstance>(i), L"\\\\?\\hid#bench#" + std::to_wstring(i)});
    }
    return devices;
}

struct Figures {
    double medianMicroseconds;
    int opensPerRescan;
};

// One measured rescan per repeat, from a list that already knows the first `known` of `n` devices.
template <class List>
Figures Measure(int n, int known) {
    std::vector<double> times;
    int opens = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        // Everything is built anew for each repeat, because the timed rescan itself changes what
        // the list knows. A second one on the same list would find no new devices.
        CostlySystem system;
        NoEvents events;
        List list(system, events);
        system.present = Devices(known);
        // Primes the list, untimed. Its opens are cleared below so that they do not count towards
        // the measured rescan.
        list.Rescan();
        system.present = Devices(n);
        system.opens = 0;
        const auto start = Clock::now();
        list.Rescan();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        opens = system.opens;
    }
    // Puts just the middle element in its sorted place, which is all the median needs.
    std::nth_element(times.begin(), times.begin() + kRepeats / 2, times.end());
    return {times[kRepeats / 2], opens};
}

}  // namespace

int main() {
    std::printf("Rescan of N present HID devices; one open costs %lld us; median of %d rescans\n\n",
                static_cast<long long>(kOpenCost.count()), kRepeats);
    std::printf("%6s %6s | %10s %10s | %12s %12s | %8s\n", "N", "new", "opens", "opens", "time us", "time us",
                "naive /");
    std::printf("%6s %6s | %10s %10s | %12s %12s | %8s\n", "", "", "list", "naive", "list", "naive", "list");
    for (int n : {1, 10, 100, 1000}) {
        // The label is the number of new devices, n - known. For n = 100 the lists start with 100,
        // 99 and 0 known. For n = 1 the last two rows both start from an empty list.
        const struct {
            const char* label;
            int known;
        } scenarios[] = {{"0", n}, {"1", n - 1}, {"all", 0}};
        for (const auto& scenario : scenarios) {
            const Figures list = Measure<core::HidDeviceList>(n, scenario.known);
            const Figures naive = Measure<NaiveDeviceList>(n, scenario.known);
            std::printf("%6d %6s | %10d %10d | %12.1f %12.1f | %7.1fx\n", n, scenario.label, list.opensPerRescan,
                        naive.opensPerRescan, list.medianMicroseconds, naive.medianMicroseconds,
                        naive.medianMicroseconds / list.medianMicroseconds);
        }
    }
}

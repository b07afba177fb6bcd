// Figures for the program's own share of a click: reading the nine control states, encoding the report
// and handing it to the held device, on a system whose write costs nothing. Prints a table; asserts nothing.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "core/adapter_link.h"
#include "core/adapter_match.h"
#include "core/config_report.h"
#include "core/hid_device_list.h"
#include "core/spin_edit_model.h"

namespace {

using Clock = std::chrono::steady_clock;

// kClicks is both the number of clicks timed singly and the size of a batch, so the batches make
// 1000 * 1000 = 1,000,000 clicks. The row labels in main spell these numbers out and must change
// with them.
constexpr int kClicks = 1000;
constexpr int kBatches = 1000;

// Presents one device whose ids and output report length are the adapter's own constants, so that
// the link recognises it and takes its normal path down to the write.
class NoOpWriteSystem : public core::HidSystem {
public:
    std::vector<core::PresentHidDevice> EnumeratePresent() override { return {{1, L"\\\\?\\hid#bench#1"}}; }
    std::unique_ptr<core::HidConnection> Open(const std::wstring&, core::HidAccess) override {
        return std::make_unique<Connection>();
    }

private:
    class Connection : public core::HidConnection {
    public:
        std::optional<core::HidAttributes> ReadAttributes() override {
            return core::HidAttributes{core::kAdapterVendorId, core::kAdapterProductId};
        }
        std::optional<core::HidCapabilities> ReadCapabilities() override {
            return core::HidCapabilities{core::kAdapterOutputReportLength};
        }
        bool Write(const void*, unsigned long size, unsigned long& written) override {
            // Claims the full size as written, so the caller sees a complete write.
            written = size;
            return true;
        }
    };
};

// Swallows the list's notifications; main calls the link's DevicesChanged itself.
class NoEvents : public core::HidDeviceListEvents {
    void DeviceUnplugged(core::HidDevice&) override {}
    void DevicesChanged() override {}
};

// The window's controls as the link reads them; volatile, so that every click reads them afresh.
class Controls : public core::OptionView {
public:
    volatile bool boxes[8] = {};
    core::SpinEditModel spinEdit{{.minValue = 3, .maxValue = 12, .value = 12, .maxLength = 2}, {L',', L'.'}};

    void SetOptionControlsEnabled(bool) override {}
    void ShowMainWindow() override {}
    void HideMainWindow() override {}
    core::AdapterOptions ReadOptions() const override {
        core::AdapterOptions state;
        for (std::size_t i = 0; i < state.options.size(); ++i) state.options[i] = boxes[i];
        state.firstButtonChannel = spinEdit.Value();
        return state;
    }
};

struct Spread {
    double p10, median, p90;
};

// Takes a copy, so sorting leaves the caller's order alone. The index is cut to a whole number:
// with 1000 values, 0.1 * 999 = 99.9 picks index 99, and the median picks 499. The values must not
// be empty, since size() - 1 would wrap around.
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
    return {at(0.1), at(0.5), at(0.9)};
}

double Nanoseconds(Clock::duration duration) { return std::chrono::duration<double, std::nano>(duration).count(); }

}  // namespace

int main() {
    NoOpWriteSystem system;
    NoEvents events;
    core::HidDeviceList list(system, events);
    // The list has to know the device before DevicesChanged makes the link look for an adapter in
    // it.
    list.Rescan();
    Controls controls;
    core::AdapterLink link(list, controls);
    link.DevicesChanged();
    // Without a held adapter the loops below would time clicks that send no report.
    if (!link.CurrentDevice()) {
        std::fprintf(stderr, "the bench adapter was not recognised\n");
        return 1;
    }
    link.OptionsChanged();  // the first write opens the device; every later one finds it open

    std::vector<double> clockCost, single, batched;
    // Two clock reads back to back give the overhead contained in each singly timed click.
    for (int i = 0; i < kClicks; ++i) {
        const auto start = Clock::now();
        const auto end = Clock::now();
        clockCost.push_back(Nanoseconds(end - start));
    }
    for (int i = 0; i < kClicks; ++i) {
        // Flips one box per click, outside the timed span. Over 1000 clicks each box flips 125
        // times, an odd number, so all eight end up ticked, and the batches run in that state.
        controls.boxes[i % 8] = !controls.boxes[i % 8];
        const auto start = Clock::now();
        link.OptionsChanged();
        single.push_back(Nanoseconds(Clock::now() - start));
    }
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = Clock::now();
        for (int i = 0; i < kClicks; ++i) link.OptionsChanged();
        // One pair of clock reads is spread over 1000 clicks, so a clock cost of 50 ns adds only
        // 0.05 ns to each.
        batched.push_back(Nanoseconds(Clock::now() - start) / kClicks);
    }

    const Spread clock = SpreadOf(clockCost);
    const Spread one = SpreadOf(single);
    const Spread many = SpreadOf(batched);
    std::printf("Core path of one click: AdapterLink::OptionsChanged (9 control states, EncodeConfigReport, write)\n");
    std::printf("(write is a no-op; native build, steady_clock)\n\n");
    std::printf("%-44s %10s %10s %10s\n", "", "p10 ns", "median ns", "p90 ns");
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "clock read pair (overhead)", clock.p10, clock.median, clock.p90);
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "one click timed alone, 1000 clicks", one.p10, one.median, one.p90);
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "per click in batches of 1000, 1000 batches", many.p10, many.median,
                many.p90);
    return 0;
}

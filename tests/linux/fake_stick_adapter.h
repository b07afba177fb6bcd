#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/adapter_reading.h"
#include "core/config_report.h"
#include "fake_radio.h"

// The adapter with a radio behind it, on the test's end of a testbed node: it takes the option reports
// written to the node, applies them in its reading to the stick and switch positions the test sets, and
// sends an input report of the result every 20 ms, or, as a device does whose idle rate the kernel has set
// to 0, only when the report differs from the one sent before. A stick glides to where it is moved in
// 0.3 s, as a hand moves it; a switch jumps.
class FakeStickAdapter {
public:
    enum class Reports { Every20Ms, OnChange };
    FakeStickAdapter(int nodeFd, FakeRadio radio, core::AdapterReading reading, Reports reports = Reports::Every20Ms);
    FakeStickAdapter(const FakeStickAdapter&) = delete;
    FakeStickAdapter& operator=(const FakeStickAdapter&) = delete;
    ~FakeStickAdapter();

    // One function moved all the way (right, forward, up, right), the others back to rest.
    void Move(std::size_t function);
    void Rest();
    // Options taken before the test begins, as when the configuration saved was sent at the plug.
    void Configured(const core::AdapterOptions& options);
    // A switch on a channel from 5 on: -1 its low end, 0 the centre, 1 its high end.
    void SetSwitch(int channel, double position);
    // Each option report received, as "00 42 0C".
    std::vector<std::string> Received();

private:
    void Run();
    void Glide(double seconds);

    const int fd_;
    const int flags_;
    const core::AdapterReading reading_;
    const Reports reports_;
    std::mutex mutex_;
    FakeRadio radio_;
    std::array<double, 4> target_{};  // where each stick is on its way to
    std::string lastReport_;
    std::array<bool, 8> bits_{};
    int firstButtonChannel_ = core::kFirstButtonChannelStart;
    std::string pending_;
    std::vector<std::string> received_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

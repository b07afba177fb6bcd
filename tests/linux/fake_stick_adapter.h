#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/adapter_reading.h"
#include "fake_radio.h"

// The adapter with a radio behind it, on the test's end of a testbed node: it takes the option reports
// written to the node, applies them in its reading to the stick and switch positions the test sets, and
// sends an input report of the result every 20 ms.
class FakeStickAdapter {
public:
    FakeStickAdapter(int nodeFd, FakeRadio radio, core::AdapterReading reading);
    FakeStickAdapter(const FakeStickAdapter&) = delete;
    FakeStickAdapter& operator=(const FakeStickAdapter&) = delete;
    ~FakeStickAdapter();

    // One function moved all the way (right, forward, up, right), the others at rest.
    void Move(std::size_t function);
    void Rest();
    // A switch on a channel from 5 on: -1 its low end, 0 the centre, 1 its high end.
    void SetSwitch(int channel, double position);
    // Each option report received, as "00 42 0C".
    std::vector<std::string> Received();

private:
    void Run();

    const int fd_;
    const int flags_;
    const core::AdapterReading reading_;
    std::mutex mutex_;
    FakeRadio radio_;
    std::array<bool, 8> bits_{};
    int firstButtonChannel_ = core::kFirstButtonChannelStart;
    std::string pending_;
    std::vector<std::string> received_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

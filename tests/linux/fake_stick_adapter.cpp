#include "fake_stick_adapter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "input_reports.h"

FakeStickAdapter::FakeStickAdapter(int nodeFd, FakeRadio radio, core::AdapterReading reading)
    : fd_(nodeFd), flags_(::fcntl(nodeFd, F_GETFL)), reading_(reading), radio_(std::move(radio)) {
    // While no one reads the node, reports are dropped as a real device drops them, instead of blocking.
    ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
}

FakeStickAdapter::~FakeStickAdapter() {
    stop_ = true;
    thread_.join();
    ::fcntl(fd_, F_SETFL, flags_);
}

void FakeStickAdapter::Move(std::size_t function) {
    const std::lock_guard lock(mutex_);
    radio_.stick = {};
    radio_.stick[function] = 1;
}

void FakeStickAdapter::Rest() {
    const std::lock_guard lock(mutex_);
    radio_.stick = {};
}

void FakeStickAdapter::SetSwitch(int channel, double position) {
    const std::lock_guard lock(mutex_);
    radio_.aux.at(static_cast<std::size_t>(channel - 5)) = position;
}

std::vector<std::string> FakeStickAdapter::Received() {
    const std::lock_guard lock(mutex_);
    return received_;
}

void FakeStickAdapter::Run() {
    while (!stop_) {
        pollfd readable{fd_, POLLIN, 0};
        while (::poll(&readable, 1, 0) == 1 && (readable.revents & POLLIN)) {
            char chunk[64];
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got <= 0) break;
            const std::lock_guard lock(mutex_);
            pending_.append(chunk, static_cast<std::size_t>(got));
            while (pending_.size() >= 3) {
                const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pending_[i]); };
                for (std::size_t bit = 0; bit < 8; ++bit) bits_[bit] = (byte(1) >> bit) & 1u;
                firstButtonChannel_ = byte(2);
                char hex[12];
                std::snprintf(hex, sizeof hex, "%02X %02X %02X", byte(0), byte(1), byte(2));
                received_.push_back(hex);
                pending_.erase(0, 3);
            }
        }
        std::array<std::int32_t, 5> axes;
        std::uint8_t buttons = 0;
        {
            const std::lock_guard lock(mutex_);
            const auto channels = radio_.Channels();
            axes = FakeAdapterAxes(channels, bits_, reading_, firstButtonChannel_);
            buttons = FakeAdapterButtons(channels, firstButtonChannel_);
        }
        const std::string report = InputReport(axes[0], axes[1], axes[2], axes[3], axes[4], buttons);
        [[maybe_unused]] const ssize_t written = ::write(fd_, report.data(), report.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

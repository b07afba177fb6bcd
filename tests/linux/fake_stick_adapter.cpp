/*
 * Plays the adapter on a thread of its own. Each pass takes in the option reports waiting on the
 * node, moves the sticks one step towards their targets, computes axes and buttons from the
 * channels, and writes an input report where one is due. The test's calls change targets, switches
 * and options between passes, under the mutex that Run also takes.
 */
#include "fake_stick_adapter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "input_reports.h"

namespace {

constexpr std::chrono::milliseconds kReportEvery{20};

}  // namespace

FakeStickAdapter::FakeStickAdapter(int nodeFd, FakeRadio radio, core::AdapterReading reading, Reports reports)
    : fd_(nodeFd), flags_(::fcntl(nodeFd, F_GETFL)), reading_(reading), reports_(reports), radio_(std::move(radio)) {
    // The sticks start at their own target, so they stay where the radio has them until the test
    // moves them.
    target_ = radio_.stick;
    // While no one reads the node, reports are dropped as a real device drops them, instead of blocking.
    ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    // Started last, since Run uses the members and the non-blocking descriptor at once.
    thread_ = std::thread([this] { Run(); });
}

FakeStickAdapter::~FakeStickAdapter() {
    // The thread must have ended before the descriptor gets its old flags back. That takes up to
    // about one pass.
    stop_ = true;
    thread_.join();
    ::fcntl(fd_, F_SETFL, flags_);
}

void FakeStickAdapter::Move(std::size_t function) {
    const std::lock_guard lock(mutex_);
    target_ = {};
    target_[function] = 1;
}

void FakeStickAdapter::Rest() {
    const std::lock_guard lock(mutex_);
    target_ = {};
}

void FakeStickAdapter::Configured(const core::AdapterOptions& options) {
    const std::lock_guard lock(mutex_);
    bits_ = options.options;
    firstButtonChannel_ = static_cast<int>(options.firstButtonChannel);
}

// The caller holds the mutex. A pass of 0.02 s moves a stick by at most 0.067, so rest to full
// takes 15 passes.
void FakeStickAdapter::Glide(double seconds) {
    constexpr double kFullTravelSeconds = 0.3;
    const double step = seconds / kFullTravelSeconds;
    for (std::size_t f = 0; f < target_.size(); ++f) {
        const double gap = target_[f] - radio_.stick[f];
        radio_.stick[f] += std::clamp(gap, -step, step);
    }
}

void FakeStickAdapter::SetSwitch(int channel, double position) {
    const std::lock_guard lock(mutex_);
    // Channel 5 is the first entry; a channel out of range makes at() throw.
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
            // A report is three bytes; a rest shorter than that waits for the next read. For "00
            // 42 0C", 42 sets bits 1 and 6, and 0C makes 12 the first button channel.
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
            Glide(std::chrono::duration<double>(kReportEvery).count());
            const auto channels = radio_.Channels();
            axes = FakeAdapterAxes(channels, bits_, reading_, firstButtonChannel_);
            buttons = FakeAdapterButtons(channels, firstButtonChannel_);
        }
        // One whole report per write, as the device hands the kernel one per interrupt transfer.
        const std::string report = InputReport(axes[0], axes[1], axes[2], axes[3], axes[4], buttons);
        // The last report starts out empty, so the first one is sent in either mode.
        if (reports_ == Reports::Every20Ms || report != lastReport_) {
            [[maybe_unused]] const ssize_t written = ::write(fd_, report.data(), report.size());
            lastReport_ = report;
        }
        std::this_thread::sleep_for(kReportEvery);
    }
}

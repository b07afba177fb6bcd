/*
 * Keeps one adapter's channels on show and carries on across unplugging. Run scans once for an
 * adapter to start with, then waits in poll on two sources: udev events, which go to TakeEvent,
 * and the held reader's descriptor, which goes to ReadReports. Hold and Release fill and empty
 * held_, the state both paths share. A helper that returns kExitDone keeps the loop going; another
 * code ends the command with it.
 */
#include "cli/monitor_command.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "cli/adapter_choice.h"
#include "cli/error_line.h"
#include "cli/monitor_view.h"
#include "core/channel_state.h"
#include "linux/adapter_discovery.h"
#include "linux/adapter_monitor.h"
#include "linux/adapter_reader.h"
#include "linux/permission_fix.h"

namespace tarvik {

namespace {

constexpr const char* kWaiting = "waiting for the adapter";

class Monitor {
public:
    Monitor(udev* context, std::string device) : context_(context), device_(std::move(device)) {}

    ExitCode Run() {
        AdapterMonitor events(context_);
        if (!events.Valid()) return ErrorLine(kExitFailure, "cannot watch for devices: udev is unavailable");
        // Watching starts before the scan, so an adapter plugged in between is not missed.
        const Discovery found = FindAdapters(context_);
        const Adapter* chosen = nullptr;
        // A named device that is not attached leaves chosen null, and the command waits for it
        // instead of failing.
        for (const auto& adapter : found.adapters) {
            if (adapter.node == device_) chosen = &adapter;
        }
        if (device_.empty() && !found.adapters.empty()) {
            if (const ExitCode refused = ChooseAdapter(found.adapters, device_, chosen); refused != kExitDone) {
                return refused;
            }
        }
        view_.Status(kWaiting);
        if (chosen) {
            if (const ExitCode refused = Hold(*chosen); refused != kExitDone) return refused;
        }

        for (;;) {
            // poll skips a negative descriptor, so the second slot stays idle while no adapter is
            // held.
            pollfd fds[2] = {{events.Fd(), POLLIN, 0}, {-1, POLLIN, 0}};
            if (held_) fds[1].fd = held_->Fd();
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return ErrorLine(kExitFailure, std::string("waiting for the adapter failed: ") + std::strerror(errno));
            }
            if (fds[0].revents & POLLIN) {
                if (const ExitCode refused = TakeEvent(events.Receive()); refused != kExitDone) return refused;
            }
            // The event above may have released the reader, so held_ is tested again. Any bit
            // counts, since poll can report a hangup or error without POLLIN, and ignoring it
            // would make the loop spin.
            if (held_ && fds[1].revents) {
                if (const ExitCode failed = ReadReports(); failed != kExitDone) return failed;
            }
        }
    }

private:
    ExitCode Hold(const Adapter& adapter) {
        if (adapter.layout.ReportLength(core::ReportKind::Input) == 0) {
            return ErrorLine(kExitFailure, adapter.node + " describes no input report to show");
        }
        held_.emplace(adapter);
        switch (held_->Result()) {
            case AdapterReader::Opened::PermissionDenied:
                return ErrorLine(kExitPermissionDenied, PermissionDeniedText(adapter.node));
            case AdapterReader::Opened::Gone:
                held_.reset();  // gone again before it could be opened: its removal follows
                return kExitDone;
            case AdapterReader::Opened::Yes:
                break;
        }
        // A device that reports only on change sends nothing while the sticks rest. Asked before the line that
        // says the adapter is shown, so that all it sends after that line is read in order.
        const auto current = held_->AskCurrent();
        view_.Status("showing " + Describe(adapter));
        // Comes after Status, which blanks the channels.
        if (current) view_.Channels(core::ReadChannels(adapter.layout, *current));
        return kExitDone;
    }

    void Release(const char* what) {
        // Copied first, because held_ is empty once reset.
        const std::string node = held_->Held().node;
        held_.reset();
        view_.Status(node + " " + what + "; " + kWaiting);
    }

    // Removal is matched by syspath, and only against the held adapter. With no device named,
    // whichever adapter is added next is taken; one added while another is held is ignored.
    ExitCode TakeEvent(const AdapterEvent& event) {
        if (event.kind == AdapterEvent::Kind::HidrawRemoved && held_ && held_->Held().syspath == event.syspath) {
            Release("unplugged");
        } else if (event.kind == AdapterEvent::Kind::AdapterAdded && !held_ &&
                   (device_.empty() || event.adapter->node == device_)) {
            return Hold(*event.adapter);
        }
        return kExitDone;
    }

    ExitCode ReadReports() {
        const AdapterReader::Reading reading = held_->Read();
        if (reading.gone) {
            // Being gone is no failure: the loop goes on, and the next matching AdapterAdded event
            // is taken. A HidrawRemoved event that comes while held_ is empty does nothing.
            Release("is gone");
            return kExitDone;
        }
        if (reading.error != 0) {
            return ErrorLine(kExitFailure,
                             "reading " + held_->Held().node + " failed: " + std::strerror(reading.error));
        }
        for (const auto& report : reading.reports) view_.Channels(core::ReadChannels(held_->Held().layout, report));
        // Passed after each good read; the view ignores a count it already has.
        view_.Dropped(held_->Dropped());
        return kExitDone;
    }

    udev* context_;
    // Empty means no particular node is asked for.
    const std::string device_;
    MonitorView view_{std::cout, ::isatty(STDOUT_FILENO) == 1};
    std::optional<AdapterReader> held_;
};

}  // namespace

ExitCode MonitorAdapter(udev* context, const std::string& device) { return Monitor(context, device).Run(); }

}  // namespace tarvik

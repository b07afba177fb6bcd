#include "cli/monitor_command.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "core/channel_state.h"
#include "core/input_report_framer.h"
#include "cli/adapter_choice.h"
#include "linux/adapter_discovery.h"
#include "cli/error_line.h"
#include "cli/monitor_view.h"
#include "linux/permission_fix.h"
#include "linux/udev_handles.h"
#include "linux/unique_fd.h"

namespace tarvik {

namespace {

constexpr const char* kWaiting = "waiting for the adapter";

// The adapter being shown: its open node and the framing of what is read from it.
struct HeldAdapter {
    Adapter adapter;
    UniqueFd fd;
    core::InputReportFramer framer;

    explicit HeldAdapter(Adapter from) : adapter(std::move(from)), framer(adapter.layout) {}
};

class Monitor {
public:
    Monitor(udev* context, std::string device) : context_(context), device_(std::move(device)) {}

    ExitCode Run() {
        UniqueUdevMonitor events(udev_monitor_new_from_netlink(context_, "udev"));
        if (!events || udev_monitor_filter_add_match_subsystem_devtype(events.get(), "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(events.get()) < 0) {
            return ErrorLine(kExitFailure, "cannot watch for devices: udev is unavailable");
        }
        // Watching starts before the scan, so an adapter plugged in between is not missed.
        const Discovery found = FindAdapters(context_);
        const Adapter* chosen = nullptr;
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
            pollfd fds[2] = {{udev_monitor_get_fd(events.get()), POLLIN, 0}, {-1, POLLIN, 0}};
            if (held_) fds[1].fd = held_->fd.Get();
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return ErrorLine(kExitFailure, std::string("waiting for the adapter failed: ") + std::strerror(errno));
            }
            if (fds[0].revents & POLLIN) {
                if (const ExitCode refused = TakeEvent(events.get()); refused != kExitDone) return refused;
            }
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
        UniqueFd fd(::open(adapter.node.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!fd) {
            if (errno == EACCES || errno == EPERM) {
                return ErrorLine(kExitPermissionDenied, PermissionDeniedText(adapter.node));
            }
            return kExitDone;  // gone again before it could be opened: its removal follows
        }
        held_.emplace(adapter);
        held_->fd = std::move(fd);
        view_.Status("showing " + Describe(adapter));
        return kExitDone;
    }

    void Release(const char* what) {
        const std::string node = held_->adapter.node;
        held_.reset();
        view_.Status(node + " " + what + "; " + kWaiting);
    }

    ExitCode TakeEvent(udev_monitor* events) {
        UniqueUdevDevice device(udev_monitor_receive_device(events));
        if (!device) return kExitDone;
        const std::string action = udev_device_get_action(device.get()) ? udev_device_get_action(device.get()) : "";
        if (action == "remove" && held_ && held_->adapter.syspath == udev_device_get_syspath(device.get())) {
            Release("unplugged");
        } else if (action == "add" && !held_) {
            auto candidate = ExamineHidraw(device.get());
            if (candidate.adapter && (device_.empty() || candidate.adapter->node == device_)) {
                return Hold(*candidate.adapter);
            }
        }
        return kExitDone;
    }

    ExitCode ReadReports() {
        std::vector<std::uint8_t> buffer(held_->framer.WantedBytes());
        const ssize_t got = ::read(held_->fd.Get(), buffer.data(), buffer.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return kExitDone;
        if (got <= 0) {
            if (got == 0 || errno == ENODEV || errno == EIO) {
                Release("is gone");
                return kExitDone;
            }
            return ErrorLine(kExitFailure, "reading " + held_->adapter.node + " failed: " + std::strerror(errno));
        }
        buffer.resize(static_cast<std::size_t>(got));
        for (const auto& report : held_->framer.Feed(buffer)) {
            view_.Channels(core::ReadChannels(held_->adapter.layout, report));
        }
        return kExitDone;
    }

    udev* context_;
    const std::string device_;
    MonitorView view_{std::cout, ::isatty(STDOUT_FILENO) == 1};
    std::optional<HeldAdapter> held_;
};

}  // namespace

ExitCode MonitorAdapter(udev* context, const std::string& device) { return Monitor(context, device).Run(); }

}  // namespace tarvik

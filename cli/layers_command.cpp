/*
 * Prints the layers of the attached adapters once, or keeps printing them as reports, axis changes
 * and plug events come in. Watching is a single poll loop over the udev monitor and two
 * descriptors for each held adapter. Between rounds only the last HID report is kept; the other
 * layers are read again through ReadGameLayers for each display. Text output goes through the
 * view, where a status replaces what was shown, so a status has to come before the Show that
 * follows it.
 */
#include "cli/layers_command.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <list>
#include <optional>
#include <vector>

#include "cli/adapter_choice.h"
#include "cli/error_line.h"
#include "cli/game_layers.h"
#include "cli/layers_json.h"
#include "cli/layers_view.h"
#include "linux/adapter_monitor.h"
#include "linux/adapter_reader.h"
#include "linux/config_file.h"
#include "linux/unique_fd.h"

namespace tarvik {

namespace {

constexpr const char* kWaiting = "waiting for the adapter";

// An adapter being shown: its hidraw node open for the reports, its event node open for the changes.
struct Held {
    explicit Held(const Adapter& adapter) : reader(adapter) {}

    AdapterReader reader;
    // Empty while the adapter has no event node that could be opened; the poll loop then passes -1
    // for it.
    UniqueFd event;
    std::optional<core::ChannelState> report;
};

std::optional<core::ChannelState> Channels(const Adapter& adapter,
                                           const std::optional<std::vector<std::uint8_t>>& report) {
    if (!report) return std::nullopt;
    return core::ReadChannels(adapter.layout, *report);
}

class Inspect {
public:
    Inspect(udev* context, InspectRequest request, std::string path)
        : context_(context), request_(request), path_(std::move(path)) {}

    ExitCode Once() {
        const Discovery found = FindAdapters(context_);
        std::vector<GameLayers> adapters;
        for (const Adapter& adapter : found.adapters) {
            AdapterReader reader(adapter);
            std::optional<core::ChannelState> report;
            // An adapter whose hidraw node did not open is still listed, without HID values, since
            // the other layers do not need that descriptor.
            if (reader.Result() == AdapterReader::Opened::Yes) report = Channels(adapter, reader.AskCurrent());
            adapters.push_back(Read(adapter, reader, report));
        }
        // Printing comes before the check for none, so a JSON reader gets an object with an empty
        // list as well as the exit code.
        Print(adapters);
        if (adapters.empty()) return ErrorLine(kExitNoAdapter, "no adapter attached");
        return kExitDone;
    }

    ExitCode Watch() {
        AdapterMonitor events(context_);
        if (!events.Valid()) return ErrorLine(kExitFailure, "cannot watch for devices: udev is unavailable");
        // Watching starts before the scan, so an adapter plugged in between is not missed.
        for (const Adapter& adapter : FindAdapters(context_).adapters) Hold(adapter);
        // Hold has already set a status when the scan found an adapter.
        if (held_.empty()) Status(kWaiting);
        Show();
        for (;;) {
            // Slot 0 is udev's, then come two slots for each adapter in list order: with two
            // adapters the second has its reports at 3 and its event node at 4. poll ignores an
            // entry of -1 and returns zero revents for it, so the positions hold even when a node
            // is not open.
            std::vector<pollfd> fds{{events.Fd(), POLLIN, 0}};
            for (Held& held : held_) {
                fds.push_back({held.reader.Result() == AdapterReader::Opened::Yes ? held.reader.Fd() : -1, POLLIN, 0});
                fds.push_back({held.event ? held.event.Get() : -1, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return ErrorLine(kExitFailure, std::string("waiting for the adapter failed: ") + std::strerror(errno));
            }
            // udev's word first, as monitor takes it: an unplug is said as one. An event that adds or drops an
            // adapter leaves the descriptors polled stale, so the readings wait for the next round.
            if ((fds[0].revents & POLLIN) && TakeEvent(events.Receive())) {
                Show();
                continue;
            }
            bool changed = false;
            std::size_t at = 1;
            // The step of two runs after an erase too, because continue still reaches the loop's
            // increment. That keeps the slots in line with the adapters that were polled, and
            // erasing from a list leaves the iterators to the others valid.
            for (auto held = held_.begin(); held != held_.end(); at += 2) {
                // Any bit counts, not only POLLIN: an unplugged device may answer with POLLHUP or
                // POLLERR, and the read that follows is what finds out that it is gone.
                const bool reports = fds[at].revents != 0, changes = fds[at + 1].revents != 0;
                if (changes) ReadChanges(*held);
                changed |= reports || changes;
                if (reports && ReadReports(*held)) {
                    // Copied first, since the erase destroys the reader that holds the name.
                    const std::string node = held->reader.Held().node;
                    held = held_.erase(held);
                    Status(node + " is gone; " + kWaiting);
                    continue;
                }
                ++held;
            }
            if (changed) Show();
        }
    }

private:
    GameLayers Read(const Adapter& adapter, const AdapterReader& reader,
                    const std::optional<core::ChannelState>& report) {
        // The configuration is loaded on each call, while the environment is the one taken at
        // construction.
        GameLayers layers = ReadGameLayers(context_, adapter, report, LoadConfig(path_).config, environment_);
        if (reader.Result() == AdapterReader::Opened::PermissionDenied) {
            // Put in front, so it is the first problem shown.
            layers.problems.insert(layers.problems.begin(),
                                   "may not read " + adapter.node + ", so the HID values are not shown");
        }
        return layers;
    }

    void Print(const std::vector<GameLayers>& adapters) {
        if (request_.json) {
            std::cout << InspectJson(adapters) << std::endl;
        } else {
            view_.Show(adapters);
        }
    }

    void Status(const std::string& status) {
        if (!request_.json) view_.Status(status);
    }

    void Show() {
        std::vector<GameLayers> adapters;
        for (const Held& held : held_) adapters.push_back(Read(held.reader.Held(), held.reader, held.report));
        // With no adapter left, text output keeps the status line as the last word, while JSON
        // output prints an empty list.
        if (!adapters.empty() || request_.json) Print(adapters);
    }

    // Asks for the current report at once, so HID values can be shown before the adapter sends its
    // next one. Only the first adapter held sets the status; a further one changes the number of
    // adapters, which makes the view print full screens again.
    void Hold(const Adapter& adapter) {
        Held& held = held_.emplace_back(adapter);
        if (held.reader.Result() == AdapterReader::Opened::Yes)
            held.report = Channels(adapter, held.reader.AskCurrent());
        OpenEvent(held);
        if (held_.size() == 1) Status("showing " + Describe(adapter));
    }

    void OpenEvent(Held& held) {
        const std::string node = FindInputNodes(context_, held.reader.Held().syspath).event;
        // When there is no node yet or the open fails, the adapter is held without one, and a
        // later InputNodeAdded tries again.
        if (!node.empty()) held.event = UniqueFd(::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    }

    // Whether what the screen shows changed.
    bool TakeEvent(const AdapterEvent& event) {
        using Kind = AdapterEvent::Kind;
        if (event.kind == Kind::AdapterAdded) {
            // The monitor starts before the scan, so an adapter plugged in between can come from
            // both; its syspath tells that it is already held.
            for (const Held& held : held_) {
                if (held.reader.Held().syspath == event.adapter->syspath) return false;
            }
            Hold(*event.adapter);
            return true;
        }
        for (auto held = held_.begin(); held != held_.end(); ++held) {
            if (held->reader.Held().syspath != event.syspath) continue;
            if (event.kind == Kind::HidrawRemoved) {
                const std::string node = held->reader.Held().node;
                held_.erase(held);
                Status(node + " unplugged; " + kWaiting);
                return true;
            }
            if (event.kind == Kind::InputNodeAdded) {
                // The event node is opened only if none is held, but the answer is true either
                // way: the new node may be another of the adapter's, and Show looks the nodes up
                // again.
                if (!held->event) OpenEvent(*held);
                return true;
            }
        }
        return false;
    }

    // Whether the adapter is gone.
    static bool ReadReports(Held& held) {
        const AdapterReader::Reading reading = held.reader.Read();
        // Of several reports read together only the newest is kept, so values in between are not
        // shown. A read without reports leaves the last one standing.
        if (!reading.reports.empty()) held.report = Channels(held.reader.Held(), reading.reports.back());
        return reading.gone;
    }

    // The event node going away alone leaves the adapter shown without it.
    static void ReadChanges(Held& held) {
        // Only the error is used here, as the values come from the next Read. Called only when
        // poll flagged this descriptor, so it is open. ENODEV means the device is gone; dropping
        // the descriptor stops poll from returning for it at once in each round, and lets
        // TakeEvent open a new node.
        if (ReadAbsChanges(held.event.Get()).error == ENODEV) held.event = UniqueFd();
    }

    udev* context_;
    const InspectRequest request_;
    const std::string path_;
    const GameEnvironment environment_ = GameEnvironment::OfThisProcess();
    // Members are initialised in the order declared, so request_ must stay above view_, which
    // reads it.
    InspectView view_{std::cout, ::isatty(STDOUT_FILENO) == 1, request_.watch};
    std::list<Held> held_;  // Held owns descriptors and does not move
};

}  // namespace

ExitCode InspectAdapters(udev* context, const InspectRequest& request, const std::string& path) {
    Inspect inspect(context, request, path);
    // Watch comes back only with a failure; otherwise it runs until the process is interrupted.
    return request.watch ? inspect.Watch() : inspect.Once();
}

}  // namespace tarvik

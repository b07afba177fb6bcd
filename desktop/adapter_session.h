#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "core/channel_state.h"
#include "core/config_report.h"
#include "core/saved_config.h"
#include "linux/adapter_discovery.h"
#include "linux/adapter_monitor.h"
#include "linux/adapter_reader.h"
#include "linux/hidraw_write.h"
#include "linux/udev_handles.h"

class FilterRelease;
class QSocketNotifier;
class ReportWriter;

// The adapters present and the one held, followed on the udev monitor; the held one's input reports while
// reading is wanted. Every descriptor waits on a QSocketNotifier: nothing runs while nothing happens. While
// reports stream, the node is read at most once per frame: what came in between waits in the kernel's queue.
class AdapterSession : public QObject {
    Q_OBJECT

public:
    enum class Access { None, Held, PermissionDenied };

    explicit AdapterSession(QObject* parent = nullptr);
    ~AdapterSession() override;

    // Scans for adapters and takes the first; events that come during the scan are not missed.
    void Start();

    const std::vector<tarvik::Adapter>& Present() const { return present_; }
    // Devices with the adapter's identifiers that are not the adapter.
    const std::vector<tarvik::Refusal>& Refused() const { return refused_; }
    // The index in Present() of the adapter taken, held or refused.
    std::optional<std::size_t> Taken() const { return taken_; }
    Access State() const { return access_; }
    // The held adapter's channels as last read, while it is read: a device may report only on change.
    const std::optional<core::ChannelState>& LastChannels() const { return lastChannels_; }

    void Take(std::size_t index);
    // Input reports are read only while wanted (the window is shown).
    void SetReading(bool wanted);
    // The screen's frame, in milliseconds: the least time between two reads of the node.
    void SetFrameInterval(int milliseconds) { nextRead_.setInterval(milliseconds); }

    // Sends the whole configuration as one report when an adapter is held, without waiting for the adapter to
    // take it: its outcome comes as sent or sendFailed with the ticket returned; 0 when no adapter is held.
    quint64 Send(const core::AdapterOptions& options);
    // With Off (the default) every send also takes the kernel's filters off the adapter's game nodes.
    void SetKernelFilter(core::KernelFilter filter);
    // Takes them off the adapter held now, unless the filters are to be kept.
    void TakeFiltersOff();
    FilterRelease* Filters() const { return filters_; }

    // The line for a node this user may not open: the command that installs the rule, and re-plugging.
    static QString PermissionLine(const std::string& node);
    static QString FailureLine(const std::string& node, const tarvik::WriteOutcome& outcome);

signals:
    // The list of adapters, the one taken or its access changed.
    void changed();
    // An adapter was taken and may be written (at start, on plug, by the selector); after changed().
    void taken();
    void channelsRead(const core::ChannelState& state);
    // Reads of the held adapter dropped for not being one whole input report, since it was opened.
    void readsDropped(std::size_t count);
    // A report sent was written whole, or not taken: the one line that says why.
    void sent(quint64 ticket);
    void sendFailed(const QString& line, quint64 ticket);
    // An event or js node of the adapter held appeared.
    void inputNodeAdded();

private:
    void OnMonitorEvent();
    void OnReadable();
    void StopReader();
    void Release();
    void OpenReader();
    void ShowChannels(const std::vector<std::uint8_t>& report);

    tarvik::UniqueUdev context_;
    tarvik::AdapterMonitor monitor_;
    QSocketNotifier* monitorNotifier_ = nullptr;
    std::vector<tarvik::Adapter> present_;
    std::vector<tarvik::Refusal> refused_;
    std::optional<std::size_t> taken_;
    Access access_ = Access::None;
    bool reading_ = false;
    std::unique_ptr<tarvik::AdapterReader> reader_;
    QSocketNotifier* readNotifier_ = nullptr;
    std::optional<core::ChannelState> lastChannels_;
    QTimer nextRead_;  // runs only while reports stream: one read per frame
    ReportWriter* writer_ = nullptr;
    FilterRelease* filters_ = nullptr;
    core::KernelFilter kernelFilter_ = core::KernelFilter::Off;
};

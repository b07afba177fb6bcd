/*
 * Keeps a list of adapters in step with udev events, holds at most one of them, reads its reports
 * and sends it configurations. Start fills the list from a scan and OnMonitorEvent edits it
 * afterwards; both may call Take, which lets go of the old adapter, checks access and opens a
 * reader if reading is wanted. The adapter taken is an index into the list, so removals have to
 * correct it. Reading switches between a socket notifier while the node is quiet and a single-shot
 * timer while reports stream. Writes go to ReportWriter, whose results come back as signals.
 */
#include "desktop/adapter_session.h"

#include <fcntl.h>

#include <QSocketNotifier>
#include <cerrno>

#include "desktop/error_lines.h"
#include "desktop/filter_release.h"
#include "desktop/report_writer.h"
#include "linux/hidraw_write.h"
#include "linux/permission_fix.h"
#include "linux/unique_fd.h"

namespace {

// Whether this user may open the node as the program does: for reading and for writing.
bool Permitted(const std::string& node) {
    const tarvik::UniqueFd fd(::open(node.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    // Only EACCES and EPERM count as a lack of permission. Any other failure, such as ENOENT for a
    // node just unplugged, gives true, since installing the access rule would not cure it.
    return fd || (errno != EACCES && errno != EPERM);
}

}  // namespace

// Members are built in the order the class declares them, so context_ exists before monitor_ and
// writer_ before filters_, which are given them. Keep that order when moving declarations.
AdapterSession::AdapterSession(QObject* parent)
    : QObject(parent),
      context_(udev_new()),
      monitor_(context_.get()),
      writer_(new ReportWriter(this)),
      filters_(new FilterRelease(writer_, this)) {
    connect(writer_, &ReportWriter::written, this, &AdapterSession::sent);
    connect(writer_, &ReportWriter::failed, this,
            [this](quint64 ticket, const QString& node, const tarvik::WriteOutcome& outcome) {
                emit sendFailed(FailureLine(node.toStdString(), outcome), ticket);
            });
    if (monitor_.Valid()) {
        monitorNotifier_ = new QSocketNotifier(monitor_.Fd(), QSocketNotifier::Read, this);
        connect(monitorNotifier_, &QSocketNotifier::activated, this, &AdapterSession::OnMonitorEvent);
    }
    nextRead_.setSingleShot(true);
    nextRead_.setInterval(17);  // a 60 Hz screen until the window says which it is on
    connect(&nextRead_, &QTimer::timeout, this, &AdapterSession::OnReadable);
}

AdapterSession::~AdapterSession() = default;

void AdapterSession::Start() {
    tarvik::Discovery found = tarvik::FindAdapters(context_.get());
    present_ = std::move(found.adapters);
    refused_ = std::move(found.refusals);
    // Take emits changed() itself, so it is emitted here only when there is nothing to take.
    if (present_.empty()) {
        emit changed();
    } else {
        Take(0);
    }
}

void AdapterSession::Take(std::size_t index) {
    if (index >= present_.size()) return;
    // The old reader goes before taken_ moves, so that no report of the old node is shown for the
    // new one. Taking the index already held runs the same path and so checks access again.
    Release();
    taken_ = index;
    access_ = Permitted(present_[index].node) ? Access::Held : Access::PermissionDenied;
    if (access_ == Access::Held && reading_) OpenReader();
    emit changed();
    if (access_ == Access::Held) emit taken();
}

void AdapterSession::StopReader() {
    // The timer and the notifier both lead to OnReadable, which uses reader_ without a check, so
    // they end before it does. The notifier must also not outlive the descriptor it watches.
    nextRead_.stop();
    delete readNotifier_;
    readNotifier_ = nullptr;
    reader_.reset();
    lastChannels_.reset();
}

void AdapterSession::Release() {
    StopReader();
    filters_->Forget();
    taken_.reset();
    access_ = Access::None;
}

void AdapterSession::SetReading(bool wanted) {
    // A second true would otherwise open another reader over the running one and lose the pointer
    // to its notifier. With no adapter held the wish is only stored, and Take acts on it later.
    if (wanted == reading_) return;
    reading_ = wanted;
    if (!wanted) {
        StopReader();
    } else if (access_ == Access::Held) {
        OpenReader();
    }
}

void AdapterSession::OpenReader() {
    reader_ = std::make_unique<tarvik::AdapterReader>(present_[*taken_]);
    // A reader that does not open leaves access_ at Held: no channels are shown, but Send still
    // goes ahead.
    if (reader_->Result() != tarvik::AdapterReader::Opened::Yes) {
        reader_.reset();
        return;
    }
    readNotifier_ = new QSocketNotifier(reader_->Fd(), QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &AdapterSession::OnReadable);
    // Asked for at once, because a device that reports only on change would leave the channels
    // unknown until something moves.
    if (const auto current = reader_->AskCurrent()) ShowChannels(*current);
}

void AdapterSession::ShowChannels(const std::vector<std::uint8_t>& report) {
    lastChannels_ = core::ReadChannels(reader_->Held().layout, report);
    emit channelsRead(*lastChannels_);
}

void AdapterSession::OnReadable() {
    // The count runs on for as long as the reader is open, so only the difference across Read
    // tells whether this pass dropped anything.
    const std::size_t droppedBefore = reader_->Dropped();
    const tarvik::AdapterReader::Reading reading = reader_->Read();
    const bool dropped = reader_->Dropped() != droppedBefore;
    if (dropped) emit readsDropped(reader_->Dropped());
    // Its removal comes on the monitor; until then nothing more is read.
    if (reading.gone || reading.error != 0) {
        // The single-shot timer is not restarted either, so OnReadable is not called again until a
        // reader is opened anew.
        readNotifier_->setEnabled(false);
        return;
    }
    // Quiet since the last frame: wait on the node again, with no timer running.
    if (reading.reports.empty() && !dropped) {
        readNotifier_->setEnabled(true);
        return;
    }
    // While reads come, the next read is the next frame's; the kernel keeps 64 reports until then, several frames
    // of them at any rate the adapter sends. Reads that are dropped count as coming too: a device that streams
    // reports of another length costs one status line per frame, not one per report.
    readNotifier_->setEnabled(false);
    // Reports already waiting would fire the notifier again at once, so it stays off while the
    // timer sets the pace: at 17 ms, at most about 58 reads a second.
    nextRead_.start();
    // Only the newest state is shown: the ones before it would be painted over within the same frame.
    if (!reading.reports.empty()) ShowChannels(reading.reports.back());
}

void AdapterSession::OnMonitorEvent() {
    const tarvik::AdapterEvent event = monitor_.Receive();
    switch (event.kind) {
        case tarvik::AdapterEvent::Kind::AdapterAdded:
            // An adapter plugged in while Start scans can turn up both in the scan and as an
            // event; the syspath shows that it is already listed.
            for (const auto& adapter : present_) {
                if (adapter.syspath == event.adapter->syspath) return;
            }
            present_.push_back(*event.adapter);
            // taken_ is also set for an adapter whose node was denied, so a newcomer does not
            // replace that one by itself.
            if (!taken_) {
                Take(present_.size() - 1);
            } else {
                emit changed();
            }
            return;
        case tarvik::AdapterEvent::Kind::Refused:
            refused_.push_back(*event.refusal);
            emit changed();
            return;
        case tarvik::AdapterEvent::Kind::HidrawRemoved:
            if (std::erase_if(refused_, [&](const tarvik::Refusal& r) { return r.syspath == event.syspath; }) != 0) {
                emit changed();
            }
            for (std::size_t i = 0; i < present_.size(); ++i) {
                if (present_[i].syspath != event.syspath) continue;
                const bool wasTaken = taken_ == i;
                const std::optional<std::size_t> taken = taken_;
                // When the last adapter goes, no Take follows, so the release has to happen here,
                // or taken_ would index an empty list.
                if (wasTaken) Release();
                present_.erase(present_.begin() + static_cast<std::ptrdiff_t>(i));
                if (wasTaken) {
                    if (!present_.empty()) {
                        Take(0);
                        return;
                    }
                } else if (taken && *taken > i) {
                    // The erase moved later entries down by one: with index 2 taken and index 0
                    // removed, the same adapter is now at 1.
                    taken_ = *taken - 1;
                }
                emit changed();
                return;
            }
            return;
        case tarvik::AdapterEvent::Kind::InputNodeAdded:
            if (taken_ && present_[*taken_].syspath == event.syspath) {
                filters_->NodeAdded(event.syspath);
                emit inputNodeAdded();
            }
            return;
        case tarvik::AdapterEvent::Kind::Other:
            return;
    }
}

QString AdapterSession::PermissionLine(const std::string& node) {
    return tr("Keine Berechtigung für %1: Regel installieren mit  %2  und den "
              "Adapter neu einstecken")
        .arg(QString::fromStdString(node), QString::fromLatin1(tarvik::kInstallRuleCommand));
}

quint64 AdapterSession::Send(const core::AdapterOptions& options) {
    if (access_ != Access::Held) return 0;
    const quint64 ticket = writer_->Write(present_[*taken_].node, core::EncodeConfigReport(options));
    TakeFiltersOff();
    return ticket;
}

void AdapterSession::SetKernelFilter(core::KernelFilter filter) {
    kernelFilter_ = filter;
    // Only Keep acts at once. Off is just stored here and takes effect through the next Send or
    // TakeFiltersOff.
    if (filter == core::KernelFilter::Keep) filters_->Forget();
}

void AdapterSession::TakeFiltersOff() {
    if (access_ == Access::Held && kernelFilter_ == core::KernelFilter::Off) {
        filters_->TakeOff(present_[*taken_].syspath);
    }
}

QString AdapterSession::FailureLine(const std::string& node, const tarvik::WriteOutcome& outcome) {
    switch (outcome.result) {
        case tarvik::WriteResult::Written:
            return {};
        case tarvik::WriteResult::PermissionDenied:
            return PermissionLine(node);
        case tarvik::WriteResult::ShortWrite:
            // The 3 is part of the translated text, so a report of another length needs a new text
            // and new translations.
            return tr("%1 hat nur %2 von 3 Bytes angenommen").arg(QString::fromStdString(node)).arg(outcome.written);
        case tarvik::WriteResult::OpenFailed:
        case tarvik::WriteResult::WriteFailed:
            break;
    }
    return tr("Senden an %1 fehlgeschlagen: %2").arg(QString::fromStdString(node), SystemErrorText(outcome.error));
}

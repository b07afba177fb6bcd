#include "linux/adapter_reader.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/input_report_check.h"

namespace tarvik {

AdapterReader::AdapterReader(Adapter adapter)
    : adapter_(std::move(adapter)),
      buffer_(core::InputReadSize(adapter_.layout)),
      fd_(::open(adapter_.node.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
    if (fd_) {
        opened_ = Opened::Yes;
    } else {
        error_ = errno;
        opened_ = error_ == EACCES || error_ == EPERM ? Opened::PermissionDenied : Opened::Gone;
    }
}

AdapterReader::Reading AdapterReader::Read() {
    Reading reading;
    // Everything pending, so that a fast stream costs one wakeup per batch rather than one per report.
    for (;;) {
        const ssize_t got = ::read(fd_.Get(), buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return reading;
        if (got == 0 || (got < 0 && (errno == ENODEV || errno == EIO))) {
            reading.gone = true;
            return reading;
        }
        if (got < 0) {
            reading.error = errno;
            return reading;
        }
        // One read is one report: one of another length is dropped whole, so it cannot shift the next.
        const std::span read(buffer_.data(), static_cast<std::size_t>(got));
        if (core::IsWholeInputReport(adapter_.layout, read)) {
            reading.reports.emplace_back(read.begin(), read.end());
        } else {
            ++dropped_;
        }
    }
}

std::optional<std::vector<std::uint8_t>> AdapterReader::AskCurrent() {
    const auto input = std::find_if(adapter_.layout.reports.begin(), adapter_.layout.reports.end(),
                                    [](const core::Report& report) { return report.kind == core::ReportKind::Input; });
    if (!fd_ || input == adapter_.layout.reports.end()) return std::nullopt;
    // The request names the report by the buffer's first byte; for a device that numbers none, hidraw keeps that 0
    // in front of the answer, where a read gives the report alone. One byte more shows a longer answer as such.
    const bool unnumbered = input->id == 0;
    std::vector<std::uint8_t> asked(core::InputReadSize(adapter_.layout) + (unnumbered ? 1 : 0));
    asked[0] = input->id;
    int got;
    do {
        got = ::ioctl(fd_.Get(), HIDIOCGINPUT(asked.size()), asked.data());
    } while (got < 0 && errno == EINTR);
    if (got < (unnumbered ? 2 : 1)) return std::nullopt;
    std::span answer(asked.data(), std::min(static_cast<std::size_t>(got), asked.size()));
    if (unnumbered) answer = answer.subspan(1);
    if (!core::IsWholeInputReport(adapter_.layout, answer)) return std::nullopt;
    return std::vector<std::uint8_t>(answer.begin(), answer.end());
}

}  // namespace tarvik

#include "linux/adapter_reader.h"

#include <fcntl.h>
#include <unistd.h>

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

}  // namespace tarvik

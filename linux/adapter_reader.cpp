#include "linux/adapter_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarvik {

namespace {

// A hidraw node hands over one report per read whatever is asked for; a stream (a testbed's node) hands
// over as much as is pending, so asking for more lets a burst of reports cost one read.
constexpr std::size_t kReadBytes = 4096;

}  // namespace

AdapterReader::AdapterReader(Adapter adapter)
    : adapter_(std::move(adapter)),
      framer_(adapter_.layout),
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
        buffer_.resize(std::max(framer_.WantedBytes(), kReadBytes));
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
        for (auto& report : framer_.Feed({buffer_.data(), static_cast<std::size_t>(got)})) {
            reading.reports.push_back(std::move(report));
        }
    }
}

}  // namespace tarvik

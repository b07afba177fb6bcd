/*
 * Sends one report to a device node, opening it for this write alone, and tells refused access
 * apart from other failures to open.
 */
#include "linux/hidraw_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "linux/unique_fd.h"

namespace tarvik {

WriteOutcome WriteReport(const std::string& node, std::span<const std::uint8_t> report) {
    UniqueFd fd(::open(node.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        const int error = errno;
        return {error == EACCES || error == EPERM ? WriteResult::PermissionDenied : WriteResult::OpenFailed, error};
    }
    ssize_t written;
    do {
        // Retried only when interrupted. The rest of a short write is not sent, as hidraw takes
        // each write as a report of its own.
        written = ::write(fd.Get(), report.data(), report.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) return {WriteResult::WriteFailed, errno};
    if (static_cast<std::size_t>(written) != report.size()) {
        return {WriteResult::ShortWrite, 0, static_cast<std::size_t>(written)};
    }
    return {WriteResult::Written, 0, report.size()};
}

}  // namespace tarvik

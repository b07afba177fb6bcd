/*
 * Gets the raw descriptor bytes, from sysfs first and from the hidraw node only when the sysfs
 * attribute does not exist. Any other sysfs failure ends the attempt with no value.
 */
#include "linux/report_descriptor_source.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "linux/unique_fd.h"

namespace tarvik {

namespace {

std::optional<std::vector<std::uint8_t>> FromSysfs(const std::string& hidSyspath, bool& missing) {
    UniqueFd fd(::open((hidSyspath + "/report_descriptor").c_str(), O_RDONLY | O_CLOEXEC));
    // errno has to be read right after the open, before another call can change it.
    missing = !fd && errno == ENOENT;
    if (!fd) return std::nullopt;
    std::vector<std::uint8_t> descriptor;
    std::uint8_t chunk[HID_MAX_DESCRIPTOR_SIZE];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        // Only end of file completes the descriptor; a read error discards what was gathered.
        if (got == 0) return descriptor;
        descriptor.insert(descriptor.end(), chunk, chunk + got);
    }
}

std::optional<std::vector<std::uint8_t>> FromNode(const std::string& node) {
    UniqueFd fd(::open(node.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return std::nullopt;
    int size = 0;
    // `value` in the struct below has room for HID_MAX_DESCRIPTOR_SIZE bytes, so a larger size
    // must not reach the copy.
    if (::ioctl(fd.Get(), HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return std::nullopt;
    }
    hidraw_report_descriptor descriptor{};
    // HIDIOCGRDESC takes the number of bytes wanted from this field.
    descriptor.size = static_cast<__u32>(size);
    if (::ioctl(fd.Get(), HIDIOCGRDESC, &descriptor) < 0) return std::nullopt;
    return std::vector<std::uint8_t>(descriptor.value, descriptor.value + size);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadReportDescriptor(const std::string& hidSyspath, const std::string& node) {
    bool missing = false;
    auto descriptor = FromSysfs(hidSyspath, missing);
    if (!descriptor && missing) return FromNode(node);
    return descriptor;
}

}  // namespace tarvik

/*
 * Reads a joystick node's axis count, axis map and corrections, and drains its pending events. The
 * count comes first because it decides how many entries of the other two answers are kept. The map
 * and the corrections fail independently, each with its own errno.
 */
#include "linux/js_node.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "linux/unique_fd.h"

namespace tarvik {

namespace {

constexpr std::size_t kAbsCount = 0x40;  // ABS_CNT: joydev copies at most this many corrections

}  // namespace

JsNodeReading ReadJsNode(const std::string& node) {
    JsNodeReading reading;
    const UniqueFd fd(::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        reading.error = errno;
        return reading;
    }
    __u8 axes = 0;
    if (::ioctl(fd.Get(), JSIOCGAXES, &axes) < 0) {
        reading.axisCountError = errno;
        return reading;
    }
    // Capped to the size of `map` and `corrections`, so the copies below stay inside both arrays.
    reading.axisCount = std::min<std::uint8_t>(axes, kAbsCount);
    __u8 map[ABS_CNT] = {};
    if (::ioctl(fd.Get(), JSIOCGAXMAP, map) < 0) {
        reading.axisMapError = errno;
    } else {
        reading.axisMap.assign(map, map + reading.axisCount);
    }
    // JSIOCGCORR encodes the size of one js_corr, but joydev copies one per axis.
    js_corr corrections[kAbsCount] = {};
    if (::ioctl(fd.Get(), JSIOCGCORR, corrections) < 0) {
        reading.correctionError = errno;
    } else {
        // The ioctl does not say how many entries it filled, so the axis count sets the limit; the
        // rest of the array is still zero.
        for (std::size_t i = 0; i < reading.axisCount; ++i) {
            core::JsCorrection c;
            for (std::size_t k = 0; k < c.coef.size(); ++k) c.coef[k] = corrections[i].coef[k];
            c.prec = corrections[i].prec;
            c.type = corrections[i].type;
            reading.correction.push_back(c);
        }
    }
    return reading;
}

// Expects a non-blocking descriptor, as EAGAIN is what ends the loop when nothing is pending.
// Events read before an error stay in the result.
JsEvents ReadJsEvents(int fd) {
    JsEvents result;
    js_event events[64];
    for (;;) {
        const ssize_t got = ::read(fd, events, sizeof events);
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) result.error = errno;
            return result;
        }
        if (got == 0) return result;
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(js_event); ++i) {
            result.events.push_back(
                {.time = events[i].time, .value = events[i].value, .type = events[i].type, .number = events[i].number});
        }
        // A partly filled buffer means that nothing more was queued, which saves a last read just
        // to get EAGAIN.
        if (static_cast<std::size_t>(got) < sizeof events) return result;
    }
}

}  // namespace tarvik

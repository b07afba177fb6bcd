/*
 * Questions an evdev node through ioctls and collects its pending axis events. ReadEventNode asks
 * for the event types first, since they decide which other bit sets are requested. The axis bits
 * must be in place before ReadAxis runs, because it uses them to tell an absent axis from one
 * without a range. ReadAbsChanges works separately, on a descriptor the caller keeps open.
 */
#include "linux/event_node.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linux/unique_fd.h"

namespace tarvik {

namespace {

constexpr std::size_t kBitsPerLong = sizeof(unsigned long) * 8;

template <std::size_t N>
int ReadBits(int fd, unsigned long request, std::bitset<N>& bits) {
    // Rounded up to whole longs, the unit of the kernel's bit maps. With 64-bit longs, 32 bits
    // take one word, and bit 70 would be bit 6 of word 1.
    unsigned long words[(N + kBitsPerLong - 1) / kBitsPerLong] = {};
    const int answered = ::ioctl(fd, request, words);
    if (answered < 0) return errno;
    // The kernel answers with the bytes it copied, never more than asked.
    if (static_cast<std::size_t>(answered) > sizeof words) return EPROTO;
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i / kBitsPerLong] & (1UL << (i % kBitsPerLong))) bits.set(i);
    }
    return 0;
}

AxisReading ReadAxis(int fd, core::GameAxis axis, const std::bitset<core::kAbsCodes>& present) {
    AxisReading reading;
    reading.axis = axis;
    // evdev can answer for a code the node lacks with an all-zero range, which would look like
    // NoRange; the bit settles it.
    if (!present.test(static_cast<std::size_t>(core::AbsCode(axis)))) return reading;
    input_absinfo info{};
    const int answered = ::ioctl(fd, EVIOCGABS(core::AbsCode(axis)), &info);
    if (answered < 0) {
        reading.state = AxisReading::State::Failed;
        reading.error = errno;
        return reading;
    }
    reading.info = {.value = info.value,
                    .minimum = info.minimum,
                    .maximum = info.maximum,
                    .fuzz = info.fuzz,
                    .flat = info.flat,
                    .resolution = info.resolution};
    if (answered != 0) {
        reading.state = AxisReading::State::OddAnswer;
    } else {
        reading.state = info.minimum == info.maximum ? AxisReading::State::NoRange : AxisReading::State::Read;
    }
    return reading;
}

}  // namespace

EventNodeReading ReadEventNode(int fd) {
    EventNodeReading reading;
    // Only this failure ends the reading. Later calls that fail leave their fields at the
    // defaults, and each axis carries its own error.
    if ((reading.error = ReadBits(fd, EVIOCGBIT(0, sizeof(unsigned long)), reading.eventTypes)) != 0) return reading;
    input_id id{};
    if (::ioctl(fd, EVIOCGID, &id) == 0) {
        reading.identity.bus = id.bustype;
        reading.identity.vendor = id.vendor;
        reading.identity.product = id.product;
        reading.identity.version = id.version;
    }
    // One byte is held back from the ioctl, so the name is terminated even when it is cut.
    char name[256] = {};
    if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0) reading.identity.name = name;
    if (reading.eventTypes.test(EV_KEY)) {
        ReadBits(fd, EVIOCGBIT(EV_KEY, (core::kKeyCodes + 7) / 8), reading.capabilities.keys);
        ReadBits(fd, EVIOCGKEY((core::kKeyCodes + 7) / 8), reading.keysDown);
    }
    if (reading.eventTypes.test(EV_ABS)) {
        ReadBits(fd, EVIOCGBIT(EV_ABS, (core::kAbsCodes + 7) / 8), reading.capabilities.axes);
    }
    for (std::size_t i = 0; i < core::kGameAxes.size(); ++i) {
        reading.axes[i] = ReadAxis(fd, core::kGameAxes[i], reading.capabilities.axes);
    }
    // Starting at the number of game axes relies on those axes having the ABS codes 0 to 4.
    for (int code = static_cast<int>(core::kGameAxes.size()); code < core::kAbsCodes; ++code) {
        if (reading.capabilities.axes.test(static_cast<std::size_t>(code))) reading.otherAxes.push_back(code);
    }
    return reading;
}

EventNodeReading ReadEventNode(const std::string& node) {
    const UniqueFd fd(::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        EventNodeReading reading;
        reading.error = errno;
        return reading;
    }
    return ReadEventNode(fd.Get());
}

// Needs a non-blocking descriptor: the loop ends on EAGAIN or a short read, and a blocking one
// would wait for the next event. Changes gathered before an error are still returned.
AbsChanges ReadAbsChanges(int fd) {
    AbsChanges changes;
    input_event events[64];
    for (;;) {
        const ssize_t got = ::read(fd, events, sizeof events);
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) changes.error = errno;
            return changes;
        }
        if (got == 0) return changes;
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(input_event); ++i) {
            if (events[i].type == EV_ABS) changes.changes.push_back({.code = events[i].code, .value = events[i].value});
        }
        // A buffer not filled means the queue was drained; a full one may have more behind it.
        if (static_cast<std::size_t>(got) < sizeof events) return changes;
    }
}

}  // namespace tarvik

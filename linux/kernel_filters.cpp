#include "linux/kernel_filters.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "core/joydev_correction.h"
#include "linux/event_node.h"
#include "linux/unique_fd.h"

namespace tarvik {

namespace {

constexpr std::size_t kAbsCount = 0x40;

FilterOutcome Failure(const std::string& node, int error) {
    const bool denied = error == EACCES || error == EPERM || error == EROFS;
    return {.kind = denied ? FilterOutcome::Kind::PermissionDenied : FilterOutcome::Kind::Failed,
            .node = node,
            .error = error};
}

using Ranges = std::map<int, core::AbsInfo>;  // by ABS code, as the event node gave them

Ranges RangesOf(const EventNodeReading& reading) {
    Ranges ranges;
    for (const AxisReading& axis : reading.axes) {
        if (axis.state == AxisReading::State::Read) ranges[core::AbsCode(axis.axis)] = axis.info;
    }
    return ranges;
}

FilterOutcome ClearEventFilters(const std::string& node, Ranges& ranges) {
    if (node.empty()) return {};
    const UniqueFd fd(::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        // The js correction needs only the ranges, which a reader may have.
        ranges = RangesOf(ReadEventNode(node));
        return Failure(node, error);
    }
    const EventNodeReading reading = ReadEventNode(fd.Get());
    if (reading.error != 0) return Failure(node, reading.error);
    ranges = RangesOf(reading);
    for (auto& [code, info] : ranges) {
        if (info.fuzz == 0 && info.flat == 0) continue;
        const input_absinfo unfiltered{.value = info.value,
                                       .minimum = info.minimum,
                                       .maximum = info.maximum,
                                       .fuzz = 0,
                                       .flat = 0,
                                       .resolution = info.resolution};
        if (::ioctl(fd.Get(), EVIOCSABS(code), &unfiltered) < 0) return Failure(node, errno);
        info.fuzz = 0;
        info.flat = 0;
    }
    return {.kind = FilterOutcome::Kind::Done, .node = node, .error = 0};
}

FilterOutcome SetLinearCorrection(const std::string& node, const Ranges& ranges) {
    if (node.empty()) return {};
    const UniqueFd fd(::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return Failure(node, errno);
    __u8 axes = 0;
    __u8 map[ABS_CNT] = {};
    // JSIOCGCORR and JSIOCSCORR encode the size of one js_corr, but joydev copies one per axis.
    js_corr corrections[kAbsCount] = {};
    if (::ioctl(fd.Get(), JSIOCGAXES, &axes) < 0 || ::ioctl(fd.Get(), JSIOCGAXMAP, map) < 0 ||
        ::ioctl(fd.Get(), JSIOCGCORR, corrections) < 0) {
        return Failure(node, errno);
    }
    if (ranges.empty()) return {.kind = FilterOutcome::Kind::Failed, .node = node, .error = ENODATA};
    for (std::size_t i = 0; i < std::min<std::size_t>(axes, kAbsCount); ++i) {
        const auto range = ranges.find(map[i]);
        if (range == ranges.end()) continue;
        const core::JsCorrection linear = core::CorrectionWithoutDeadBand(range->second.minimum, range->second.maximum);
        for (std::size_t k = 0; k < linear.coef.size(); ++k) corrections[i].coef[k] = linear.coef[k];
        corrections[i].prec = linear.prec;
        corrections[i].type = linear.type;
    }
    if (::ioctl(fd.Get(), JSIOCSCORR, corrections) < 0) return Failure(node, errno);
    return {.kind = FilterOutcome::Kind::Done, .node = node, .error = 0};
}

}  // namespace

FiltersOff TakeFiltersOff(const InputNodes& nodes) {
    Ranges ranges;
    FiltersOff outcome;
    outcome.event = ClearEventFilters(nodes.event, ranges);
    outcome.joystick = SetLinearCorrection(nodes.joystick, ranges);
    return outcome;
}

FiltersOff TakeFiltersOff(udev* context, const std::string& hidrawSyspath) {
    return TakeFiltersOff(FindInputNodes(context, hidrawSyspath));
}

}  // namespace tarvik

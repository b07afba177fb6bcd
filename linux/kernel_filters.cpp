#include "linux/kernel_filters.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "core/abs_axis.h"
#include "core/joydev_correction.h"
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

using Ranges = std::map<int, input_absinfo>;  // by ABS code, as the event node gave them

// The five axes' absinfo, each from one EVIOCGABS: an axis the node lacks answers min = max = 0 (evdev keeps a
// zeroed absinfo for every code) or EINVAL, and is left out as one without a range, as is an answer other than
// evdev's. The errno when no axis could be read for another reason, such as the device gone.
int ReadRanges(int fd, Ranges& ranges) {
    int error = 0;
    for (const core::GameAxis axis : core::kGameAxes) {
        const int code = core::AbsCode(axis);
        input_absinfo info{};
        const int answered = ::ioctl(fd, EVIOCGABS(code), &info);
        if (answered < 0 && errno != EINVAL && error == 0) error = errno;
        if (answered == 0 && info.minimum != info.maximum) ranges[code] = info;
    }
    return ranges.empty() ? error : 0;
}

FilterOutcome ClearEventFilters(const std::string& node, Ranges& ranges) {
    if (node.empty()) return {};
    const UniqueFd fd(::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        // The js correction needs only the ranges, which a reader may have.
        if (const UniqueFd reader(::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)); reader) {
            ReadRanges(reader.Get(), ranges);
        }
        return Failure(node, error);
    }
    if (const int error = ReadRanges(fd.Get(), ranges); error != 0) return Failure(node, error);
    for (auto& [code, info] : ranges) {
        if (info.fuzz == 0 && info.flat == 0) continue;  // already without a filter
        info.fuzz = 0;
        info.flat = 0;
        if (::ioctl(fd.Get(), EVIOCSABS(code), &info) < 0) return Failure(node, errno);
    }
    return {.kind = FilterOutcome::Kind::Done, .node = node, .error = 0};
}

bool SameCorrection(const js_corr& given, const core::JsCorrection& wanted) {
    for (std::size_t k = 0; k < wanted.coef.size(); ++k) {
        if (given.coef[k] != wanted.coef[k]) return false;
    }
    return given.prec == wanted.prec && given.type == wanted.type;
}

FilterOutcome SetLinearCorrection(const std::string& node, const Ranges& ranges) {
    if (node.empty()) return {};
    const UniqueFd fd(::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return Failure(node, errno);
    __u8 map[ABS_CNT] = {};
    // JSIOCGCORR and JSIOCSCORR encode the size of one js_corr, but joydev copies one per axis it has, and
    // JSIOCGAXMAP always the whole map: an entry JSIOCGCORR left as it was is past the node's axes, so no
    // JSIOCGAXES is needed. No correction type is 0xffff.
    js_corr corrections[kAbsCount];
    for (js_corr& c : corrections) c = {.coef = {}, .prec = 0, .type = 0xffff};
    if (::ioctl(fd.Get(), JSIOCGAXMAP, map) < 0 || ::ioctl(fd.Get(), JSIOCGCORR, corrections) < 0) {
        return Failure(node, errno);
    }
    if (ranges.empty()) return {.kind = FilterOutcome::Kind::Failed, .node = node, .error = ENODATA};
    bool changed = false;
    for (std::size_t i = 0; i < kAbsCount && corrections[i].type != 0xffff; ++i) {
        const auto range = ranges.find(map[i]);
        if (range == ranges.end()) continue;
        const core::JsCorrection linear = core::CorrectionWithoutDeadBand(range->second.minimum, range->second.maximum);
        if (SameCorrection(corrections[i], linear)) continue;
        for (std::size_t k = 0; k < linear.coef.size(); ++k) corrections[i].coef[k] = linear.coef[k];
        corrections[i].prec = linear.prec;
        corrections[i].type = linear.type;
        changed = true;
    }
    if (changed && ::ioctl(fd.Get(), JSIOCSCORR, corrections) < 0) return Failure(node, errno);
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

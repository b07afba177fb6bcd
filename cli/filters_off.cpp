/*
 * Has the kernel's filters taken off after a send and turns the outcome for the event node and for
 * the js node into at most one line on stderr each. Nothing is returned, so a failure here leaves
 * the send's exit code alone.
 */
#include "cli/filters_off.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/error_line.h"
#include "linux/kernel_filters.h"

namespace tarvik {

namespace {

void Say(const FilterOutcome& outcome) {
    using Kind = FilterOutcome::Kind;
    const std::string keeps = "games keep the kernel's dead band and smoothing there";
    switch (outcome.kind) {
        // A node that is not there is as quiet as success, since it has no filter to report.
        case Kind::Done:
        case Kind::NoNode:
            return;
        case Kind::PermissionDenied:
            return StderrLine("may not write to " + outcome.node + ", so " + keeps +
                              "; systemd's 70-uaccess.rules gives the user at the seat a joystick's event and js "
                              "nodes: log in at the seat, or use tarvik-rc set --kernel-filter keep to leave them");
        case Kind::Failed:
            // The js correction is made from the event node's ranges.
            if (outcome.error == ENODATA) {
                return StderrLine("cannot take the dead band off " + outcome.node +
                                  ": the adapter's event node gives no ranges to make its correction from, so " +
                                  keeps);
            }
            return StderrLine("cannot take the filters off " + outcome.node + ": " + std::strerror(outcome.error) +
                              ", so " + keeps);
    }
}

}  // namespace

void TakeFiltersOffAfterSend(udev* context, const std::string& hidrawSyspath, core::KernelFilter filter) {
    // Keep leaves before any node is looked up, so filters are not put back either; a null context
    // ends here too.
    if (filter == core::KernelFilter::Keep || !context) return;
    const FiltersOff outcome = TakeFiltersOff(context, hidrawSyspath);
    Say(outcome.event);
    Say(outcome.joystick);
}

}  // namespace tarvik

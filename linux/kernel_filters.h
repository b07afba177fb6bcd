#pragma once

#include <libudev.h>

#include <string>

#include "linux/input_nodes.h"

namespace tarvik {

// How taking the filters off went on one node.
struct FilterOutcome {
    enum class Kind {
        Done,
        NoNode,            // the adapter has no such node (yet)
        PermissionDenied,  // the user may not open `node` for writing
        Failed,            // another failure, with `error`
    };
    Kind kind = Kind::NoNode;
    std::string node;
    int error = 0;
};
struct FiltersOff {
    FilterOutcome event;
    FilterOutcome joystick;
};

// Takes the kernel's dead band and smoothing off the adapter's game nodes: on the event node fuzz = 0 and
// flat = 0 for each of the five axes, min, max and value unchanged (EVIOCSABS), for every reader until the
// unplug; on the js node the correction without a dead band over each axis's whole range (JSIOCSCORR, type 1),
// since joydev computed its own from the absinfo at the plug and never looks again. The js correction needs
// the ranges from the event node, read-only where the user may not write it; without them (no event node, or
// none readable) the js node's outcome is Failed with ENODATA. An axis of the js node that is not one of the
// five keeps its correction. What already has no filter is left as it is, so a later send only reads.
FiltersOff TakeFiltersOff(const InputNodes& nodes);
FiltersOff TakeFiltersOff(udev* context, const std::string& hidrawSyspath);

}  // namespace tarvik

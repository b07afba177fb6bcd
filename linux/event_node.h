#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "core/abs_axis.h"
#include "core/sdl_game_controller.h"

namespace tarvik {

// One of the five axes as the event node answered EVIOCGABS.
struct AxisReading {
    enum class State {
        Read,       // info holds the answer
        NoRange,    // answered with minimum == maximum; info holds the answer
        Absent,     // not among the node's EV_ABS bits
        Failed,     // EVIOCGABS failed with `error`
        OddAnswer,  // the call answered with something other than 0 (a driver that is not evdev)
    };
    core::GameAxis axis = core::GameAxis::X;
    State state = State::Absent;
    core::AbsInfo info;
    int error = 0;
};

// What an event node tells about itself. `error` is the errno of the open or of EVIOCGBIT(EV); then nothing
// else is set. `otherAxes` lists the ABS codes beyond the five that the node also has.
struct EventNodeReading {
    int error = 0;
    core::EvdevIdentity identity;           // EVIOCGID, EVIOCGNAME
    std::bitset<32> eventTypes;             // EVIOCGBIT(0): EV_KEY, EV_ABS, ...
    core::EvdevCapabilities capabilities;   // EVIOCGBIT(EV_KEY), EVIOCGBIT(EV_ABS)
    std::bitset<core::kKeyCodes> keysDown;  // EVIOCGKEY
    std::array<AxisReading, 5> axes;        // in the order of core::kGameAxes
    std::vector<int> otherAxes;
};

// Opens the node read-only for the readings.
EventNodeReading ReadEventNode(const std::string& node);
// The same from a node the caller holds open.
EventNodeReading ReadEventNode(int fd);

// The EV_ABS values that arrived on an open event node since the last call, in order. `error` is the errno of
// the read (ENODEV once the device is gone); EAGAIN, nothing pending, is no error.
struct AbsChange {
    int code = 0;
    std::int32_t value = 0;
};
struct AbsChanges {
    std::vector<AbsChange> changes;
    int error = 0;
};
AbsChanges ReadAbsChanges(int fd);

}  // namespace tarvik

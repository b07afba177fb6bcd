#pragma once

#include <libudev.h>

#include <string>

namespace tarvik {

// The nodes through which games read the adapter: the input device that hid-input made beside its hidraw node,
// under the same `hid` parent. A field is empty where the node is not there (yet).
struct InputNodes {
    std::string inputSyspath;  // the input device, /sys/.../inputN
    std::string event;         // /dev/input/eventN
    std::string joystick;      // /dev/input/jsN
};

// `hidrawSyspath` as Adapter::syspath gives it.
InputNodes FindInputNodes(udev* context, const std::string& hidrawSyspath);

}  // namespace tarvik

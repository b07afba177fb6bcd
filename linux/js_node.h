#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/joydev_correction.h"

namespace tarvik {

// What a js node tells about itself. `error` is the errno of the open; then nothing else is set. Each call that
// fails leaves its errno beside an empty answer.
struct JsNodeReading {
    int error = 0;
    std::uint8_t axisCount = 0;  // JSIOCGAXES
    int axisCountError = 0;
    std::vector<std::uint8_t> axisMap;  // JSIOCGAXMAP: the ABS code of each js axis, axisCount of them
    int axisMapError = 0;
    std::vector<core::JsCorrection> correction;  // JSIOCGCORR: one per js axis
    int correctionError = 0;
};
JsNodeReading ReadJsNode(const std::string& node);

// One struct js_event as a js node hands it over.
struct JsEvent {
    static constexpr std::uint8_t kButton = 0x01;  // JS_EVENT_BUTTON
    static constexpr std::uint8_t kAxis = 0x02;    // JS_EVENT_AXIS
    static constexpr std::uint8_t kInit = 0x80;    // JS_EVENT_INIT: the state at the open
    std::uint32_t time = 0;
    std::int16_t value = 0;
    std::uint8_t type = 0;
    std::uint8_t number = 0;
};
struct JsEvents {
    std::vector<JsEvent> events;
    int error = 0;  // of the read; EAGAIN, nothing pending, is no error
};
JsEvents ReadJsEvents(int fd);

}  // namespace tarvik

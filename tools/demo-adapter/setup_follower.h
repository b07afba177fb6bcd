#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/movement_detector.h"
#include "tests/unit/fake_person.h"
#include "tests/unit/fake_radio.h"

// The person at the demo's transmitter during a guided setup, played by the tests' fake person on a radio that sends
// AERT with pitch reversed. The setup's prompts come in a fixed order, and each part of it begins with a report the
// program sends the adapter, which is all this side sees: the configuration with no option set starts it (the sticks
// let go, then roll, pitch, throttle and yaw, one after the other), each configuration solved after that starts a
// check (the four once more), buttons from channel 6 start the switches step (the switch on channel 8 flipped up,
// down and up). The person moves a stick 1.5 s after the prompt it expects, holds it 1.8 s, lets go, as people do
// who read the prompt first; any other report, or none for 8 s, ends the part, and the sticks sweep again.
class SetupFollower {
public:
    // A configuration report the program sent, `seconds` after the demo's start.
    void Sent(const std::string& report, double seconds);
    // The input report the adapter sends now while the person follows a setup; none while the sticks sweep.
    std::optional<std::string> Report(double seconds);

private:
    enum class Part { None, Pass, AfterPass, Switches };

    void BeginPass(core::SampleTime now, core::SampleTime from);
    void BeginSwitches(core::SampleTime now);
    void Stop();

    Part part_ = Part::None;
    std::optional<FakePerson> person_;
    FakeRadio radio_{"AERT", {1, -1, 1, 1}, {}, {}};
    core::OptionBits bits_{};
    int firstButtonChannel_ = core::kFirstButtonChannelStart;
    core::SampleTime partStart_{0};
    core::SampleTime passEnd_{0};  // when the last stick of the pass is let go
    int prompted_ = 0;             // of the pass's prompts, how many the person has taken
};

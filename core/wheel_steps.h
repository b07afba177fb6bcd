#pragma once

namespace core {

// The wheel's turns add up: each full notch (120) in one direction is one step. Touchpads and fine wheels
// send parts of a notch; a turn the other way drops the part that had gathered.
class WheelSteps {
public:
    static constexpr int kNotch = 120;

    // The steps that this delta completes: positive forward, negative backward, 0 for none yet.
    int Add(int delta);

private:
    int gathered_ = 0;
};

}  // namespace core

/*
 * Turns wheel deltas into whole notches and carries the signed rest: -150 gives -1, keeps -30.
 */
#include "core/wheel_steps.h"

namespace core {

int WheelSteps::Add(int delta) {
    if ((delta > 0 && gathered_ < 0) || (delta < 0 && gathered_ > 0)) {
        gathered_ = 0;
    }
    gathered_ += delta;
    const int steps = gathered_ / kNotch;
    gathered_ -= steps * kNotch;
    return steps;
}

}  // namespace core

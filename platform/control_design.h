#pragma once

namespace platform {

// A control's place in its form's inner area, in pixels, and its caption.
struct ControlDesign {
    const wchar_t* caption;
    int left, top, width, height;
};

}  // namespace platform

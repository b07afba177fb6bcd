#pragma once

// Report descriptors written the way the adapter and its look-alikes describe themselves.

// A joystick: five 16-bit axes 0..1023, eight buttons, and the 2-byte output report of the configuration.
inline constexpr const char* kAdapterDescriptor =
    "05 01 09 04 A1 01"
    "   09 30 09 31 09 32 09 33 09 34 15 00 26 FF 03 75 10 95 05 81 02"
    "   05 09 19 01 29 08 15 00 25 01 75 01 95 08 81 02"
    "   06 00 FF 09 01 26 FF 00 75 08 95 02 91 02"
    "C0";

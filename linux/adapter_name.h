#pragma once

#include <string>

#include "linux/adapter_discovery.h"

namespace tarvik {

// "/dev/hidraw0  usb 1-1  serial 0042": how both programs name an adapter to the user.
std::string Describe(const Adapter& adapter);

}  // namespace tarvik

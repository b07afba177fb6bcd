#pragma once

#include <string>
#include <vector>

#include "linux/adapter_discovery.h"
#include "linux/exit_codes.h"

namespace tarvik {

// The adapter a command acts on: the one whose node `device` names, else the only one attached. On a refusal
// it has written the error line and `chosen` stays null.
ExitCode ChooseAdapter(const std::vector<Adapter>& adapters, const std::string& device, const Adapter*& chosen);

// "/dev/hidraw0  usb 1-1  serial 0042": how the commands name an adapter to the user.
std::string Describe(const Adapter& adapter);

}  // namespace tarvik

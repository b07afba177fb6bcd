#pragma once

#include <string>
#include <vector>

#include "linux/adapter_discovery.h"
#include "linux/adapter_name.h"
#include "cli/exit_codes.h"

namespace tarvik {

// The adapter a command acts on: the one whose node `device` names, else the only one attached. On a refusal
// it has written the error line and `chosen` stays null.
ExitCode ChooseAdapter(const std::vector<Adapter>& adapters, const std::string& device, const Adapter*& chosen);

}  // namespace tarvik

#include "cli/set_command.h"

#include <iostream>

#include "cli/adapter_choice.h"
#include "cli/report_write.h"
#include "core/options_text.h"

namespace tarvik {

ExitCode SetOptions(udev* context, const core::AdapterOptions& options, const std::string& device) {
    const Discovery found = FindAdapters(context);
    const Adapter* adapter = nullptr;
    if (const ExitCode refused = ChooseAdapter(found.adapters, device, adapter); refused != kExitDone) return refused;

    if (const ExitCode failed = WriteOptions(adapter->node, options); failed != kExitDone) return failed;
    std::cout << "wrote " << core::ReportHex(core::EncodeConfigReport(options)) << " to " << adapter->node << '\n';
    return kExitDone;
}

}  // namespace tarvik

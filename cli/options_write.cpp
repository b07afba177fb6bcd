#include "cli/options_write.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/adapter_choice.h"
#include "cli/error_line.h"
#include "linux/hidraw_write.h"
#include "linux/permission_fix.h"

namespace tarvik {

namespace {

std::string Hex(const core::ConfigReport& report) {
    char text[3 * std::tuple_size_v<core::ConfigReport>];
    std::snprintf(text, sizeof text, "%02X %02X %02X", report[0], report[1], report[2]);
    return text;
}

}  // namespace

ExitCode WriteOptions(udev* context, const core::AdapterOptions& options, const std::string& device) {
    const Discovery found = FindAdapters(context);
    const Adapter* adapter = nullptr;
    if (const ExitCode refused = ChooseAdapter(found.adapters, device, adapter); refused != kExitDone) return refused;

    const core::ConfigReport report = core::EncodeConfigReport(options);
    const WriteOutcome outcome = WriteReport(adapter->node, report);
    switch (outcome.result) {
        case WriteResult::Written:
            std::cout << "wrote " << Hex(report) << " to " << adapter->node << '\n';
            return kExitDone;
        case WriteResult::PermissionDenied:
            return ErrorLine(kExitPermissionDenied, PermissionDeniedText(adapter->node));
        case WriteResult::OpenFailed:
            return ErrorLine(kExitWriteFailed, "cannot open " + adapter->node + ": " + std::strerror(outcome.error) +
                                                   "; nothing written");
        case WriteResult::WriteFailed:
            return ErrorLine(kExitWriteFailed, "writing " + Hex(report) + " to " + adapter->node +
                                                   " failed: " + std::strerror(outcome.error));
        case WriteResult::ShortWrite:
            return ErrorLine(kExitWriteFailed, "writing " + Hex(report) + " to " + adapter->node + " failed: only " +
                                                   std::to_string(outcome.written) + " of 3 bytes taken");
    }
    return kExitFailure;
}

}  // namespace tarvik

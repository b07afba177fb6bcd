/*
 * Sends an adapter its options as one encoded report and then deals with the kernel filters.
 * WriteOptionsTo does the write and puts each failure into an error line; WriteOptions first finds
 * and chooses the adapter and prints what was written, while SendConfigTo takes one already chosen
 * and prints no such line.
 */
#include "cli/options_write.h"

#include <cstring>
#include <iostream>

#include "cli/adapter_choice.h"
#include "cli/error_line.h"
#include "cli/filters_off.h"
#include "core/options_text.h"
#include "linux/hidraw_write.h"
#include "linux/permission_fix.h"

namespace tarvik {

ExitCode WriteOptions(udev* context, const core::AdapterOptions& options, core::KernelFilter filter,
                      const std::string& device) {
    const Discovery found = FindAdapters(context);
    const Adapter* adapter = nullptr;
    // This call sets adapter, which is used below only once it has returned kExitDone.
    if (const ExitCode refused = ChooseAdapter(found.adapters, device, adapter); refused != kExitDone) return refused;

    if (const ExitCode failed = WriteOptionsTo(adapter->node, options); failed != kExitDone) return failed;
    std::cout << "wrote " << core::ReportHex(core::EncodeConfigReport(options)) << " to " << adapter->node << '\n';
    // Reached only after a successful write, so a failed one leaves the filters as they are. What
    // comes of this step does not change the exit code.
    TakeFiltersOffAfterSend(context, adapter->syspath, filter);
    return kExitDone;
}

ExitCode SendConfigTo(udev* context, const Adapter& adapter, const core::SavedConfig& config) {
    const ExitCode written = WriteOptionsTo(adapter.node, config.options);
    if (written == kExitDone) TakeFiltersOffAfterSend(context, adapter.syspath, config.kernelFilter);
    return written;
}

ExitCode WriteOptionsTo(const std::string& node, const core::AdapterOptions& options) {
    const core::ConfigReport report = core::EncodeConfigReport(options);
    const std::string hex = core::ReportHex(report);
    const WriteOutcome outcome = WriteReport(node, report);
    switch (outcome.result) {
        case WriteResult::Written:
            return kExitDone;
        case WriteResult::PermissionDenied:
            return ErrorLine(kExitPermissionDenied, PermissionDeniedText(node));
        case WriteResult::OpenFailed:
            return ErrorLine(kExitWriteFailed,
                             "cannot open " + node + ": " + std::strerror(outcome.error) + "; nothing written");
        case WriteResult::WriteFailed:
            return ErrorLine(kExitWriteFailed,
                             "writing " + hex + " to " + node + " failed: " + std::strerror(outcome.error));
        // Part of the report was taken: with 2 bytes accepted the line ends in "only 2 of 3 bytes
        // taken".
        case WriteResult::ShortWrite:
            return ErrorLine(kExitWriteFailed, "writing " + hex + " to " + node + " failed: only " +
                                                   std::to_string(outcome.written) + " of 3 bytes taken");
    }
    // Each WriteResult case above returns; this covers a value outside them.
    return kExitFailure;
}

}  // namespace tarvik

/*
 * Writes the options to one node as a single encoded report and maps the result of WriteReport to
 * an exit code, with an error line for each failure. Success prints nothing, so telling the user
 * is left to the caller.
 */
#include "cli/report_write.h"

#include <cstring>

#include "cli/error_line.h"
#include "core/options_text.h"
#include "linux/hidraw_write.h"
#include "linux/permission_fix.h"

namespace tarvik {

ExitCode WriteOptions(const std::string& node, const core::AdapterOptions& options) {
    const core::ConfigReport report = core::EncodeConfigReport(options);
    // The bytes as text for the error lines, so a failed write shows what was being sent.
    const std::string hex = core::ReportHex(report);
    const WriteOutcome outcome = WriteReport(node, report);
    switch (outcome.result) {
        case WriteResult::Written:
            return kExitDone;
        case WriteResult::PermissionDenied:
            return ErrorLine(kExitPermissionDenied, PermissionDeniedText(node));
        // Without an open node no byte went out, and the line says so; the lines for a failed or
        // short write make no such promise.
        case WriteResult::OpenFailed:
            return ErrorLine(kExitWriteFailed,
                             "cannot open " + node + ": " + std::strerror(outcome.error) + "; nothing written");
        case WriteResult::WriteFailed:
            return ErrorLine(kExitWriteFailed, "writing " + hex + " to " + node + " failed: " + std::strerror(outcome.error));
        case WriteResult::ShortWrite:
            return ErrorLine(kExitWriteFailed, "writing " + hex + " to " + node + " failed: only " +
                                                   std::to_string(outcome.written) + " of 3 bytes taken");
    }
    return kExitFailure;
}

}  // namespace tarvik

/*
 * Loads the saved configuration and passes its options and kernel filter to WriteOptions, whose
 * exit code is the result.
 */
#include "cli/apply_command.h"

#include "cli/error_line.h"
#include "cli/options_write.h"
#include "linux/config_file.h"

namespace tarvik {

ExitCode ApplySaved(udev* context, const std::string& device, const std::string& path) {
    const LoadedConfig saved = LoadConfig(path);
    // Tested first, so that a file with a problem is not reported as missing.
    if (!saved.problem.empty()) {
        StderrLine(saved.problem + "; sending the default configuration");
    } else if (!saved.found) {
        StderrLine("no saved configuration in " + path + "; sending the default configuration");
    }
    return WriteOptions(context, saved.config.options, saved.config.kernelFilter, device);
}

}  // namespace tarvik

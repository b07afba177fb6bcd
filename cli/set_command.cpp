#include "cli/set_command.h"

#include "cli/error_line.h"
#include "cli/options_write.h"
#include "linux/config_file.h"
#include "linux/config_store.h"

namespace tarvik {

ExitCode SetOptions(udev* context, const core::AdapterOptions& options, std::optional<core::KernelFilter> kernelFilter,
                    const std::string& device, const std::string& path) {
    const core::KernelFilter filter = kernelFilter.value_or(LoadConfig(path).config.kernelFilter);
    if (const ExitCode written = WriteOptions(context, options, filter, device); written != kExitDone) return written;

    const UpdatedConfig saved = UpdateConfig(path, {.options = options, .kernelFilter = kernelFilter});
    if (saved.error) return ErrorLine(kExitNotSaved, ConfigErrorText(saved.error));
    // Said only now: a damaged file that could not be replaced is what the save error says.
    if (!saved.before.problem.empty()) StderrLine(saved.before.problem + "; replaced it");
    return kExitDone;
}

}  // namespace tarvik

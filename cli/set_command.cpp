#include "cli/set_command.h"

#include "cli/error_line.h"
#include "cli/options_write.h"
#include "linux/config_store.h"

namespace tarvik {

ExitCode SetOptions(udev* context, const core::AdapterOptions& options, const std::string& device,
                    const std::string& path) {
    if (const ExitCode written = WriteOptions(context, options, device); written != kExitDone) return written;

    const UpdatedConfig saved = UpdateConfig(path, {.options = options});
    if (saved.error) return ErrorLine(kExitNotSaved, ConfigErrorText(saved.error));
    // Said only now: a damaged file that could not be replaced is what the save error says.
    if (!saved.before.problem.empty()) StderrLine(saved.before.problem + "; replaced it");
    return kExitDone;
}

}  // namespace tarvik

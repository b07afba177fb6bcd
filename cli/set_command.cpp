#include "cli/set_command.h"

#include "cli/error_line.h"
#include "cli/options_write.h"
#include "linux/config_file.h"

namespace tarvik {

ExitCode SetOptions(udev* context, const core::AdapterOptions& options, const std::string& device,
                    const std::string& path) {
    if (const ExitCode written = WriteOptions(context, options, device); written != kExitDone) return written;

    LoadedConfig saved = LoadConfig(path);
    saved.config.options = options;
    if (const std::string error = SaveConfig(path, saved.config); !error.empty()) {
        return ErrorLine(kExitNotSaved, error);
    }
    // Said only now: a damaged file that could not be replaced is what the save error says.
    if (!saved.problem.empty()) StderrLine(saved.problem + "; replaced it");
    return kExitDone;
}

}  // namespace tarvik

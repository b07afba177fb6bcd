#include "linux/config_store.h"

namespace tarvik {

void ConfigChange::ApplyTo(core::SavedConfig& config) const {
    if (options) config.options = *options;
    if (sendOnTake) config.sendOnTake = *sendOnTake;
    if (reading) config.reading = *reading;
    if (stickMode) config.stickMode = *stickMode;
}

UpdatedConfig UpdateConfig(const std::string& path, const ConfigChange& change) {
    UpdatedConfig updated;
    updated.before = LoadConfig(path);
    updated.after = updated.before.config;
    change.ApplyTo(updated.after);
    updated.error = WriteConfig(path, updated.after);
    return updated;
}

}  // namespace tarvik

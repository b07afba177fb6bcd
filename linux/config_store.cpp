#include "linux/config_store.h"

#include "linux/profile_path.h"

namespace tarvik {

void ConfigChange::ApplyTo(core::SavedConfig& config) const {
    if (options) config.options = *options;
    if (sendOnTake) config.sendOnTake = *sendOnTake;
    if (reading) config.reading = *reading;
    if (stickMode) config.stickMode = *stickMode;
    if (target) config.target = *target;
    if (!profile.empty()) config.profile = profile;
}

UpdatedConfig UpdateConfig(const std::string& path, const ConfigChange& change) {
    UpdatedConfig updated;
    updated.before = LoadConfig(path);
    updated.after = updated.before.config;
    change.ApplyTo(updated.after);
    updated.error = WriteConfig(path, updated.after);
    if (!updated.error && !updated.after.profile.empty()) {
        updated.error = WriteConfig(ProfileFile(path, updated.after.profile), updated.after);
    }
    return updated;
}

}  // namespace tarvik

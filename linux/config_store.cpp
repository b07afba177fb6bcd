#include "linux/config_store.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>

#include "linux/profile_path.h"
#include "linux/unique_fd.h"

namespace tarvik {

void ConfigChange::ApplyTo(core::SavedConfig& config) const {
    if (options) config.options = *options;
    if (sendOnTake) config.sendOnTake = *sendOnTake;
    if (reading) config.reading = *reading;
    if (stickMode) config.stickMode = *stickMode;
    if (target) config.target = *target;
    if (kernelFilter) config.kernelFilter = *kernelFilter;
    if (gameController) config.gameController = *gameController;
    if (!profile.empty()) config.profile = profile;
}

namespace {

// The programs take turns at the file, so that a change by one cannot fall between the other's read and its rename.
// The lock is on the folder, as a save replaces the file itself; a folder not made yet has nothing to lose.
class FolderLock {
public:
    explicit FolderLock(const std::string& path)
        : folder_(::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (folder_) {
            while (::flock(folder_.Get(), LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }

private:
    UniqueFd folder_;  // closing it releases the lock
};

}  // namespace

UpdatedConfig UpdateConfig(const std::string& path, const ConfigChange& change) {
    const FolderLock turn(path);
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

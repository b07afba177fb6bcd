/*
 * Finds which file in the profiles folder belongs to a profile. What a file says it holds counts
 * before what it is called, so ProfileFile looks inside the files through Holds and
 * HeldProfileName, and ProfilePath gives only the preferred place.
 */
#include "linux/profile_path.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/profile_name.h"
#include "linux/config_file.h"

namespace tarvik {

namespace {

// The profile a file holds; empty when it is missing or damaged.
std::string Holds(const std::filesystem::path& file) {
    const LoadedConfig loaded = LoadConfig(file);
    return loaded.found && !loaded.error ? HeldProfileName(loaded.config, file.filename()) : std::string();
}

}  // namespace

std::string ProfilesFolder(const std::string& configPath) {
    // "/home/a/rc.conf" gives "/home/a/profiles"; a bare "rc.conf" has no slash and gives
    // "./profiles".
    const std::size_t slash = configPath.rfind('/');
    return (slash == std::string::npos ? std::string(".") : configPath.substr(0, slash)) + "/profiles";
}

std::string ProfilePath(const std::string& configPath, std::string_view name) {
    return ProfilesFolder(configPath) + "/" + core::ProfileFileName(name);
}

std::string HeldProfileName(const core::SavedConfig& config, const std::string& fileName) {
    return config.profile.empty() ? fileName : config.profile;
}

std::string ProfileFile(const std::string& configPath, std::string_view name) {
    const std::string named = ProfilePath(configPath, name);
    const std::string there = Holds(named);
    if (there == name) return named;
    std::error_code error;
    std::filesystem::directory_iterator entries(ProfilesFolder(configPath), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (entries->path().filename().string().front() != '.' && Holds(entries->path()) == name)
            return entries->path();
    }
    if (there.empty()) return named;
    // Numbering starts at 2, the plain name being the first: "race", then "race~2", "race~3".
    // lstat does not follow links, so a dangling link also counts as taken.
    for (int n = 2;; ++n) {
        const std::string free = named + "~" + std::to_string(n);
        if (struct stat status{}; ::lstat(free.c_str(), &status) != 0) return free;
    }
}

}  // namespace tarvik

/*
 * Keeps named configurations as files in one folder and lets the main file name the one in use. A
 * call reads the folder afresh; no list is held here between calls. Changes go through
 * ProfilesToChange, directly or by Look, so that a first-use configuration becomes a real profile
 * before anything else is written; ExportProfile leaves the profiles alone and goes through
 * LoadProfiles. A ProfileOutcome reports trouble in two places, `refusal` for a rule or a failed
 * removal and `error` for the configuration files, so a caller has to check both.
 */
#include "linux/profile_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/profile_name.h"
#include "linux/profile_path.h"

namespace tarvik {

namespace {

using Refusal = ProfileRefusal::Kind;

ProfileOutcome Refused(Refusal kind, std::string_view name, std::string detail = {}) {
    ProfileOutcome outcome;
    outcome.refusal = {kind, std::string(name), std::move(detail)};
    return outcome;
}

ProfileOutcome Failed(ConfigError error) {
    ProfileOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

// No value means the name may be used; otherwise the caller returns the refusal as it is.
std::optional<ProfileOutcome> BadName(std::string_view name) {
    if (std::string problem = core::ProfileNameProblem(name); !problem.empty()) {
        return Refused(Refusal::BadName, name, std::move(problem));
    }
    return std::nullopt;
}

ConfigError Damaged(const std::string& file, std::string detail) {
    return {ConfigError::Kind::Damaged, file, {}, 0, std::move(detail)};
}

// The profiles as the folder holds them now, without the first use's step.
ProfileList ReadProfiles(const std::string& configPath) {
    ProfileList list;
    list.inUse = LoadConfig(configPath).config.profile;
    std::error_code error;
    std::filesystem::directory_iterator entries(ProfilesFolder(configPath), error);
    // A missing folder is the normal state before the first profile is written, so it gives an
    // empty list and no error.
    if (error && error != std::errc::no_such_file_or_directory) {
        list.error = {ConfigError::Kind::CannotRead, ProfilesFolder(configPath), {}, error.value(), {}};
    }
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string fileName = entries->path().filename();
        // Hidden files are a save's temporary files and an editor's.
        if (fileName.front() == '.') continue;
        const std::string file = entries->path();
        LoadedConfig loaded = LoadConfig(file);
        if (loaded.error) {
            list.damaged.push_back(loaded.error);
            continue;
        }
        // A file put here by hand may leave the name out.
        Profile profile{HeldProfileName(loaded.config, fileName), file, loaded.config};
        if (const std::string problem = core::ProfileNameProblem(profile.name); !problem.empty()) {
            list.damaged.push_back(Damaged(file, problem));
            continue;
        }
        // The first file read keeps the name and a later one is listed as damaged, so Find has at
        // most one match. A file "a" that gives no name and a file "b" that names "a" collide
        // here.
        if (list.Find(profile.name)) {
            list.damaged.push_back(Damaged(file, "another file holds the profile \"" + profile.name + "\""));
            continue;
        }
        // Fills in a name the file left out, so that a copy written from this entry carries it.
        profile.config.profile = profile.name;
        list.profiles.push_back(std::move(profile));
    }
    // Directory order is unspecified; sorting by bytes gives a stable list, with "B" before "a".
    std::sort(list.profiles.begin(), list.profiles.end(),
              [](const Profile& a, const Profile& b) { return a.name < b.name; });
    return list;
}

// The profiles and the one named among them; `ended` is set when the call ends here, without it.
struct Lookup {
    // `profile` points into `list.profiles`. Moving a Lookup keeps the pointer good, since the
    // vector hands over its buffer; a copy would still point into the list it was copied from.
    ProfileList list;
    const Profile* profile = nullptr;
    std::optional<ProfileOutcome> ended = std::nullopt;
};

// `profile` may be dereferenced only when `ended` is empty: a list error and an unknown name both
// set it. `toChange` decides whether the first-use step may write to disk.
Lookup Look(const std::string& configPath, std::string_view name, bool toChange) {
    Lookup lookup{toChange ? ProfilesToChange(configPath) : LoadProfiles(configPath)};
    if (lookup.list.error) {
        lookup.ended = Failed(lookup.list.error);
    } else if (lookup.profile = lookup.list.Find(name); !lookup.profile) {
        lookup.ended = Refused(Refusal::NoSuchProfile, name);
    }
    return lookup;
}

// Names the fields that a profile carries into the main file. What is left out, such as whether
// the configuration is sent on a plug, stays as the main file has it. A new setting that belongs
// to a profile must be added here, or switching profiles will not bring it along.
ConfigChange TakeProfile(const core::SavedConfig& config) {
    return {.options = config.options,
            .reading = config.reading,
            .stickMode = config.stickMode,
            .target = config.target,
            .kernelFilter = config.kernelFilter,
            .gameController = config.gameController,
            .profile = config.profile};
}

}  // namespace

// The pointer is into `profiles`, so adding, sorting or destroying the entries invalidates it. The
// match is exact, byte for byte.
const Profile* ProfileList::Find(std::string_view name) const {
    for (const Profile& profile : profiles) {
        if (profile.name == name) return &profile;
    }
    return nullptr;
}

ProfileList LoadProfiles(const std::string& configPath) {
    ProfileList list = ReadProfiles(configPath);
    // Damaged files count too: a folder that holds nothing but those is not a first use, and the
    // main configuration is not offered as a profile beside them.
    if (list.error || !list.profiles.empty() || !list.damaged.empty()) return list;
    const LoadedConfig main = LoadConfig(configPath);
    if (!main.found || main.error) return list;
    const std::string name(core::kDefaultProfileName);
    // This entry exists only in memory. Its `file` is where the profile would go by name, and
    // `firstUse` tells ProfilesToChange that it has yet to be written.
    Profile standard{name, ProfilePath(configPath, name), main.config};
    standard.config.profile = name;
    list.profiles.push_back(std::move(standard));
    list.inUse = name;
    list.firstUse = true;
    return list;
}

ProfileList ProfilesToChange(const std::string& configPath) {
    ProfileList list = LoadProfiles(configPath);
    if (!list.firstUse) return list;
    // Only the profile name changes; the settings in the main file stay. On failure the caller
    // gets a list with nothing but the error, so no change is built on a configuration that was
    // not kept.
    if (ConfigError error = UpdateConfig(configPath, {.profile = std::string(core::kDefaultProfileName)}).error) {
        ProfileList failed;
        failed.error = std::move(error);
        return failed;
    }
    // Reads the folder again, so that the entries and their paths come from the files and not from
    // the entry made up in memory.
    return ReadProfiles(configPath);
}

ProfileOutcome SaveProfile(const std::string& configPath, std::string_view name, core::SavedConfig config) {
    // Checked before ProfilesToChange, so that a refused name does not set off the first-use
    // write.
    if (auto refused = BadName(name)) return *refused;
    config.profile = name;
    const ProfileList list = ProfilesToChange(configPath);
    if (list.error) return Failed(list.error);
    ProfileOutcome outcome;
    outcome.config = config;
    // The main file holds the profile in use as well; the store writes both.
    if (list.inUse == name) {
        outcome.error = UpdateConfig(configPath, TakeProfile(config)).error;
    } else {
        outcome.error = WriteConfig(ProfileFile(configPath, name), config);
    }
    return outcome;
}

// Looks with `toChange` set because the main file is about to take other settings: on first use it
// holds the only copy of the current ones. The outcome carries the main file's configuration after
// the update, which includes the fields TakeProfile leaves out.
ProfileOutcome UseProfile(const std::string& configPath, std::string_view name) {
    const Lookup lookup = Look(configPath, name, true);
    if (lookup.ended) return *lookup.ended;
    const UpdatedConfig used = UpdateConfig(configPath, TakeProfile(lookup.profile->config));
    ProfileOutcome outcome;
    outcome.error = used.error;
    outcome.config = used.after;
    return outcome;
}

// Writes the new file first, then points the main file at it, and removes the old file last. A
// failure on the way can leave the profile under both names, but not under neither. Renaming a
// profile to its own name is refused as Exists.
ProfileOutcome RenameProfile(const std::string& configPath, std::string_view from, std::string_view to) {
    if (auto refused = BadName(to)) return *refused;
    const Lookup lookup = Look(configPath, from, true);
    if (lookup.ended) return *lookup.ended;
    const ProfileList& list = lookup.list;
    const Profile* profile = lookup.profile;
    if (list.Find(to)) return Refused(Refusal::Exists, to);
    ProfileOutcome outcome;
    outcome.config = profile->config;
    outcome.config.profile = to;
    if (ConfigError error = WriteConfig(ProfileFile(configPath, to), outcome.config)) return Failed(error);
    // Must come before the unlink, or the main file would name a profile whose file is gone.
    if (list.inUse == from) {
        if (ConfigError error = UpdateConfig(configPath, {.profile = std::string(to)}).error) return Failed(error);
    }
    // By now the new file is written, so CannotRemove here means that both files exist.
    if (::unlink(profile->file.c_str()) != 0) {
        outcome.refusal = {Refusal::CannotRemove, profile->file, {}, errno};
    }
    return outcome;
}

ProfileOutcome RemoveProfile(const std::string& configPath, std::string_view name) {
    const Lookup lookup = Look(configPath, name, true);
    if (lookup.ended) return *lookup.ended;
    // Without this the main file would go on naming a profile that has no file.
    if (lookup.list.inUse == name) return Refused(Refusal::InUse, name);
    ProfileOutcome outcome;
    outcome.config = lookup.profile->config;
    if (::unlink(lookup.profile->file.c_str()) != 0) {
        outcome.refusal = {Refusal::CannotRemove, lookup.profile->file, {}, errno};
    }
    return outcome;
}

ProfileOutcome ExportProfile(const std::string& configPath, std::string_view name, const std::string& file,
                             bool replace) {
    const Lookup lookup = Look(configPath, name, false);
    if (lookup.ended) return *lookup.ended;
    ProfileOutcome outcome;
    outcome.config = lookup.profile->config;
    std::error_code error;
    // With `file` = "." the path is first "./" plus the profile's file name, and normalising drops
    // the "./". Anything that is not an existing folder is taken as the file's own path.
    outcome.file = std::filesystem::is_directory(file, error)
                       ? (std::filesystem::path(file) / core::ProfileFileName(name)).lexically_normal().string()
                       : file;
    // A folder mistyped would otherwise be made, and a file of the same name lost, without a word.
    const std::filesystem::path folder = std::filesystem::path(outcome.file).parent_path();
    // An empty folder, as for a bare "race.conf", means the current directory and needs no check.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        return Refused(Refusal::NoSuchFolder, folder.string());
    }
    // symlink_status looks at the link itself, so a dangling link counts as a file already there.
    if (!replace && std::filesystem::exists(std::filesystem::symlink_status(outcome.file, error))) {
        return Refused(Refusal::FileExists, outcome.file);
    }
    outcome.error = WriteConfig(outcome.file, outcome.config);
    return outcome;
}

ProfileOutcome ImportProfile(const std::string& configPath, const std::string& file,
                             const std::optional<std::string>& name) {
    const LoadedConfig loaded = LoadConfig(file);
    if (!loaded.found) return Refused(Refusal::NoSuchFile, file);
    // Split from the other errors because the file was read but its content is wrong, and `detail`
    // can say where.
    if (loaded.error.kind == ConfigError::Kind::Damaged) return Refused(Refusal::Damaged, file, loaded.error.detail);
    if (loaded.error) return Failed(loaded.error);
    // With no `name` and no profile given inside, "/tmp/race" is imported as "race".
    const std::string given = name                             ? *name
                              : !loaded.config.profile.empty() ? loaded.config.profile
                                                               : std::filesystem::path(file).filename().string();
    if (auto refused = BadName(given)) return *refused;
    // Comes after the checks of the file and the name, so that an import they refuse leaves the
    // profiles untouched.
    const ProfileList list = ProfilesToChange(configPath);
    if (list.error) return Failed(list.error);
    if (list.Find(given)) return Refused(Refusal::Exists, given);
    ProfileOutcome outcome;
    outcome.config = loaded.config;
    outcome.config.profile = given;
    outcome.error = WriteConfig(ProfileFile(configPath, given), outcome.config);
    return outcome;
}

}  // namespace tarvik

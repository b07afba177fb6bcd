#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved_config.h"
#include "linux/config_file.h"
#include "linux/config_store.h"

namespace tarvik {

struct Profile {
    std::string name;
    std::string file;          // the file it was read from
    core::SavedConfig config;  // its `profile` is `name`
};

struct ProfileList {
    std::vector<Profile> profiles;     // by name, byte order
    std::vector<ConfigError> damaged;  // one for each file that was skipped
    std::string inUse;                 // the profile the main file names; empty when none
    ConfigError error;                 // the folder could not be read, or the first use could not be saved
    bool firstUse = false;             // the one profile is the main file's configuration, not written as one yet

    const Profile* Find(std::string_view name) const;
};

// The profiles in the folder beside `configPath`; it reads only. On first use, when the folder holds no profile, the
// configuration the main file holds shows as the profile core::kDefaultProfileName, in use; the first change of the
// profiles writes it as one. Nothing saved, or a damaged main file, shows no profile.
ProfileList LoadProfiles(const std::string& configPath);

// The profiles before a change of them, or of the profile in use: on first use the main file is written as the profile
// core::kDefaultProfileName first, so that what was saved is kept.
ProfileList ProfilesToChange(const std::string& configPath);

// Why a change to the profiles was not made; each program words it.
struct ProfileRefusal {
    enum class Kind {
        None,
        BadName,
        NoSuchProfile,
        Exists,
        InUse,
        NoSuchFile,
        Damaged,
        CannotRemove,
        NoSuchFolder,
        FileExists
    };
    Kind kind = Kind::None;
    std::string name = {};    // the profile; the file with NoSuchFile, Damaged and FileExists; NoSuchFolder: the folder
    std::string detail = {};  // BadName: why; Damaged: the parser's line
    int error = 0;            // CannotRemove: errno

    explicit operator bool() const { return kind != Kind::None; }
};

struct ProfileOutcome {
    ProfileRefusal refusal;
    ConfigError error;         // the system refused a read or a write
    core::SavedConfig config;  // the profile as it is now
    std::string file = {};     // ExportProfile: the file written
};

// Creates the profile `name`, or replaces the one of that name, with `config`.
ProfileOutcome SaveProfile(const std::string& configPath, std::string_view name, core::SavedConfig config);
// Makes `name` the profile in use: the main file takes its configuration, but keeps whether it is sent on a plug.
ProfileOutcome UseProfile(const std::string& configPath, std::string_view name);
// Refuses a new name that another profile has.
ProfileOutcome RenameProfile(const std::string& configPath, std::string_view from, std::string_view to);
// Refuses the profile in use.
ProfileOutcome RemoveProfile(const std::string& configPath, std::string_view name);
// A folder named as `file` gets the profile's file inside it, as cp copies into one. The folder the file goes in must
// exist; a file there already is replaced only when `replace` is set.
ProfileOutcome ExportProfile(const std::string& configPath, std::string_view name, const std::string& file,
                             bool replace);
// Reads `file` with the parser of every saved file and refuses a damaged one. Without `name` the profile takes the name
// the file gives, else the file's own name; an existing profile of that name is not replaced.
ProfileOutcome ImportProfile(const std::string& configPath, const std::string& file,
                             const std::optional<std::string>& name);

}  // namespace tarvik

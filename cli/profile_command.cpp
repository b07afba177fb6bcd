/*
 * Carries out the profile subcommands: each calls the profile store, turns its answer into an exit
 * code and an error line, and prints a result on stdout when it succeeds. Listing, showing and
 * using load the whole list through Profiles, which also reports damaged files; saving, renaming,
 * removing, exporting and importing pass the store's ProfileOutcome through Outcome, which leaves
 * refusals to Refused. Using a profile also writes to an attached adapter, and does that before
 * the store is changed.
 */
#include "cli/profile_command.h"

#include <cstring>
#include <iostream>

#include "cli/adapter_choice.h"
#include "cli/error_line.h"
#include "cli/options_write.h"
#include "core/options_text.h"
#include "linux/profile_store.h"

namespace tarvik {

namespace {

using Why = ProfileRefusal::Kind;

std::string Named(const std::string& name) { return "\"" + name + "\""; }

// The damaged files, each once, on stderr; the rest goes on.
void ReportDamaged(const ProfileList& list) {
    for (const ConfigError& error : list.damaged) StderrLine(ConfigErrorText(error) + "; skipped");
}

// Things not found, be it a profile, file or folder, give kExitNoProfile; bad names, conflicts and
// damaged imports give kExitProfileRefused; a removal that failed on a system error gives
// kExitFailure. In the file and folder cases refusal.name holds the file or folder and is printed
// without quotes.
ExitCode Refused(const ProfileRefusal& refusal) {
    switch (refusal.kind) {
        case Why::None:
            return kExitDone;
        case Why::BadName:
            return ErrorLine(kExitProfileRefused, Named(refusal.name) + ": " + refusal.detail);
        case Why::NoSuchProfile:
            return ErrorLine(kExitNoProfile, "no profile " + Named(refusal.name) + " (see tarvik-rc profile list)");
        case Why::Exists:
            return ErrorLine(kExitProfileRefused, "a profile " + Named(refusal.name) + " exists already");
        case Why::InUse:
            return ErrorLine(kExitProfileRefused,
                             Named(refusal.name) + " is the profile in use; use another one before removing it");
        case Why::NoSuchFile:
            return ErrorLine(kExitNoProfile, refusal.name + ": no such file");
        case Why::Damaged:
            return ErrorLine(kExitProfileRefused, refusal.name + ": " + refusal.detail + "; not imported");
        case Why::CannotRemove:
            return ErrorLine(kExitFailure, "cannot remove " + refusal.name + ": " + std::strerror(refusal.error));
        case Why::NoSuchFolder:
            return ErrorLine(kExitNoProfile, refusal.name + ": no such folder; nothing written");
        case Why::FileExists:
            return ErrorLine(kExitProfileRefused, refusal.name + " exists already; --force replaces it");
    }
    return kExitFailure;
}

// A refusal, else a failed save, else done.
ExitCode Outcome(const ProfileOutcome& outcome) {
    // The refusal comes first, so an outcome carrying both gives one line, the refusal's.
    if (outcome.refusal) return Refused(outcome.refusal);
    if (outcome.error) return ErrorLine(kExitFailure, ConfigErrorText(outcome.error));
    return kExitDone;
}

// The profiles as they are now, with the damaged ones said; null with the error line written when they cannot be read.
std::optional<ProfileList> Profiles(const std::string& path, ExitCode& exit) {
    // exit is written only on failure, so a caller returns it just when the result is null.
    ProfileList list = LoadProfiles(path);
    ReportDamaged(list);
    if (list.error) {
        exit = ErrorLine(kExitFailure, ConfigErrorText(list.error));
        return std::nullopt;
    }
    return list;
}

}  // namespace

ExitCode ListProfiles(const std::string& path) {
    ExitCode exit = kExitDone;
    const auto list = Profiles(path, exit);
    if (!list) return exit;
    for (const Profile& profile : list->profiles) {
        // Both prefixes are two characters wide, so the names line up whether or not a profile is
        // the one in use.
        std::cout << (profile.name == list->inUse ? "* " : "  ") << profile.name << '\n';
    }
    return kExitDone;
}

ExitCode ShowProfile(const std::string& path, const std::string& name) {
    ExitCode exit = kExitDone;
    const auto list = Profiles(path, exit);
    if (!list) return exit;
    const Profile* profile = list->Find(name);
    if (!profile) return Refused({Why::NoSuchProfile, name});
    std::cout << core::FormatSavedConfig(profile->config);
    return kExitDone;
}

ExitCode SaveProfileAs(const std::string& path, const std::string& name) {
    const LoadedConfig inUse = LoadConfig(path);
    // A load error stops here, so a damaged configuration does not overwrite a good profile of
    // that name.
    if (inUse.error) return ErrorLine(kExitFailure, inUse.problem + "; no profile saved");
    if (const ExitCode exit = Outcome(SaveProfile(path, name, inUse.config)); exit != kExitDone) return exit;
    std::cout << "saved the configuration in use as " << Named(name) << '\n';
    return kExitDone;
}

ExitCode UseProfileNamed(udev* context, const std::string& path, const std::string& name, const std::string& device) {
    ExitCode exit = kExitDone;
    const auto list = Profiles(path, exit);
    if (!list) return exit;
    const Profile* profile = list->Find(name);
    if (!profile) return Refused({Why::NoSuchProfile, name});

    const Discovery found = FindAdapters(context);
    // With nothing attached and no node named, sending is skipped and the profile can still become
    // the one in use. With a node named, WriteOptions runs even so, and its refusal or failure
    // ends the command.
    if (found.adapters.empty() && device.empty()) {
        StderrLine("no adapter attached; " + Named(name) +
                   " is sent by tarvik-rc apply or when tarvik-rc-gui takes one");
    } else if (const ExitCode written = WriteOptions(context, profile->config.options, profile->config.kernelFilter, device); written != kExitDone) {
        // Returning here leaves the profile in use as it was, so the store does not name a
        // configuration the adapter failed to take.
        return written;
    }
    const ProfileOutcome used = UseProfile(path, name);
    if (used.refusal) return Refused(used.refusal);
    // If an adapter took the write above, it already has the new options; kExitNotSaved tells this
    // case apart from a failed write.
    if (used.error) return ErrorLine(kExitNotSaved, ConfigErrorText(used.error));
    std::cout << Named(name) << " is in use: " << core::ConfigurationSummary(profile->config.options) << '\n';
    return kExitDone;
}

ExitCode RenameProfileNamed(const std::string& path, const std::string& from, const std::string& to) {
    if (const ExitCode exit = Outcome(RenameProfile(path, from, to)); exit != kExitDone) return exit;
    std::cout << "renamed " << Named(from) << " to " << Named(to) << '\n';
    return kExitDone;
}

ExitCode RemoveProfileNamed(const std::string& path, const std::string& name) {
    if (const ExitCode exit = Outcome(RemoveProfile(path, name)); exit != kExitDone) return exit;
    std::cout << "removed " << Named(name) << '\n';
    return kExitDone;
}

ExitCode ExportProfileNamed(const std::string& path, const std::string& name, const std::string& file, bool replace) {
    const ProfileOutcome exported = ExportProfile(path, name, file, replace);
    if (const ExitCode exit = Outcome(exported); exit != kExitDone) return exit;
    std::cout << "wrote " << Named(name) << " to " << exported.file << '\n';
    return kExitDone;
}

ExitCode ImportProfileFrom(const std::string& path, const std::string& file, const std::optional<std::string>& name) {
    const ProfileOutcome imported = ImportProfile(path, file, name);
    // Handled before Outcome, whose text for Exists does not mention that another name can be
    // given.
    if (imported.refusal.kind == Why::Exists) {
        return ErrorLine(kExitProfileRefused,
                         "a profile " + Named(imported.refusal.name) + " exists; a NAME after the file names the copy");
    }
    if (const ExitCode exit = Outcome(imported); exit != kExitDone) return exit;
    // The name argument may be absent, so the one printed comes from the imported configuration.
    std::cout << "imported " << file << " as " << Named(imported.config.profile) << '\n';
    return kExitDone;
}

}  // namespace tarvik

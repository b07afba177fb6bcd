#include "cli/run_configs.h"

#include "cli/error_line.h"
#include "linux/config_file.h"
#include "linux/profile_store.h"

namespace tarvik {

namespace {

// Damaged files in the list are passed over here without a line; null means the list has no
// profile of that name.
std::optional<core::SavedConfig> ProfileConfig(const std::string& path, const std::string& name) {
    const ProfileList list = LoadProfiles(path);
    if (const Profile* found = list.Find(name)) return found->config;
    return std::nullopt;
}

// A damaged main file's stand-in: the profile in use that a line of it still names, else the design state.
GameConfig InsteadOfDamaged(const std::string& path, const LoadedConfig& main) {
    if (!main.profileNamed.empty()) {
        if (const auto config = ProfileConfig(path, main.profileNamed)) return {config, main.profileNamed};
    }
    // Reached too when the main file names a profile that the list does not have.
    return {core::SavedConfig{}, {}};
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

constexpr const char* kNoneNamed = ": the file names no profile in use that can be read";

}  // namespace

GameConfig ForTheGame(const std::string& path, const std::string& profile) {
    const LoadedConfig main = LoadConfig(path);
    if (profile.empty()) {
        if (!main.found) {
            StderrLine("nothing saved yet; the adapter keeps what it has");
            return {};
        }
        if (!main.error) return {main.config, {}};
        const GameConfig stand = InsteadOfDamaged(path, main);
        StderrLine(main.problem + "; the game gets " +
                   (stand.profile.empty()
                        ? "the design state, and it comes back after it" + std::string(kNoneNamed)
                        : Quoted(stand.profile) + ", the profile it names, and it comes back after it"));
        return stand;
    }
    const ProfileList list = LoadProfiles(path);
    for (const ConfigError& error : list.damaged) StderrLine(ConfigErrorText(error) + "; skipped");
    const Profile* found = list.Find(profile);
    if (!found) {
        StderrLine("no profile " + Quoted(profile) + "; the adapter keeps what it has");
        // No config means nothing is sent later either: ForTheGameNow returns null for it.
        return {};
    }
    // The profile asked for does not depend on the main file. The damage changes only what comes
    // back, worked out here for the message alone.
    if (main.error) {
        const GameConfig after = InsteadOfDamaged(path, main);
        StderrLine(main.problem + "; the game gets " + Quoted(profile) + ", and " +
                   (after.profile.empty() ? "the design state comes back after it" + std::string(kNoneNamed)
                                          : Quoted(after.profile) + ", the profile it names, comes back after it"));
    }
    return {found->config, profile};
}

std::optional<core::SavedConfig> ForTheGameNow(const std::string& path, const GameConfig& game) {
    if (!game.config) return std::nullopt;
    // A profile that can no longer be found while the game runs falls back to the configuration
    // read at the start.
    if (!game.profile.empty()) return ProfileConfig(path, game.profile).value_or(*game.config);
    return ForAfterTheGames(path);
}

std::optional<core::SavedConfig> ForAfterTheGames(const std::string& path) {
    const LoadedConfig main = LoadConfig(path);
    if (!main.found) return std::nullopt;
    if (!main.error) return main.config;
    return InsteadOfDamaged(path, main).config;
}

}  // namespace tarvik

#pragma once

#include <optional>
#include <string>

#include "core/saved_config.h"
#include "linux/config_file.h"

namespace tarvik {

// The keys one program changed; the others stay as the file has them, whoever wrote them last.
struct ConfigChange {
    std::optional<core::AdapterOptions> options = std::nullopt;
    std::optional<bool> sendOnTake = std::nullopt;
    std::optional<std::optional<core::AdapterReading>> reading = std::nullopt;
    std::optional<int> stickMode = std::nullopt;
    std::optional<std::optional<core::SetupTarget>> target = std::nullopt;
    std::optional<core::KernelFilter> kernelFilter = std::nullopt;
    std::optional<core::GameController> gameController = std::nullopt;
    std::string profile = {};  // the profile in use from now on; empty keeps the one in use

    bool Empty() const {
        return !options && !sendOnTake && !reading && !stickMode && !target && !kernelFilter && !gameController &&
               profile.empty();
    }
    void ApplyTo(core::SavedConfig& config) const;
};

struct UpdatedConfig {
    LoadedConfig before;      // what the file held just before
    core::SavedConfig after;  // what it holds now, when error is unset
    ConfigError error;
};

// Reads the file as it is now, changes only the keys given and writes it back. A damaged file is replaced: the keys not
// given take their design values. When a profile is in use, its file is written with the same configuration, so that
// what set, setup and the window change goes into it.
UpdatedConfig UpdateConfig(const std::string& path, const ConfigChange& change);

}  // namespace tarvik

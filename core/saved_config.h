#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/adapter_reading.h"
#include "core/config_report.h"
#include "core/setup_target.h"

namespace core {

inline constexpr int kStickModeDefault = 2;

// Whether a send also takes the kernel's dead band and smoothing off the adapter's event and js nodes.
enum class KernelFilter { Off, Keep };
inline constexpr std::array<std::string_view, 2> kKernelFilterNames = {"off", "keep"};  // by the enum's order
// Whether `run` hands an SDL game a mapping that puts the sticks on sticks, or leaves SDL its own.
enum class GameController { Sticks, AsSdl };
inline constexpr std::array<std::string_view, 2> kGameControllerNames = {"sticks", "as-sdl"};

// What both Linux programs remember between runs: the configuration last set, and whether it is sent to an
// adapter when one is taken.
struct SavedConfig {
    AdapterOptions options;  // the design state when nothing is saved
    bool sendOnTake = true;  // send the saved configuration once when an adapter is taken (at start or on plug)
    // How the adapter reads its options, once a guided setup's check has shown it; then no second check.
    std::optional<AdapterReading> reading = std::nullopt;
    // Which transmitter the desktop's setup draws: Mode 1 (throttle on the right stick) or Mode 2.
    int stickMode = kStickModeDefault;
    // What the last guided setup made the game see; none before one has run.
    std::optional<SetupTarget> target = std::nullopt;
    KernelFilter kernelFilter = KernelFilter::Off;
    GameController gameController = GameController::Sticks;
    // In the main file the profile in use, in a profile's file its own name; empty before profiles are used.
    std::string profile;

    bool operator==(const SavedConfig&) const = default;
};

struct ParsedConfig {
    SavedConfig config;   // the design state when `problem` is set
    std::string problem;  // empty when the text was a valid file; else one line saying what is wrong
};

// The file's first line; a file without it is someone else's.
inline constexpr std::string_view kSavedConfigFirstLine = "# tarvik-rc configuration";
// A real file is about a hundred bytes; anything beyond this is not one.
inline constexpr std::size_t kSavedConfigMaxBytes = 16 * 1024;

// The text is one `key = value` per line after the first line; blank lines and lines starting with '#' are
// ignored, a key that is missing keeps its design value. It is refused as a whole, with the design state and
// one problem line, when it is longer than kSavedConfigMaxBytes, is not UTF-8 text (control characters other
// than tab and line ends), has another first line, or has a line that is not `key = value`, an unknown or
// repeated key, or a value the key does not take.
ParsedConfig ParseSavedConfig(std::string_view text);

// The profile that a text ParseSavedConfig refuses still names, on a sound line of its own after the file's first
// line; empty when none does, or the text is someone else's.
std::string ProfileNamedIn(std::string_view text);

// Every key, in the order of kSavedKeys; what ParseSavedConfig reads back as the same configuration.
std::string FormatSavedConfig(const SavedConfig& config);

}  // namespace core

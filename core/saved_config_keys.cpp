/*
 * Holds the table that ties each key of the saved configuration to a function that writes its
 * value and one that reads it. The functions share a contract: a format function returns the text
 * after the '=', and a parse function gets that text already trimmed, stores it in the
 * configuration and returns an empty string, or returns the problem. A parse function may change
 * its field before it fails, so the caller has to discard the configuration then. Trimmed and
 * Quoted also serve the line reader that walks the table.
 */
#include "core/saved_config_keys.h"

#include <array>
#include <charconv>

#include "core/option_names.h"
#include "core/profile_name.h"

namespace core {

namespace {

// In bytes, not characters.
constexpr std::size_t kQuotedMax = 40;

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Lowers only A to Z, so the result does not depend on the locale and bytes of UTF-8
        // sequences compare exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

template <std::size_t N>
std::string OneOf(const std::array<std::string_view, N>& names) {
    std::string list;
    for (const auto name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// A comma-separated list of names, as --invert and --swap take it; blank means none.
template <const auto& kNames, std::size_t kFirstBit>
std::string FormatNames(const SavedConfig& config) {
    // The position of a name in kNames, added to kFirstBit, is its option bit. ParseNames uses the
    // same sum, so reordering the names changes which options they stand for.
    std::string value;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (!config.options.options[kFirstBit + i]) continue;
        if (!value.empty()) value += ',';
        value += kNames[i];
    }
    return value;
}

template <const auto& kNames, std::size_t kFirstBit>
std::string ParseNames(std::string_view value, SavedConfig& config) {
    // The list replaces the earlier choice: names it leaves out end up off, and a blank value
    // turns the whole group off.
    for (std::size_t i = 0; i < kNames.size(); ++i) config.options.options[kFirstBit + i] = false;
    if (value.empty()) return {};
    for (;;) {
        const std::size_t comma = value.find(',');
        // Blanks around each name are allowed. A comma at the end leaves one more, empty name,
        // which is looked up like the others. A name given twice just sets its bit again.
        const std::string_view name = Trimmed(value.substr(0, comma));
        bool known = false;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (SameIgnoringAsciiCase(name, kNames[i])) {
                config.options.options[kFirstBit + i] = true;
                known = true;
            }
        }
        if (!known) return Quoted(name) + " is not one of " + OneOf(kNames);
        if (comma == std::string_view::npos) return {};
        value.remove_prefix(comma + 1);
    }
}

std::string FormatFirstButtonChannel(const SavedConfig& config) {
    // Takes the number from the third byte of the encoded report instead of the field, so the file
    // holds what the encoding makes of the options.
    return std::to_string(EncodeConfigReport(config.options)[2]);
}

std::string ParseFirstButtonChannel(std::string_view value, SavedConfig& config) {
    int channel = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), channel);
    // from_chars stops at the first character that is no digit, so "5x" yields 5 with end before
    // the 'x'; comparing end with the end of the value refuses it. A number too large for int
    // comes back as an error.
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() ||
        channel < kFirstButtonChannelMin || channel > kFirstButtonChannelMax) {
        return Quoted(value) + " is not a channel from " + std::to_string(kFirstButtonChannelMin) + " to " +
               std::to_string(kFirstButtonChannelMax);
    }
    config.options.firstButtonChannel = channel;
    return {};
}

std::string FormatSendOnTake(const SavedConfig& config) { return config.sendOnTake ? "yes" : "no"; }

std::string ParseSendOnTake(std::string_view value, SavedConfig& config) {
    // Unlike the option names, these words must match in case.
    if (value != "yes" && value != "no") return Quoted(value) + " is neither yes nor no";
    config.sendOnTake = value == "yes";
    return {};
}

std::string FormatReading(const SavedConfig& config) {
    return config.reading ? std::string(ReadingName(*config.reading)) : std::string();
}

// Blank while no setup has shown it.
std::string ParseReading(std::string_view value, SavedConfig& config) {
    config.reading = std::nullopt;
    if (value.empty()) return {};
    config.reading = ParseReadingName(value);
    if (!config.reading) {
        // Collects the names from kAdapterReadings, so the problem line lists whatever readings
        // that array holds.
        std::array<std::string_view, kAdapterReadings.size()> names;
        for (std::size_t i = 0; i < names.size(); ++i) names[i] = ReadingName(kAdapterReadings[i]);
        return Quoted(value) + " is not one of " + OneOf(names);
    }
    return {};
}

std::string FormatStickMode(const SavedConfig& config) { return std::to_string(config.stickMode); }

std::string ParseStickMode(std::string_view value, SavedConfig& config) {
    if (value != "1" && value != "2") return Quoted(value) + " is neither 1 nor 2";
    config.stickMode = value == "1" ? 1 : 2;
    return {};
}

std::string FormatTarget(const SavedConfig& config) {
    // The comparison looks through the optional: index 0 is Rc and index 1 the other target.
    // ParseTarget relies on the same order.
    return config.target ? std::string(kSetupTargetNames[config.target == SetupTarget::Rc ? 0 : 1]) : std::string();
}

// Blank while no setup has run.
std::string ParseTarget(std::string_view value, SavedConfig& config) {
    config.target = std::nullopt;
    if (value.empty()) return {};
    if (value == kSetupTargetNames[0]) config.target = SetupTarget::Rc;
    if (value == kSetupTargetNames[1]) config.target = SetupTarget::Joystick;
    // Still unset here means that neither name matched.
    return config.target ? std::string() : Quoted(value) + " is not one of " + OneOf(kSetupTargetNames);
}

template <typename Choice, const std::array<std::string_view, 2>& kNames>
std::string FormatChoice(Choice choice) {
    // The enum's value is the index: KernelFilter::Keep is 1 and gives "keep". Enumerators and
    // names must therefore stay in the same order.
    return std::string(kNames[static_cast<std::size_t>(choice)]);
}

template <typename Choice, const std::array<std::string_view, 2>& kNames>
std::string ParseChoice(std::string_view value, Choice& choice) {
    // Goes the other way, from index to enumerator; choice keeps its old value when no name
    // matches.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (value == kNames[i]) {
            choice = static_cast<Choice>(i);
            return {};
        }
    }
    return Quoted(value) + " is neither " + std::string(kNames[0]) + " nor " + std::string(kNames[1]);
}

std::string FormatKernelFilter(const SavedConfig& config) {
    return FormatChoice<KernelFilter, kKernelFilterNames>(config.kernelFilter);
}

std::string ParseKernelFilter(std::string_view value, SavedConfig& config) {
    return ParseChoice<KernelFilter, kKernelFilterNames>(value, config.kernelFilter);
}

std::string FormatGameController(const SavedConfig& config) {
    return FormatChoice<GameController, kGameControllerNames>(config.gameController);
}

std::string ParseGameController(std::string_view value, SavedConfig& config) {
    return ParseChoice<GameController, kGameControllerNames>(value, config.gameController);
}

std::string FormatProfile(const SavedConfig& config) { return config.profile; }

std::string ParseProfile(std::string_view value, SavedConfig& config) {
    // A blank value is valid and means that no profile is named. Anything else must pass the rules
    // for profile names, so a name read from a file meets the same limits as one checked
    // elsewhere.
    config.profile.clear();
    if (value.empty()) return {};
    if (std::string problem = ProfileNameProblem(value); !problem.empty()) return problem;
    config.profile = value;
    return {};
}

// The order of the rows is the order of the lines in a written file. The two functions in a row
// must agree: for the lists, both take the same names and first bit, or a saved value would read
// back as other options.
constexpr SavedKey kKeys[] = {
    {"invert", FormatNames<kInvertedAxisNames, 0>, ParseNames<kInvertedAxisNames, 0>},
    {"swap", FormatNames<kSwapNames, kFirstSwapBit>, ParseNames<kSwapNames, kFirstSwapBit>},
    {"buttons-from", FormatFirstButtonChannel, ParseFirstButtonChannel},
    {"send-on-plug", FormatSendOnTake, ParseSendOnTake},
    {"adapter-reading", FormatReading, ParseReading},
    {"stick-mode", FormatStickMode, ParseStickMode},
    {"target", FormatTarget, ParseTarget},
    {"kernel-filter", FormatKernelFilter, ParseKernelFilter},
    {"game-controller", FormatGameController, ParseGameController},
    {"profile", FormatProfile, ParseProfile},
};

}  // namespace

// The table is a constant with static lifetime, so the span stays valid for as long as the program
// runs.
std::span<const SavedKey> SavedKeys() { return kKeys; }

// Returns a view into the same text, so the caller must keep that text alive. Text of blanks alone
// becomes empty.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) {
    if (text.size() <= kQuotedMax) return '"' + std::string(text) + '"';
    // The text is longer than the limit, so the byte at cut exists. If it continues a character,
    // cut moves back to that character's first byte: a two-byte character at 39 and 40 is left out
    // and 39 bytes remain.
    std::size_t cut = kQuotedMax;
    // Never inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return '"' + std::string(text.substr(0, cut)) + "...\"";
}

}  // namespace core

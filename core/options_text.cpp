/*
 * Turns a configuration report into hex text and adapter options into a readable summary.
 * ConfigurationSummary extends the line OptionsSummary builds with the first button channel.
 */
#include "core/options_text.h"

#include <cstdio>
#include <string>

#include "core/option_names.h"

namespace core {

std::string ReportHex(const ConfigReport& report) {
    // Three characters per byte: two digits and a space, with the terminating null in place of the
    // last space.
    char text[3 * std::tuple_size_v<ConfigReport>];
    std::snprintf(text, sizeof text, "%02X %02X %02X", report[0], report[1], report[2]);
    return text;
}

std::string OptionsSummary(const AdapterOptions& options) {
    std::string summary;
    const auto add = [&](std::string_view verb, std::string_view name) {
        summary += (summary.empty() ? "" : ", ") + std::string(verb) + ' ' + std::string(name);
    };
    // Swaps come first although their bits follow the inversions: bits 0 and 5 set give "swap 1-2,
    // invert x".
    for (std::size_t i = 0; i < kSwapNames.size(); ++i) {
        if (options.options[kFirstSwapBit + i]) add("swap", kSwapNames[i]);
    }
    for (std::size_t i = 0; i < kInvertedAxisNames.size(); ++i) {
        if (options.options[i]) add("invert", kInvertedAxisNames[i]);
    }
    return summary.empty() ? "no swaps, no inversions" : summary;
}

std::string ConfigurationSummary(const AdapterOptions& options) {
    return OptionsSummary(options) + ", buttons from channel " +
           std::to_string(static_cast<int>(options.firstButtonChannel));
}

}  // namespace core

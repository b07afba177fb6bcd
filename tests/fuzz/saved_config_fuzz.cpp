// Parses the fuzzer's bytes as a saved configuration and checks what both programs rely on: a refused text
// gives the design state and one line, and whatever is taken formats to a text that reads back the same; a profile
// name it takes gives a file name that stays in the profiles folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/profile_name.h"
#include "core/saved_config.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "invariant broken: %s (text of %zu bytes)\n", what, text.size());
    std::abort();
}

#define EXPECT(condition)                \
    do {                                 \
        if (!(condition)) {              \
            Fail(#condition, text);      \
        }                                \
    } while (false)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const core::ParsedConfig parsed = core::ParseSavedConfig(text);
    if (!parsed.problem.empty()) {
        EXPECT(parsed.config == core::SavedConfig{});
        EXPECT(parsed.problem.find('\n') == std::string::npos);
        EXPECT(parsed.problem.find('\r') == std::string::npos);
        EXPECT(parsed.problem.size() < 200);
        return 0;
    }
    const int channel = static_cast<int>(parsed.config.options.firstButtonChannel);
    EXPECT(channel == parsed.config.options.firstButtonChannel);
    EXPECT(channel >= core::kFirstButtonChannelMin && channel <= core::kFirstButtonChannelMax);

    if (!parsed.config.profile.empty()) {
        const std::string file = core::ProfileFileName(parsed.config.profile);
        EXPECT(!file.empty() && file.front() != '.');
        EXPECT(file.find('/') == std::string::npos && file.find('\0') == std::string::npos);
        EXPECT(file.size() <= core::kProfileFileNameMaxBytes);
    }

    const std::string formatted = core::FormatSavedConfig(parsed.config);
    const core::ParsedConfig again = core::ParseSavedConfig(formatted);
    EXPECT(again.problem.empty());
    EXPECT(again.config == parsed.config);
    EXPECT(core::FormatSavedConfig(again.config) == formatted);
    return 0;
}

#include "core/word_wrap.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(WordWrap, BreaksAtBlanksOnly) {
    const struct {
        const char* text;
        std::size_t width;
        Lines lines;
    } cases[] = {
        {"Run a game with a profile", 10, {"Run a game", "with a", "profile"}},
        {"Run a game with a profile", 25, {"Run a game with a profile"}},
        {"Run a game with a profile", 24, {"Run a game with a", "profile"}},
        // A word longer than the line stands alone, whole.
        {"see PROTON_ENABLE_HIDRAW now", 8, {"see", "PROTON_ENABLE_HIDRAW", "now"}},
        // The text's own breaks stay; an empty line stays empty.
        {"Exit codes:\n\n0 done, 1 failed", 11, {"Exit codes:", "", "0 done, 1", "failed"}},
        // Blanks at a break and runs of blanks go.
        {"  a  b   ", 3, {"a b"}},
        {"", 10, {""}},
        // A UTF-8 character counts once: "Kanäle" is six wide.
        {"Kan\xC3\xA4le 1", 8, {"Kan\xC3\xA4le 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::WrapWords(c.text, c.width), c.lines);
    }
}

}  // namespace

#include "core/text_character.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, KeepsTextAndMarksEachByteThatATerminalWouldObey) {
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"A1 Grün\tRC", "A1 Grün\tRC"},
        {"A1\x1b[2J", "A1?[2J"},  // an escape would clear the screen
        {"RC\x07", "RC?"},        // BEL
        {"RC \xC2\x9B"
         "2J",
         "RC ??2J"},        // C1 CSI, well-formed UTF-8 and still a command
        {"Gr\xC3", "Gr?"},  // a sequence cut short
        {"\xFF\xFE", "??"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::Printable(c.given), c.shown) << c.given;
}

}  // namespace

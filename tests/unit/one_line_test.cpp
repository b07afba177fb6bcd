#include "core/one_line.h"

#include <gtest/gtest.h>

TEST(OneLine, TrimsTheEndsAndJoinsLinesWithOneSpace) {
    const struct {
        const char* given;
        const char* line;
    } cases[] = {
        {"Socket name too long\n", "Socket name too long"},  // libdbus, for an address longer than a socket holds
        {"  Permission denied \r\n", "Permission denied"},
        {"first line\nsecond line", "first line second line"},
        {"one \n\t two\r\nthree", "one two three"},
        {"Kanal  1,2", "Kanal  1,2"},  // the message's own spaces stay
        {"\n\n", ""},
        {"", ""},
        {"No such file or directory", "No such file or directory"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::OneLine(c.given), c.line) << c.given;
}

#include "core/closest_name.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kCommands = {"list", "set", "apply", "monitor", "setup", "profile", "run", "udev-rule"};

TEST(ClosestName, SuggestsTheCommandAFewEditsAway) {
    const struct {
        const char* typed;
        const char* suggested;  // empty: none
    } cases[] = {
        {"lsit", "list"},        // two neighbours swapped
        {"moniter", "monitor"},  // one replaced
        {"seup", "setup"},       // one dropped
        {"sett", "set"},         // one added
        {"LIST", "list"},        // case aside
        {"st", "set"},           // one edit in three letters
        {"stup", "setup"},       // nearer setup than set
        {"aply", "apply"},
        {"proflie", "profile"},
        {"udevrule", "udev-rule"},
        {"calibrate", ""},
        {"x", ""},
        {"", ""},
        {"udev", ""},  // five letters short of udev-rule
        {"lst", "list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(core::ClosestName(c.typed, kCommands).value_or(""), c.suggested);
    }
}

TEST(ClosestName, TakesTheFirstOfSeveralAsCloseAndNoneFromNoNames) {
    EXPECT_EQ(core::ClosestName("sat", {"set", "sit"}), "set");
    EXPECT_EQ(core::ClosestName("sat", {"sit", "set"}), "sit");
    EXPECT_EQ(core::ClosestName("set", {}), std::nullopt);
    EXPECT_EQ(core::ClosestName("--invrt", {"--help", "--invert", "--swap"}), "--invert");
}

}  // namespace

/*
 * Checks the text form of the saved configuration in both directions. FormatSavedConfig writes
 * every key in a fixed order, and ParseSavedConfig reads that back as well as looser, hand-written
 * text. A file with a fault gives one problem line and the design state instead of a half-read
 * configuration. ProfileNamedIn is the exception: it still looks for the profile name in a file
 * that the parser refuses.
 */
#include "core/saved_config.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Short names that keep the eight-entry option tables readable: `o` is off and `X` is on.
constexpr bool o = false, X = true;

// The options are in the order x, y, z, rx, ry inverted, then swaps 1-2, 3-4 and 12-34. The
// defaults match the design state, so a row spells out just what differs from it.
core::SavedConfig Config(std::array<bool, 8> options, double channel, bool sendOnTake = true,
                         std::optional<core::AdapterReading> reading = std::nullopt, int stickMode = 2,
                         std::optional<core::SetupTarget> target = std::nullopt, std::string profile = {}) {
    // The kernel filter and the game controller setting are not named here, so they keep the
    // defaults of SavedConfig. A row that needs others has to set them itself.
    return {.options = {options, channel},
            .sendOnTake = sendOnTake,
            .reading = reading,
            .stickMode = stickMode,
            .target = target,
            .profile = std::move(profile)};
}

// Written to the file as "pair-first+channel".
constexpr core::AdapterReading kPairFirstChannel{core::SwapOrder::PairThenSingles, core::InvertSide::InputChannel};

const std::string kFirst = "# tarvik-rc configuration\n";

// Keys without a value are still written, with nothing after the equals sign. Lists come out in a
// fixed order whatever was set: inversions as x, y, z, rx, ry and swaps as 1-2, 3-4, 12-34. A new
// key changes the expected text of every row here.
TEST(SavedConfig, FormatsEveryKeyUnderTheFirstLine) {
    const struct {
        const char* name;
        core::SavedConfig config;
        std::string text;
    } cases[] = {
        {"design state", core::SavedConfig(),
         kFirst + "invert =\nswap =\nbuttons-from = 12\nsend-on-plug = yes\nadapter-reading =\nstick-mode = 2\ntarget "
                  "=\nkernel-filter = off\ngame-controller = sticks\nprofile =\n"},
        {"all set, 3, not sent", Config({X, X, X, X, X, X, X, X}, 3, false),
         kFirst + "invert = x,y,z,rx,ry\nswap = 1-2,3-4,12-34\nbuttons-from = 3\nsend-on-plug = no\nadapter-reading "
                  "=\nstick-mode = 2\ntarget =\nkernel-filter = off\ngame-controller = sticks\nprofile =\n"},
        {"Y and the pair swap, 5", Config({o, X, o, o, o, o, o, X}, 5),
         kFirst + "invert = y\nswap = 12-34\nbuttons-from = 5\nsend-on-plug = yes\nadapter-reading =\nstick-mode = "
                  "2\ntarget =\nkernel-filter = off\ngame-controller = sticks\nprofile =\n"},
        {"rX, 3-4, channel written as it is sent", Config({o, o, o, X, o, o, X, o}, 9.75),
         kFirst + "invert = rx\nswap = 3-4\nbuttons-from = 9\nsend-on-plug = yes\nadapter-reading =\nstick-mode = "
                  "2\ntarget =\nkernel-filter = off\ngame-controller = sticks\nprofile =\n"},
        {"the reading a setup confirmed", Config({o, o, o, o, o, X, o, X}, 12, true, kPairFirstChannel),
         kFirst + "invert =\nswap = 1-2,12-34\nbuttons-from = 12\nsend-on-plug = yes\nadapter-reading = "
                  "pair-first+channel\nstick-mode = 2\ntarget =\nkernel-filter = off\ngame-controller = "
                  "sticks\nprofile =\n"},
        {"a profile a setup made for a joystick game",
         Config({o, X, o, o, o, o, o, o}, 12, true, std::nullopt, 2, core::SetupTarget::Joystick,
                "Liftoff / Quad \u2708"),
         kFirst +
             "invert = y\nswap =\nbuttons-from = 12\nsend-on-plug = yes\nadapter-reading =\nstick-mode = 2\n"
             "target = joystick\nkernel-filter = off\ngame-controller = sticks\nprofile = Liftoff / Quad \u2708\n"},
        {"a profile that keeps the kernel's filters and leaves SDL its own mapping",
         [] {
             // Built by hand because Config has no parameters for the kernel filter and the game
             // controller.
             core::SavedConfig config;
             config.kernelFilter = core::KernelFilter::Keep;
             config.gameController = core::GameController::AsSdl;
             config.profile = "Old sim";
             return config;
         }(),
         kFirst + "invert =\nswap =\nbuttons-from = 12\nsend-on-plug = yes\nadapter-reading =\nstick-mode = 2\n"
                  "target =\nkernel-filter = keep\ngame-controller = as-sdl\nprofile = Old sim\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::FormatSavedConfig(c.config), c.text);
        // The expected text is parsed again, so a key that is written but not read back fails
        // here.
        const core::ParsedConfig parsed = core::ParseSavedConfig(c.text);
        EXPECT_EQ(parsed.problem, "");
        core::SavedConfig expected = c.config;
        // The channel is written as a whole number with its fraction dropped, so 9.75 comes back
        // as 9. The expected value is cut the same way before the comparison.
        expected.options.firstButtonChannel = static_cast<int>(expected.options.firstButtonChannel);
        EXPECT_EQ(parsed.config, expected);
    }
}

// Covers what the parser accepts beyond its own output. Blanks and tabs around keys, values and
// list entries are dropped, and lines may end in CR LF or, at the end of the file, in nothing. A
// line whose first character after blanks is # is a comment, so the "# swap = 1-2" row sets no
// swap. Axis names match in either case, as "X , Ry" shows, and a repeated name counts once. A
// missing key keeps its default, which lets files from before a key existed still load.
TEST(SavedConfig, ReadsWhatAPersonWrites) {
    const struct {
        const char* name;
        std::string text;
        core::SavedConfig config;
    } cases[] = {
        {"only the first line", kFirst, {}},
        {"first line without a line end", "# tarvik-rc configuration", {}},
        {"missing keys keep the design state", kFirst + "invert = y\n", Config({o, X, o, o, o, o, o, o}, 12)},
        {"blanks, tabs, comments, empty lines, no last line end",
         kFirst + "\n# mine\n  invert\t=  X , Ry \n\n   # swap = 1-2\nbuttons-from=7",
         Config({X, o, o, o, X, o, o, o}, 7)},
        {"Windows line ends", "# tarvik-rc configuration\r\nswap = 1-2\r\nsend-on-plug = no\r\n",
         Config({o, o, o, o, o, X, o, o}, 12, false)},
        {"a name twice in a list", kFirst + "invert = z,rx,z\n", Config({o, o, X, X, o, o, o, o}, 12)},
        {"leading zero", kFirst + "buttons-from = 03\n", Config({o, o, o, o, o, o, o, o}, 3)},
        {"both ends of the range", kFirst + "buttons-from = 12\n", Config({o, o, o, o, o, o, o, o}, 12)},
        {"a reading", kFirst + "adapter-reading =  pair-last+axis \n",
         Config({o, o, o, o, o, o, o, o}, 12, true, core::kAdapterReadings[0])},
        {"Mode 1", kFirst + "stick-mode = 1\n", Config({o, o, o, o, o, o, o, o}, 12, true, std::nullopt, 1)},
        {"a file from before readings were saved", kFirst + "invert =\nswap =\nbuttons-from = 12\nsend-on-plug = yes\n", {}},
        {"UTF-8 in a comment", kFirst + "# Kanäle für den Sender \xF0\x9F\x9B\xA9\nswap = 3-4\n",
         Config({o, o, o, o, o, o, X, o}, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const core::ParsedConfig parsed = core::ParseSavedConfig(c.text);
        EXPECT_EQ(parsed.problem, "");
        EXPECT_EQ(parsed.config, c.config);
    }
}

TEST(SavedConfig, RefusesAFileThatIsNotOneWithTheDesignStateAndOneLine) {
    const struct {
        const char* name;
        // The NUL row passes a length of 12 because a string built from a plain literal would end
        // at the NUL and lose the fault.
        std::string text;
        // For a bad UTF-8 sequence the byte named is its first one: 0xC2 for C2 9B, 0xE2 for one
        // cut off at the end. An unknown key is shown up to 40 characters, then "...", so 60
        // letters do not flood the message. A # after a value belongs to the value, which is why
        // "1-2 # mine" is refused. The overlong row has 26 + 16384 bytes, over the limit of 16384.
        std::string problem;
    } cases[] = {
        {"empty", "", "empty, so not a tarvik-rc configuration"},
        {"another program's file", "[General]\ninvert = y\n",
         "the first line is not \"# tarvik-rc configuration\", so not a tarvik-rc configuration"},
        {"first line not first", "\n" + kFirst,
         "the first line is not \"# tarvik-rc configuration\", so not a tarvik-rc configuration"},
        {"byte order mark", "\xEF\xBB\xBF" + kFirst,
         "the first line is not \"# tarvik-rc configuration\", so not a tarvik-rc configuration"},
        {"overlong", kFirst + std::string(16 * 1024, '#'), "longer than 16384 bytes, so not a tarvik-rc configuration"},
        {"NUL", kFirst + std::string("invert = y\0\n", 12), "line 2: not UTF-8 text (byte 0x00)"},
        {"escape", kFirst + "\n# \x1B[2J\n", "line 3: not UTF-8 text (byte 0x1B)"},
        {"carriage return inside a line", kFirst + "invert = y\rswap = 1-2\n", "line 2: not UTF-8 text (byte 0x0D)"},
        {"Latin-1", kFirst + "# Kan\xE4le\n", "line 2: not UTF-8 text (byte 0xE4)"},
        {"overlong UTF-8 form of '/'", kFirst + "# \xC0\xAF\n", "line 2: not UTF-8 text (byte 0xC0)"},
        {"UTF-16 surrogate", kFirst + "# \xED\xA0\x80\n", "line 2: not UTF-8 text (byte 0xED)"},
        {"C1 control", kFirst + "# \xC2\x9B" "2J\n", "line 2: not UTF-8 text (byte 0xC2)"},
        {"sequence cut off at the end", kFirst + "# \xE2\x82", "line 2: not UTF-8 text (byte 0xE2)"},
        {"no equals sign", kFirst + "invert y\n", "line 2: expected key = value, found \"invert y\""},
        {"no key", kFirst + " = y\n", "line 2: expected key = value, found \"= y\""},
        {"unknown key", kFirst + "invert = y\ncolour = red\n", "line 3: unknown key \"colour\""},
        {"key of another case", kFirst + "Invert = y\n", "line 2: unknown key \"Invert\""},
        {"long unknown key cut short", kFirst + std::string(60, 'k') + " = 1\n",
         "line 2: unknown key \"" + std::string(40, 'k') + "...\""},
        {"duplicate key", kFirst + "swap = 1-2\n\nswap = 3-4\n", "line 4: \"swap\" given twice (first on line 2)"},
        {"unknown axis", kFirst + "invert = x,w\n", "line 2: invert: \"w\" is not one of x, y, z, rx, ry"},
        {"empty name in a list", kFirst + "invert = x,\n", "line 2: invert: \"\" is not one of x, y, z, rx, ry"},
        {"unknown swap", kFirst + "swap = 2-3\n", "line 2: swap: \"2-3\" is not one of 1-2, 3-4, 12-34"},
        {"channel below", kFirst + "buttons-from = 2\n", "line 2: buttons-from: \"2\" is not a channel from 3 to 12"},
        {"channel above", kFirst + "buttons-from = 13\n", "line 2: buttons-from: \"13\" is not a channel from 3 to 12"},
        {"channel negative", kFirst + "buttons-from = -5\n",
         "line 2: buttons-from: \"-5\" is not a channel from 3 to 12"},
        {"channel with sign", kFirst + "buttons-from = +5\n",
         "line 2: buttons-from: \"+5\" is not a channel from 3 to 12"},
        {"channel fraction", kFirst + "buttons-from = 5.5\n",
         "line 2: buttons-from: \"5.5\" is not a channel from 3 to 12"},
        {"channel too big for int", kFirst + "buttons-from = 99999999999999999999\n",
         "line 2: buttons-from: \"99999999999999999999\" is not a channel from 3 to 12"},
        {"channel missing", kFirst + "buttons-from =\n", "line 2: buttons-from: \"\" is not a channel from 3 to 12"},
        {"send-on-plug other word", kFirst + "send-on-plug = true\n",
         "line 2: send-on-plug: \"true\" is neither yes nor no"},
        {"send-on-plug other case", kFirst + "send-on-plug = Yes\n",
         "line 2: send-on-plug: \"Yes\" is neither yes nor no"},
        {"unknown reading", kFirst + "adapter-reading = pair-last\n",
         "line 2: adapter-reading: \"pair-last\" is not one of pair-last+axis, pair-last+channel, pair-first+axis, "
         "pair-first+channel"},
        {"reading of another case", kFirst + "adapter-reading = Pair-Last+Axis\n",
         "line 2: adapter-reading: \"Pair-Last+Axis\" is not one of pair-last+axis, pair-last+channel, "
         "pair-first+axis, pair-first+channel"},
        {"stick mode other than 1 or 2", kFirst + "stick-mode = 3\n", "line 2: stick-mode: \"3\" is neither 1 nor 2"},
        {"kernel-filter other word", kFirst + "kernel-filter = on\n",
         "line 2: kernel-filter: \"on\" is neither off nor keep"},
        {"game-controller other word", kFirst + "game-controller = gamepad\n",
         "line 2: game-controller: \"gamepad\" is neither sticks nor as-sdl"},
        {"unknown target", kFirst + "target = gamepad\n", "line 2: target: \"gamepad\" is not one of rc, joystick"},
        {"profile name too long", kFirst + "profile = " + std::string(65, 'p') + "\n",
         "line 2: profile: a profile name has at most 64 characters, not 65"},
        {"profile name with a tab", kFirst + "profile = a\tb\n", "line 2: profile: a profile name is printable UTF-8 text"},
        {"value after a good one", kFirst + "invert = y\nswap = 1-2 # mine\n",
         "line 3: swap: \"1-2 # mine\" is not one of 1-2, 3-4, 12-34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const core::ParsedConfig parsed = core::ParseSavedConfig(c.text);
        EXPECT_EQ(parsed.problem, c.problem);
        // Good lines before the fault must not show through: with "invert = y" followed by an
        // unknown key, y still comes back not inverted.
        EXPECT_EQ(parsed.config, core::SavedConfig{});
    }
}

// What run sends back after a game when the main file is damaged: the profile a sound line of it still names.
TEST(SavedConfig, ADamagedFileStillNamesTheProfileOnASoundLine) {
    // A bad line elsewhere, whether a wrong value, garbage or a repeated key, does not hide the
    // profile. The checks on the whole file still hold: with a wrong first line or too many bytes
    // nothing is taken from it, even though a good profile line is there. The name itself has to
    // pass the profile name rules, so "a\tb" gives nothing.
    const struct {
        const char* name;
        std::string text;
        std::string profile;
    } cases[] = {
        {"a bad value elsewhere", kFirst + "invert = w\nprofile = Quad\n", "Quad"},
        {"a line of garbage before", kFirst + "garbage\nprofile = Liftoff / Quad\n", "Liftoff / Quad"},
        {"a repeated key", kFirst + "swap = 1-2\nswap = 3-4\nprofile = Plane\n", "Plane"},
        {"no profile line", kFirst + "invert = w\n", ""},
        {"a profile line that is bad", kFirst + "invert = w\nprofile = a\tb\n", ""},
        {"someone else's file", "# other\nprofile = Quad\n", ""},
        {"too long", kFirst + "profile = Quad\n" + std::string(core::kSavedConfigMaxBytes, '#'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result covers both no profile line and one that cannot be used; the caller
        // cannot tell the two apart from it.
        EXPECT_EQ(core::ProfileNamedIn(c.text), c.profile);
    }
}

}  // namespace

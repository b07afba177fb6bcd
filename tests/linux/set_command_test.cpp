/*
 * Exercises the `set` command end to end: each test puts fake hidraw nodes in a Testbed, runs
 * tarvik-rc as a command and compares its exit code with the one expected. Successful runs must
 * deliver exactly one three-byte report to the chosen node. Refused runs must leave the attached
 * nodes empty and create no configuration file, and their message on standard error is compared
 * word for word. The table-driven tests that keep one Testbed for all their cases read the node
 * after every run, so each case starts with nothing pending.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "scratch.h"
#include "testbed.h"

namespace {

// The adapter's descriptor with an output report of 3 data bytes instead of 2.
constexpr const char* kLongerOutputDescriptor =
    "05 01 09 04 A1 01 09 30 15 00 26 FF 03 75 10 95 01 81 02 06 00 FF 09 01 75 08 95 03 91 02 C0";

// Built from iterators rather than from a literal, because the reports begin with 0x00 and a C
// string would end at that byte.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// The first byte stays 00, the second collects the options as bits and the third is the first
// button channel. Inversions of x, y, z, rx and ry are 0x01, 0x02, 0x04, 0x08 and 0x10; swaps 1-2,
// 3-4 and 12-34 are 0x20, 0x40 and 0x80. So inverting X and Ry with swap 3-4 gives 0x01 + 0x10 +
// 0x40 = 0x51. Names are accepted in either case, and repeating --invert adds to the set: z, rx, z
// gives 0x04 + 0x08 = 0x0C.
TEST(SetCommand, WritesExactlyTheReportOfTheOptionsNamed) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const struct {
        // What follows "set" on the command line. An option left out does not keep an earlier
        // case's value: with none at all the report is no inversions, no swaps and channel 12
        // (0x0C).
        std::vector<std::string> arguments;
        std::string written;
        // The whole of standard output, line end included; it also labels the case in a failure
        // message.
        const char* said;
    } cases[] = {
        {{}, Bytes({0x00, 0x00, 0x0C}), "wrote 00 00 0C to /dev/hidraw0\n"},
        {{"--invert", "y", "--buttons-from", "5"}, Bytes({0x00, 0x02, 0x05}), "wrote 00 02 05 to /dev/hidraw0\n"},
        {{"--invert", "x,y,z,rx,ry", "--swap", "1-2,3-4,12-34", "--buttons-from", "3"}, Bytes({0x00, 0xFF, 0x03}),
         "wrote 00 FF 03 to /dev/hidraw0\n"},
        {{"--swap", "12-34"}, Bytes({0x00, 0x80, 0x0C}), "wrote 00 80 0C to /dev/hidraw0\n"},
        {{"--swap", "1-2,3-4,12-34"}, Bytes({0x00, 0xE0, 0x0C}), "wrote 00 E0 0C to /dev/hidraw0\n"},
        {{"--invert", "X,Ry", "--swap", "3-4"}, Bytes({0x00, 0x51, 0x0C}), "wrote 00 51 0C to /dev/hidraw0\n"},
        {{"--invert", "z", "--invert", "rx", "--invert", "z"}, Bytes({0x00, 0x0C, 0x0C}), "wrote 00 0C 0C to /dev/hidraw0\n"},
        {{"--swap", "1-2", "--buttons-from", "10", "--device", "/dev/hidraw0"}, Bytes({0x00, 0x20, 0x0A}),
         "wrote 00 20 0A to /dev/hidraw0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const CommandResult result = RunTarvik([&] {
            std::vector<std::string> arguments{"set"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            return arguments;
        }());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.said);
        EXPECT_EQ(result.err, "");
        // Asks for one byte more than a report has, so that a write that is too long would not
        // pass as equal.
        EXPECT_EQ(ReadArrived(node, 4), c.written);
    }
}

// The channel goes out as its own number, not as an offset from 3: channel 10 is sent as 0x0A. The
// loop covers both ends of the accepted range; 2 and 13, just outside it, are among the refused
// arguments in the next test.
TEST(SetCommand, SendsEveryFirstButtonChannelAsItsByte) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    for (int channel = 3; channel <= 12; ++channel) {
        const CommandResult result = RunTarvik({"set", "--buttons-from", std::to_string(channel)});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadArrived(node, 4), Bytes({0x00, 0x00, static_cast<unsigned char>(channel)})) << channel;
    }
}

// One line says what is wrong, in the command's words, and one more where the usage is; the error does not
// scroll away behind the whole help.
TEST(SetCommand, RefusesBadArgumentsInOneLineAndWritesNothing) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    // Second line of the message once the command is known to be "set". The misspelt "sett" is
    // refused before that, so its case points to the general help instead.
    const std::string setHelp = "Try \"tarvik-rc set --help\" for more information.\n";
    const struct {
        // The complete command line, unlike in the first test, because one case misspells the
        // command itself.
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"set", "--buttons-from", "2"},
         "tarvik-rc: --buttons-from takes a channel from 3 to 12, not \"2\"\n" + setHelp},
        {{"set", "--buttons-from", "13"},
         "tarvik-rc: --buttons-from takes a channel from 3 to 12, not \"13\"\n" + setHelp},
        {{"set", "--buttons-from", "abc"},
         "tarvik-rc: --buttons-from takes a channel from 3 to 12, not \"abc\"\n" + setHelp},
        {{"set", "--buttons-from=5x"},
         "tarvik-rc: --buttons-from takes a channel from 3 to 12, not \"5x\"\n" + setHelp},
        {{"set", "--buttons-from", "5", "--buttons-from", "6"}, "tarvik-rc: --buttons-from is given twice\n" + setHelp},
        {{"set", "--invert", "x,w"}, "tarvik-rc: --invert takes x, y, z, rx or ry, not \"w\"\n" + setHelp},
        {{"set", "--invert"}, "tarvik-rc: --invert needs a value\n" + setHelp},
        {{"set", "--invert", "--swap", "1-2"}, "tarvik-rc: --invert needs a value\n" + setHelp},
        {{"set", "--swap", "2-3"}, "tarvik-rc: --swap takes 1-2, 3-4 or 12-34, not \"2-3\"\n" + setHelp},
        {{"set", "--kernel-filter", "on"}, "tarvik-rc: --kernel-filter takes off or keep, not \"on\"\n" + setHelp},
        {{"set", "--colour"}, "tarvik-rc: unknown option \"--colour\"\n" + setHelp},
        {{"set", "--invrt", "x"}, "tarvik-rc: unknown option \"--invrt\"; did you mean \"--invert\"?\n" + setHelp},
        {{"set", "y"}, "tarvik-rc: unexpected argument \"y\"\n" + setHelp},
        {{"sett", "--invert", "y"},
         "tarvik-rc: unknown command \"sett\"; did you mean \"set\"?\nTry \"tarvik-rc --help\" for more "
         "information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CommandResult result = RunTarvik(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        // Read within the loop, so that a stray write is blamed on the case that made it.
        EXPECT_EQ(ReadArrived(node, 3), "");
    }
    // One look after the loop is enough: the cases share this home, so a file saved by any of them
    // would still be there.
    EXPECT_FALSE(std::filesystem::exists(home.ConfigFile()));
}

// One situation in which `set` finds no single adapter to write to. Exit code 3 means that no
// attached adapter matches, 4 that several do and none was named.
struct RefusalCase {
    const char* name;
    // Attached before the run and each checked afterwards for stray bytes; may be empty.
    std::vector<Testbed::Device> devices;
    std::vector<std::string> arguments;
    int exitCode;
    const char* err;
};

TEST(SetCommand, WritesNothingWithoutExactlyOneAdapter) {
    const ScratchConfigHome home;
    const std::string adapter = kAdapterDescriptor;
    // Stops where kLongerOutputDescriptor goes on with 03, so the last item lacks a byte.
    const std::string cutShort = "05 01 09 04 A1 01 09 30 15 00 26 FF";
    const RefusalCase cases[] = {
        {"nothing attached", {}, {}, 3, "tarvik-rc: no adapter attached\n"},
        {"other product", {{0, adapter, 0x1111}}, {}, 3,
         "tarvik-rc: no adapter attached\n"},
        {"another output length", {{0, kLongerOutputDescriptor}}, {}, 3,
         "tarvik-rc: no adapter attached\n"},
        {"descriptor cut short", {{0, cutShort}}, {}, 3, "tarvik-rc: no adapter attached\n"},
        {"malformed descriptor", {{0, "C0" + adapter}}, {}, 3,
         "tarvik-rc: no adapter attached\n"},
        {"two adapters", {{0, adapter}, {1, adapter}}, {}, 4,
         "tarvik-rc: 2 adapters attached (/dev/hidraw0, /dev/hidraw1); choose one with --device\n"},
        {"device that is no adapter", {{0, adapter}}, {"--device", "/dev/hidraw1"}, 3,
         "tarvik-rc: /dev/hidraw1 is not an attached adapter (see tarvik-rc list)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Testbed for each case, since devices left from the case before would change how
        // many adapters are found.
        Testbed bed;
        for (const auto& device : c.devices) bed.AddHidraw(device);
        std::vector<std::string> arguments{"set"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult result = RunTarvik(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        // Looks at every attached node, not just the first: with two adapters, a write to either
        // would be a wrong guess.
        for (const auto& device : c.devices) EXPECT_EQ(ReadArrived(bed.NodeFd(device.number), 3), "");
    }
    EXPECT_FALSE(std::filesystem::exists(home.ConfigFile()));
}

// The counterpart of the two-adapter refusal: --device settles the choice. Inverting x sets 0x01,
// and the channel stays at its default of 12.
TEST(SetCommand, WritesToTheAdapterNamedAmongSeveral) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    bed.AddHidraw({1, kAdapterDescriptor});
    const CommandResult result = RunTarvik({"set", "--invert", "x", "--device", "/dev/hidraw1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadArrived(bed.NodeFd(1), 4), Bytes({0x00, 0x01, 0x0C}));
    // The node not named must stay empty, which a command that wrote to all adapters would fail.
    EXPECT_EQ(ReadArrived(bed.NodeFd(0), 3), "");
}

TEST(SetCommand, NodeWithoutWritePermissionIsRefusedWithTheFix) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    // Fetched before the mode changes; chmod affects later opens, not a descriptor already open.
    const int node = bed.NodeFd(0);
    // Run as root, the command is run as nobody instead; otherwise the node is made read-only.
    if (::geteuid() != 0) {
        // 0444 takes write permission from the owner too. If this failed, the command could write
        // as usual and the refusal would not be tested, hence ASSERT.
        ASSERT_EQ(::chmod("/dev/hidraw0", 0444), 0);
    }
    const CommandResult result = RunTarvik({"set", "--invert", "y"}, RunAs::UserWithoutWriteAccess);
    // 5 is for a node that may not be written, as against 6 in the next test, where the write
    // itself fails.
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              "tarvik-rc: permission denied on /dev/hidraw0; install the udev rule, then re-plug the adapter: "
              "tarvik-rc udev-rule | sudo tee /etc/udev/rules.d/70-tarvik-rc.rules\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadArrived(node, 3), "");
    EXPECT_FALSE(std::filesystem::exists(home.ConfigFile()));
}

TEST(SetCommand, WriteThatFailsIsReportedAndNotClaimed) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    // /dev/full can be opened for writing, but every write to it fails with ENOSPC. That takes the
    // command past the permission check and makes the write the step that fails.
    bed.RedirectNode(0, "/dev/full");
    const CommandResult result = RunTarvik({"set", "--swap", "3-4"});
    EXPECT_EQ(result.exitCode, 6);
    // Names the bytes that did not go out: swap 3-4 alone is 0x40, with channel 12 as 0x0C.
    EXPECT_EQ(result.err, "tarvik-rc: writing 00 40 0C to /dev/hidraw0 failed: No space left on device\n");
    // No "wrote" line may appear, since the report never reached the adapter.
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(home.ConfigFile()));
}

}  // namespace

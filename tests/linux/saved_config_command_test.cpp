// `tarvik-rc set` saving what the adapter took, and `tarvik-rc apply` sending it again.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "scratch.h"
#include "testbed.h"

namespace {

// Runs the tarvik-rc command with XDG_CONFIG_HOME pointing into a scratch folder and compares its
// exit code, its printed text, the bytes that reached a hidraw node and the configuration file on
// disk. `set` is followed from its arguments to the node and the file, `apply` from the file to
// the node. Each test creates its ScratchConfigHome before running a command, since the command
// takes that variable from this process. Tests that loop over a table keep one home and one node
// for all rows, so the file one row leaves is still there for the next.
const std::string kFirst = "# tarvik-rc configuration\n";

// Built from iterators because the expected reports start with 0x00, where a string made from a C
// string would end.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// The whole file as `set` should write it. Tests compare it byte for byte, so key order and
// spacing count. Keys without a parameter here hold the value expected when no row touches them.
std::string Saved(const std::string& invert, const std::string& swap, int buttonsFrom, const char* sendOnPlug,
                  const char* kernelFilter = "off") {
    // An empty value gives "swap =" with no space after the sign, a filled one "swap = 1-2".
    const auto line = [](const char* key, const std::string& value) {
        return std::string(key) + (value.empty() ? " =" : " = " + value) + "\n";
    };
    return kFirst + line("invert", invert) + line("swap", swap) + line("buttons-from", std::to_string(buttonsFrom)) +
           line("send-on-plug", sendOnPlug) + line("adapter-reading", "") + line("stick-mode", "2") +
           line("target", "") + line("kernel-filter", kernelFilter) + line("game-controller", "sticks") +
           line("profile", "");
}

// An existing folder is no error here, so rows can call this repeatedly.
void MakeFolderFor(const std::string& file) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
}

// Options left out of a `set` go back to their defaults instead of staying as saved: the second
// row passes just --swap, so invert y is dropped and buttons-from returns from 5 to 12.
// send-on-plug and kernel-filter are the exceptions, carried over from the old file.
TEST(SavedConfigCommands, SetSavesWhatTheAdapterTookKeepingSendOnPlug) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const struct {
        const char* name;
        std::string before;  // the file before, or none when empty
        std::vector<std::string> arguments;
        std::string after;
        std::string err;
    } cases[] = {
        {"no file yet: folders made, send-on-plug yes", "", {"--invert", "y", "--buttons-from", "5"},
         Saved("y", "", 5, "yes"), ""},
        {"replaces the file it made", Saved("y", "", 5, "yes"), {"--swap", "12-34,1-2"},
         Saved("", "1-2,12-34", 12, "yes"), ""},
        {"keeps send-on-plug no", kFirst + "send-on-plug = no\n", {"--invert", "X,Ry"}, Saved("x,ry", "", 12, "no"), ""},
        {"a damaged file is replaced and said so", kFirst + "colour = red\n", {"--invert", "z"},
         Saved("z", "", 12, "yes"),
         "tarvik-rc: " + home.ConfigFile() + ": line 2: unknown key \"colour\"; replaced it\n"},
        {"--kernel-filter keep is saved", Saved("z", "", 12, "yes"), {"--kernel-filter", "keep"},
         Saved("", "", 12, "yes", "keep"), ""},
        {"without --kernel-filter the saved keep stays", Saved("", "", 12, "yes", "keep"), {"--invert", "y"},
         Saved("y", "", 12, "yes", "keep"), ""},
        {"--kernel-filter off is saved", Saved("y", "", 12, "yes", "keep"), {"--kernel-filter", "off"},
         Saved("", "", 12, "yes"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without a file has to come first: later it would find the file of the row
        // before, and the folder would exist already.
        if (!c.before.empty()) {
            MakeFolderFor(home.ConfigFile());
            WriteFile(home.ConfigFile(), c.before);
        }
        std::vector<std::string> arguments{"set"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult result = RunTarvik(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(ReadArrived(node, 4).size(), 3u);
        EXPECT_EQ(ReadFile(home.ConfigFile()), c.after);
    }
    // The first row made no folder itself, so this one comes from the command, and later calls of
    // MakeFolderFor left it alone. The mask 07777 also covers the setuid, setgid and sticky bits.
    struct stat folder {};
    ASSERT_EQ(::stat(std::filesystem::path(home.ConfigFile()).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
}

TEST(SavedConfigCommands, SetWhoseSaveFailsSaysSoWithItsOwnExitCode) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string folder = std::filesystem::path(home.ConfigFile()).parent_path();
    // Opening a path below a regular file fails with ENOTDIR even for root, which a folder without
    // write permission would not ensure.
    WriteFile(folder, "");  // a file where the folder belongs

    const CommandResult result = RunTarvik({"set", "--invert", "y"});
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(result.out, "wrote 00 02 0C to /dev/hidraw0\n");
    EXPECT_EQ(result.err, "tarvik-rc: cannot save " + home.ConfigFile() + ": cannot create a file in " + folder +
                              ": Not a directory\n");
    // The adapter has its report although the save failed, so exit code 7 means sent but not
    // saved. The middle byte 0x02 is the inverted y, 0x0C the default buttons-from 12.
    EXPECT_EQ(ReadArrived(node, 4), Bytes({0x00, 0x02, 0x0C}));
}

TEST(SavedConfigCommands, ApplySendsTheSavedConfiguration) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    MakeFolderFor(home.ConfigFile());
    // The second byte adds up flags: y 0x02, rx 0x08 and swap 12-34 0x80 make 0x8A; x 0x01 with
    // 0x60 for both swaps 1-2 and 3-4 makes 0x61. The third is buttons-from, so 10 is 0x0A. The
    // handwritten row also covers a blank line, a comment, a CRLF ending and absent keys, which
    // count as unset.
    const struct {
        const char* name;
        std::string file;
        std::string written;
    } cases[] = {
        {"all keys", Saved("y,rx", "12-34", 5, "yes"), Bytes({0x00, 0x8A, 0x05})},
        {"sent also when send-on-plug is no", Saved("x", "1-2,3-4", 3, "no"), Bytes({0x00, 0x61, 0x03})},
        {"written by hand, keys missing", kFirst + "\n# mine\nbuttons-from = 10\r\n", Bytes({0x00, 0x00, 0x0A})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(home.ConfigFile(), c.file);
        const CommandResult result = RunTarvik({"apply"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(ReadArrived(node, 4), c.written);
        // `apply` must leave the file as it was, even one with keys missing.
        EXPECT_EQ(ReadFile(home.ConfigFile()), c.file);
    }
}

TEST(SavedConfigCommands, ApplySendsWhatSetSavedToTheAdapterNamed) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    bed.AddHidraw({1, kAdapterDescriptor});
    const CommandResult set = RunTarvik({"set", "--invert", "x,rx", "--buttons-from", "8", "--device", "/dev/hidraw0"});
    // Stops here on failure, since without a saved file `apply` would send the default and the
    // checks below would mislead.
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(ReadArrived(bed.NodeFd(0), 4), Bytes({0x00, 0x09, 0x08}));

    const CommandResult apply = RunTarvik({"apply", "--device", "/dev/hidraw1"});
    EXPECT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_EQ(apply.out, "wrote 00 09 08 to /dev/hidraw1\n");
    EXPECT_EQ(ReadArrived(bed.NodeFd(1), 4), Bytes({0x00, 0x09, 0x08}));
    // The report from `set` was read above, so anything found now would come from `apply` writing
    // to the wrong adapter.
    EXPECT_EQ(ReadArrived(bed.NodeFd(0), 3), "");

    // With two adapters and no --device the command refuses with exit code 4 instead of choosing
    // one.
    const CommandResult several = RunTarvik({"apply"});
    EXPECT_EQ(several.exitCode, 4);
}

TEST(SavedConfigCommands, ApplyWithoutAUsableFileSendsTheDefaultWithOneLine) {
    const ScratchConfigHome home;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string file = home.ConfigFile();
    // "no file" must stay first, as later rows leave a file behind. The binary content needs its
    // explicit length 9 to keep the two trailing zero bytes, and its literal is split because the
    // E of "ELF" would otherwise be read as part of the hex escape.
    const struct {
        const char* name;
        std::string content;  // none when empty
        std::string err;
    } cases[] = {
        {"no file", "", "tarvik-rc: no saved configuration in " + file + "; sending the default configuration\n"},
        {"damaged", kFirst + "buttons-from = 13\n",
         "tarvik-rc: " + file + ": line 2: buttons-from: \"13\" is not a channel from 3 to 12; "
                                "sending the default configuration\n"},
        {"foreign", "<?xml version=\"1.0\"?>\n",
         "tarvik-rc: " + file + ": the first line is not \"# tarvik-rc configuration\", so not a tarvik-rc "
                                "configuration; sending the default configuration\n"},
        {"binary", std::string("\x7F" "ELF\x02\x01\x01\0\0", 9),
         "tarvik-rc: " + file + ": line 1: not UTF-8 text (byte 0x7F); sending the default configuration\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty()) {
            MakeFolderFor(file);
            WriteFile(file, c.content);
        }
        const CommandResult result = RunTarvik({"apply"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "wrote 00 00 0C to /dev/hidraw0\n");
        EXPECT_EQ(ReadArrived(node, 4), Bytes({0x00, 0x00, 0x0C}));
        // The fallback is sent but not saved: a missing file stays missing and an unusable one
        // keeps its content.
        if (c.content.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file));
        } else {
            EXPECT_EQ(ReadFile(file), c.content);
        }
    }
}

// Sets up no Testbed, because help has to work without an adapter. Finding the scratch path shows
// that the text follows XDG_CONFIG_HOME.
TEST(SavedConfigCommands, HelpNamesTheFile) {
    const ScratchConfigHome home;
    for (const char* command : {"set", "apply"}) {
        SCOPED_TRACE(command);
        const CommandResult result = RunTarvik({command, "--help"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.out.find(home.ConfigFile()), std::string::npos) << result.out;
    }
}

}  // namespace

/*
 * Runs the profile commands as a user would and checks exit code, standard output and standard
 * error, and in the first test also the bytes that reach the adapter. Each test has its own
 * configuration home and testbed, and most begin with a configuration that knows no profiles. The
 * tables of steps are sequences: a step works on what the ones before it left on disk, so their
 * order matters. In them, exit code 10 goes with something not found and 11 with a request refused
 * to protect or reject what is there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "core/profile_name.h"
#include "core/saved_config.h"
#include "scratch.h"
#include "testbed.h"

namespace {

// Built from a list because the reports start with a zero byte, at which a string made from a
// plain literal would end.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

const std::string kFirst = "# tarvik-rc configuration\n";

// The configuration saved before profiles existed: invert x, buttons from 7, not sent on a plug.
void SaveBefore(const ScratchConfigHome& home) {
    // Only the configuration's own folder is made here, not the profiles folder in it.
    std::filesystem::create_directories(std::filesystem::path(home.ConfigFile()).parent_path());
    WriteFile(home.ConfigFile(), kFirst + "invert = x\nbuttons-from = 7\nsend-on-plug = no\n");
}

std::string ProfilesFolder(const ScratchConfigHome& home) {
    return std::filesystem::path(home.ConfigFile()).parent_path() / "profiles";
}

// Follows two profiles through use, change, rename and removal, with an adapter attached to show
// what each step sends.
TEST(ProfileCommand, UseSendsTheProfileAndMakesItTheOneInUse) {
    const ScratchConfigHome home;
    SaveBefore(home);
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    ASSERT_EQ(RunTarvik({"set", "--invert", "y", "--swap", "3-4", "--buttons-from", "5"}).exitCode, 0);
    // Report ID 0, then 42 for the swap and the inversion together, then channel 5. Reading it
    // here keeps this write from being taken for one of the first step's, which expects none.
    ASSERT_EQ(ReadArrived(node, 4), Bytes({0x00, 0x42, 0x05}));
    // Saves a copy of the settings in use without switching to it: the first list below still
    // marks Default. The slash and the spaces in the name must survive the way to disk and back.
    ASSERT_EQ(RunTarvik({"profile", "save", "Liftoff / Quad"}).exitCode, 0);

    // `set` changes the profile in use and starts from defaults, not from what was saved: after
    // buttons from 5, "--invert x" alone sends 00 01 0C, with no swap and channel 12. Going to the
    // other profile and back then shows that Default kept 01 0C and the other one 42 05. The later
    // refusals leave both in place, and renaming the profile in use keeps it in use, as the last
    // list shows.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
        std::string written;
    } steps[] = {
        // The first use made what was saved the profile Default, and set saved into it.
        {{"profile", "list"}, 0, "* Default\n  Liftoff / Quad\n", "", ""},
        {{"profile", "use", "Default"},
         0,
         "wrote 00 42 05 to /dev/hidraw0\n\"Default\" is in use: swap 3-4, invert y, buttons from channel 5\n",
         "",
         Bytes({0x00, 0x42, 0x05})},
        {{"set", "--invert", "x"}, 0, "wrote 00 01 0C to /dev/hidraw0\n", "", Bytes({0x00, 0x01, 0x0C})},
        {{"profile", "use", "Liftoff / Quad"},
         0,
         "wrote 00 42 05 to /dev/hidraw0\n\"Liftoff / Quad\" is in use: swap 3-4, invert y, buttons from channel 5\n",
         "",
         Bytes({0x00, 0x42, 0x05})},
        {{"profile", "list"}, 0, "  Default\n* Liftoff / Quad\n", "", ""},
        {{"profile", "use", "Default", "--device", "/dev/hidraw0"},
         0,
         "wrote 00 01 0C to /dev/hidraw0\n\"Default\" is in use: invert x, buttons from channel 12\n",
         "",
         Bytes({0x00, 0x01, 0x0C})},
        {{"profile", "use", "Heli"}, 10, "", "tarvik-rc: no profile \"Heli\" (see tarvik-rc profile list)\n", ""},
        {{"profile", "remove", "Default"},
         11,
         "",
         "tarvik-rc: \"Default\" is the profile in use; use another one before removing it\n",
         ""},
        {{"profile", "rename", "Default", "Liftoff / Quad"},
         11,
         "",
         "tarvik-rc: a profile \"Liftoff / Quad\" exists already\n",
         ""},
        {{"profile", "rename", "Default", "Plane"}, 0, "renamed \"Default\" to \"Plane\"\n", "", ""},
        {{"profile", "remove", "Liftoff / Quad"}, 0, "removed \"Liftoff / Quad\"\n", "", ""},
        {{"profile", "list"}, 0, "* Plane\n", "", ""},
        {{"profile", "show", "Plane"},
         0,
         kFirst + "invert = x\nswap =\nbuttons-from = 12\nsend-on-plug = no\nadapter-reading =\nstick-mode = 2\n"
                  "target =\nkernel-filter = off\ngame-controller = sticks\nprofile = Plane\n",
         "",
         ""},
    };
    // EXPECT rather than ASSERT inside, so one wrong step does not hide the results of those after
    // it.
    for (const auto& step : steps) {
        // The arguments joined by spaces label the step in a failure's trace.
        std::string said;
        for (const auto& argument : step.arguments) said += argument + " ";
        SCOPED_TRACE(said);
        const CommandResult result = RunTarvik(step.arguments);
        EXPECT_EQ(result.exitCode, step.exitCode);
        EXPECT_EQ(result.out, step.out);
        EXPECT_EQ(result.err, step.err);
        // Empty for steps that must send nothing, which covers the failed `use` of an unknown name
        // as well as list, rename and remove.
        EXPECT_EQ(ReadArrived(node, 4), step.written);
    }
}

// The choice of a profile is stored on its own and does not depend on sending it.
TEST(ProfileCommand, UseWithoutAnAdapterStillMakesItTheOneInUse) {
    const ScratchConfigHome home;
    SaveBefore(home);
    Testbed bed;
    ASSERT_EQ(RunTarvik({"profile", "save", "Plane"}).exitCode, 0);
    const CommandResult result = RunTarvik({"profile", "use", "Plane"});
    EXPECT_EQ(result.exitCode, 0);
    // Said on standard error although the exit code is 0: the command did its work, and the
    // sending is still to come.
    EXPECT_EQ(result.err,
              "tarvik-rc: no adapter attached; \"Plane\" is sent by tarvik-rc apply or when tarvik-rc-gui takes one\n");
    // The mark has moved from Default to Plane, so the choice was saved.
    EXPECT_EQ(RunTarvik({"profile", "list"}).out, "  Default\n* Plane\n");
}

TEST(ProfileCommand, ADamagedProfileIsSaidOnceAndTheOthersStayUsable) {
    const ScratchConfigHome home;
    SaveBefore(home);
    Testbed bed;
    ASSERT_EQ(RunTarvik({"profile", "save", "Plane"}).exitCode, 0);
    const std::string broken = ProfilesFolder(home) + "/Broken";
    WriteFile(broken, kFirst + "swap = 2-3\n");
    const CommandResult list = RunTarvik({"profile", "list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "* Default\n  Plane\n");
    // Compares the whole of standard error, so a second mention of the broken file would fail
    // here.
    EXPECT_EQ(list.err, "tarvik-rc: " + broken + ": line 2: swap: \"2-3\" is not one of 1-2, 3-4, 12-34; skipped\n");
    // The damaged neighbour must not stop a sound profile from being used.
    EXPECT_EQ(RunTarvik({"profile", "use", "Plane"}).exitCode, 0);
}

// What is imported must pass the same parsing as a saved configuration; a file that does not is
// refused whole.
TEST(ProfileCommand, ExportAndImportGoThroughTheParser) {
    const ScratchConfigHome home;
    SaveBefore(home);
    Testbed bed;
    const ScratchFolder elsewhere;
    const std::string file = elsewhere.Path() + "/quad.conf";
    const std::string foreign = elsewhere.Path() + "/other.conf";
    WriteFile(foreign, kFirst + "invert = y\ncolour = red\n");
    const std::string folder = elsewhere.Path() + "/exports";
    std::filesystem::create_directory(folder);
    // The imports read what the exports before them wrote. Importing quad.conf without a name
    // collides with "Default", so the name comes from inside the file and not from the file's own
    // name.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    } steps[] = {
        {{"profile", "export", "Default", file}, 0, "wrote \"Default\" to " + file + "\n", ""},
        // Into a folder, as cp copies into one.
        {{"profile", "export", "Default", folder}, 0, "wrote \"Default\" to " + folder + "/Default\n", ""},
        {{"profile", "import", folder + "/Default", "Copy"}, 0, "imported " + folder + "/Default as \"Copy\"\n", ""},
        // The way forward is said: a second argument names the copy.
        {{"profile", "import", file},
         11,
         "",
         "tarvik-rc: a profile \"Default\" exists; a NAME after the file names the copy\n"},
        {{"profile", "import", file, "Quad"}, 0, "imported " + file + " as \"Quad\"\n", ""},
        {{"profile", "import", foreign, "Other"},
         11,
         "",
         "tarvik-rc: " + foreign + ": line 3: unknown key \"colour\"; not imported\n"},
        {{"profile", "import", elsewhere.Path() + "/none"},
         10,
         "",
         "tarvik-rc: " + elsewhere.Path() + "/none: no such file\n"},
        {{"profile", "list"}, 0, "  Copy\n* Default\n  Quad\n", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.out + step.err);
        const CommandResult result = RunTarvik(step.arguments);
        EXPECT_EQ(result.exitCode, step.exitCode);
        EXPECT_EQ(result.out, step.out);
        EXPECT_EQ(result.err, step.err);
    }
}

// A folder mistyped is not made, and a file there already is not lost, without a word.
TEST(ProfileCommand, ExportRefusesAMissingFolderAndKeepsAFileThatExistsUnlessForced) {
    const ScratchConfigHome home;
    SaveBefore(home);
    Testbed bed;
    const ScratchFolder elsewhere;
    const std::string file = elsewhere.Path() + "/quad.conf";
    // Misspelt on purpose, next to the real folder "exports" made below.
    const std::string missing = elsewhere.Path() + "/exprots";
    // A valid configuration that inverts another axis than Default does, so a file that was
    // overwritten can be told from one that was kept.
    const std::string kept = "# tarvik-rc configuration\ninvert = rx\n";
    WriteFile(file, kept);
    std::filesystem::create_directory(elsewhere.Path() + "/exports");
    const std::string inFolder = elsewhere.Path() + "/exports/Default";
    WriteFile(inFolder, kept);
    // The same target file is refused first and replaced last, so --force is the only difference
    // between the two outcomes.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    } steps[] = {
        {{"profile", "export", "Default", missing + "/quad.conf"},
         10,
         "",
         "tarvik-rc: " + missing + ": no such folder; nothing written\n"},
        {{"profile", "export", "Default", file},
         11,
         "",
         "tarvik-rc: " + file + " exists already; --force replaces it\n"},
        // Into a folder, the profile's file there is kept alike.
        {{"profile", "export", "Default", elsewhere.Path() + "/exports"},
         11,
         "",
         "tarvik-rc: " + inFolder + " exists already; --force replaces it\n"},
        {{"profile", "export", "Default", file, "--force"}, 0, "wrote \"Default\" to " + file + "\n", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.out + step.err);
        const CommandResult result = RunTarvik(step.arguments);
        EXPECT_EQ(result.exitCode, step.exitCode);
        EXPECT_EQ(result.out, step.out);
        EXPECT_EQ(result.err, step.err);
    }
    // Checked after all the steps: neither the refusal nor a later export made the mistyped
    // folder.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // No step forces this one, so it must still hold its first content.
    EXPECT_EQ(ReadFile(inFolder), kept);
    // Default is the main file's configuration until a change of the profiles writes it.
    EXPECT_EQ(core::ParseSavedConfig(ReadFile(file)).config.options,
              core::ParseSavedConfig(ReadFile(home.ConfigFile())).config.options);
}

// A bad name is a usage error, with exit code 2 and a hint at the help, unlike the 10 and 11 of
// requests that are well formed but cannot be met.
TEST(ProfileCommand, RefusesANameThatIsNotOneAsBadArguments) {
    const ScratchConfigHome home;
    Testbed bed;
    // One name is too long, one empty and one starts with a space.
    for (const std::string& name : {std::string(65, 'q'), std::string(""), std::string(" Quad")}) {
        SCOPED_TRACE(name);
        const CommandResult result = RunTarvik({"profile", "save", name});
        EXPECT_EQ(result.exitCode, 2);
        // The reason is taken from the function that judges names, so the test checks that it is
        // passed on without fixing its wording.
        EXPECT_EQ(result.err, "tarvik-rc: \"" + name + "\": " + core::ProfileNameProblem(name) +
                                  "\nTry \"tarvik-rc profile save --help\" for more information.\n");
    }
    // The name is judged before anything is written, so not even the folder has been made.
    EXPECT_FALSE(std::filesystem::exists(ProfilesFolder(home)));
}

}  // namespace

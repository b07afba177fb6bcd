/*
 * Runs the profile store against real files in scratch folders: a main configuration file and,
 * beside it, a folder holding one file per profile. The tests change that state through the
 * store's own calls or by writing files by hand, then read it back with LoadProfiles and
 * LoadConfig, which gives a fresh snapshot after a change. An outcome has two separate channels: a
 * refusal says the request was turned down, an error says the work failed, so a refused request is
 * expected to carry no error. Some tables run their rows on one shared store, so there a row
 * starts from what the rows before it left.
 */
#include "linux/profile_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/profile_name.h"
#include "linux/config_store.h"
#include "linux/profile_path.h"
#include "scratch.h"

namespace {

using Refusal = tarvik::ProfileRefusal::Kind;

// Setting a single option bit makes configurations easy to tell apart, so a test can see whose
// options ended up in a file: with bit 0 for Quad and bit 1 for Plane, a mix-up fails the
// comparison. Fields not set here keep their defaults.
core::SavedConfig Inverted(std::size_t bit, int firstButtonChannel = 12) {
    core::SavedConfig config;
    config.options.options[bit] = true;
    config.options.firstButtonChannel = firstButtonChannel;
    return config;
}

// Keeps the list's own order and any duplicates, so comparing the result with a vector checks the
// sorting and the number of profiles as well as the names.
std::vector<std::string> ProfileNames(const tarvik::ProfileList& list) {
    std::vector<std::string> names;
    for (const auto& profile : list.profiles) names.push_back(profile.name);
    return names;
}

// A store in a scratch folder with one profile, Quad, in use.
struct Store {
    // Uses EXPECT, since the fatal ASSERT macros return from the function and do not compile in a
    // constructor. Saving alone does not put a profile in use, so UseProfile has to follow, and it
    // needs the profile to exist already.
    Store() {
        EXPECT_FALSE(tarvik::SaveProfile(config, "Quad", Inverted(0)).error);
        EXPECT_FALSE(tarvik::UseProfile(config, "Quad").error);
        // Nothing was saved before the first profile: no Default was made of nothing.
        EXPECT_EQ(tarvik::RemoveProfile(config, core::kDefaultProfileName).refusal.kind,
                  tarvik::ProfileRefusal::Kind::NoSuchProfile);
    }

    // Must stay declared before the two paths: members are initialised in order of declaration,
    // and both paths are built from scratch.Path().
    ScratchFolder scratch;
    const std::string config = scratch.Path() + "/tarvik-rc/config";
    const std::string folder = scratch.Path() + "/tarvik-rc/profiles";
};

// The list reads only: the main file shows as Default, and becomes it with the first change of the profiles.
TEST(ProfileStore, FirstUseMakesTheSavedConfigurationTheDefaultProfileWithNothingLost) {
    const ScratchFolder scratch;
    const std::string config = scratch.Path() + "/config";
    // Values are set in several fields besides the options, so that the comparisons of whole
    // configurations below notice a field that gets lost on the way.
    core::SavedConfig saved = Inverted(1, 5);
    saved.sendOnTake = false;
    saved.reading = core::kAdapterReadings[2];
    saved.stickMode = 1;
    ASSERT_EQ(tarvik::SaveConfig(config, saved), "");
    const std::string text = ReadFile(config);

    const tarvik::ProfileList list = tarvik::LoadProfiles(config);
    EXPECT_FALSE(list.error);
    ASSERT_EQ(ProfileNames(list), std::vector<std::string>{"Default"});
    EXPECT_EQ(list.inUse, "Default");
    // The one expected difference from what was saved is the name: a configuration that names no
    // profile is listed under Default.
    core::SavedConfig asDefault = saved;
    asDefault.profile = "Default";
    EXPECT_EQ(list.profiles[0].config, asDefault);
    EXPECT_EQ(list.profiles[0].file, scratch.Path() + "/profiles/Default");
    EXPECT_EQ(ReadFile(config), text);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "/profiles"));

    // The first change has to store the old main configuration as a profile before adding the new
    // one. Saving Quad must not switch to it, so Default stays in use and the main file keeps its
    // settings, now with the profile's name in it.
    ASSERT_FALSE(tarvik::SaveProfile(config, "Quad", Inverted(0)).error);
    const tarvik::ProfileList changed = tarvik::LoadProfiles(config);
    EXPECT_EQ(ProfileNames(changed), (std::vector<std::string>{"Default", "Quad"}));
    EXPECT_EQ(changed.inUse, "Default");
    EXPECT_EQ(changed.Find("Default")->config, asDefault);
    EXPECT_EQ(tarvik::LoadConfig(config).config, asDefault);
}

// Reading never writes: with nothing saved there is no profile, and no file is made.
TEST(ProfileStore, WithNothingSavedTheListIsEmptyAndWritesNothing) {
    const ScratchFolder scratch;
    const std::string config = scratch.Path() + "/tarvik-rc/config";
    const tarvik::ProfileList list = tarvik::LoadProfiles(config);
    EXPECT_FALSE(list.error);
    EXPECT_TRUE(list.profiles.empty());
    EXPECT_EQ(list.inUse, "");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

// A main file that does not parse must not turn into a Default profile, and its text has to
// survive so that the user can still repair it by hand.
TEST(ProfileStore, AFirstUseLeavesADamagedMainFileAlone) {
    const ScratchFolder scratch;
    const std::string config = scratch.Path() + "/config";
    WriteFile(config, "# tarvik-rc configuration\ncolour = red\n");
    const tarvik::ProfileList list = tarvik::LoadProfiles(config);
    EXPECT_TRUE(list.profiles.empty());
    EXPECT_EQ(ReadFile(config), "# tarvik-rc configuration\ncolour = red\n");
}

// A profile name is free text, while a file name is not: a slash or two dots used as they stand
// would lead out of the folder. The name therefore has to be turned into a file name and back
// without loss. The accepted rows pile up in one store and are checked together after the loop.
TEST(ProfileStore, NamesBecomeFilesInsideTheFolderAndComeBackWhole) {
    const Store store;
    const struct {
        const char* name;
        std::string profile;
        Refusal refusal;
    } cases[] = {
        {"slash", "Liftoff / Quad", Refusal::None},
        {"up and out", "../x", Refusal::None},
        {"the folder's parent", "..", Refusal::None},
        {"hidden", ".config", Refusal::None},
        {"Unicode", "Velocidrone \xE2\x9C\x88 K\xC3\xBChl", Refusal::None},
        {"64 characters", std::string(64, 'p'), Refusal::None},
        {"64 four-byte characters",
         [] {
             // The limit counts characters, not bytes: 64 characters of four bytes make 256 bytes
             // and are accepted, while 65 one-byte characters are refused. 256 bytes is also one
             // more than the 255 that common Linux file systems allow in a file name, so the name
             // cannot simply be used unchanged.
             std::string s;
             for (int i = 0; i < 64; ++i) s += "\xF0\x9F\x9A\x81";
             return s;
         }(),
         Refusal::None},
        {"65 characters", std::string(65, 'p'), Refusal::BadName},
        {"empty", "", Refusal::BadName},
        {"line end", "a\nb", Refusal::BadName},
    };
    std::vector<std::string> expected = {"Quad"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tarvik::ProfileOutcome saved = tarvik::SaveProfile(store.config, c.profile, Inverted(2));
        EXPECT_EQ(saved.refusal.kind, c.refusal);
        EXPECT_FALSE(saved.error);
        // Refused names are left out of the expected list, so a refused save that still wrote a
        // profile shows up below.
        if (c.refusal == Refusal::None) expected.push_back(c.profile);
    }
    // Sorted by bytes, which is the order the list must come in: capitals before small letters,
    // and a name starting with a dot before both.
    std::sort(expected.begin(), expected.end());
    const tarvik::ProfileList list = tarvik::LoadProfiles(store.config);
    EXPECT_TRUE(list.damaged.empty());
    EXPECT_EQ(ProfileNames(list), expected);
    for (const auto& profile : list.profiles) {
        // Catches a name such as "../x" that was resolved as a path instead of being turned into a
        // plain file name.
        EXPECT_EQ(std::filesystem::path(profile.file).parent_path(), store.folder) << profile.name;
    }
    // Nothing was written beside the folder.
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(store.scratch.Path() + "/tarvik-rc")) {
        beside.push_back(entry.path().filename());
    }
    // A directory iterator gives its entries in no particular order, so they are sorted before the
    // comparison.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"config", "profiles"}));
}

TEST(ProfileStore, ADamagedProfileIsReportedOnceByNameAndTheOthersStay) {
    const Store store;
    ASSERT_FALSE(tarvik::SaveProfile(store.config, "Plane", Inverted(1)).error);
    const std::string damaged = store.folder + "/Broken";
    WriteFile(damaged, "# tarvik-rc configuration\ninvert = w\n");
    std::filesystem::create_directory(store.folder + "/a folder");
    // A leftover of an interrupted save is passed over in silence: it is neither a profile nor
    // damage, which is why two damaged entries are expected below and not three.
    WriteFile(store.folder + "/.Plane.Ab12Cd", "half a save");

    const tarvik::ProfileList list = tarvik::LoadProfiles(store.config);
    EXPECT_EQ(ProfileNames(list), (std::vector<std::string>{"Plane", "Quad"}));
    ASSERT_EQ(list.damaged.size(), 2u);
    std::vector<std::string> lines;
    for (const auto& error : list.damaged) lines.push_back(tarvik::ConfigErrorText(error));
    // Sorting makes the check independent of the order of the reports. "Broken" comes before "a
    // folder" because a capital B sorts before a small a.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{damaged + ": line 2: invert: \"w\" is not one of x, y, z, rx, ry",
                                               store.folder + "/a folder: not a regular file"}));
    // Using another profile is not held up by the damaged one.
    EXPECT_FALSE(tarvik::UseProfile(store.config, "Plane").error);
}

// The name of an import is chosen in steps: the one given with the call wins, then the one written
// in the file, then the file's own name. An import never replaces a profile, and a refused row
// must leave the store as it was, since later rows go on using it.
TEST(ProfileStore, ImportChecksTheFileWithTheParserOfEverySavedFile) {
    const Store store;
    const std::string foreign = store.scratch.Path() + "/joystick.ini";
    // The second line would be valid in a configuration, so the refusal rests on the first line
    // alone.
    WriteFile(foreign, "[General]\ninvert = y\n");
    const std::string good = store.scratch.Path() + "/Plane";
    ASSERT_EQ(tarvik::SaveConfig(good, Inverted(1)), "");
    core::SavedConfig named = Inverted(3);
    named.profile = "From a friend";
    const std::string namedFile = store.scratch.Path() + "/friend.conf";
    ASSERT_EQ(tarvik::SaveConfig(namedFile, named), "");

    const struct {
        const char* name;
        std::string file;
        std::optional<std::string> as;
        Refusal refusal;
        std::string detail;
        std::string profile;  // the name it gets
    } cases[] = {
        {"a foreign file", foreign, std::nullopt, Refusal::Damaged,
         "the first line is not \"# tarvik-rc configuration\", so not a tarvik-rc configuration", ""},
        {"no file", store.scratch.Path() + "/none", std::nullopt, Refusal::NoSuchFile, "", ""},
        {"named by its file", good, std::nullopt, Refusal::None, "", "Plane"},
        {"named by what it says", namedFile, std::nullopt, Refusal::None, "", "From a friend"},
        {"named on the command", good, "Plane 2", Refusal::None, "", "Plane 2"},
        {"onto an existing one", good, "Quad", Refusal::Exists, "", ""},
        {"under a bad name", good, " Quad", Refusal::BadName, "a profile name cannot start or end with a blank", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tarvik::ProfileOutcome imported = tarvik::ImportProfile(store.config, c.file, c.as);
        EXPECT_EQ(imported.refusal.kind, c.refusal);
        EXPECT_EQ(imported.refusal.detail, c.detail);
        EXPECT_FALSE(imported.error);
        if (c.refusal != Refusal::None) continue;
        const tarvik::ProfileList list = tarvik::LoadProfiles(store.config);
        ASSERT_NE(list.Find(c.profile), nullptr);
        // Compares the options and not the whole configuration, because the stored profile carries
        // the name it was given: "Plane 2" comes from a file that names no profile.
        EXPECT_EQ(list.Find(c.profile)->config.options, tarvik::LoadConfig(c.file).config.options);
    }
    // Quad must still hold bit 0 after the refused import onto it; the imported file has bit 1.
    EXPECT_EQ(tarvik::LoadProfiles(store.config).Find("Quad")->config.options, Inverted(0).options);
}

// The rows form one sequence on one store, so their order matters: Plane can be removed because it
// is not in use, and the last row finds it missing for that reason. Renaming the profile in use
// must also update the name in the main file, or inUse would point to a profile that is gone.
TEST(ProfileStore, RenameAndRemoveKeepTheProfileInUseNamed) {
    const Store store;
    ASSERT_FALSE(tarvik::SaveProfile(store.config, "Plane", Inverted(1)).error);
    ASSERT_FALSE(tarvik::UseProfile(store.config, "Quad").error);

    const struct {
        const char* name;
        std::string from;
        std::string to;  // empty: remove
        Refusal refusal;
        std::vector<std::string> after;
        std::string inUse;
    } cases[] = {
        {"rename onto an existing name", "Plane", "Quad", Refusal::Exists, {"Plane", "Quad"}, "Quad"},
        {"rename onto itself", "Plane", "Plane", Refusal::Exists, {"Plane", "Quad"}, "Quad"},
        {"rename a missing one", "Heli", "Plane", Refusal::NoSuchProfile, {"Plane", "Quad"}, "Quad"},
        {"remove the one in use", "Quad", "", Refusal::InUse, {"Plane", "Quad"}, "Quad"},
        {"rename the one in use", "Quad", "Quad / 5\"", Refusal::None, {"Plane", "Quad / 5\""}, "Quad / 5\""},
        {"remove another", "Plane", "", Refusal::None, {"Quad / 5\""}, "Quad / 5\""},
        {"remove a missing one", "Plane", "", Refusal::NoSuchProfile, {"Quad / 5\""}, "Quad / 5\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tarvik::ProfileOutcome done = c.to.empty() ? tarvik::RemoveProfile(store.config, c.from)
                                                         : tarvik::RenameProfile(store.config, c.from, c.to);
        EXPECT_EQ(done.refusal.kind, c.refusal);
        EXPECT_FALSE(done.error);
        const tarvik::ProfileList list = tarvik::LoadProfiles(store.config);
        EXPECT_EQ(ProfileNames(list), c.after);
        EXPECT_EQ(list.inUse, c.inUse);
    }
    // The renamed profile still has Quad's bit 0, so the rename moved the content along with the
    // name.
    EXPECT_EQ(tarvik::LoadProfiles(store.config).Find("Quad / 5\"")->config.options, Inverted(0).options);
}

// A profile copied into the folder by hand keeps the file name it came with, which may be another profile's name:
// no change to either profile writes over the other's file or removes it, and the one in use is saved in its own file.
TEST(ProfileStore, AProfileInAFileOfAnotherNameIsNeverWrittenOverByAnother) {
    // Each party has its own bit: Quad 0, Racer 1 and the newly saved profile 2. If one is written
    // over Racer's file, the comparison of options at the end of the loop fails.
    core::SavedConfig racer = Inverted(1);
    racer.profile = "Racer";
    const struct {
        const char* name;
        // A plain function pointer: the lambdas below convert to it because they capture nothing,
        // so they get the path of the store as an argument.
        tarvik::ProfileOutcome (*change)(const std::string& config);
        std::vector<std::string> after;
        std::string racer;  // the profile that holds Racer's configuration then
    } cases[] = {
        {"rename it to its file's name",
         [](const std::string& config) { return tarvik::RenameProfile(config, "Racer", "racer.conf"); },
         {"Quad", "racer.conf"},
         "racer.conf"},
        {"save a profile of its file's name",
         [](const std::string& config) { return tarvik::SaveProfile(config, "racer.conf", Inverted(2)); },
         {"Quad", "Racer", "racer.conf"},
         "Racer"},
        {"rename another to its file's name",
         [](const std::string& config) { return tarvik::RenameProfile(config, "Quad", "racer.conf"); },
         {"Racer", "racer.conf"},
         "Racer"},
        {"use it and change the main file",
         [](const std::string& config) {
             tarvik::ProfileOutcome used = tarvik::UseProfile(config, "Racer");
             // Runs only if the switch succeeded, and hands its error on in the same outcome, so
             // the loop can check both steps at once. Updating sendOnTake leaves the options
             // alone, so Racer's can still be compared.
             if (!used.error) used.error = tarvik::UpdateConfig(config, {.sendOnTake = false}).error;
             return used;
         },
         {"Quad", "Racer"},
         "Racer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, since the changes would otherwise build on one another and
        // racer.conf might already be taken.
        const Store store;
        ASSERT_EQ(tarvik::SaveConfig(store.folder + "/racer.conf", racer), "");

        const tarvik::ProfileOutcome done = c.change(store.config);
        EXPECT_FALSE(done.refusal);
        EXPECT_FALSE(done.error);
        const tarvik::ProfileList list = tarvik::LoadProfiles(store.config);
        EXPECT_EQ(ProfileNames(list), c.after);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(list.damaged.empty()) << tarvik::ConfigErrorText(list.damaged.front());
        const tarvik::Profile* kept = list.Find(c.racer);
        // Find gives null for an unknown name and EXPECT does not stop the test, so the pointer is
        // tested before it is used.
        EXPECT_TRUE(kept && kept->config.options == racer.options);
    }
}

// set, setup and the window change the main file; the profile in use follows, one store for both.
TEST(ProfileStore, AnUpdateOfTheMainFileGoesIntoTheProfileInUse) {
    const Store store;
    ASSERT_FALSE(tarvik::SaveProfile(store.config, "Plane", Inverted(1)).error);
    ASSERT_FALSE(tarvik::UseProfile(store.config, "Plane").error);
    // Names just the field to change. Plane is in use and must go from bit 1 to bit 4 along with
    // the main file, while Quad keeps bit 0.
    ASSERT_FALSE(tarvik::UpdateConfig(store.config, {.options = Inverted(4).options}).error);

    const tarvik::ProfileList list = tarvik::LoadProfiles(store.config);
    EXPECT_EQ(list.Find("Plane")->config.options, Inverted(4).options);
    EXPECT_EQ(list.Find("Quad")->config.options, Inverted(0).options);
}

// Whether to send on a plug belongs to the main file and not to a profile, so switching profiles
// must carry that one setting over while the rest comes from the profile.
TEST(ProfileStore, UseTakesTheProfileButKeepsWhetherTheMainFileSendsOnAPlug) {
    const Store store;
    ASSERT_FALSE(tarvik::UpdateConfig(store.config, {.sendOnTake = false}).error);
    core::SavedConfig plane = Inverted(1, 7);
    plane.reading = core::kAdapterReadings[1];
    plane.target = core::SetupTarget::Joystick;
    plane.stickMode = 1;
    ASSERT_FALSE(tarvik::SaveProfile(store.config, "Plane", plane).error);

    const tarvik::ProfileOutcome used = tarvik::UseProfile(store.config, "Plane");
    EXPECT_FALSE(used.error);
    // Turns plane into the expected result: the main file's false wins over the value the profile
    // was saved with, and the name is filled in. The returned configuration and the file on disk
    // must both equal it.
    plane.sendOnTake = false;
    plane.profile = "Plane";
    EXPECT_EQ(used.config, plane);
    EXPECT_EQ(tarvik::LoadConfig(store.config).config, plane);
    EXPECT_EQ(tarvik::UseProfile(store.config, "Heli").refusal.kind, Refusal::NoSuchProfile);
}

}  // namespace

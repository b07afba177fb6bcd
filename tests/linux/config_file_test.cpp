/*
 * Checks where the configuration file is looked for, and how it is saved, loaded and updated.
 * Apart from the path test, the tests work on real files in a scratch folder of their own.
 * SaveConfig gives its error as text, empty for success, while WriteConfig gives the error itself,
 * which ConfigErrorText turns into that text. LoadConfig gives the default configuration together
 * with a problem when the file cannot be used. The ConfigStore tests go through UpdateConfig,
 * which reports what the file held before and what it holds after, and so shows whether a
 * concurrent change got lost.
 */
#include "linux/config_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "linux/config_store.h"
#include "scratch.h"

namespace {

// Taken on as the effective user when the tests run as root, which file modes do not hold back.
constexpr uid_t kNobody = 65534;

core::SavedConfig YInvertedFrom5() {
    core::SavedConfig config;
    config.options.options[1] = true;
    config.options.firstButtonChannel = 5;
    config.sendOnTake = false;
    return config;
}

// Uses lstat, which looks at the link itself: after a save that put a regular file in the link's
// place this is false, as it is for a path that does not exist.
bool IsLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Sorted, because a directory is listed in no fixed order. Names that begin with a dot are listed
// too, so a hidden temporary file left behind would show.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Follows links, so for a link this is the mode of its target. The mask drops the file type and
// keeps the permission bits with setuid, setgid and sticky.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(ConfigFile, PathFollowsXdgConfigHomeOnlyWhenAbsolute) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // Copied into a string at once: getpwuid returns storage that a later lookup, such as one by
    // the code under test, may overwrite.
    const std::string fromDatabase = std::string(user->pw_dir) + "/.config/tarvik-rc/config";
    const struct {
        const char* name;
        // No value stands for a variable that is not set, which is a case apart from one set to
        // the empty string.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string path;
    } cases[] = {
        {"absolute XDG_CONFIG_HOME", "/srv/cfg", "/home/pilot", "/srv/cfg/tarvik-rc/config"},
        {"relative XDG_CONFIG_HOME ignored", "cfg", "/home/pilot", "/home/pilot/.config/tarvik-rc/config"},
        {"dot-relative XDG_CONFIG_HOME ignored", "./cfg", "/home/pilot", "/home/pilot/.config/tarvik-rc/config"},
        {"empty XDG_CONFIG_HOME ignored", "", "/home/pilot", "/home/pilot/.config/tarvik-rc/config"},
        {"no XDG_CONFIG_HOME", std::nullopt, "/home/pilot", "/home/pilot/.config/tarvik-rc/config"},
        {"no HOME: the user database", std::nullopt, std::nullopt, fromDatabase},
        {"relative HOME: the user database", std::nullopt, "pilot", fromDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentVariable xdg("XDG_CONFIG_HOME", c.xdg);
        const EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(tarvik::ConfigFilePath(), c.path);
    }
}

TEST(ConfigFile, SaveCreatesTheMissingFoldersPrivateAndLoadReadsItBack) {
    const ScratchFolder scratch;
    const std::string existing = scratch.Path() + "/home";
    ASSERT_EQ(::mkdir(existing.c_str(), 0755), 0);
    const std::string path = existing + "/.config/tarvik-rc/config";

    EXPECT_EQ(tarvik::SaveConfig(path, YInvertedFrom5()), "");
    // The folder that was there keeps its mode; the two made by the save are open to their owner
    // alone. mkdir takes the umask off 0755, so this needs one such as 022.
    EXPECT_EQ(ModeOf(existing), 0755u);
    EXPECT_EQ(ModeOf(existing + "/.config"), 0700u);
    EXPECT_EQ(ModeOf(existing + "/.config/tarvik-rc"), 0700u);
    EXPECT_EQ(ReadFile(path), core::FormatSavedConfig(YInvertedFrom5()));

    const tarvik::LoadedConfig loaded = tarvik::LoadConfig(path);
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(loaded.config, YInvertedFrom5());
}

TEST(ConfigFile, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const ScratchFolder scratch;
    const std::string path = scratch.Path() + "/config";
    WriteFile(path, "old\n");
    // A reader that has the old file open goes on reading the old file: it was replaced, not rewritten.
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    EXPECT_EQ(tarvik::SaveConfig(path, YInvertedFrom5()), "");
    // Zeroed and longer than the four bytes expected: what is read ends in a null for the string
    // below, and a longer text would give a count other than 4.
    char old[8] = {};
    EXPECT_EQ(::read(reader, old, sizeof old), 4);
    EXPECT_EQ(std::string(old), "old\n");
    ::close(reader);
    EXPECT_EQ(ReadFile(path), core::FormatSavedConfig(YInvertedFrom5()));

    // A temporary file forgotten beside the target would be a second name here.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
        names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{"config"});
}

TEST(ConfigFile, SaveThatFailsSaysWhyAndLeavesNothingBehind) {
    const ScratchFolder scratch;
    const std::string file = scratch.Path() + "/file";
    WriteFile(file, "");
    const std::string folderInPlace = scratch.Path() + "/config";
    ASSERT_EQ(::mkdir(folderInPlace.c_str(), 0700), 0);
    // This file is what makes the save fail, since an empty folder would be replaced.
    WriteFile(folderInPlace + "/inside", "");
    const struct {
        const char* name;
        // In the first case the parent of the folder to make is a regular file, so making it fails
        // with ENOTDIR. The empty path of the last case stands for no location known and has an
        // error text of its own, without "cannot save".
        std::string path;
        std::string error;
    } cases[] = {
        {"a file where a folder belongs", file + "/tarvik-rc/config",
         "cannot save " + file + "/tarvik-rc/config: cannot create " + file + "/tarvik-rc: Not a directory"},
        {"a folder with files in it where the file belongs", folderInPlace,
         "cannot save " + folderInPlace + ": a folder with files in it is in its place; move it away to save"},
        {"no home folder known", "", "no configuration file: neither XDG_CONFIG_HOME nor the home folder is known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tarvik::SaveConfig(c.path, YInvertedFrom5()), c.error);
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path())) ++entries;
    // The two are the file and the folder made above; a temporary file or a half-made folder
    // beside them would raise the count.
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(ReadFile(file), "");
}

TEST(ConfigFile, LoadGivesTheDesignStateAndOneLineNamingTheFileForWhatIsNotAConfiguration) {
    const ScratchFolder scratch;
    const std::string folder = scratch.Path() + "/folder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = scratch.Path() + "/fifo";
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang
    // the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string damaged = scratch.Path() + "/damaged";
    WriteFile(damaged, "# tarvik-rc configuration\ninvert = y\ncolour = red\n");
    const std::string foreign = scratch.Path() + "/foreign";
    WriteFile(foreign, "[General]\n");
    const std::string huge = scratch.Path() + "/huge";
    // The first line is right, so the length alone is at fault: 26 bytes and 1048576 more, against
    // a limit of 16384.
    WriteFile(huge, "# tarvik-rc configuration\n" + std::string(1 << 20, '#'));
    const std::string missing = scratch.Path() + "/missing/config";
    const struct {
        const char* name;
        std::string path;
        // False just for the missing file, which is the normal state before a first save and no
        // problem. Whatever else stands in the way counts as found and comes with a problem.
        bool found;
        std::string problem;
    } cases[] = {
        {"missing: no problem", missing, false, ""},
        {"damaged", damaged, true, damaged + ": line 3: unknown key \"colour\""},
        {"foreign", foreign, true,
         foreign + ": the first line is not \"# tarvik-rc configuration\", so "
                   "not a tarvik-rc configuration"},
        {"huge", huge, true, huge + ": longer than 16384 bytes, so not a tarvik-rc configuration"},
        {"a folder", folder, true, folder + ": not a regular file"},
        {"a FIFO does not block", fifo, true, fifo + ": not a regular file"},
        {"a file in place of a folder", damaged + "/config", true,
         damaged + "/config: cannot read it: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tarvik::LoadedConfig loaded = tarvik::LoadConfig(c.path);
        EXPECT_EQ(loaded.found, c.found);
        EXPECT_EQ(loaded.problem, c.problem);
        EXPECT_EQ(loaded.config, core::SavedConfig{});
    }
}

TEST(ConfigFile, LoadOfAFileThatMayNotBeReadSaysSo) {
    const ScratchFolder scratch;
    // Others may pass through the folder but not list it, so that for nobody the refusal comes
    // from the file's own mode and not from the folder's.
    ASSERT_EQ(::chmod(scratch.Path().c_str(), 0711), 0);
    const std::string path = scratch.Path() + "/config";
    WriteFile(path, core::FormatSavedConfig(YInvertedFrom5()));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Root reads any file; as nobody, the mode counts.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only the effective user changes. The real user stays root, which is what allows the way
        // back below.
        ASSERT_EQ(::seteuid(kNobody), 0);
    }
    const tarvik::LoadedConfig loaded = tarvik::LoadConfig(path);
    // Back to root before the results are checked, so that neither the rest of this test nor the
    // tests after it in the same process run as nobody.
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.problem, path + ": cannot read it: Permission denied");
    EXPECT_EQ(loaded.config, core::SavedConfig{});
}

// A dotfile manager keeps the file elsewhere and links it in: the save goes to the file linked, the link stays.
TEST(ConfigFile, SaveWritesThroughSymbolicLinksToTheFileTheyName) {
    const ScratchFolder scratch;
    const std::string dotfiles = scratch.Path() + "/dotfiles";
    const std::string config = scratch.Path() + "/config";
    ASSERT_EQ(::mkdir(dotfiles.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
    const struct {
        const char* name;
        // The first link is the path saved to. A relative link counts from the folder that holds
        // it: "../dotfiles/b" in config leads to dotfiles/b.
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        std::string target;
        bool targetExists;
    } cases[] = {
        {"absolute link", {{config + "/a", dotfiles + "/a"}}, dotfiles + "/a", true},
        {"relative link", {{config + "/b", "../dotfiles/b"}}, dotfiles + "/b", true},
        {"a link to a link", {{config + "/c", "c-step"}, {config + "/c-step", dotfiles + "/c"}}, dotfiles + "/c", true},
        {"a link to no file yet: the file is made", {{config + "/d", "../dotfiles/d"}}, dotfiles + "/d", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.targetExists) {
            WriteFile(c.target, "old\n");
            // Differs from the 0600 of a new file, so the mode check below can tell a target that
            // kept its mode from one made anew.
            ASSERT_EQ(::chmod(c.target.c_str(), 0640), 0);
        }
        for (const auto& [link, holds] : c.links) ASSERT_EQ(::symlink(holds.c_str(), link.c_str()), 0);
        const std::string path = c.links.front().first;

        EXPECT_EQ(tarvik::SaveConfig(path, YInvertedFrom5()), "");
        // Each link on the way must still be a link, the middle one of the chain too. A rename
        // onto the path itself would have put a regular file there.
        for (const auto& link : c.links) EXPECT_TRUE(IsLink(link.first)) << link.first;
        EXPECT_EQ(ReadFile(c.target), core::FormatSavedConfig(YInvertedFrom5()));
        EXPECT_EQ(tarvik::LoadConfig(path).config, YInvertedFrom5());
        EXPECT_EQ(ModeOf(c.target), c.targetExists ? 0640u : 0600u);
    }
    // The temporary files were made beside the targets and renamed there: nothing else is left anywhere.
    EXPECT_EQ(Names(dotfiles), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Names(config), (std::vector<std::string>{"a", "b", "c", "c-step", "d"}));
}

TEST(ConfigFile, SaveThroughALinkThatLeadsNowhereSaysWhyAndWritesNothing) {
    const ScratchFolder scratch;
    const std::string loop = scratch.Path() + "/config";
    // The link names itself, so following it never arrives at a file and the system's answer is
    // ELOOP.
    ASSERT_EQ(::symlink("config", loop.c_str()), 0);
    const tarvik::ConfigError error = tarvik::WriteConfig(loop, YInvertedFrom5());
    EXPECT_EQ(error.kind, tarvik::ConfigError::Kind::CannotReplace);
    EXPECT_EQ(error.error, ELOOP);
    EXPECT_EQ(tarvik::ConfigErrorText(error), "cannot save " + loop + ": Too many levels of symbolic links");
    EXPECT_EQ(Names(scratch.Path()), std::vector<std::string>{"config"});
}

TEST(ConfigFile, ANewFileIsPrivateAndAReplacedOneKeepsItsMode) {
    const ScratchFolder scratch;
    const std::string path = scratch.Path() + "/config";
    ASSERT_EQ(tarvik::SaveConfig(path, YInvertedFrom5()), "");
    EXPECT_EQ(ModeOf(path), 0600u);
    // A file its owner may not read or write would keep what was just saved from the next start.
    const struct {
        // A mode that lets the owner both read and write is kept. Otherwise it becomes 0600 as a
        // whole, with nothing of the old bits added: 0444 loses the read right of group and
        // others, and 0066 does not become 0666.
        mode_t before;
        mode_t after;
    } cases[] = {{0644, 0644}, {0640, 0640}, {0600, 0600}, {0000, 0600}, {0200, 0600}, {0444, 0600}, {0066, 0600}};
    for (const auto& c : cases) {
        // The trace prints the mode in decimal: 0644 shows as 420.
        SCOPED_TRACE(c.before);
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        ASSERT_EQ(tarvik::SaveConfig(path, core::SavedConfig{}), "");
        EXPECT_EQ(ModeOf(path), c.after);
    }
}

// A folder where the file belongs (made by hand, or by a program that took the name for a folder): an empty one holds
// nothing of anyone's and is replaced; one with files in it is left as it is, and the error says so.
TEST(ConfigFile, AFolderInPlaceOfTheFileIsReplacedOnlyWhenEmpty) {
    const ScratchFolder scratch;
    const std::string empty = scratch.Path() + "/empty";
    ASSERT_EQ(::mkdir(empty.c_str(), 0700), 0);
    // Loading refuses even an empty folder; it is the save that replaces it.
    EXPECT_EQ(tarvik::LoadConfig(empty).error.kind, tarvik::ConfigError::Kind::NotRegular);
    EXPECT_EQ(tarvik::SaveConfig(empty, YInvertedFrom5()), "");
    EXPECT_EQ(tarvik::LoadConfig(empty).config, YInvertedFrom5());

    const std::string full = scratch.Path() + "/full";
    ASSERT_EQ(::mkdir(full.c_str(), 0700), 0);
    WriteFile(full + "/notes", "mine\n");
    const tarvik::ConfigError error = tarvik::WriteConfig(full, YInvertedFrom5());
    EXPECT_EQ(error.kind, tarvik::ConfigError::Kind::FolderInTheWay);
    EXPECT_EQ(error.path, full);
    EXPECT_EQ(ReadFile(full + "/notes"), "mine\n");
    EXPECT_EQ(Names(scratch.Path()), (std::vector<std::string>{"empty", "full"}));
}

// Each program changes only the keys it changed: what the other wrote since it last read the file stays.
TEST(ConfigStore, AnUpdateChangesOnlyTheKeysGivenOverTheFileAsItIsNow) {
    const ScratchFolder scratch;
    const std::string path = scratch.Path() + "/config";
    // What the other program has saved. An update that wrote defaults for the keys it was not
    // given would lose these values.
    core::SavedConfig other;
    other.options.options[1] = true;
    other.sendOnTake = false;
    other.reading = core::kAdapterReadings[3];
    other.stickMode = 1;
    core::AdapterOptions ticked;
    ticked.options[0] = true;
    const struct {
        const char* name;
        tarvik::ConfigChange change;
        core::SavedConfig expected;
    } cases[] = {
        {"options",
         tarvik::ConfigChange{.options = ticked},
         [&] {
             auto c = other;
             // The options are replaced as one value: option 1, set in the file, is off afterwards
             // because the change does not have it.
             c.options = ticked;
             return c;
         }()},
        {"send on take",
         tarvik::ConfigChange{.sendOnTake = true},
         [&] {
             auto c = other;
             c.sendOnTake = true;
             return c;
         }()},
        {"reading forgotten",
         tarvik::ConfigChange{.reading = std::optional<core::AdapterReading>{}},
         [&] {
             // A reading given but empty is a change that clears the stored one. A change that
             // names no reading, as in the last case, leaves it alone.
             auto c = other;
             c.reading.reset();
             return c;
         }()},
        {"stick mode",
         tarvik::ConfigChange{.stickMode = 2},
         [&] {
             auto c = other;
             c.stickMode = 2;
             return c;
         }()},
        {"nothing", tarvik::ConfigChange{}, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that no case builds on the one before.
        ASSERT_EQ(tarvik::SaveConfig(path, other), "");
        const tarvik::UpdatedConfig updated = tarvik::UpdateConfig(path, c.change);
        EXPECT_FALSE(updated.error);
        EXPECT_EQ(updated.before.config, other);
        EXPECT_EQ(updated.after, c.expected);
        EXPECT_EQ(tarvik::LoadConfig(path).config, c.expected);
    }
}

// The command and the window saving at the same moment, each its own key, as often as they can: neither ever finds
// its own last value gone, which a save by the other that read the file before it would bring back.
TEST(ConfigStore, UpdatesAtTheSameMomentKeepEachProgramsLastChange) {
    const ScratchFolder scratch;
    const std::string path = scratch.Path() + "/config";
    ASSERT_EQ(tarvik::SaveConfig(path, {}), "");
    // Rounds 1 to 255 give each pattern of the eight options but the empty one once, so two rounds
    // in a row always differ and a lost update shows.
    constexpr int kRounds = 256;
    int commandLost = 0;
    int windowLost = 0;
    std::thread command([&] {
        core::AdapterOptions last;
        for (int round = 1; round < kRounds; ++round) {
            core::AdapterOptions options;
            // Round 5 is binary 101 and sets options 0 and 2.
            for (std::size_t bit = 0; bit < options.options.size(); ++bit) options.options[bit] = (round >> bit) & 1;
            const tarvik::UpdatedConfig updated = tarvik::UpdateConfig(path, {.options = options});
            // Only this thread changes the options, so what the update found must be what this
            // thread wrote last. The counter is this thread's own and is read after the join, so
            // it needs no lock.
            if (updated.before.config.options != last) ++commandLost;
            last = options;
        }
    });
    std::thread window([&] {
        bool last = core::SavedConfig{}.sendOnTake;
        for (int round = 1; round < kRounds; ++round) {
            // Turns over each round, false in the odd ones and true in the even ones, so that an
            // older value coming back is noticed.
            const tarvik::UpdatedConfig updated = tarvik::UpdateConfig(path, {.sendOnTake = round % 2 == 0});
            if (updated.before.config.sendOnTake != last) ++windowLost;
            last = round % 2 == 0;
        }
    });
    command.join();
    window.join();
    EXPECT_EQ(commandLost, 0);
    EXPECT_EQ(windowLost, 0);
}

TEST(ConfigStore, AnUpdateOfADamagedOrMissingFileStartsFromTheDesignState) {
    const ScratchFolder scratch;
    const std::string damaged = scratch.Path() + "/damaged";
    WriteFile(damaged, "# tarvik-rc configuration\nstick-mode = 7\n");
    const std::string missing = scratch.Path() + "/new/config";
    core::AdapterOptions ticked;
    ticked.options[4] = true;
    // The defaults with just the change on top: nothing of the damaged file is carried over, and
    // its content does not make the update fail.
    core::SavedConfig expected;
    expected.options = ticked;
    for (const std::string& path : {damaged, missing}) {
        SCOPED_TRACE(path);
        const tarvik::UpdatedConfig updated = tarvik::UpdateConfig(path, {.options = ticked});
        EXPECT_FALSE(updated.error);
        EXPECT_EQ(updated.after, expected);
        EXPECT_EQ(tarvik::LoadConfig(path).config, expected);
    }
}

}  // namespace

#include "linux/config_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "scratch.h"

namespace {

constexpr uid_t kNobody = 65534;

core::SavedConfig YInvertedFrom5() {
    core::SavedConfig config;
    config.options.options[1] = true;
    config.options.firstButtonChannel = 5;
    config.sendOnTake = false;
    return config;
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(ConfigFile, PathFollowsXdgConfigHomeOnlyWhenAbsolute) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string fromDatabase = std::string(user->pw_dir) + "/.config/tarvik-rc/config";
    const struct {
        const char* name;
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
    char old[8] = {};
    EXPECT_EQ(::read(reader, old, sizeof old), 4);
    EXPECT_EQ(std::string(old), "old\n");
    ::close(reader);
    EXPECT_EQ(ReadFile(path), core::FormatSavedConfig(YInvertedFrom5()));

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
    WriteFile(folderInPlace + "/inside", "");
    const struct {
        const char* name;
        std::string path;
        std::string error;
    } cases[] = {
        {"a file where a folder belongs", file + "/tarvik-rc/config",
         "cannot save " + file + "/tarvik-rc/config: cannot create " + file + "/tarvik-rc: Not a directory"},
        {"a folder where the file belongs", folderInPlace,
         "cannot save " + folderInPlace + ": Is a directory"},
        {"no home folder known", "", "no configuration file: neither XDG_CONFIG_HOME nor the home folder is known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tarvik::SaveConfig(c.path, YInvertedFrom5()), c.error);
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path())) ++entries;
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(ReadFile(file), "");
}

TEST(ConfigFile, LoadGivesTheDesignStateAndOneLineNamingTheFileForWhatIsNotAConfiguration) {
    const ScratchFolder scratch;
    const std::string folder = scratch.Path() + "/folder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = scratch.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string damaged = scratch.Path() + "/damaged";
    WriteFile(damaged, "# tarvik-rc configuration\ninvert = y\ncolour = red\n");
    const std::string foreign = scratch.Path() + "/foreign";
    WriteFile(foreign, "[General]\n");
    const std::string huge = scratch.Path() + "/huge";
    WriteFile(huge, "# tarvik-rc configuration\n" + std::string(1 << 20, '#'));
    const std::string missing = scratch.Path() + "/missing/config";
    const struct {
        const char* name;
        std::string path;
        bool found;
        std::string problem;
    } cases[] = {
        {"missing: no problem", missing, false, ""},
        {"damaged", damaged, true, damaged + ": line 3: unknown key \"colour\""},
        {"foreign", foreign, true,
         foreign + ": the first line is not \"# tarvik-rc configuration\", so not a tarvik-rc configuration"},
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
    ASSERT_EQ(::chmod(scratch.Path().c_str(), 0711), 0);
    const std::string path = scratch.Path() + "/config";
    WriteFile(path, core::FormatSavedConfig(YInvertedFrom5()));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Root reads any file; as nobody, the mode counts.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(kNobody), 0);
    }
    const tarvik::LoadedConfig loaded = tarvik::LoadConfig(path);
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.problem, path + ": cannot read it: Permission denied");
    EXPECT_EQ(loaded.config, core::SavedConfig{});
}

}  // namespace

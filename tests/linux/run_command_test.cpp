#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "scratch.h"
#include "testbed.h"

namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Saved before: invert x, buttons from 7 (00 01 07), the profile Default in use; Liftoff: invert y, swap 3-4,
// buttons from 5 (00 42 05); Plane: swap 1-2 (00 20 0C).
const std::string kBefore = Bytes({0x00, 0x01, 0x07});
const std::string kLiftoff = Bytes({0x00, 0x42, 0x05});
const std::string kPlane = Bytes({0x00, 0x20, 0x0C});

// The saved files, and a runtime folder of the test's own for the runs' shared state.
struct Saved {
    Saved() {
        const std::string folder = std::filesystem::path(home.ConfigFile()).parent_path();
        std::filesystem::create_directories(folder + "/profiles");
        const std::string before = "# tarvik-rc configuration\ninvert = x\nbuttons-from = 7\nprofile = Default\n";
        WriteFile(home.ConfigFile(), before);
        WriteFile(folder + "/profiles/Default", before);
        WriteFile(folder + "/profiles/Liftoff",
                  "# tarvik-rc configuration\ninvert = y\nswap = 3-4\nbuttons-from = 5\n");
        WriteFile(folder + "/profiles/Plane", "# tarvik-rc configuration\nswap = 1-2\n");
    }

    ScratchConfigHome home;
    ScratchFolder runtime;
    EnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.Path()};
    ScratchFolder games;
};

struct GameRecord {
    std::string pid;
    std::string protonHidraw;
    std::vector<std::string> arguments;
};

// What the fake game wrote down when it started; nothing when it has not started within a while.
std::optional<GameRecord> WaitForGame(const std::string& record) {
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    GameRecord game;
    if (!std::getline(in, game.pid) || !std::getline(in, game.protonHidraw)) return std::nullopt;
    for (std::string line; std::getline(in, line);) game.arguments.push_back(line);
    return game;
}

std::vector<std::string> RunArguments(const std::vector<std::string>& options, const std::string& record,
                                      const std::string& ending, const std::vector<std::string>& gameArguments = {}) {
    std::vector<std::string> arguments = {"run"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"--", FAKE_GAME_BINARY, record, ending});
    arguments.insert(arguments.end(), gameArguments.begin(), gameArguments.end());
    return arguments;
}

TEST(RunCommand, TheProfileIsOnTheAdapterWhileTheGameRunsAndTheSavedOneAfter) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string record = saved.games.Path() + "/game";
    RunningTarvik run(RunArguments({"--profile", "Liftoff"}, record, "wait"), Streams::OutputAndErrors);

    const std::optional<GameRecord> game = WaitForGame(record);
    ASSERT_TRUE(game);
    EXPECT_EQ(ReadArrived(node, 4), kLiftoff);
    run.Signal(SIGTERM);
    // run passed the signal on and ends as the game did.
    EXPECT_EQ(run.Wait(), 128 + SIGTERM);
    EXPECT_EQ(::kill(std::stoi(game->pid), 0), -1);
    EXPECT_EQ(ReadArrived(node, 4), kBefore);
    EXPECT_EQ(run.NextLine(std::chrono::milliseconds(100)), "<no line>");
}

// Every signal a terminal's keys or a launcher's stop sends, sent to run alone, ends the game and brings the saved
// configuration back; none leaves the game running without run.
TEST(RunCommand, EachSignalThatEndsAProgramEndsTheGameAndTheRestoreFollows) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    // No core file of the game's own SIGQUIT in the build folder, as a desktop's session sets it.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        const std::string record = saved.games.Path() + "/game " + std::to_string(signal);
        RunningTarvik run(RunArguments({"--profile", "Liftoff"}, record, "wait"));
        const std::optional<GameRecord> game = WaitForGame(record);
        ASSERT_TRUE(game);
        EXPECT_EQ(ReadArrived(node, 4), kLiftoff);
        run.Signal(signal);
        EXPECT_EQ(run.Wait(), 128 + signal);
        if (::kill(std::stoi(game->pid), 0) == 0) {
            ADD_FAILURE() << "the game runs on";
            ::kill(std::stoi(game->pid), SIGKILL);
        }
        EXPECT_EQ(ReadArrived(node, 4), kBefore);
    }
}

TEST(RunCommand, PassesTheArgumentsUntouchedAndTheExitCodeThrough) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string ending;
        std::vector<std::string> arguments;
        int exitCode;
        std::string sent;
    } cases[] = {
        {"the profile in use", {}, "0", {}, 0, kBefore},
        {"a profile, a code",
         {"--profile", "Liftoff"},
         "3",
         {"-windowed", "two words", "--", "%command%", "*"},
         3,
         kLiftoff},
        {"another", {"--profile", "Plane"}, "255", {"-screen-fullscreen 0"}, 255, kPlane},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = saved.games.Path() + "/" + c.name;
        const CommandResult result = RunTarvik(RunArguments(c.options, record, c.ending, c.arguments));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.err, "");
        const std::optional<GameRecord> game = WaitForGame(record);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->arguments, c.arguments);
        EXPECT_EQ(game->protonHidraw, "(unset)");
        EXPECT_EQ(ReadArrived(node, 7), c.sent + kBefore);
    }
    const CommandResult missing = RunTarvik({"run", "--", saved.games.Path() + "/no-such-game"});
    EXPECT_EQ(missing.exitCode, 127);
    EXPECT_EQ(missing.err,
              "tarvik-rc: cannot run " + saved.games.Path() + "/no-such-game: No such file or directory\n");
}

TEST(RunCommand, ProtonHidrawAddsOnlyTheAdaptersIdsForTheGame) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const struct {
        const char* name;
        std::optional<std::string> before;
        bool flag;
        std::string seen;
    } cases[] = {
        {"unset", std::nullopt, true, "0x07C0/0x1110"},
        {"empty", "", true, "0x07C0/0x1110"},
        {"another device already", "0x046D/0xC21D", true, "0x046D/0xC21D,0x07C0/0x1110"},
        {"without the option", "0x046D/0xC21D", false, "0x046D/0xC21D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentVariable variable("PROTON_ENABLE_HIDRAW", c.before);
        const std::string record = saved.games.Path() + "/" + c.name;
        const std::vector<std::string> options =
            c.flag ? std::vector<std::string>{"--proton-hidraw"} : std::vector<std::string>{};
        EXPECT_EQ(RunTarvik(RunArguments(options, record, "0")).exitCode, 0);
        const std::optional<GameRecord> game = WaitForGame(record);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->protonHidraw, c.seen);
    }
}

TEST(RunCommand, WithoutAnAdapterTheGameStartsAndOnePluggedInMeanwhileGetsTheProfile) {
    const Saved saved;
    Testbed bed;
    const std::string record = saved.games.Path() + "/game";
    RunningTarvik run(RunArguments({"--profile", "Liftoff"}, record, "wait"), Streams::OutputAndErrors);
    EXPECT_EQ(run.NextLine(),
              "tarvik-rc: no adapter attached; the game starts, and an adapter plugged in meanwhile gets its "
              "configuration");
    ASSERT_TRUE(WaitForGame(record));

    // The testbed sends the add event as the kernel does at a plug.
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    EXPECT_EQ(ReadArrived(node, 4), kLiftoff);
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 128 + SIGTERM);
    EXPECT_EQ(ReadArrived(node, 4), kBefore);
}

TEST(RunCommand, OfTwoOverlappingRunsTheLastToEndRestoresWhatWasThereBeforeTheFirst) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string first = saved.games.Path() + "/first";
    const std::string second = saved.games.Path() + "/second";
    RunningTarvik liftoff(RunArguments({"--profile", "Liftoff"}, first, "wait"));
    ASSERT_TRUE(WaitForGame(first));
    EXPECT_EQ(ReadArrived(node, 4), kLiftoff);
    RunningTarvik plane(RunArguments({"--profile", "Plane"}, second, "wait"));
    ASSERT_TRUE(WaitForGame(second));
    EXPECT_EQ(ReadArrived(node, 4), kPlane);

    liftoff.Signal(SIGTERM);
    EXPECT_EQ(liftoff.Wait(), 128 + SIGTERM);
    // The plane game still runs, with its profile.
    EXPECT_EQ(ReadArrived(node, 4), "");
    plane.Signal(SIGHUP);
    EXPECT_EQ(plane.Wait(), 128 + SIGHUP);
    EXPECT_EQ(ReadArrived(node, 4), kBefore);
}

// The other programs may change the saved configuration while the game runs: what they saved last is what comes back.
TEST(RunCommand, AProfileUsedWhileTheGameRunsIsWhatComesBackAfter) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string record = saved.games.Path() + "/game";
    RunningTarvik run(RunArguments({"--profile", "Liftoff"}, record, "wait"));
    ASSERT_TRUE(WaitForGame(record));
    EXPECT_EQ(ReadArrived(node, 4), kLiftoff);

    EXPECT_EQ(RunTarvik({"profile", "use", "Plane"}).exitCode, 0);
    EXPECT_EQ(ReadArrived(node, 4), kPlane);
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 128 + SIGTERM);
    EXPECT_EQ(ReadArrived(node, 4), kPlane);
}

// Without XDG_RUNTIME_DIR the runs share a folder in /tmp, which another user may have made first with a link in it to
// a file of this user's, or left open for anyone to write the list of runs: such a folder is not used, the file a link
// leads to stays as it was, and the run restores as the only one.
TEST(RunCommand, ARunsFolderOthersCanWriteInIsNotUsed) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string folder = saved.runtime.Path() + "/tarvik-rc";
    const std::string precious = saved.games.Path() + "/precious";
    // A process that runs, as a run going on would be.
    const std::string alive = std::to_string(::getpid()) + "\n";
    const struct {
        const char* name;
        std::filesystem::perms mode;
        std::string linkTo;  // empty: the list of runs is a file
        std::string file;    // what the list, or the file the link leads to, holds
    } cases[] = {
        {"a link in the list's place", std::filesystem::perms::owner_all, precious, "the user's own text\n"},
        {"a folder anyone can write in", std::filesystem::perms::all, "", alive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, c.mode);
        const std::string file = c.linkTo.empty() ? folder + "/runs" : c.linkTo;
        WriteFile(file, c.file);
        if (!c.linkTo.empty()) std::filesystem::create_symlink(c.linkTo, folder + "/runs");
        const std::string record = saved.games.Path() + "/" + c.name;
        const CommandResult result = RunTarvik(RunArguments({"--profile", "Liftoff"}, record, "0"));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err,
                  "tarvik-rc: cannot keep the runs going on in " + folder + "; this run does not wait for others\n");
        EXPECT_EQ(ReadFile(file), c.file);
        EXPECT_EQ(ReadArrived(node, 7), kLiftoff + kBefore);
    }
}

// Before anything is saved the window sends nothing at a plug: the command sends nothing either, and no reading
// command makes a file.
TEST(RunCommand, WithNothingSavedNothingIsSentAndNothingIsWritten) {
    const ScratchConfigHome home;
    const ScratchFolder runtime;
    const EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.Path());
    const ScratchFolder games;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const CommandResult run = RunTarvik(RunArguments({}, games.Path() + "/game", "0"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "tarvik-rc: nothing saved yet; the adapter keeps what it has\n");
    EXPECT_EQ(ReadArrived(node, 4), "");
    for (const std::vector<std::string>& reading : {std::vector<std::string>{"profile", "list"},
                                                    {"list"},
                                                    {"profile", "export", "Default", games.Path() + "/x"}}) {
        SCOPED_TRACE(reading.front() + " " + reading.back());
        RunTarvik(reading);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(home.ConfigFile()).parent_path()));
    EXPECT_EQ(ReadArrived(node, 4), "");
}

// A damaged main file is named in one line with what the game gets and what comes back after it: the profile in use
// that a sound line of it still names, else the design state.
TEST(RunCommand, ADamagedMainFileIsNamedWithWhatIsSentAndWhatComesBack) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string config = saved.home.ConfigFile();
    const std::string design = Bytes({0x00, 0x00, 0x0C});
    const std::string named = "# tarvik-rc configuration\ninvert = w\nprofile = Default\n";
    const std::string unnamed = "# tarvik-rc configuration\ninvert = w\n";
    const std::string problem = config + ": line 2: invert: ";
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> options;
        std::string during;
        std::string after;
        std::string line;
    } cases[] = {
        {"a profile; the one in use named",
         named,
         {"--profile", "Liftoff"},
         kLiftoff,
         kBefore,
         "; the game gets \"Liftoff\", and \"Default\", the profile it names, comes back after it\n"},
        {"a profile; none named",
         unnamed,
         {"--profile", "Plane"},
         kPlane,
         design,
         "; the game gets \"Plane\", and the design state comes back after it: the file names no profile in use that "
         "can be read\n"},
        {"the one in use, named",
         named,
         {},
         kBefore,
         kBefore,
         "; the game gets \"Default\", the profile it names, and it comes back after it\n"},
        {"the one in use, none named",
         unnamed,
         {},
         design,
         design,
         "; the game gets the design state, and it comes back after it: the file names no profile in use that can be "
         "read\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(config, c.file);
        const std::string record = saved.games.Path() + "/" + c.name;
        const CommandResult result = RunTarvik(RunArguments(c.options, record, "0"));
        EXPECT_EQ(result.exitCode, 0);
        ASSERT_EQ(result.err.rfind("tarvik-rc: " + problem, 0), 0u) << result.err;
        EXPECT_EQ(result.err.substr(result.err.find(';')), c.line);
        EXPECT_EQ(ReadArrived(node, 7), c.during + c.after);
        EXPECT_EQ(ReadFile(config), c.file);
    }
}

// The window may change the game's profile while the game runs: an adapter plugged in then gets it as it is saved now,
// as the window sends it, not as it was when the game began.
TEST(RunCommand, APlugDuringTheGameSendsTheProfileAsItIsSavedNow) {
    const Saved saved;
    Testbed bed;
    const std::string record = saved.games.Path() + "/game";
    RunningTarvik run(RunArguments({"--profile", "Liftoff"}, record, "wait"), Streams::OutputAndErrors);
    ASSERT_TRUE(WaitForGame(record));
    EXPECT_EQ(ReadFile(saved.runtime.Path() + "/tarvik-rc/runs"), std::to_string(run.Pid()) + " Liftoff\n");
    const std::string profile =
        std::filesystem::path(saved.home.ConfigFile()).parent_path().string() + "/profiles/Liftoff";
    WriteFile(profile, "# tarvik-rc configuration\nswap = 12-34\n");
    bed.AddHidraw({0, kAdapterDescriptor});
    EXPECT_EQ(ReadArrived(bed.NodeFd(0), 4), Bytes({0x00, 0x80, 0x0C}));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 128 + SIGTERM);
    EXPECT_EQ(ReadArrived(bed.NodeFd(0), 4), kBefore);
    EXPECT_EQ(ReadFile(saved.runtime.Path() + "/tarvik-rc/runs"), "");
}

// The adapter holds what the run begun last gave its game: when that one ends first, the one still going on gets its
// profile back.
TEST(RunCommand, WhenTheRunBegunLastEndsFirstTheOtherGetsItsProfileBack) {
    const Saved saved;
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    const int node = bed.NodeFd(0);
    const std::string first = saved.games.Path() + "/first";
    const std::string second = saved.games.Path() + "/second";
    RunningTarvik liftoff(RunArguments({"--profile", "Liftoff"}, first, "wait"));
    ASSERT_TRUE(WaitForGame(first));
    EXPECT_EQ(ReadArrived(node, 4), kLiftoff);
    RunningTarvik plane(RunArguments({"--profile", "Plane"}, second, "wait"));
    ASSERT_TRUE(WaitForGame(second));
    EXPECT_EQ(ReadArrived(node, 4), kPlane);

    plane.Signal(SIGTERM);
    EXPECT_EQ(plane.Wait(), 128 + SIGTERM);
    EXPECT_EQ(ReadArrived(node, 4), kLiftoff);
    liftoff.Signal(SIGTERM);
    EXPECT_EQ(liftoff.Wait(), 128 + SIGTERM);
    EXPECT_EQ(ReadArrived(node, 4), kBefore);
}

}  // namespace

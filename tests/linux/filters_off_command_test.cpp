#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "core/joydev_correction.h"
#include "linux/unique_fd.h"
#include "scratch.h"
#include "testbed.h"

namespace {

constexpr int kAxes = 5;

// As hid-input leaves the adapter's 0..1023 axes: fuzz 3, flat 63, and joydev's dead band.
bool KernelFilters(const GameNodes& game) {
    for (int code = 0; code < kAxes; ++code) {
        if (game.Abs(code).fuzz != 3 || game.Abs(code).flat != 63 || !core::HasDeadBand(game.Correction(code))) {
            return false;
        }
    }
    return true;
}

// Fuzz and flat 0 with min, max and value kept, and a js correction without a dead band over the whole range.
bool FiltersOff(const GameNodes& game) {
    for (int code = 0; code < kAxes; ++code) {
        const core::AbsInfo abs = game.Abs(code);
        if (abs.fuzz != 0 || abs.flat != 0 || abs.minimum != 0 || abs.maximum != 1023 || abs.value != 511) return false;
        if (game.Correction(code) != core::CorrectionWithoutDeadBand(0, 1023)) return false;
    }
    return true;
}

// A configuration saved, as the user has one: with nothing saved, run sends nothing and so takes nothing off.
void SaveAConfiguration(const ScratchConfigHome& home) {
    std::filesystem::create_directories(std::filesystem::path(home.ConfigFile()).parent_path());
    WriteFile(home.ConfigFile(), "# tarvik-rc configuration\ninvert = y\n");
}

struct Adapter {
    Adapter() {
        bed.AddHidraw({0, kAdapterDescriptor});
        bed.AddInputDevice(0);
        node = bed.NodeFd(0);
    }
    ScratchConfigHome home;
    ScratchFolder runtime;
    EnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.Path()};
    Testbed bed;
    int node = -1;
};

TEST(FiltersOffCommand, EverySendOfTheConfigurationTakesTheKernelsFiltersOff) {
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> before;  // commands that set the case up
        std::vector<std::string> send;
    } cases[] = {
        {"set", {}, {"set", "--invert", "y"}},
        {"apply", {}, {"apply"}},
        {"profile use", {{"profile", "save", "Quad"}}, {"profile", "use", "Quad"}},
        {"run, before the game", {}, {"run", "--", "/bin/true"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter adapter;
        SaveAConfiguration(adapter.home);
        for (const auto& command : c.before) ASSERT_EQ(RunTarvik(command).exitCode, 0);
        ASSERT_TRUE(KernelFilters(adapter.bed.Game(0)));
        const CommandResult result = RunTarvik(c.send);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadArrived(adapter.node, 3).size(), 3u);
        EXPECT_TRUE(FiltersOff(adapter.bed.Game(0)));
    }
}

TEST(FiltersOffCommand, KeepLeavesTheFiltersAtThisSendAndTheLaterOnes) {
    Adapter adapter;
    CommandResult result = RunTarvik({"set", "--invert", "y", "--kernel-filter", "keep"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadArrived(adapter.node, 3).size(), 3u);
    EXPECT_TRUE(KernelFilters(adapter.bed.Game(0)));

    result = RunTarvik({"apply"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(KernelFilters(adapter.bed.Game(0)));

    result = RunTarvik({"set", "--invert", "y", "--kernel-filter", "off"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(FiltersOff(adapter.bed.Game(0)));
}

TEST(FiltersOffCommand, EachProfileKeepsItsOwnChoice) {
    Adapter adapter;
    ASSERT_EQ(RunTarvik({"set", "--kernel-filter", "keep"}).exitCode, 0);
    ASSERT_EQ(RunTarvik({"profile", "save", "Old sim"}).exitCode, 0);
    WriteFile(std::filesystem::path(adapter.home.ConfigFile()).parent_path().string() + "/profiles/Liftoff",
              "# tarvik-rc configuration\nkernel-filter = off\n");

    EXPECT_EQ(RunTarvik({"profile", "use", "Old sim"}).exitCode, 0);
    EXPECT_TRUE(KernelFilters(adapter.bed.Game(0)));
    EXPECT_NE(ReadFile(adapter.home.ConfigFile()).find("kernel-filter = keep\n"), std::string::npos);
    EXPECT_EQ(RunTarvik({"profile", "use", "Liftoff"}).exitCode, 0);
    EXPECT_TRUE(FiltersOff(adapter.bed.Game(0)));
    EXPECT_NE(ReadFile(adapter.home.ConfigFile()).find("kernel-filter = off\n"), std::string::npos);
}

TEST(FiltersOffCommand, ANodeTheUserMayNotWriteIsOneLineAndTheSendStands) {
    Adapter adapter;
    // The adapter itself is the user's, by the udev rule; its game nodes are not. The hidraw node is a pty of the
    // machine's own behind a link in the testbed, opened by the link's real path so that the preload library does
    // not look for the pty inside the testbed.
    {
        const tarvik::UniqueFd hidraw(
            ::open((std::string(std::getenv("UMOCKDEV_DIR")) + "/dev/hidraw0").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(hidraw);
        ASSERT_EQ(::fchmod(hidraw.Get(), 0666), 0);
    }
    for (const std::string& node : {Testbed::EventNode(0), Testbed::JsNode(0)}) {
        ASSERT_EQ(::chmod(node.c_str(), 0444), 0);
    }
    // The command saves what it sent, as any user's would.
    ASSERT_EQ(::chmod(std::filesystem::path(adapter.home.ConfigFile()).parent_path().parent_path().c_str(), 0777), 0);
    const CommandResult result = RunTarvik({"set", "--swap", "3-4"}, RunAs::UserWithoutWriteAccess);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "wrote 00 40 0C to /dev/hidraw0\n");
    const std::string rule =
        ", so games keep the kernel's dead band and smoothing there; systemd's 70-uaccess.rules gives the user at the "
        "seat a joystick's event and js nodes: log in at the seat, or use tarvik-rc set --kernel-filter keep to leave "
        "them\n";
    EXPECT_EQ(result.err, "tarvik-rc: may not write to /dev/input/event0" + rule +
                              "tarvik-rc: may not write to /dev/input/js0" + rule);
    EXPECT_EQ(ReadArrived(adapter.node, 3), std::string("\x00\x40\x0C", 3));
    EXPECT_TRUE(KernelFilters(adapter.bed.Game(0)));
}

TEST(FiltersOffCommand, RunTakesThemOffNodesThatComeAfterTheHidrawNode) {
    ScratchConfigHome home;
    SaveAConfiguration(home);
    ScratchFolder runtime;
    EnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.Path()};
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    RunningTarvik run({"run", "--", "/bin/sh", "-c", "echo started; read line"});
    EXPECT_EQ(run.NextLine(), "started");
    ASSERT_EQ(ReadArrived(bed.NodeFd(0), 3).size(), 3u);

    // hid-input connects after hidraw, as it may on a plug.
    GameNodes& game = bed.AddInputDevice(0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!FiltersOff(game) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(FiltersOff(game));
    run.Type("\n");
    EXPECT_EQ(run.Wait(), 0);
}

}  // namespace

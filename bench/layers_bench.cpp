// What the games' side costs, with one adapter and its input device in a umockdev testbed: `tarvik-rc inspect`
// beside `tarvik-rc list` from the same run, and the time a send adds for taking the kernel's filters off, beside
// the send itself and as `tarvik-rc apply` with kernel-filter off beside keep. The testbed answers every ioctl
// over umockdev's socket, so its figures are upper bounds of what the kernel takes.
//   layers_bench TARVIK_RC [runs]
#include <fcntl.h>
#include <linux/input.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "core/evdev_filters.h"
#include "core/joydev_correction.h"
#include "game_nodes.h"
#include "linux/hidraw_write.h"
#include "linux/kernel_filters.h"
#include "linux/udev_handles.h"
#include "linux/unique_fd.h"
#include "scratch.h"
#include "testbed.h"
#include "umockdev_wrapper.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double RunMs(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The command's output is not what is measured.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) std::exit(1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::posix_spawn_file_actions_destroy(&quiet);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename Call>
double CallMs(Call call) {
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void SaveKernelFilter(const std::string& file, const char* value) {
    WriteFile(file, std::string("# tarvik-rc configuration\nkernel-filter = ") + value + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    if (argc < 2) return 2;
    const std::string tarvik = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 50;

    const ScratchConfigHome home;
    std::filesystem::create_directories(std::filesystem::path(home.ConfigFile()).parent_path());
    Testbed bed;
    const std::string hidraw = bed.AddHidraw({0, kAdapterDescriptor});
    GameNodes& game = bed.AddInputDevice(0);
    // Not read: the test end of the node holds a few hundred reports, more than the runs write.
    bed.NodeFd(0);
    const tarvik::UniqueUdev udev(udev_new());

    // One ioctl as the testbed answers it, beside one the kernel answers itself (a pty's window size).
    std::vector<double> testbedIoctl, kernelIoctl;
    {
        const tarvik::UniqueFd event(::open("/dev/input/event0", O_RDONLY | O_CLOEXEC));
        const tarvik::UniqueFd pty(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        input_absinfo abs{};
        winsize size{};
        for (int i = 0; i < 4 * runs; ++i) {
            testbedIoctl.push_back(CallMs([&] { ::ioctl(event.Get(), EVIOCGABS(0), &abs); }));
            kernelIoctl.push_back(CallMs([&] { ::ioctl(pty.Get(), TIOCGWINSZ, &size); }));
        }
    }

    // The kernel's filters as hid-input and joydev set them at a plug, put back through the nodes as another
    // program would, so that a call finds them on.
    const auto filtersOn = [&] {
        const tarvik::UniqueFd event(::open("/dev/input/event0", O_RDWR | O_CLOEXEC));
        for (int code = 0; code < 5; ++code) {
            input_absinfo abs{};
            ::ioctl(event.Get(), EVIOCGABS(code), &abs);
            const core::AxisFilters kernel = core::HidInputFilters(abs.minimum, abs.maximum);
            abs.fuzz = kernel.fuzz;
            abs.flat = kernel.flat;
            ::ioctl(event.Get(), EVIOCSABS(code), &abs);
            const core::AbsInfo info{.value = abs.value,
                                     .minimum = abs.minimum,
                                     .maximum = abs.maximum,
                                     .fuzz = abs.fuzz,
                                     .flat = abs.flat,
                                     .resolution = abs.resolution};
            game.SetCorrection(static_cast<std::size_t>(code), core::JoydevConnectCorrection(info));
        }
    };

    std::vector<double> inspect, list, filtersOff, filtersOn1, lookUp, nodeCalls, send, applyOff, applyKeep;
    const std::array<std::uint8_t, 3> report = {0x00, 0x00, 0x0C};
    for (int i = 0; i < runs; ++i) {
        inspect.push_back(RunMs({tarvik, "inspect"}));
        list.push_back(RunMs({tarvik, "list"}));
        send.push_back(CallMs([&] { tarvik::WriteReport("/dev/hidraw0", report); }));
        filtersOn();
        filtersOn1.push_back(CallMs([&] { tarvik::TakeFiltersOff(udev.get(), hidraw); }));
        filtersOff.push_back(CallMs([&] { tarvik::TakeFiltersOff(udev.get(), hidraw); }));
        // The call's two parts: finding the nodes through udev (sysfs files, which the testbed serves at about
        // the kernel's cost) and the opens and ioctls on them (which it answers over its socket).
        tarvik::InputNodes nodes;
        lookUp.push_back(CallMs([&] { nodes = tarvik::FindInputNodes(udev.get(), hidraw); }));
        nodeCalls.push_back(CallMs([&] { tarvik::TakeFiltersOff(nodes); }));
        SaveKernelFilter(home.ConfigFile(), "off");
        filtersOn();
        applyOff.push_back(RunMs({tarvik, "apply"}));
        SaveKernelFilter(home.ConfigFile(), "keep");
        applyKeep.push_back(RunMs({tarvik, "apply"}));
    }

    std::printf("| figure (one adapter with its event and js node), median of %d | measured | reference | ratio |\n",
                runs);
    std::printf("|---|---|---|---|\n");
    std::printf("| `tarvik-rc inspect`, start to end (ms) | %.2f | %.2f (`tarvik-rc list`) | %.2f |\n", Median(inspect),
                Median(list), Median(inspect) / Median(list));
    std::printf(
        "| taking the filters off, one call, filters on as after a plug (ms) | %.3f | %.3f (the 3-byte send "
        "itself) | %.2f |\n",
        Median(filtersOn1), Median(send), Median(filtersOn1) / Median(send));
    std::printf(
        "| taking the filters off, one call, filters already off (ms) | %.3f | %.3f (the 3-byte send itself) "
        "| %.2f |\n",
        Median(filtersOff), Median(send), Median(filtersOff) / Median(send));
    std::printf("| of it: finding the event and js node through udev (ms) | %.3f | | |\n", Median(lookUp));
    std::printf("| of it: the opens and ioctls on the nodes, filters already off (ms) | %.3f | | |\n",
                Median(nodeCalls));
    std::printf("| `tarvik-rc apply`, kernel-filter = off (ms) | %.2f | %.2f (kernel-filter = keep) | %.2f |\n",
                Median(applyOff), Median(applyKeep), Median(applyOff) / Median(applyKeep));
    std::printf("| what the filters add to a send (ms; goal at most 2) | %.2f | | |\n",
                Median(applyOff) - Median(applyKeep));
    std::printf(
        "| one ioctl on the event node (ms) | %.4f | %.4f (one the kernel answers: a pty's TIOCGWINSZ) | %.0f |\n",
        Median(testbedIoctl), Median(kernelIoctl), Median(testbedIoctl) / Median(kernelIoctl));
    return 0;
}

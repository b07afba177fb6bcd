// What `tarvik-rc run` costs a game, with one adapter present in a umockdev testbed: the time it adds to starting and
// ending a game (`tarvik-rc run -- true` beside `true` alone), and its CPU while the game runs (beside the game's own,
// a `sleep` that does nothing).
//   run_bench TARVIK_RC [runs] [idle seconds]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "adapter_descriptors.h"
#include "scratch.h"
#include "testbed.h"
#include "umockdev_wrapper.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

double RunMs(const std::vector<std::string>& arguments) {
    const auto start = Clock::now();
    const pid_t pid = Spawn(arguments);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// User and system time of a process so far, from /proc, in ms.
double CpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return 1000.0 * static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The youngest child of `parent`: the game that run started.
pid_t ChildOf(pid_t parent) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = -1;
    in >> child;
    return child;
}

}  // namespace

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    if (argc < 2) return 2;
    const std::string tarvik = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
    const int idle = argc > 3 ? std::atoi(argv[3]) : 60;

    const ScratchConfigHome home;
    const ScratchFolder runtime;
    const EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.Path());
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    // Not read: the test end of the node holds a few hundred reports, more than the runs write.
    bed.NodeFd(0);

    std::vector<double> wrapped, bare;
    for (int i = 0; i < runs; ++i) {
        wrapped.push_back(RunMs({tarvik, "run", "--", "true"}));
        bare.push_back(RunMs({"true"}));
    }
    const double added = Median(wrapped) - Median(bare);

    const pid_t run = Spawn({tarvik, "run", "--", "sleep", std::to_string(idle)});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const pid_t game = ChildOf(run);
    const double runBefore = CpuMs(run), gameBefore = CpuMs(game);
    std::this_thread::sleep_for(std::chrono::seconds(idle) - std::chrono::seconds(1));
    const double runCpu = CpuMs(run) - runBefore, gameCpu = CpuMs(game) - gameBefore;
    int status = 0;
    ::waitpid(run, &status, 0);

    std::printf("| figure (tarvik-rc run, adapter present) | tarvik-rc run | reference | difference |\n");
    std::printf("|---|---|---|---|\n");
    std::printf("| start to end of `-- true`, median of %d (ms) | %.2f | %.2f (`true` alone) | %.2f |\n", runs,
                Median(wrapped), Median(bare), added);
    std::printf("| CPU while the game runs, over %d s (ms) | %.1f | %.1f (the game, `sleep`) | - |\n", idle - 1, runCpu,
                gameCpu);
    return 0;
}

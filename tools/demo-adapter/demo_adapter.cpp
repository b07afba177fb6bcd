// The Linux demo's simulated adapter. Runs PROGRAM in a umockdev testbed that holds one adapter whose sticks
// sweep slowly, and prints each report PROGRAM sends to the adapter as hex ("00 02 0C"), one line each. During a
// guided setup a person at the transmitter follows the setup's prompts instead (setup_follower.h), so that it can
// finish.
// SIGUSR1 unplugs the adapter or plugs it in again. SIGINT or SIGTERM ends PROGRAM and then this program
// with exit code 0; when PROGRAM ends by itself, this program ends with PROGRAM's exit code.
//   umockdev-wrapper demo-adapter PROGRAM [ARGUMENTS...]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/demo-adapter/demo_testbed.h"
#include "tools/demo-adapter/setup_follower.h"
#include "tools/demo-adapter/stick_sweep.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReportInterval = std::chrono::milliseconds(20);
constexpr std::size_t kConfigReportSize = 3;

class Adapter {
public:
    void Plug() {
        node_ = bed_.Plug();
        if (node_ >= 0) ::fcntl(node_, F_SETFL, ::fcntl(node_, F_GETFL) | O_NONBLOCK);
        received_.clear();
    }
    void TogglePlug() {
        if (bed_.Plugged()) {
            bed_.Unplug();
            node_ = -1;
            std::fprintf(stderr, "demo-adapter: unplugged\n");
        } else {
            Plug();
            std::fprintf(stderr, "demo-adapter: plugged in\n");
        }
    }
    int Node() const { return node_; }

    // Prints each complete configuration report written to the node.
    void Receive(double seconds) {
        char chunk[256];
        ssize_t got;
        while ((got = ::read(node_, chunk, sizeof chunk)) > 0) received_.append(chunk, static_cast<std::size_t>(got));
        while (received_.size() >= kConfigReportSize) {
            const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(received_[i]); };
            std::printf("%02X %02X %02X\n", byte(0), byte(1), byte(2));
            optionBits_ = byte(1);
            follower_.Sent(received_.substr(0, kConfigReportSize), seconds);
            received_.erase(0, kConfigReportSize);
        }
        std::fflush(stdout);
    }

    // One report per write, as the adapter sends them; while the program does not read (its window hidden),
    // the node's queue fills and the newer ones are left out.
    void SendSweep(double seconds) {
        if (node_ < 0) return;
        const std::string report = follower_.Report(seconds).value_or(StickSweepReport(seconds, optionBits_));
        [[maybe_unused]] const ssize_t written = ::write(node_, report.data(), report.size());
    }

private:
    DemoTestbed bed_;
    int node_ = -1;
    std::string received_;
    unsigned char optionBits_ = 0;
    SetupFollower follower_;
};

pid_t Start(char** argv, const sigset_t& blocked) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
        ::execvp(argv[0], argv);
        std::perror(argv[0]);
        ::_exit(127);
    }
    return pid;
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: umockdev-wrapper demo-adapter PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : {SIGINT, SIGTERM, SIGCHLD, SIGUSR1}) sigaddset(&handled, signal);
    ::sigprocmask(SIG_BLOCK, &handled, nullptr);
    const int signals = ::signalfd(-1, &handled, SFD_CLOEXEC);

    Adapter adapter;
    adapter.Plug();
    if (adapter.Node() < 0) return 1;
    const pid_t program = Start(argv + 1, handled);
    if (program < 0) {
        std::perror("fork");
        return 1;
    }
    const auto start = Clock::now();
    auto next = start;
    for (;;) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        pollfd fds[] = {{signals, POLLIN, 0}, {adapter.Node(), POLLIN, 0}};
        if (::poll(fds, adapter.Node() >= 0 ? 2 : 1, wait > 0 ? static_cast<int>(wait) : 0) < 0 && errno != EINTR) {
            std::perror("poll");
            break;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info;
            if (::read(signals, &info, sizeof info) != sizeof info) continue;
            if (info.ssi_signo == SIGUSR1) {
                adapter.TogglePlug();
                continue;
            }
            int status = 0;
            if (info.ssi_signo == SIGCHLD) {
                if (::waitpid(program, &status, WNOHANG) == program) return ExitCodeOf(status);
                continue;
            }
            ::kill(program, SIGTERM);
            ::waitpid(program, &status, 0);
            return 0;
        }
        if (adapter.Node() >= 0 && (fds[1].revents & POLLIN)) {
            adapter.Receive(std::chrono::duration<double>(Clock::now() - start).count());
        }
        if (Clock::now() >= next) {
            adapter.SendSweep(std::chrono::duration<double>(Clock::now() - start).count());
            next += kReportInterval;
        }
    }
    ::kill(program, SIGTERM);
    ::waitpid(program, nullptr, 0);
    return 1;
}

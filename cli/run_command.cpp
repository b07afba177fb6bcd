#include "cli/run_command.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/error_line.h"
#include "cli/filters_off.h"
#include "cli/game_environment.h"
#include "cli/options_write.h"
#include "cli/run_configs.h"
#include "core/adapter_match.h"
#include "linux/adapter_monitor.h"
#include "linux/quit_signal_set.h"
#include "linux/run_state.h"
#include "linux/unique_fd.h"

namespace tarvik {

namespace {

// The adapter as Proton's PROTON_ENABLE_HIDRAW names a device, joined to what the variable holds already.
std::string ProtonHidraw() {
    char ids[32];
    std::snprintf(ids, sizeof ids, "0x%04X/0x%04X", core::kAdapterVendorId, core::kAdapterProductId);
    const char* given = std::getenv("PROTON_ENABLE_HIDRAW");
    return given && given[0] != '\0' ? std::string(given) + "," + ids : std::string(ids);
}

// Every attached adapter takes the configuration; a refusal is the one line WriteOptionsTo says. False when none is
// there.
bool SendToAttached(udev* context, const core::SavedConfig& config) {
    if (!context) return false;
    const Discovery found = FindAdapters(context);
    for (const Adapter& adapter : found.adapters) SendConfigTo(context, adapter, config);
    return !found.adapters.empty();
}

int ExitStatus(int status) { return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status); }

[[noreturn]] void Exec(const RunRequest& request, const sigset_t& unblocked,
                       const std::optional<std::string>& controllerConfig) {
    ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    if (request.protonHidraw) ::setenv("PROTON_ENABLE_HIDRAW", ProtonHidraw().c_str(), 1);
    if (controllerConfig) ::setenv("SDL_GAMECONTROLLERCONFIG", controllerConfig->c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& argument : request.command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    const int error = errno;
    StderrLine("cannot run " + request.command.front() + ": " + std::strerror(error));
    ::_exit(error == ENOENT ? 127 : 126);
}

}  // namespace

int RunWithProfile(udev* context, const std::string& path, const RunRequest& request) {
    // Watching starts before the adapter is looked for, so that one plugged in between is not missed.
    AdapterMonitor monitor(context);
    const GameConfig game = ForTheGame(path, request.profile);
    if (!RunState::Begin(game.profile)) {
        StderrLine("cannot keep the runs going on in " + RunState::Folder() + "; this run does not wait for others");
    }
    if (game.config && !SendToAttached(context, *game.config)) {
        StderrLine("no adapter attached; the game starts, and an adapter plugged in meanwhile gets its configuration");
    }

    // SDL reads its mappings once, when the game starts it. With nothing saved the keys' defaults hold.
    const std::optional<std::string> controllerConfig =
        GameControllerConfig(context, game.config.value_or(core::SavedConfig{}));

    sigset_t handled = QuitSignalSet();
    ::sigaddset(&handled, SIGCHLD);
    sigset_t unblocked;
    ::sigprocmask(SIG_BLOCK, &handled, &unblocked);
    const UniqueFd signals(::signalfd(-1, &handled, SFD_CLOEXEC));

    const pid_t child = ::fork();
    if (child == 0) Exec(request, unblocked, controllerConfig);
    int status = 0;
    if (child < 0) {
        StderrLine(std::string("cannot start the command: ") + std::strerror(errno));
        status = 1 << 8;
    }
    while (child > 0) {
        pollfd watched[2] = {{signals.Get(), POLLIN, 0}, {monitor.Valid() ? monitor.Fd() : -1, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) break;
        if (watched[1].revents & POLLIN) {
            const AdapterEvent event = monitor.Receive();
            if (event.kind == AdapterEvent::Kind::AdapterAdded) {
                if (const auto config = ForTheGameNow(path, game)) SendConfigTo(context, *event.adapter, *config);
            }
            // hid-input may make the game's nodes after the hidraw node.
            if (game.config && event.kind == AdapterEvent::Kind::InputNodeAdded) {
                if (const auto config = ForTheGameNow(path, game)) {
                    TakeFiltersOffAfterSend(context, event.syspath, config->kernelFilter);
                }
            }
        }
        if (!(watched[0].revents & POLLIN)) continue;
        signalfd_siginfo info{};
        if (::read(signals.Get(), &info, sizeof info) != sizeof info) continue;
        if (info.ssi_signo == SIGCHLD) {
            if (::waitpid(child, &status, WNOHANG) == child) break;
            continue;
        }
        // A key at the terminal reaches the whole foreground group, the game with it; only a signal sent to this
        // process alone is passed on.
        if (info.ssi_code != SI_KERNEL) ::kill(child, static_cast<int>(info.ssi_signo));
    }

    // The file as it is now, not as it was at the start: what set, profile use or the window saved while the game ran
    // is what the user chose last. A run going on that began before this one gets back what its game got.
    const RunState::Ending ending = RunState::End();
    std::optional<core::SavedConfig> next;
    if (ending.last) {
        next = ForAfterTheGames(path);
    } else if (ending.handOver) {
        next = ForTheGameNow(path, {core::SavedConfig{}, ending.handOver->profile});
    }
    if (next) SendToAttached(context, *next);
    return ExitStatus(status);
}

}  // namespace tarvik

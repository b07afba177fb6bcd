#include "cli/setup_command.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>

#include "cli/adapter_choice.h"
#include "cli/error_line.h"
#include "cli/filters_off.h"
#include "cli/options_write.h"
#include "cli/setup_view.h"
#include "core/options_text.h"
#include "core/setup_sequence.h"
#include "linux/adapter_monitor.h"
#include "linux/adapter_reader.h"
#include "linux/config_file.h"
#include "linux/config_store.h"
#include "linux/permission_fix.h"
#include "linux/quit_signal_set.h"
#include "linux/unique_fd.h"

namespace tarvik {

namespace {

// Often enough that a time-out is noticed without reports; the sequence decides what time has passed.
constexpr int kTickMs = 250;

core::SampleTime Now() {
    return std::chrono::duration_cast<core::SampleTime>(std::chrono::steady_clock::now().time_since_epoch());
}

// Ctrl-C, Ctrl-\, and the signals that end a command whose terminal or session goes away, as a descriptor to poll;
// blocked so that the restore can run. They stay blocked until the process ends: one that comes once the
// outcome is decided (during the final write or the save) changes nothing, where it would otherwise end the
// command after "saved to". A reader that goes away (a pager that quits) is no reason to leave the adapter
// half set up: SIGPIPE is ignored, and the view goes on on stderr.
class InterruptFd {
public:
    InterruptFd() {
        ::signal(SIGPIPE, SIG_IGN);
        const sigset_t set = QuitSignalSet();
        ::sigprocmask(SIG_BLOCK, &set, nullptr);
        fd_ = UniqueFd(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
    }
    int Fd() const { return fd_.Get(); }
    // Takes the pending signal; gives its number.
    int Take() const {
        signalfd_siginfo info{};
        if (::read(fd_.Get(), &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return SIGINT;
        return static_cast<int>(info.ssi_signo);
    }

private:
    UniqueFd fd_;
};

class Setup {
public:
    Setup(udev* context, std::string device, core::SetupTarget target, std::string path, std::string profile)
        : context_(context),
          device_(std::move(device)),
          target_(target),
          path_(std::move(path)),
          profile_(std::move(profile)) {}

    ExitCode Run() {
        const LoadedConfig loaded = LoadConfig(path_);
        // The setup restores and then overwrites this file: it must be understood first.
        if (!loaded.problem.empty()) return ErrorLine(kExitFailure, loaded.problem + "; fix or remove it to run setup");
        saved_ = loaded.config;

        InterruptFd interrupt;
        AdapterMonitor events(context_);
        if (!events.Valid() || interrupt.Fd() < 0) return ErrorLine(kExitFailure, "udev is unavailable");
        const Discovery found = FindAdapters(context_);
        const Adapter* chosen = nullptr;
        if (const ExitCode refused = ChooseAdapter(found.adapters, device_, chosen); refused != kExitDone) {
            return refused;
        }
        AdapterReader reader(*chosen);
        if (reader.Result() == AdapterReader::Opened::PermissionDenied) {
            return ErrorLine(kExitPermissionDenied, PermissionDeniedText(chosen->node));
        }
        if (reader.Result() != AdapterReader::Opened::Yes) {
            return ErrorLine(kExitNoAdapter, chosen->node + " is gone: " + std::strerror(reader.Error()));
        }
        adapter_ = &reader.Held();

        core::SetupSequence sequence(saved_.options, target_, saved_.reading);
        sequence_ = &sequence;
        Take(sequence.Start(Now()));
        // Asked once the neutral options are sent: a device that reports only on change sends nothing while the
        // sticks rest.
        if (!exit_) {
            if (const auto current = reader.AskCurrent()) {
                Take(sequence.Sample(core::ReadChannels(adapter_->layout, *current), Now()));
            }
        }
        while (!exit_) {
            // Standard input only answers the switches step, and only then is it read.
            pollfd fds[4] = {{interrupt.Fd(), POLLIN, 0},
                             {events.Fd(), POLLIN, 0},
                             {reader.Fd(), POLLIN, 0},
                             {STDIN_FILENO, POLLIN, 0}};
            const nfds_t watched = sequence.WatchingSwitches() ? 4 : 3;
            if (::poll(fds, watched, kTickMs) < 0 && errno != EINTR) {
                Abandon(std::string("waiting for the adapter failed: ") + std::strerror(errno));
                break;
            }
            if (fds[0].revents & POLLIN) {
                signal_ = interrupt.Take();
                Take(sequence.Cancel());
                break;
            }
            if (fds[1].revents & POLLIN) {
                const AdapterEvent event = events.Receive();
                if (event.kind == AdapterEvent::Kind::HidrawRemoved && event.syspath == adapter_->syspath) {
                    Take(sequence.Unplugged());
                }
            }
            if (!exit_ && fds[2].revents) ReadReports(reader);
            if (!exit_ && watched == 4 && fds[3].revents) ReadAnswer();
            if (!exit_) Take(sequence.Tick(Now()));
            view_.Progress(sequence.Progress());
            if (!exit_) view_.Unsettled(UnsettledText(sequence.Unsettled(Now())));
        }
        return *exit_;
    }

private:
    void ReadReports(AdapterReader& reader) {
        const AdapterReader::Reading reading = reader.Read();
        if (reading.gone) return Take(sequence_->Unplugged());
        if (reading.error != 0) {
            return Abandon("reading " + adapter_->node + " failed: " + std::strerror(reading.error));
        }
        for (const auto& report : reading.reports) {
            if (exit_) return;
            Take(sequence_->Sample(core::ReadChannels(adapter_->layout, report), Now()));
        }
    }

    // A line ends the switches step: an empty one takes the switch proposed, any other skips. At the end of
    // the input, or when it cannot be read, the step is skipped: the first button channel stays as saved.
    void ReadAnswer() {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
            view_.Line("standard input ended: " + ButtonsKept());
            return Take(sequence_->SkipSwitches());
        }
        answer_.append(chunk, static_cast<std::size_t>(got));
        const auto end = answer_.find('\n');
        if (end == std::string::npos) return;
        const bool take = answer_.find_first_not_of(" \t\r") >= end;
        answer_.clear();
        Take(take ? sequence_->TakeSwitch() : sequence_->SkipSwitches());
    }

    std::string ButtonsKept() const {
        return "buttons stay from channel " + std::to_string(static_cast<int>(saved_.options.firstButtonChannel));
    }

    std::string SavedHex() const { return core::ReportHex(core::EncodeConfigReport(saved_.options)); }

    std::string Restored() const { return "sent back the configuration saved before: " + SavedHex(); }

    // A failure of the system's own: the saved configuration goes back as on any other.
    void Abandon(const std::string& problem) {
        view_.EndPrompt();
        const bool restored = WriteOptionsTo(adapter_->node, saved_.options) == kExitDone;
        exit_ = ErrorLine(kExitFailure, restored ? problem + "; " + Restored() : problem);
    }

    void Take(const std::vector<core::SetupEvent>& events) {
        for (const core::SetupEvent& event : events) {
            if (exit_) return;
            std::visit([this](const auto& e) { Show(e); }, event);
        }
    }

    void Show(const core::SendOptions& send) {
        view_.EndPrompt();  // a write that fails says so on stderr
        // The sequence decides what follows a write that failed; what it asked for after this one is void.
        if (const ExitCode failed = WriteOptionsTo(adapter_->node, send.options); failed != kExitDone) {
            writeFailure_ = failed;
            return Take(sequence_->SendFailed());
        }
        using Purpose = core::SendOptions::Purpose;
        if (send.purpose == Purpose::Restore || send.purpose == Purpose::Final) {  // the end says so
            TakeFiltersOffAfterSend(context_, adapter_->syspath, saved_.kernelFilter);
            return;
        }
        if (send.purpose == Purpose::LookForSwitches) {
            return view_.Line("sent " + core::ReportHex(core::EncodeConfigReport(send.options)) +
                              ": buttons from channel " + std::to_string(core::kLookingFirstButtonChannel) +
                              ", so that a switch on any of the channels " + std::to_string(core::kFirstSwitchChannel) +
                              " to " + std::to_string(core::kFirstButtonChannelMax) + " shows");
        }
        if (send.purpose == Purpose::SolvedAgain) {
            view_.Line("the check shows that the adapter reads the options otherwise; solved again");
        }
        view_.Line("sent " + core::ReportHex(core::EncodeConfigReport(send.options)) + ": " +
                   core::OptionsSummary(send.options));
    }

    void Show(const core::ShowPrompt& prompt) {
        checking_ = prompt.check > 0;
        // What was typed while the sticks moved is no answer to this step.
        if (prompt.prompt == core::SetupPrompt::Switches && ::isatty(STDIN_FILENO) == 1) {
            ::tcflush(STDIN_FILENO, TCIFLUSH);
        }
        view_.Prompt(prompt);
    }

    void Show(const core::SwitchesFound& found) {
        if (found.channels.empty()) {
            return view_.Line("no switch now: flip the switches you want as buttons, or type s and Enter to skip");
        }
        std::string channels;
        for (const int channel : found.channels) channels += (channels.empty() ? "" : ", ") + std::to_string(channel);
        const std::string first = std::to_string(found.channels.front());
        view_.Line((found.channels.size() == 1 ? "switch on channel " : "switches on channels ") + channels +
                   ": press Enter for buttons from channel " + first + ", or type s and Enter to skip");
    }

    void Show(const core::FunctionSeen& seen) {
        if (checking_) return;  // a check's findings only tell whether it passed
        view_.Line(std::string(core::FunctionName(seen.function)) + ": channel " +
                   std::to_string(seen.movement.axis + 1) + (seen.movement.direction > 0 ? ", rising" : ", falling"));
    }

    void Show(const core::TryAgain& again) {
        view_.Line(again.reason == core::TryAgainReason::SeveralAxes ? "more than one axis moved: try again"
                                                                     : "that stick was found already: try again");
    }

    void Show(const core::SetupDone& done) {
        if (done.buttons == core::ButtonsChoice::TimedOut) view_.Line("no switch taken within 30 s: " + ButtonsKept());
        const int buttons = static_cast<int>(done.options.firstButtonChannel);
        const std::string buttonsChanged = buttons == static_cast<int>(saved_.options.firstButtonChannel)
                                               ? ""
                                               : ", buttons from channel " + std::to_string(buttons);
        view_.Line("wrote " + core::ReportHex(core::EncodeConfigReport(done.options)) + " to " + adapter_->node + ": " +
                   core::OptionsSummary(done.options) + buttonsChanged);
        // Only what the setup found: a key changed meanwhile by the window or another command stays.
        const ConfigChange found{
            .options = done.options, .reading = done.reading, .target = target_, .profile = profile_};
        if (const ConfigError error = UpdateConfig(path_, found).error) {
            exit_ = ErrorLine(kExitNotSaved,
                              "the adapter is set, but the configuration is not saved: " + ConfigErrorText(error));
            return;
        }
        view_.Line(profile_.empty() ? "saved to " + path_ : "saved to " + path_ + " and the profile " + profile_);
        exit_ = kExitDone;
    }

    void Show(const core::SetupFailed& failed) {
        // The error goes to stderr: on a terminal it would go on from the bar's line.
        view_.EndPrompt();
        const std::string restored = Restored();
        switch (failed.reason) {
            case core::SetupFailure::Cancelled:
                exit_ =
                    ErrorLine(static_cast<ExitCode>(kExitInterrupted - SIGINT + signal_), "interrupted; " + restored);
                break;
            case core::SetupFailure::TimedOut:
                exit_ = ErrorLine(kExitTimedOut, "no movement within 30 s; " + restored);
                break;
            case core::SetupFailure::NotSettled:
                exit_ = ErrorLine(kExitTimedOut, "the sticks did not settle at the centre: let go of them (" +
                                                     UnsettledText(failed.unsettled) + "); " + restored);
                break;
            case core::SetupFailure::Unreachable:
                StderrLine("the radio sends its first four channels in the order " + failed.order +
                           ", which the adapter cannot bring to AETR: set the channel order (channel map) to AETR in "
                           "the radio's system menu and run tarvik-rc setup again.");
                exit_ = ErrorLine(kExitOrderUnreachable, restored);
                break;
            case core::SetupFailure::NoReadingFits:
                exit_ = ErrorLine(kExitFailure, "the check fits no way the adapter may read its options; " + restored);
                break;
            case core::SetupFailure::Unplugged:
                exit_ = ErrorLine(kExitNoAdapter, adapter_->node + " was unplugged during the setup; nothing saved");
                break;
            case core::SetupFailure::SendFailed:
                exit_ =
                    ErrorLine(writeFailure_, failed.restored ? "the setup cannot go on without its writes; " + restored
                                                             : "the configuration saved before (" + SavedHex() +
                                                                   ") could not be sent back either");
                break;
        }
    }

    udev* context_;
    const std::string device_;
    const core::SetupTarget target_;
    const std::string path_;
    const std::string profile_;
    core::SavedConfig saved_;
    const Adapter* adapter_ = nullptr;
    core::SetupSequence* sequence_ = nullptr;
    bool checking_ = false;
    std::string answer_;  // typed in the switches step, up to its line's end
    int signal_ = SIGINT;
    ExitCode writeFailure_ = kExitWriteFailed;  // of the last write that failed
    std::optional<ExitCode> exit_;
    SetupView view_{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1};
};

}  // namespace

ExitCode RunSetup(udev* context, const std::string& device, core::SetupTarget target, const std::string& path,
                  const std::string& profile) {
    return Setup(context, device, target, path, profile).Run();
}

}  // namespace tarvik

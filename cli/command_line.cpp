#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/config_report.h"
#include "core/option_names.h"
#include "core/profile_name.h"
#include "cli/apply_command.h"
#include "cli/error_line.h"
#include "cli/exit_codes.h"
#include "cli/list_command.h"
#include "cli/monitor_command.h"
#include "cli/profile_command.h"
#include "cli/run_command.h"
#include "cli/set_command.h"
#include "cli/setup_command.h"
#include "linux/config_file.h"
#include "linux/profile_path.h"
#include "linux/profile_store.h"
#include "linux/udev_handles.h"
#include "linux/udev_rule_text.h"
#include "cli/version.h"

namespace tarvik {

namespace {

struct SetArguments {
    std::vector<std::string> inverted;
    std::vector<std::string> swapped;
    int firstButtonChannel = core::kFirstButtonChannelStart;
    std::string device;
};

template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& names) {
    return {names.begin(), names.end()};
}

template <std::size_t N>
void SetBits(core::AdapterOptions& options, const std::array<std::string_view, N>& names, std::size_t firstBit,
             const std::vector<std::string>& chosen) {
    for (std::size_t i = 0; i < N; ++i) {
        for (const auto& name : chosen) {
            if (CLI::detail::to_lower(name) == names[i]) options.options[firstBit + i] = true;
        }
    }
}

core::AdapterOptions ToOptions(const SetArguments& arguments) {
    core::AdapterOptions options;
    SetBits(options, core::kInvertedAxisNames, 0, arguments.inverted);
    SetBits(options, core::kSwapNames, core::kFirstSwapBit, arguments.swapped);
    options.firstButtonChannel = arguments.firstButtonChannel;
    return options;
}

ExitCode WithUdev(const auto& command) {
    UniqueUdev context(udev_new());
    if (!context) return ErrorLine(kExitFailure, "udev is unavailable");
    return command(context.get());
}

// The usage of the innermost subcommand being parsed when the arguments were refused, else of the command.
std::string FailingUsage(const CLI::App& app) {
    for (const CLI::App* sub : app.get_subcommands()) {
        for (const CLI::App* inner : sub->get_subcommands()) return inner->help(app.get_name() + " " + sub->get_name());
        return sub->help(app.get_name());
    }
    return app.help();
}

// A profile name as the store takes it.
CLI::Validator ProfileName() {
    return CLI::Validator([](const std::string& name) { return core::ProfileNameProblem(name); }, "NAME");
}

struct ProfileArguments {
    std::string name;
    std::string other;  // rename's new name, export's file, import's file
    std::optional<std::string> importAs;
    std::string device;
};

CLI::App* AddProfileCommand(CLI::App& app, ProfileArguments& arguments, const std::string& fileShown) {
    CLI::App* command = app.add_subcommand("profile", "Keep a named configuration for each radio and game");
    command->require_subcommand(1);
    const auto name = [&](CLI::App* sub, std::string& into, const char* what) {
        sub->add_option("NAME", into, what)->required()->check(ProfileName());
    };
    command->add_subcommand("list", "List the profiles; * marks the one in use");
    name(command->add_subcommand("show", "Print a profile as its file holds it"), arguments.name, "The profile");
    name(command->add_subcommand("save", "Save the configuration in use as a profile, created or replaced"),
         arguments.name, "The profile");
    CLI::App* use = command->add_subcommand("use", "Send a profile to the adapter, when one is attached, and use it");
    name(use, arguments.name, "The profile");
    use->add_option("--device", arguments.device, "The adapter's hidraw node, when several are attached")
        ->type_name("NODE");
    CLI::App* rename = command->add_subcommand("rename", "Rename a profile; a name another one has is refused");
    name(rename, arguments.name, "The profile");
    name(rename, arguments.other, "Its new name");
    name(command->add_subcommand("remove", "Remove a profile other than the one in use"), arguments.name,
         "The profile");
    CLI::App* exportCommand = command->add_subcommand("export", "Write a profile to a file");
    name(exportCommand, arguments.name, "The profile");
    exportCommand->add_option("FILE", arguments.other, "The file, or a folder to write the profile's file in")
        ->required();
    CLI::App* importCommand =
        command->add_subcommand("import", "Add a profile from a file that tarvik-rc wrote; a damaged one is refused");
    importCommand->add_option("FILE", arguments.other, "The file")->required();
    importCommand->add_option("NAME", arguments.importAs, "Its name; without one, the name the file gives, else its own")
        ->check(ProfileName());
    command->footer("Profiles are files in " + (fileShown.front() == '/' ? ProfilesFolder(fileShown) : fileShown) +
                    ";\nthe configuration file names the one in use, and set, setup and tarvik-rc-gui save into it.\n"
                    "Exit codes: 0 done, 1 a file could not be read or written, 2 bad arguments, 3 no adapter,\n"
                    "4 several adapters, 5 permission denied, 6 the write failed, 7 sent but not saved,\n"
                    "10 no such profile or file, 11 the name is taken, the profile is in use, or the file is damaged.");
    return command;
}

ExitCode RunProfileCommand(const CLI::App& command, const ProfileArguments& arguments, const std::string& path) {
    const auto got = [&](const char* name) { return command.got_subcommand(name); };
    if (got("list")) return ListProfiles(path);
    if (got("show")) return ShowProfile(path, arguments.name);
    if (got("save")) return SaveProfileAs(path, arguments.name);
    if (got("use")) {
        return WithUdev([&](udev* context) { return UseProfileNamed(context, path, arguments.name, arguments.device); });
    }
    if (got("rename")) return RenameProfileNamed(path, arguments.name, arguments.other);
    if (got("remove")) return RemoveProfileNamed(path, arguments.name);
    if (got("export")) return ExportProfileNamed(path, arguments.name, arguments.other);
    return ImportProfileFrom(path, arguments.other, arguments.importAs);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app("Configures the Tarvik RC game-controller adapter and shows its channels.", "tarvik-rc");
    app.set_version_flag("--version", std::string("tarvik-rc ") + kVersion);
    app.require_subcommand(1);
    const std::string configFile = ConfigFilePath();
    const std::string fileShown = configFile.empty() ? "(none: no home folder is known)" : configFile;
    app.footer("Configuration file: " + fileShown);

    app.add_subcommand("list", "List the attached adapters: node, USB path, serial, whether you may write to it");

    SetArguments set;
    CLI::App* setCommand = app.add_subcommand(
        "set", "Write the complete configuration to the adapter, then save it; options not named are off");
    setCommand->footer("Saves what the adapter took in " + fileShown + ", which apply and tarvik-rc-gui read.");
    setCommand->add_option("--invert", set.inverted, "Axes to invert")
        ->delimiter(',')
        ->check(CLI::IsMember(Names(core::kInvertedAxisNames), CLI::ignore_case));
    setCommand->add_option("--swap", set.swapped, "Channels to swap: 1 with 2, 3 with 4, the pair 1,2 with 3,4")
        ->delimiter(',')
        ->check(CLI::IsMember(Names(core::kSwapNames)));
    setCommand->add_option("--buttons-from", set.firstButtonChannel, "First channel reported as buttons")
        ->check(CLI::Range(core::kFirstButtonChannelMin, core::kFirstButtonChannelMax))
        ->type_name("N")
        ->capture_default_str();
    setCommand->add_option("--device", set.device, "The adapter's hidraw node, when several are attached")
        ->type_name("NODE");

    std::string applyDevice;
    CLI::App* applyCommand = app.add_subcommand("apply", "Write the configuration that set saved to the adapter");
    applyCommand->add_option("--device", applyDevice, "The adapter's hidraw node, when several are attached")
        ->type_name("NODE");
    applyCommand->footer("Reads " + fileShown +
                         "; without it, or when it is damaged, sends the default configuration.");

    std::string monitorDevice;
    CLI::App* monitorCommand = app.add_subcommand("monitor", "Show the adapter's channels live, following unplug and re-plug");
    monitorCommand->add_option("--device", monitorDevice, "The adapter's hidraw node, when several are attached")
        ->type_name("NODE");

    std::string setupDevice;
    std::string setupProfile;
    std::string setupTarget(core::kSetupTargetNames[0]);
    CLI::App* setupCommand = app.add_subcommand(
        "setup", "Work out the options from moving each stick once when asked, send, check and save them");
    setupCommand->add_option("--device", setupDevice, "The adapter's hidraw node, when several are attached")
        ->type_name("NODE");
    setupCommand
        ->add_option("--target", setupTarget,
                     "rc: right, forward, up and right give the axis maximum; joystick: pitch forward gives the Y "
                     "minimum, as a flight stick reports")
        ->check(CLI::IsMember(Names(core::kSetupTargetNames)))
        ->type_name("rc|joystick")
        ->capture_default_str();
    setupCommand->add_option("--profile", setupProfile, "Save the result into this profile, created when new, and use it")
        ->check(ProfileName())
        ->type_name("NAME");
    setupCommand->footer(
        "Starts from and saves in " + fileShown + ". Last, an optional step proposes the lowest channel\n"
        "from 5 on that you flip like a switch as the first button channel: Enter takes it, any other line,\n"
        "the end of standard input or 30 s without a new proposal keep the one you had.\n"
        "Ctrl-C at any step, a time-out of a stick movement or a channel order the adapter cannot bring\n"
        "to AETR send the configuration saved before back to the adapter. When standard output goes away\n"
        "(a pager quits), the lines go on on standard error.\n"
        "Exit codes: 0 set and saved, 1 another failure, 2 bad arguments, 3 no adapter or it was unplugged,\n"
        "4 several adapters, 5 permission denied, 6 the write failed, 7 set but not saved, 8 the radio's\n"
        "channel order cannot be brought to AETR, 9 no movement within 30 s, 130 Ctrl-C (131 Ctrl-\\,\n"
        "143 SIGTERM, 129 SIGHUP).");

    ProfileArguments profile;
    CLI::App* profileCommand = AddProfileCommand(app, profile, fileShown);

    RunRequest run;
    CLI::App* runCommand = app.add_subcommand(
        "run", "Run a game with a profile on the adapter, and put back the saved configuration when it ends");
    runCommand->add_option("--profile", run.profile, "The profile for the game; without it, the one in use")
        ->check(ProfileName())
        ->type_name("NAME");
    runCommand->add_flag("--proton-hidraw", run.protonHidraw,
                         "Add the adapter to PROTON_ENABLE_HIDRAW for the game alone, so that Proton shows it as HID");
    runCommand->add_option("COMMAND", run.command, "The game and its arguments, after --, as in: -- %command%")
        ->required();
    runCommand->footer(
        "SIGINT, SIGQUIT, SIGTERM and SIGHUP sent to run go on to the game; the saved configuration, as the\n"
        "file holds it then, is sent back once the game has ended, by the last of the runs going on at once.\n"
        "Without an adapter the game starts all the same; one plugged in while it runs gets the profile.\n"
        "Exits with the game's exit status (128 + N for signal N), 127 when the command is not found, 126\n"
        "when it cannot be run, 2 bad arguments.");

    app.add_subcommand("udev-rule", "Print the udev rule that lets the user at the local seat use the adapter");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        StderrLine(error.what());
        std::cerr << FailingUsage(app);
        return kExitBadArguments;
    }

    if (app.got_subcommand("list")) return WithUdev([](udev* context) { return ListAdapters(context); });
    if (setCommand->parsed()) {
        return WithUdev(
            [&](udev* context) { return SetOptions(context, ToOptions(set), set.device, configFile); });
    }
    if (applyCommand->parsed()) {
        return WithUdev([&](udev* context) { return ApplySaved(context, applyDevice, configFile); });
    }
    if (monitorCommand->parsed()) {
        return WithUdev([&](udev* context) { return MonitorAdapter(context, monitorDevice); });
    }
    if (setupCommand->parsed()) {
        const auto target = setupTarget == core::kSetupTargetNames[0] ? core::SetupTarget::Rc : core::SetupTarget::Joystick;
        // The first use of profiles keeps what was saved before as the profile Default.
        if (!setupProfile.empty()) ProfilesToChange(configFile);
        return WithUdev([&](udev* context) { return RunSetup(context, setupDevice, target, configFile, setupProfile); });
    }
    if (profileCommand->parsed()) return RunProfileCommand(*profileCommand, profile, configFile);
    if (runCommand->parsed()) {
        UniqueUdev context(udev_new());
        return RunWithProfile(context.get(), configFile, run);
    }
    std::cout << kUdevRuleText;
    return kExitDone;
}

}  // namespace tarvik

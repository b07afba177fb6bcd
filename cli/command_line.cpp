/*
 * Declares the tarvik-rc subcommands with CLI11, parses argv in one call and passes the values to
 * the function that does the chosen command's work. Options are bound by reference to plain
 * variables and structs, so these hold their defaults until app.parse returns and are read only
 * after it. One ValueChecks serves the options that have a check, and a refused command line is
 * turned by DescribeRefusal into a line on stderr and exit code 2. Otherwise the exit code is what
 * the command's function gives back; most of these get a udev context that WithUdev opens for the
 * length of the call.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/config_report.h"
#include "core/option_names.h"
#include "core/profile_name.h"
#include "core/saved_config.h"
#include "cli/apply_command.h"
#include "cli/argument_refusal.h"
#include "cli/error_line.h"
#include "cli/exit_codes.h"
#include "cli/help_format.h"
#include "cli/layers_command.h"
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

// What the parser writes for set, still as text. An option that was not given leaves its member as
// initialised here, and ToOptions and KernelFilterChosen read that as "not named".
struct SetArguments {
    std::vector<std::string> inverted;
    std::vector<std::string> swapped;
    // The help of --buttons-from prints this same constant as the value used without the option,
    // so the two have to stay the same.
    int firstButtonChannel = core::kFirstButtonChannelStart;
    std::string kernelFilter;  // empty keeps the saved one
    std::string device;
};

template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& names) {
    // The braces pick the vector's constructor from two iterators, which builds a std::string from
    // each view; the copies are what OneOf takes.
    return {names.begin(), names.end()};
}

// Sets the bit at firstBit + i for each chosen name that equals names[i], so the order of the
// table is the order of the bits: with firstBit 0 the third name sets bit 2. Bits are set and not
// cleared, so a name given twice does no harm. A name outside the table would be passed over
// without a word; the option's check has refused it before.
template <std::size_t N>
void SetBits(core::AdapterOptions& options, const std::array<std::string_view, N>& names, std::size_t firstBit,
             const std::vector<std::string>& chosen) {
    for (std::size_t i = 0; i < N; ++i) {
        for (const auto& name : chosen) {
            // Only the chosen name is lowered, so that "--invert RX" matches "rx"; a table entry
            // with a capital letter would never match.
            if (CLI::detail::to_lower(name) == names[i]) options.options[firstBit + i] = true;
        }
    }
}

// Starts from a new AdapterOptions and not from the saved configuration, so set replaces the whole
// configuration: an axis inverted by an earlier set is not carried over unless it is named again.
core::AdapterOptions ToOptions(const SetArguments& arguments) {
    core::AdapterOptions options;
    // Both tables write into the one bit array, the axes from 0 and the swaps from kFirstSwapBit,
    // so a longer axis table must still end before the first swap bit.
    SetBits(options, core::kInvertedAxisNames, 0, arguments.inverted);
    SetBits(options, core::kSwapNames, core::kFirstSwapBit, arguments.swapped);
    options.firstButtonChannel = arguments.firstButtonChannel;
    return options;
}

// Tells "not given" (none, and the saved choice stays) from a "keep" that the user typed, which
// replaces the saved choice.
std::optional<core::KernelFilter> KernelFilterChosen(const SetArguments& arguments) {
    if (arguments.kernelFilter.empty()) return std::nullopt;
    // The first entry of the table has to be the name for Off. Whatever else comes in counts as
    // Keep, which holds while the check lets through the table's names alone; another name there
    // would need a case of its own here.
    return arguments.kernelFilter == core::kKernelFilterNames[0] ? core::KernelFilter::Off : core::KernelFilter::Keep;
}

// Opens udev for one command and closes it when the command returns, so the command must not keep
// the pointer. When no context can be had, the command is not called and the exit code is 1.
ExitCode WithUdev(const auto& command) {
    UniqueUdev context(udev_new());
    if (!context) return ErrorLine(kExitFailure, "udev is unavailable");
    return command(context.get());
}

// One struct for the whole profile family: just one of its subcommands can be given, so they share
// members without getting in each other's way.
struct ProfileArguments {
    std::string name;
    std::string other;  // rename's new name, export's file, import's file
    // Stays without a value unless the second argument of import is given, which is how
    // ImportProfileFrom learns that it has to find a name itself.
    std::optional<std::string> importAs;
    std::string device;
    bool replace = false;  // export over a file that exists
};

// Adds profile and its subcommands. The parser keeps references into `arguments`, which must
// therefore live until the parse is over; `fileShown` is read only while the help text is put
// together.
CLI::App* AddProfileCommand(CLI::App& app, ProfileArguments& arguments, const std::string& fileShown,
                            ValueChecks& checks) {
    CLI::App* command = app.add_subcommand("profile", "Keep a named configuration for each radio and game");
    // Exactly one subcommand: the parser refuses none and refuses two. RunProfileCommand counts on
    // this when it takes whatever is left for import.
    command->require_subcommand(1);
    // The same required and checked NAME for each subcommand that works on an existing or a newly
    // saved profile. Export's FILE and import's optional NAME are added by hand, as they differ in
    // being unchecked or not required.
    const auto name = [&](CLI::App* sub, std::string& into, const char* what) {
        sub->add_option("NAME", into, what)->required()->check(checks.ProfileName());
    };
    command->add_subcommand("list", "List the profiles; * marks the one in use");
    name(command->add_subcommand("show", "Print a profile as its file holds it"), arguments.name, "The profile");
    name(command->add_subcommand("save", "Save the configuration in use as a profile, created or replaced"),
         arguments.name, "The profile");
    CLI::App* use = command->add_subcommand("use", "Send a profile to the adapter, when one is attached, and use it");
    name(use, arguments.name, "The profile");
    use->add_option("--device", arguments.device, "The adapter's hidraw node, when several are attached")
        ->option_text("NODE");
    CLI::App* rename = command->add_subcommand("rename", "Rename a profile; a name another one has is refused");
    name(rename, arguments.name, "The profile");
    rename->add_option("NEW", arguments.other, "Its new name")->required()->check(checks.ProfileName());
    name(command->add_subcommand("remove", "Remove a profile other than the one in use"), arguments.name,
         "The profile");
    CLI::App* exportCommand = command->add_subcommand(
        "export", "Write a profile to a file, in a folder that exists; a file there already is kept");
    name(exportCommand, arguments.name, "The profile");
    exportCommand->add_option("FILE", arguments.other, "The file, or a folder to write the profile's file in")
        ->required();
    exportCommand->add_flag("--force", arguments.replace, "Replace the file when it exists");
    CLI::App* importCommand =
        command->add_subcommand("import", "Add a profile from a file that tarvik-rc wrote; a damaged one is refused");
    // Positional arguments are filled in the order they are added, so FILE has to come before
    // NAME: "import a.conf race" reads a.conf and names the profile race.
    importCommand->add_option("FILE", arguments.other, "The file")->required();
    importCommand
        ->add_option("NAME", arguments.importAs,
                     "The new profile's name; without it, the name saved in the file, else the file's name. Give one "
                     "to import a copy of a profile you have")
        ->check(checks.ProfileName());
    // A path starts with "/", while the text shown when no home folder is known starts with "("
    // and goes into the footer as it is. The caller never passes an empty string, so front() has a
    // character to read.
    command->footer("Profiles are files in " + (fileShown.front() == '/' ? ProfilesFolder(fileShown) : fileShown) +
                    "; the configuration file names the one in use, and set, setup and tarvik-rc-gui save into it.\n"
                    "Exit codes: 0 done, 1 a file could not be read or written, 2 bad arguments, 3 no adapter, "
                    "4 several adapters, 5 permission denied, 6 the write failed, 7 sent but not saved, "
                    "10 no such profile, file or folder, 11 the name or the file is taken, the profile is in use, "
                    "or the file is damaged.");
    return command;
}

// Goes by the name of the subcommand that was parsed, so the names here must match those in
// AddProfileCommand. Of these only use talks to the adapter and needs udev; the others work
// without it.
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
    if (got("export")) return ExportProfileNamed(path, arguments.name, arguments.other, arguments.replace);
    // Import has no test of its own, being the only one left. A subcommand added without a line
    // above would end up here.
    return ImportProfileFrom(path, arguments.other, arguments.importAs);
}

}  // namespace

// Works in three steps: declare the options, parse, then run the one command that was given. The
// variables bound to options are locals of this function, because the parser writes to them during
// app.parse and the lambdas further down read them afterwards.
int RunCommandLine(int argc, char** argv) {
    CLI::App app("Configures the Tarvik RC game-controller adapter and shows its channels.", "tarvik-rc");
    // Before the subcommands: each takes its formatter from the command.
    app.formatter(std::make_shared<HelpFormat>());
    // Shared by the subcommands, so that a refusal is found in one place whichever option it came
    // from.
    ValueChecks checks;
    app.set_version_flag("--version", std::string("tarvik-rc ") + kVersion);
    // With exactly one subcommand required, the chain of tests at the end needs no branch for
    // "none given".
    app.require_subcommand(1);
    const std::string configFile = ConfigFilePath();
    // For help texts alone. The commands get configFile, which may be empty, and never this
    // string, which would look like a file name.
    const std::string fileShown = configFile.empty() ? "(none: no home folder is known)" : configFile;
    app.footer("Configuration file: " + fileShown);

    app.add_subcommand("list", "List the attached adapters: node, USB path, serial, whether you may write to it");

    SetArguments set;
    CLI::App* setCommand = app.add_subcommand(
        "set", "Write the complete configuration to the adapter, then save it; options not named are off");
    setCommand->footer("Saves what the adapter took in " + fileShown + ", which apply and tarvik-rc-gui read.");
    // The comma splits one argument into several values, and each is checked alone: "x,RY" becomes
    // "x" and "RY". Letter case is let through here because SetBits lowers the names before it
    // compares them.
    setCommand->add_option("--invert", set.inverted, "The axes to invert, one or more, joined by commas")
        ->delimiter(',')
        ->check(checks.OneOf("--invert", Names(core::kInvertedAxisNames), true))
        ->option_text("x,y,z,rx,ry");
    setCommand
        ->add_option("--swap", set.swapped,
                     "The channels to swap, one or more, joined by commas: 1 with 2, 3 with 4, the pair 1,2 with 3,4")
        ->delimiter(',')
        ->check(checks.OneOf("--swap", Names(core::kSwapNames), false))
        ->option_text("1-2,3-4,12-34");
    // The help text and the check are built from the same constants, so a changed range is right
    // in both.
    setCommand
        ->add_option("--buttons-from", set.firstButtonChannel,
                     "The first channel reported as buttons, " + std::to_string(core::kFirstButtonChannelMin) + " to " +
                         std::to_string(core::kFirstButtonChannelMax) + " (without it, " +
                         std::to_string(core::kFirstButtonChannelStart) + ")")
        ->check(
            checks.Number("--buttons-from", "a channel", core::kFirstButtonChannelMin, core::kFirstButtonChannelMax))
        ->option_text("N");
    setCommand
        ->add_option("--kernel-filter", set.kernelFilter,
                     "off: every send takes the kernel's dead band and smoothing off; keep: leave them (without it, "
                     "the saved choice)")
        ->check(checks.OneOf("--kernel-filter", Names(core::kKernelFilterNames), false))
        ->option_text("off|keep");
    setCommand->add_option("--device", set.device, "The adapter's hidraw node, when several are attached")
        ->option_text("NODE");

    std::string applyDevice;
    CLI::App* applyCommand = app.add_subcommand("apply", "Write the configuration that set saved to the adapter");
    applyCommand->add_option("--device", applyDevice, "The adapter's hidraw node, when several are attached")
        ->option_text("NODE");
    applyCommand->footer("Reads " + fileShown +
                         "; without it, or when it is damaged, sends the default configuration.");

    std::string monitorDevice;
    CLI::App* monitorCommand = app.add_subcommand("monitor", "Show the adapter's channels live, following unplug and re-plug");
    monitorCommand->add_option("--device", monitorDevice, "The adapter's hidraw node, when several are attached")
        ->option_text("NODE");

    InspectRequest inspect;
    CLI::App* inspectCommand = app.add_subcommand(
        "inspect", "Show what the kernel, SDL and Proton hand a game of each adapter, with warnings and their fixes");
    inspectCommand->add_flag("--json", inspect.json, "Print one JSON object, as the manual page describes it");
    inspectCommand->add_flag("--watch", inspect.watch, "Follow every change, unplug and re-plug until interrupted");

    std::string setupDevice;
    std::string setupProfile;
    // Starting with the first name makes leaving --target out the same as typing that name, and
    // the comparison after the parse needs no case for an empty string.
    std::string setupTarget(core::kSetupTargetNames[0]);
    CLI::App* setupCommand = app.add_subcommand(
        "setup", "Work out the options from moving each stick once when asked, send, check and save them");
    setupCommand->add_option("--device", setupDevice, "The adapter's hidraw node, when several are attached")
        ->option_text("NODE");
    setupCommand
        ->add_option("--target", setupTarget,
                     "rc (without it): right, forward, up and right give the axis maximum; joystick: pitch forward "
                     "gives the Y minimum, as a flight stick reports")
        ->check(checks.OneOf("--target", Names(core::kSetupTargetNames), false))
        ->option_text("rc|joystick");
    setupCommand->add_option("--profile", setupProfile, "Save the result into this profile, created when new, and use it")
        ->check(checks.ProfileName())
        ->option_text("NAME");
    setupCommand->footer(
        "Starts from and saves in " + fileShown +
        ". Last, an optional step proposes the lowest channel from 5 on that you flip like a switch as the first "
        "button channel: Enter takes it; s and Enter (any other line), the end of standard input or 30 s without a "
        "new proposal keep the one you had.\n"
        "Ctrl-C at any step, a time-out of a stick movement or a channel order the adapter cannot bring to AETR send "
        "the configuration saved before back to the adapter. When standard output goes away (a pager quits), the "
        "lines go on on standard error.\n"
        "Exit codes: 0 set and saved, 1 another failure, 2 bad arguments, 3 no adapter or it was unplugged, 4 several "
        "adapters, 5 permission denied, 6 the write failed, 7 set but not saved, 8 the radio's channel order cannot "
        "be brought to AETR, 9 no movement within 30 s, 130 Ctrl-C (131 Ctrl-\\, 143 SIGTERM, 129 SIGHUP).");

    ProfileArguments profile;
    CLI::App* profileCommand = AddProfileCommand(app, profile, fileShown, checks);

    RunRequest run;
    CLI::App* runCommand = app.add_subcommand(
        "run", "Run a game with a profile on the adapter, and put back the saved configuration when it ends");
    runCommand->add_option("--profile", run.profile, "The profile for the game; without it, the one in use")
        ->check(checks.ProfileName())
        ->option_text("NAME");
    runCommand->add_flag("--proton-hidraw", run.protonHidraw,
                         "Add the adapter to PROTON_ENABLE_HIDRAW for the game alone, so that Proton shows it as HID");
    // After "--" the parser takes every argument as positional, so the game's own options are not
    // read as options of run: "run --profile race -- game --fullscreen" leaves "game" and
    // "--fullscreen" for COMMAND.
    runCommand->add_option("COMMAND", run.command, "The game and its arguments, after --, as in: -- %command%")
        ->required();
    runCommand->footer(
        "SIGINT, SIGQUIT, SIGTERM and SIGHUP sent to run go on to the game; the saved configuration, as the file "
        "holds it then, is sent back once the game has ended, by the last of the runs going on at once. Without an "
        "adapter the game starts all the same; one plugged in while it runs gets the profile.\n"
        "Exits with the game's exit status (128 + N for signal N), 127 when the command is not found, 126 when it "
        "cannot be run, 2 bad arguments.");

    app.add_subcommand("udev-rule", "Print the udev rule that lets the user at the local seat use the adapter");

    // CLI11 reports --help and --version as exceptions that are ParseErrors too, so their handlers
    // must come first; behind the general one they would end as refused arguments with exit code
    // 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        const ArgumentRefusal refusal =
            DescribeRefusal(app, std::vector<std::string>(argv + 1, argv + argc), checks, error.what());
        StderrLine(refusal.line);
        // Written to std::cerr directly, since StderrLine would put the "tarvik-rc: " prefix
        // before this hint as well.
        std::cerr << "Try \"" << refusal.command << " --help\" for more information.\n";
        return kExitBadArguments;
    }

    if (app.got_subcommand("list")) return WithUdev([](udev* context) { return ListAdapters(context); });
    if (setCommand->parsed()) {
        return WithUdev(
            [&](udev* context) { return SetOptions(context, ToOptions(set), KernelFilterChosen(set), set.device, configFile); });
    }
    if (applyCommand->parsed()) {
        return WithUdev([&](udev* context) { return ApplySaved(context, applyDevice, configFile); });
    }
    if (monitorCommand->parsed()) {
        return WithUdev([&](udev* context) { return MonitorAdapter(context, monitorDevice); });
    }
    if (inspectCommand->parsed()) {
        return WithUdev([&](udev* context) { return InspectAdapters(context, inspect, configFile); });
    }
    if (setupCommand->parsed()) {
        // As with the kernel filter, the table's first name stands for Rc and any other for
        // Joystick, so the order of the names matters.
        const auto target = setupTarget == core::kSetupTargetNames[0] ? core::SetupTarget::Rc : core::SetupTarget::Joystick;
        // The first use of profiles keeps what was saved before as the profile Default.
        if (!setupProfile.empty()) ProfilesToChange(configFile);
        return WithUdev([&](udev* context) { return RunSetup(context, setupDevice, target, configFile, setupProfile); });
    }
    if (profileCommand->parsed()) return RunProfileCommand(*profileCommand, profile, configFile);
    if (runCommand->parsed()) {
        // Does not go through WithUdev: when udev cannot be opened the null context is passed on
        // rather than ending the command, so that the game is not held back by it.
        UniqueUdev context(udev_new());
        return RunWithProfile(context.get(), configFile, run);
    }
    // Only udev-rule is left, and it needs neither udev nor the configuration file. A new
    // subcommand must get its branch above this line, or it would print the rule.
    std::cout << kUdevRuleText;
    return kExitDone;
}

}  // namespace tarvik

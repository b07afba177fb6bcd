/*
 * Runs the tarvik-rc program as a child process and compares what it prints and its exit code with
 * what a user at a terminal should get. One test gives it faulty command lines and wants the exact
 * error text on stderr and nothing on stdout. The other asks for help on a list of commands and
 * checks the width and wording of the lines. Both go through RunTarvik, which returns after the
 * program has ended, and both hold a ScratchConfigHome while they run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_process.h"
#include "scratch.h"

namespace {

// The second line of an error. It names the deepest command that was understood: "profile shwo"
// points to "tarvik-rc profile", while "profile show" without its NAME points to "tarvik-rc
// profile show".
std::string Try(const std::string& command) { return "Try \"" + command + " --help\" for more information.\n"; }

// A mistyped or missing word: one line names it, with the word likely meant, and one more where the usage is.
TEST(CommandLine, NamesTheWordThatIsWrongAndTheOneMeant) {
    const ScratchConfigHome home;
    // Each err is the whole of stderr, compared byte for byte with its line ends. "calibrate" and
    // "--colour" pin that no word is suggested for them, and "profile export Quad" that the
    // message names the argument still missing, not the one given.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"lsit"}, "tarvik-rc: unknown command \"lsit\"; did you mean \"list\"?\n" + Try("tarvik-rc")},
        {{"moniter"}, "tarvik-rc: unknown command \"moniter\"; did you mean \"monitor\"?\n" + Try("tarvik-rc")},
        {{"calibrate"}, "tarvik-rc: unknown command \"calibrate\"\n" + Try("tarvik-rc")},
        {{}, "tarvik-rc: a command is needed\n" + Try("tarvik-rc")},
        {{"--colour"}, "tarvik-rc: unknown option \"--colour\"\n" + Try("tarvik-rc")},
        {{"profile", "shwo", "Quad"},
         "tarvik-rc: unknown command \"profile shwo\"; did you mean \"profile show\"?\n" + Try("tarvik-rc profile")},
        {{"profile"}, "tarvik-rc: profile needs a command\n" + Try("tarvik-rc profile")},
        {{"profile", "show"}, "tarvik-rc: profile show needs NAME\n" + Try("tarvik-rc profile show")},
        {{"profile", "export", "Quad"}, "tarvik-rc: profile export needs FILE\n" + Try("tarvik-rc profile export")},
        {{"profile", "rename", "Quad", "Heli", "Plane"},
         "tarvik-rc: unexpected argument \"Plane\"\n" + Try("tarvik-rc profile rename")},
        {{"setup", "--target", "flight"},
         "tarvik-rc: --target takes rc or joystick, not \"flight\"\n" + Try("tarvik-rc setup")},
        {{"run", "--profle", "Quad", "--", "true"},
         "tarvik-rc: unknown option \"--profle\"; did you mean \"--profile\"?\n" + Try("tarvik-rc run")},
        {{"run", "--profile", "Quad"}, "tarvik-rc: run needs COMMAND\n" + Try("tarvik-rc run")},
        {{"list", "all"}, "tarvik-rc: unexpected argument \"all\"\n" + Try("tarvik-rc list")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CommandResult result = RunTarvik(c.arguments);
        // Usage errors have their own exit code, apart from the 0 that help gives.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        // Neither line is broken by an 80-column terminal.
        std::istringstream lines(result.err);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
}

// Counts the bytes that do not continue a UTF-8 character, whose top bits are 10. For the bytes C3
// A9 of "é", C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the result is 1. Characters
// that take two columns or none would be miscounted.
std::size_t Columns(const std::string& line) {
    std::size_t count = 0;
    for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A terminal of 80 columns breaks a longer line wherever it ends, in the middle of a word; the help's lines
// are broken at blanks before that. An option's value is named as the manual page names it, and none of the
// parser's type or check notes shows.
TEST(CommandLine, HelpFitsEightyColumnsAndNamesValuesAsTheManualPageDoes) {
    const ScratchConfigHome home;
    // The empty entry is the program's own help. The list is kept by hand, so a new command is
    // covered only once it is added here.
    const std::vector<std::vector<std::string>> commands = {
        {},
        {"list"},
        {"set"},
        {"apply"},
        {"monitor"},
        {"setup"},
        {"profile"},
        {"profile", "use"},
        {"profile", "rename"},
        {"profile", "export"},
        {"profile", "import"},
        {"run"},
        {"udev-rule"},
    };
    // Taken by copy, because "--help" is appended to it.
    for (std::vector<std::string> arguments : commands) {
        arguments.push_back("--help");
        const CommandResult result = RunTarvik(arguments);
        SCOPED_TRACE(result.out);
        EXPECT_EQ(result.exitCode, 0);
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(Columns(line), 80u) << line;
            // Matched as plain substrings, with case. The leading blank or colon keeps a word that
            // merely contains the note, such as "CONTEXT", from matching.
            for (const char* note :
                 {" TEXT", ":TEXT", "REQUIRED", " INT", ":INT", ":NAME", "Positionals", "SUBCOMMAND", "{"}) {
                EXPECT_EQ(line.find(note), std::string::npos) << line;
            }
        }
    }
    // The two blanks on either side belong to the check: they show that the option and its value
    // stand complete in their column. "--buttons-from NUMBER" would not match "  --buttons-from N
    // ".
    const std::string set = RunTarvik({"set", "--help"}).out;
    for (const char* option :
         {"  --invert x,y,z,rx,ry  ", "  --swap 1-2,3-4,12-34  ", "  --buttons-from N  ", "  --device NODE  "}) {
        EXPECT_NE(set.find(option), std::string::npos) << option;
    }
    EXPECT_NE(RunTarvik({"setup", "--help"}).out.find("  --target rc|joystick  "), std::string::npos);
    EXPECT_NE(RunTarvik({"run", "--help"}).out.find("  --profile NAME  "), std::string::npos);
    EXPECT_NE(RunTarvik({"profile", "export", "--help"}).out.find("  --force  "), std::string::npos);
}

}  // namespace

#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace tarvik {

// The checks of the values given, each of which keeps what it refused in words of its own, for the line
// the command prints in place of the parser's.
class ValueChecks {
public:
    // One of `names`, letter case aside when `anyCase`, for `option` (as in "--invert").
    CLI::Validator OneOf(const std::string& option, const std::vector<std::string>& names, bool anyCase);
    // A whole number from `lowest` to `highest` for `option`, a `what`: "a channel".
    CLI::Validator Number(const std::string& option, const std::string& what, int lowest, int highest);
    // A name the profile store takes.
    CLI::Validator ProfileName();

    // What the first check that failed said; empty when none did.
    const std::string& Refused() const { return refused_; }

private:
    // Keeps the first refusal; gives the parser its own non-empty text.
    std::string Refuse(const std::string& text);

    std::string refused_;
};

// Why the command line was refused, in one line, and the command whose --help shows how it goes.
struct ArgumentRefusal {
    std::string line;     // unknown command "lsit"; did you mean "list"?
    std::string command;  // tarvik-rc profile export
};

// Finds, after the parser refused them, what is wrong with `arguments` (argv without the program): an
// unknown command or option, with the one that was likely meant; an option without its value or given
// twice; a value a check refused; an argument too many or one missing. Else the parser's own `message`, for a
// check that is not one of ValueChecks.
ArgumentRefusal DescribeRefusal(const CLI::App& app, const std::vector<std::string>& arguments,
                                const ValueChecks& checks, const std::string& message);

}  // namespace tarvik

/*
 * Turns a refused command line into one line that says what is wrong, together with the command it
 * concerns. The validators from ValueChecks run during parsing and note the first value they
 * refuse. DescribeRefusal then walks the words again from left to right and reports the first
 * misplaced or unknown one. Failing that it falls back on the noted value, then on missing
 * arguments, and last on the message it was given. The checks passed to it must be the ones the
 * parser used.
 */
#include "cli/argument_refusal.h"

#include <charconv>
#include <limits>
#include <map>

#include "core/closest_name.h"
#include "core/profile_name.h"

namespace tarvik {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// "x, y, z, rx or ry"
std::string Alternatives(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text;
}

std::string Suggestion(const std::string& typed, const std::vector<std::string>& names, const std::string& before) {
    // Only the last word is compared, while the suggestion shows the whole command: if export is
    // closest to exprt, the text reads "profile export".
    const auto closest = core::ClosestName(typed, names);
    return closest ? "; did you mean " + Quoted(before + *closest) + "?" : "";
}

const CLI::App* Subcommand(const CLI::App& app, const std::string& name) {
    // An empty filter makes CLI11 return all subcommands; without an argument it would return just
    // those parsed. Entries without a name are its option groups and are skipped.
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (!sub->get_name().empty() && sub->check_name(name)) return sub;
    }
    return nullptr;
}

std::vector<std::string> SubcommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (!sub->get_name().empty()) names.push_back(sub->get_name());
    }
    return names;
}

std::vector<std::string> LongOptionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        // CLI11 keeps long names without their dashes, but the typed word has them, so they are
        // put back for the comparison.
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
    return names;
}

std::vector<const CLI::Option*> Positionals(const CLI::App& app) {
    return app.get_options([](const CLI::Option* option) { return option->get_positional(); });
}

// How many words the positionals take; any number when one takes a list.
std::size_t PositionalRoom(const CLI::App& app) {
    std::size_t room = 0;
    for (const CLI::Option* option : Positionals(app)) {
        // CLI11 marks an unlimited count with this large value. Returning the maximum means that
        // no number of words exceeds the room.
        if (option->get_expected_max() >= CLI::detail::expected_max_vector_size) {
            return std::numeric_limits<std::size_t>::max();
        }
        room += static_cast<std::size_t>(option->get_expected_max());
    }
    return room;
}

// A word after an option that takes a value is that value, unless it is another option: a negative number
// is a value.
bool IsValue(const std::string& word) {
    // "-5", "-" and an empty word are values; "-d" and "--device" are not.
    return !(word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9'));
}

// What is missing once every word is read: the command to run, or the arguments the command needs.
std::string Missing(const CLI::App& level, const std::string& command, std::size_t positionals) {
    // The help that the next line points to lists them.
    if (!SubcommandNames(level).empty() && level.get_require_subcommand_min() > 0) {
        return command.empty() ? "a command is needed" : command + " needs a command";
    }
    std::vector<std::string> missing;
    // Words fill the positionals in order, one each. With NAME and FILE required and one word
    // given, NAME uses it up and only FILE is reported.
    std::size_t filled = positionals;
    for (const CLI::Option* option : Positionals(level)) {
        if (filled > 0) {
            --filled;
            continue;
        }
        if (option->get_required()) missing.push_back(option->get_name());
    }
    if (missing.empty()) return {};
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i) names += (i == 0 ? "" : " and ") + missing[i];
    return command + " needs " + names;
}

}  // namespace

std::string ValueChecks::Refuse(const std::string& text) {
    // Later refusals do not replace the first, so the user hears of one value at a time. The text
    // is also returned, because CLI11 takes a non-empty string as a failure.
    if (refused_.empty()) refused_ = text;
    return text;
}

CLI::Validator ValueChecks::OneOf(const std::string& option, const std::vector<std::string>& names, bool anyCase) {
    // Names are captured by value since the validator is used after this call. It also holds this,
    // so the ValueChecks must outlive the parser that uses it. With anyCase only the typed value
    // is lowered, so the names must be in lower case.
    return CLI::Validator(
        [this, option, names, anyCase](std::string& value) {
            for (const std::string& name : names) {
                if (value == name || (anyCase && CLI::detail::to_lower(value) == name)) return std::string();
            }
            return Refuse(option + " takes " + Alternatives(names) + ", not " + Quoted(value));
        },
        "");
}

CLI::Validator ValueChecks::Number(const std::string& option, const std::string& what, int lowest, int highest) {
    return CLI::Validator(
        [this, option, what, lowest, highest](std::string& value) {
            int number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            // The whole word must be a number: "12x" stops at the x and is refused. So are an
            // empty word, "+5", as from_chars takes no plus sign, and a number too large for int.
            if (error == std::errc() && end == value.data() + value.size() && number >= lowest && number <= highest) {
                return std::string();
            }
            return Refuse(option + " takes " + what + " from " + std::to_string(lowest) + " to " +
                          std::to_string(highest) + ", not " + Quoted(value));
        },
        "");
}

CLI::Validator ValueChecks::ProfileName() {
    return CLI::Validator(
        [this](std::string& name) {
            const std::string problem = core::ProfileNameProblem(name);
            return problem.empty() ? problem : Refuse(Quoted(name) + ": " + problem);
        },
        "");
}

ArgumentRefusal DescribeRefusal(const CLI::App& app, const std::vector<std::string>& arguments,
                                const ValueChecks& checks, const std::string& message) {
    const CLI::App* level = &app;
    std::string command;  // the subcommands given, as in "profile export"
    // Reads command at the time of the call, so the refusal names the deepest subcommand reached
    // so far.
    const auto refusal = [&](const std::string& line) {
        return ArgumentRefusal{line, app.get_name() + (command.empty() ? "" : " " + command)};
    };
    std::size_t positionals = 0;
    // Keyed by the option and not by its spelling, so a short and a long form of the same option
    // count together.
    std::map<const CLI::Option*, int> given;
    bool onlyArguments = false;  // after "--"
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (!onlyArguments && word == "--") {
            onlyArguments = true;
            continue;
        }
        if (!onlyArguments && !IsValue(word)) {
            // "--device=x" gives "--device"; without an equals sign the whole word is the name.
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = level->get_option_no_throw(name);
            if (!option) {
                return refusal("unknown option " + Quoted(name) + Suggestion(name, LongOptionNames(*level), ""));
            }
            // Size 0 is a flag: it takes no value and may be repeated.
            if (option->get_type_size() == 0) continue;
            // Equal lengths mean there was no equals sign, so the value is the next word. It is
            // skipped here, or it would be counted as a positional.
            if (name.size() == word.size()) {
                if (i + 1 == arguments.size() || !IsValue(arguments[i + 1])) return refusal(name + " needs a value");
                ++i;
            }
            if (option->get_expected_max() <= 1 && ++given[option] > 1) return refusal(name + " is given twice");
            continue;
        }
        // A word can name a subcommand only before the first positional of its level and not after
        // "--".
        if (!onlyArguments && positionals == 0 && !SubcommandNames(*level).empty()) {
            const std::string inside = command.empty() ? "" : command + " ";
            const CLI::App* sub = Subcommand(*level, word);
            if (!sub) {
                return refusal("unknown command " + Quoted(inside + word) +
                               Suggestion(word, SubcommandNames(*level), inside));
            }
            level = sub;
            command = inside + sub->get_name();
            // The same option may be given once at each level, so the counts start again.
            given.clear();
            continue;
        }
        // Counts first and compares after: with room for one word, the second makes 2 > 1 and is
        // refused. The total also tells Missing how many positionals are filled.
        if (++positionals > PositionalRoom(*level)) return refusal("unexpected argument " + Quoted(word));
    }
    // Comes after the walk, so an unknown option or command is reported ahead of a bad value,
    // wherever the two stand.
    if (!checks.Refused().empty()) return refusal(checks.Refused());
    if (const std::string missing = Missing(*level, command, positionals); !missing.empty()) return refusal(missing);
    return refusal(message);
}

}  // namespace tarvik

#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tarvik {

// The help as a person reads it on an 80-column terminal: every line broken at a blank, an option's
// description beside it in one column, an option's value named as the manual page names it (the option's
// text, such as "--invert x,y,z,rx,ry"), none of the parser's type or check notes.
class HelpFormat : public CLI::Formatter {
public:
    static constexpr std::size_t kWidth = 80;

    HelpFormat();

    std::string make_option(const CLI::Option* option, bool positional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;

private:
    // "  name" and the description beside it, wrapped in its column.
    std::string Row(const std::string& name, const std::string& description) const;
};

}  // namespace tarvik

/*
 * Replaces parts of CLI11's help layout. Options and subcommands both go through Row, which sets a
 * name and its wrapped description in two columns. Descriptions and footers are wrapped over the
 * full width. The constructor sets the column width and labels that the inherited formatter code
 * uses.
 */
#include "cli/help_format.h"

#include "core/word_wrap.h"

namespace tarvik {

namespace {

constexpr std::size_t kNameColumn = 24;

std::string Wrapped(const std::string& text, std::size_t width) {
    std::string out;
    for (const std::string& line : core::WrapWords(text, width)) out += line + '\n';
    return out;
}

}  // namespace

HelpFormat::HelpFormat() {
    column_width(kNameColumn);
    label("Positionals", "Arguments");
    label("SUBCOMMAND", "COMMAND");
}

std::string HelpFormat::Row(const std::string& name, const std::string& description) const {
    std::string row = "  " + name;
    if (description.empty()) return row + '\n';
    const std::string indent(kNameColumn, ' ');
    // At least one blank stays between name and description: a 21-character name makes a
    // 23-character row and gets one blank, while a 22-character name puts the description on the
    // next line.
    row = row.size() + 1 > kNameColumn ? row + '\n' + indent : row + std::string(kNameColumn - row.size(), ' ');
    const std::vector<std::string> lines = core::WrapWords(description, kWidth - kNameColumn);
    for (std::size_t i = 0; i < lines.size(); ++i) row += (i == 0 ? "" : indent) + lines[i] + '\n';
    return row;
}

std::string HelpFormat::make_option(const CLI::Option* option, bool positional) const {
    return Row(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
}

// What the value is, as the option's text says; without one, the value's kind as the parser names it, before
// the notes its checks add.
std::string HelpFormat::make_option_opts(const CLI::Option* option) const {
    if (!option->get_option_text().empty()) return ' ' + option->get_option_text();
    if (option->get_positional() || option->get_type_size() == 0) return {};
    // The text up to the first colon is kept, so "INT:CHECK" gives "INT"; without a colon find
    // returns npos and the whole name stays.
    const std::string type = option->get_type_name();
    return ' ' + type.substr(0, type.find(':'));
}

std::string HelpFormat::make_subcommands(const CLI::App* app, CLI::AppFormatMode) const {
    std::string rows;
    // The empty filter asks CLI11 for all subcommands, not just the parsed ones. Option groups are
    // subcommands without a name and are skipped.
    for (const CLI::App* sub : app->get_subcommands({})) {
        if (!sub->get_name().empty()) rows += make_subcommand(sub);
    }
    return rows.empty() ? rows : "\nCommands:\n" + rows;
}

std::string HelpFormat::make_subcommand(const CLI::App* sub) const {
    return Row(sub->get_display_name(true), sub->get_description());
}

std::string HelpFormat::make_description(const CLI::App* app) const {
    return app->get_description().empty() ? std::string() : Wrapped(app->get_description(), kWidth);
}

std::string HelpFormat::make_footer(const CLI::App* app) const {
    return app->get_footer().empty() ? std::string() : Wrapped(app->get_footer(), kWidth);
}

}  // namespace tarvik

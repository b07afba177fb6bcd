/*
 * Reads and writes the text of the saved configuration. ParseSavedConfig has Read check the size,
 * the encoding and the first line, then hand each value to its key's parser from the table in
 * SavedKeys. FormatSavedConfig walks the same table, so both directions share one set of keys.
 * ProfileNamedIn runs single lines through the same parser to recover a name from a text that is
 * refused as a whole.
 */
#include "core/saved_config.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/saved_config_keys.h"
#include "core/text_character.h"

namespace core {

namespace {

// Where the text stops being UTF-8 text: the line and the byte, or nothing when all of it is.
std::optional<std::string> NotText(std::string_view text) {
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size();) {
        // A carriage return passes only directly before a line feed; a lone one goes on to the
        // character check. The line is counted at the line feed, so "\r\n" counts once.
        if (text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            line += text[at] == '\n';
            ++at;
            continue;
        }
        const std::size_t length = TextCharacterLength(text.substr(at));
        if (length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
            return "line " + std::to_string(line) + ": not UTF-8 text (byte " + byte + ")";
        }
        at += length;
    }
    return std::nullopt;
}

// The text's lines without their line ends; a last line without one counts.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a line feed, end is npos and substr takes all that is left.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads the text into `config`; what is wrong with it, or empty.
std::string Read(std::string_view text, SavedConfig& config) {
    const std::string foreign = ", so not a tarvik-rc configuration";
    // Size comes first, so that an oversized text is turned down without being scanned.
    if (text.size() > kSavedConfigMaxBytes) {
        return "longer than " + std::to_string(kSavedConfigMaxBytes) + " bytes" + foreign;
    }
    if (text.empty()) return "empty" + foreign;
    if (auto notText = NotText(text)) return *notText;

    const std::vector<std::string_view> lines = Lines(text);
    // The text is not empty here, so Lines has given at least one line and front() is valid.
    if (Trimmed(lines.front()) != kSavedConfigFirstLine) {
        return "the first line is not \"" + std::string(kSavedConfigFirstLine) + "\"" + foreign;
    }
    std::vector<std::size_t> givenOnLine(SavedKeys().size(), 0);
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::string at = "line " + std::to_string(index + 1) + ": ";
        const std::string_view line = Trimmed(lines[index]);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        const std::string_view key = Trimmed(line.substr(0, equals));
        // The '=' must be there and have a key before it; an empty value is left for the key's
        // parser to judge. Only the first '=' splits, so a value may contain more of them.
        if (equals == std::string_view::npos || key.empty()) return at + "expected key = value, found " + Quoted(line);

        std::size_t k = 0;
        while (k < SavedKeys().size() && SavedKeys()[k].name != key) ++k;
        if (k == SavedKeys().size()) return at + "unknown key " + Quoted(key);
        const SavedKey& known = SavedKeys()[k];
        if (givenOnLine[k] != 0) {
            return at + Quoted(key) + " given twice (first on line " + std::to_string(givenOnLine[k]) + ")";
        }
        givenOnLine[k] = index + 1;
        // The parser writes straight into config, which may be half filled when a later line
        // fails.
        if (std::string wrong = known.parse(Trimmed(line.substr(equals + 1)), config); !wrong.empty()) {
            return at + std::string(known.name) + ": " + wrong;
        }
    }
    return {};
}

}  // namespace

ParsedConfig ParseSavedConfig(std::string_view text) {
    ParsedConfig parsed;
    parsed.problem = Read(text, parsed.config);
    // Drops what was read before the fault, so that a caller never gets part of a configuration.
    if (!parsed.problem.empty()) parsed.config = {};
    return parsed;
}

std::string ProfileNamedIn(std::string_view text) {
    const std::string firstLine = std::string(kSavedConfigFirstLine) + '\n';
    // Here the first line must match exactly, with a line feed right after it.
    if (text.size() > kSavedConfigMaxBytes || !text.starts_with(firstLine)) return {};
    // Each line alone, through the one parser, so that the name is read as a sound file's would be.
    for (std::size_t at = firstLine.size(); at < text.size();) {
        // The last line may have no line feed; min turns npos into the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const ParsedConfig line = ParseSavedConfig(firstLine + std::string(text.substr(at, end - at)) + '\n');
        // Blank lines, comments and other keys parse well but leave the profile empty, so the
        // search goes on. The first sound name wins, even in a text refused for giving the key
        // twice.
        if (line.problem.empty() && !line.config.profile.empty()) return line.config.profile;
        at = end + 1;
    }
    return {};
}

std::string FormatSavedConfig(const SavedConfig& config) {
    std::string text = std::string(kSavedConfigFirstLine) + '\n';
    for (const SavedKey& key : SavedKeys()) {
        const std::string value = key.format(config);
        // An empty value is written as "key =", with no blank at the end of the line.
        text += std::string(key.name) + (value.empty() ? " =" : " = ") + value + '\n';
    }
    return text;
}

}  // namespace core

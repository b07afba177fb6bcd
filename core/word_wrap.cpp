/*
 * Splits a text at its line breaks and fills each piece greedily with blank-separated words,
 * measuring in characters rather than bytes.
 */
#include "core/word_wrap.h"

namespace core {

namespace {

// Characters as a terminal shows them: a UTF-8 sequence is one.
std::size_t Shown(std::string_view text) {
    std::size_t count = 0;
    // Continuation bytes look like 10xxxxxx and are not counted, so C3 A9 adds one.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

void WrapLine(std::string_view line, std::size_t width, std::vector<std::string>& lines) {
    std::string current;
    std::size_t shown = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        const std::string_view word = line.substr(start, end - start);
        const std::size_t length = Shown(word);
        // The 1 is the joining blank: at width 10, 5 shown plus a word of 4 still fits. An empty
        // line takes a word of any length.
        if (!current.empty() && shown + 1 + length > width) {
            lines.push_back(std::move(current));
            current.clear();
            shown = 0;
        }
        if (!current.empty()) {
            current += ' ';
            ++shown;
        }
        current += word;
        shown += length;
        at = end;
    }
    // Pushed even when empty, so a blank line in the text is kept and an empty text gives one
    // empty line.
    lines.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = text.find('\n', at);
        WrapLine(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at), width, lines);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return lines;
}

}  // namespace core

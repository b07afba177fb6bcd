#include "core/one_line.h"

namespace core {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string OneLine(std::string_view message) {
    std::string line;
    std::size_t at = 0;
    while (at < message.size()) {
        if (!IsBlank(message[at])) {
            line += message[at++];
            continue;
        }
        const std::size_t start = at;
        bool breaks = false;
        for (; at < message.size() && IsBlank(message[at]); ++at) breaks = breaks || message[at] != ' ';
        // Blanks at either end go; a run of spaces alone is the message's own.
        if (start == 0 || at == message.size()) continue;
        line += breaks ? std::string(" ") : std::string(message.substr(start, at - start));
    }
    return line;
}

}  // namespace core

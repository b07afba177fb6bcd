/*
 * Builds the wording of error boxes, closing the message with a full stop and, for start-up
 * failures, putting the error kind and place before it.
 */
#include "core/error_text.h"

namespace core {

std::wstring WithFullStop(std::wstring message) {
    // An empty message becomes a lone full stop; other end marks such as an exclamation mark still
    // get one added.
    if (message.empty() || message.back() != L'.') {
        message += L'.';
    }
    return message;
}

}  // namespace core

namespace core {

namespace {

std::wstring Hex(std::uintptr_t value) {
    std::wstring digits;
    // The body runs before the test so that zero yields one digit.
    do {
        digits.insert(digits.begin(), L"0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    return digits;
}

}  // namespace

std::wstring StartupErrorText(const std::wstring& kind, const std::wstring& module,
                              std::optional<std::uintptr_t> offset, const std::wstring& message) {
    std::wstring where = L"Exception " + kind + L" in module " + module;
    if (offset) {
        where += L" at " + module + L"+0x" + Hex(*offset);
    }
    return where + L".\n\n" + WithFullStop(message);
}

}  // namespace core

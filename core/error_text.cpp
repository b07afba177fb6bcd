#include "core/error_text.h"

namespace core {

std::wstring WithFullStop(std::wstring message) {
    if (message.empty() || message.back() != L'.') {
        message += L'.';
    }
    return message;
}

}  // namespace core

namespace core {

std::wstring StartupErrorText(const std::wstring& kind, const std::wstring& module, const std::wstring& message) {
    return L"Exception " + kind + L" in module " + module + L".\n\n" + WithFullStop(message);
}

}  // namespace core

/*
 * Turns the thread's last Windows error into an exception with the caller's address and a message
 * joining the given text to the system's reason.
 */
#include "platform/system_error.h"

#include <windows.h>

namespace platform {

core::Exception SystemError(const char* what) {
    const void* raisedAt = __builtin_extract_return_addr(__builtin_return_address(0));
    // Read before FormatMessageW, which can overwrite it.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = what;
    if (text) {
        std::wstring reason = text;
        LocalFree(text);
        // System texts end in a full stop and line break: "Access is denied.\r\n" becomes "Access
        // is denied".
        while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.')) {
            reason.pop_back();
        }
        message += ": " + Narrow(reason);
    }
    return core::Exception(message, raisedAt);
}

}  // namespace platform

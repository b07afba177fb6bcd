/*
 * Scales the harness's waiting times and polls for conditions; the scale is read from the
 * environment on first use and then kept for the life of the process.
 */
#include "harness/wait.h"

#include <cwchar>

namespace e2e {

DWORD Scaled(DWORD ms) {
    static const DWORD scale = [] {
        wchar_t text[16] = {};
        const DWORD length = GetEnvironmentVariableW(L"TARVIK_E2E_TIME_SCALE", text, 16);
        // An unset variable, a value too long for the buffer, text that is no number and 0 all
        // lead to a scale of 1.
        const unsigned long value = length > 0 && length < 16 ? std::wcstoul(text, nullptr, 10) : 0;
        return value > 0 ? static_cast<DWORD>(value) : 1;
    }();
    return ms == INFINITE ? ms : ms * scale;
}

testing::AssertionResult WaitFor(const std::function<bool()>& condition, const std::string& what, DWORD timeoutMs) {
    timeoutMs = Scaled(timeoutMs);
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        // Tested before the deadline, so the condition gets at least one try even with a timeout
        // of 0.
        if (condition()) {
            return testing::AssertionSuccess();
        }
        if (GetTickCount64() >= deadline) {
            return testing::AssertionFailure() << "timed out after " << timeoutMs << " ms waiting for: " << what;
        }
        Sleep(10);
    }
}

void Settle(DWORD ms) { Sleep(Scaled(ms)); }

}  // namespace e2e

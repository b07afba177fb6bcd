#include "harness/wait.h"

namespace e2e {

testing::AssertionResult WaitFor(const std::function<bool()>& condition, const std::string& what, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) {
            return testing::AssertionSuccess();
        }
        if (GetTickCount64() >= deadline) {
            return testing::AssertionFailure() << "timed out after " << timeoutMs << " ms waiting for: " << what;
        }
        Sleep(10);
    }
}

void Settle(DWORD ms) { Sleep(ms); }

}  // namespace e2e

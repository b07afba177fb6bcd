#pragma once

#include <windows.h>

namespace platform {

// Sees another window's messages before that window's own handling.
class MessageHook {
public:
    virtual ~MessageHook() = default;
    // True when the hook has handled the message itself; `result` is then the answer.
    virtual bool HookMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

protected:
    MessageHook() = default;
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;
};

}  // namespace platform

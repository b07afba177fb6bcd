#pragma once

#include <stdexcept>
#include <string>

namespace core {

// The program's own errors: what escapes a handler is shown to the user with this message.
class Exception : public std::runtime_error {
public:
    // Not inlined, so that the address it returns to is the code that raises the error.
    [[gnu::noinline]] explicit Exception(const std::string& message)
        : Exception(message, __builtin_extract_return_addr(__builtin_return_address(0))) {}
    Exception(const std::string& message, const void* raisedAt) : std::runtime_error(message), raisedAt_(raisedAt) {}

    // The code address where the error was raised, for the start-up error box.
    const void* RaisedAt() const { return raisedAt_; }

private:
    const void* raisedAt_;
};

// The silent kind: unwinds out of a handler and is shown to nobody.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

}  // namespace core

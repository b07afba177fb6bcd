#pragma once

#include <stdexcept>
#include <string>

namespace core {

// The program's own errors: what escapes a handler is shown to the user with this message. Each class names
// itself for the start-up error box, so that naming it needs no type information at run time.
class Exception : public std::runtime_error {
public:
    // Not inlined, so that the address it returns to is the code that raises the error.
    [[gnu::noinline]] explicit Exception(const std::string& message)
        : Exception(message, __builtin_extract_return_addr(__builtin_return_address(0))) {}
    Exception(const std::string& message, const void* raisedAt) : std::runtime_error(message), raisedAt_(raisedAt) {}

    // The code address where the error was raised, for the start-up error box.
    const void* RaisedAt() const { return raisedAt_; }
    // The class's name as the error box shows it; every class derived from this one gives its own.
    virtual const char* ClassName() const { return "core::Exception"; }

private:
    const void* raisedAt_;
};

// The silent kind: unwinds out of a handler and is shown to nobody.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    const char* ClassName() const override { return "core::EAbort"; }
};

// The kind of error the start-up error box names: the program's own class, or the standard library's
// class (the nearest one it knows of).
const char* ErrorClassName(const std::exception& error);

}  // namespace core

#pragma once

#include <stdexcept>
#include <string>

namespace core {

// The program's own errors: what escapes a handler is shown to the user with this message.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The silent kind: unwinds out of a handler and is shown to nobody.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

}  // namespace core

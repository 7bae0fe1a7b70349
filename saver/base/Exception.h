#pragma once
// The exception classes of the module.

#include <stdexcept>
#include <string>

namespace quorlin {

// Every error the module raises carries its whole report as message text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Raised by the integer conversions for a text that is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An operation that the object's state does not allow (a window for a control that has
// no parent window).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

}  // namespace quorlin

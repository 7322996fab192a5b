#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// Base of every error the program raises; what() carries the message as UTF-8.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

// A text that is no number, no time of day, ...
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created, opened, written or read. ErrorCode() holds the
// Windows-style I/O error number (2 file not found, 3 path not found, 5 access denied, ...).
class EInOutError : public Exception {
public:
    EInOutError(const QString& message, int errorCode);
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// "Ungültige Gleitkommaoperation": arccosine or square root out of range, 0/0, a real too
// large for an integer.
class EInvalidOp : public Exception {
public:
    EInvalidOp();
    using Exception::Exception;
};

// "Gleitkommadivision durch Null": a real divided by zero.
class EZeroDivide : public Exception {
public:
    EZeroDivide();
    using Exception::Exception;
};

// "Division durch Null": an integer divided by zero.
class EDivByZero : public Exception {
public:
    EDivByZero();
    using Exception::Exception;
};

// A settings file that cannot be written.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform

/*
 * Builds the exception types: the base keeps the message as a QString for Message() and as a
 * std::string for what(), and the arithmetic errors carry fixed texts.
 */
#include "platform/exception.h"

namespace platform {

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

EInOutError::EInOutError(const QString& message, int errorCode)
    : Exception(message), errorCode_(errorCode)
{
}

EInvalidOp::EInvalidOp() : Exception(QStringLiteral("Ungültige Gleitkommaoperation")) {}

EZeroDivide::EZeroDivide() : Exception(QStringLiteral("Gleitkommadivision durch Null")) {}

EDivByZero::EDivByZero() : Exception(QStringLiteral("Division durch Null")) {}

} // namespace platform

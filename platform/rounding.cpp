/*
 * Wraps the C math functions so that cases answered in C with NaN, infinity or an overflowing
 * result raise the program's exceptions instead. Round and Trunc both convert through ToInt64's
 * range check.
 */
#include "platform/rounding.h"

#include "platform/exception.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

qint64 ToInt64(double whole)
{
    // 2^63 is exactly representable; every double below it fits.
    constexpr double limit = 9223372036854775808.0;
    // Admits -2^63 itself but not 2^63: 9.3e18 throws, while -9223372036854775808.0 converts.
    if (!std::isfinite(whole) || whole >= limit || whole < -limit)
        throw EInvalidOp();
    return static_cast<qint64>(whole);
}

} // namespace

qint64 Round(double x)
{
    // std::nearbyint honours the current rounding mode, which is to-nearest-even by default.
    return ToInt64(std::nearbyint(x));
}

qint64 Trunc(double x)
{
    return ToInt64(std::trunc(x));
}

double Frac(double x)
{
    return x - std::trunc(x);
}

double ArcCos(double x)
{
    if (!(x >= -1.0 && x <= 1.0))
        throw EInvalidOp();
    return std::acos(x);
}

double ArcSin(double x)
{
    if (!(x >= -1.0 && x <= 1.0))
        throw EInvalidOp();
    return std::asin(x);
}

double Sqrt(double x)
{
    if (!(x >= 0.0))
        throw EInvalidOp();
    return std::sqrt(x);
}

double FloatDivide(double dividend, double divisor)
{
    if (divisor == 0.0) {
        // 0/0 and NaN/0 are invalid operations. Any other dividend over zero, an infinite one
        // included, is a zero divide.
        if (dividend == 0.0 || std::isnan(dividend))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return dividend / divisor;
}

qint64 Div(qint64 dividend, qint64 divisor)
{
    if (divisor == 0)
        throw EDivByZero();
    // The minimum value divided by -1 does not fit. Negating through unsigned arithmetic gives
    // back -2^63 for that case; every other dividend just changes sign.
    if (divisor == -1)
        return static_cast<qint64>(0ULL - static_cast<quint64>(dividend)); // wraps like the CPU
    return dividend / divisor;
}

qint64 Mod(qint64 dividend, qint64 divisor)
{
    if (divisor == 0)
        throw EDivByZero();
    // Every remainder by -1 is 0, and answering directly avoids computing the minimum value % -1,
    // which overflows.
    if (divisor == -1)
        return 0;
    return dividend % divisor;
}

} // namespace platform

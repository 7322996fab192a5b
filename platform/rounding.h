#pragma once

#include <QtGlobal>

namespace platform {

// Nearest integer, a value exactly halfway going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Throws EInvalidOp for NaN, infinities and values outside the 64-bit range.
qint64 Round(double x);

// Drops the fraction towards zero (-2.7 -> -2). Throws EInvalidOp like Round.
qint64 Trunc(double x);

// The fraction of x with the sign of x (-2.75 -> -0.75).
double Frac(double x);

// Floating-point operations that fail the way the program expects: EInvalidOp for an
// argument out of range or 0/0, EZeroDivide for another real divided by zero.
double ArcCos(double x);
double ArcSin(double x);
double Sqrt(double x);
double FloatDivide(double dividend, double divisor);

// Integer division and remainder towards zero; EDivByZero for a zero divisor.
qint64 Div(qint64 dividend, qint64 divisor);
qint64 Mod(qint64 dividend, qint64 divisor);

} // namespace platform

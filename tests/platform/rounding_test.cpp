/*
 * Tests for the rounding and arithmetic helpers. Round sends halves to the even neighbour and
 * Trunc cuts towards zero. Both throw EInvalidOp for NaN, infinity and values outside qint64. The
 * float operations throw exceptions with German messages, and Div/Mod cut towards zero and refuse
 * a zero divisor.
 */
#include "platform/exception.h"
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

TEST(Round, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double x;
        qint64 rounded;
    };
    // 1e15 + 0.5 is an exact double, so it is a true half and goes to the even 1e15; 219.5666
    // rounds up to 220 and 339.2705 down to 339.
    const Case cases[] = {
        {0.5, 0},        {1.5, 2},         {2.5, 2},       {3.5, 4},
        {-0.5, 0},       {-1.5, -2},       {-2.5, -2},     {1.4999999, 1},
        {1.5000001, 2},  {-2.7, -3},       {339.2705, 339}, {219.5666, 220},
        {20.07, 20},     {110.93, 111},    {1e15 + 0.5, 1000000000000000LL},
        {0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.x), c.rounded) << "for " << c.x;
}

TEST(Trunc, DropsTheFractionTowardsZero)
{
    struct Case {
        double x;
        qint64 whole;
    };
    const Case cases[] = {{2.7, 2}, {-2.7, -2}, {0.999, 0}, {-0.5, 0}, {5058.5, 5058}, {79.0, 79}};
    for (const Case& c : cases)
        EXPECT_EQ(Trunc(c.x), c.whole) << "for " << c.x;
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(Frac(7.25), 0.25);
}

TEST(Round, NoIntegerForNaNInfinityOrHugeValues)
{
    // 1e19 lies beyond the qint64 maximum of about 9.22e18.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e19, -1e19};
    for (double x : bad) {
        EXPECT_THROW(Round(x), EInvalidOp) << x;
        EXPECT_THROW(Trunc(x), EInvalidOp) << x;
    }
    // -2^63 is an exact double and exactly the qint64 minimum, so it is the boundary that is still
    // accepted.
    EXPECT_EQ(Trunc(-9223372036854775808.0), std::numeric_limits<qint64>::min());
}

TEST(FloatOperations, FailuresRaiseTheGermanErrors)
{
    try {
        ArcCos(1.5);
        ADD_FAILURE();
    } catch (const EInvalidOp& e) {
        EXPECT_EQ(e.Message().toStdString(), "Ungültige Gleitkommaoperation");
        EXPECT_STREQ(e.what(), "Ungültige Gleitkommaoperation");
    }
    EXPECT_THROW(ArcCos(-1.0000001), EInvalidOp);
    EXPECT_THROW(ArcCos(std::nan("")), EInvalidOp);
    EXPECT_THROW(ArcSin(2.0), EInvalidOp);
    EXPECT_THROW(Sqrt(-1e-9), EInvalidOp);
    // 0/0 counts as an invalid operation, while 1/0 below raises EZeroDivide instead.
    EXPECT_THROW(FloatDivide(0.0, 0.0), EInvalidOp);
    try {
        FloatDivide(1.0, 0.0);
        ADD_FAILURE();
    } catch (const EZeroDivide& e) {
        EXPECT_EQ(e.Message().toStdString(), "Gleitkommadivision durch Null");
    }
    EXPECT_DOUBLE_EQ(ArcCos(-1.0), std::acos(-1.0));
    EXPECT_DOUBLE_EQ(Sqrt(2.25), 1.5);
    EXPECT_DOUBLE_EQ(FloatDivide(95.5, 12), 95.5 / 12);
}

TEST(IntegerDivision, TowardsZeroAndNoZeroDivisor)
{
    EXPECT_EQ(Div(7, 2), 3);
    // -7/2 cuts to -3, and the remainder takes the dividend's sign: -1.
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 2), -1);
    // Minimum divided by -1 does not throw; it is expected to give the minimum back, with
    // remainder 0.
    EXPECT_EQ(Div(std::numeric_limits<qint64>::min(), -1), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Mod(std::numeric_limits<qint64>::min(), -1), 0);
    try {
        Div(1, 0);
        ADD_FAILURE();
    } catch (const EDivByZero& e) {
        EXPECT_EQ(e.Message().toStdString(), "Division durch Null");
    }
    EXPECT_THROW(Mod(1, 0), EDivByZero);
}

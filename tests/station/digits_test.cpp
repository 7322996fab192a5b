/*
 * Tests the digit helpers over tables of bytes: the bit text of a byte, the split into high and
 * low nibble, and the number formed by writing the decimal texts of both nibbles side by side,
 * nibbles 10 to 15 included.
 */
#include "station/digits.h"

#include <gtest/gtest.h>

using namespace station;

// Bit 7 is the leftmost character, so 0x8F gives 1000 followed by 1111.
TEST(ByteToBitString, WritesBitSevenFirst)
{
    const struct {
        quint8 byte;
        const char* bits;
    } rows[] = {
        {0x8F, "10001111"}, {0x00, "00000000"}, {0xFF, "11111111"},
        {0x01, "00000001"}, {0x80, "10000000"}, {0x5A, "01011010"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ByteToBitString(r.byte), QString::fromLatin1(r.bits)) << int(r.byte);
}

TEST(SplitNibbles, GivesHighAndLowNibble)
{
    const struct {
        quint8 byte;
        Nibbles nibbles;
    } rows[] = {
        {0x5A, {5, 10}}, {0x00, {0, 0}}, {0xFF, {15, 15}}, {0x0F, {0, 15}}, {0xF0, {15, 0}}, {0x59, {5, 9}},
    };
    for (const auto& r : rows) {
        const Nibbles n = SplitNibbles(r.byte);
        EXPECT_EQ(n.High, r.nibbles.High) << int(r.byte);
        EXPECT_EQ(n.Low, r.nibbles.Low) << int(r.byte);
    }
}

// The nibbles are not read as BCD: a nibble above 9 adds two digits, so 1 and 10 give the text
// 110.
TEST(NibblesToDecimal, JoinsTheDecimalTextsOfBothNibbles)
{
    const struct {
        quint8 high, low;
        int number;
    } rows[] = {
        {4, 2, 42},   {0, 7, 7},     {0, 0, 0},     {9, 9, 99},   {1, 10, 110},
        {15, 15, 1515}, {10, 0, 100}, {10, 11, 1011}, {0, 10, 10}, {12, 5, 125},
    };
    for (const auto& r : rows)
        EXPECT_EQ(NibblesToDecimal(r.high, r.low), r.number) << int(r.high) << "," << int(r.low);
}

TEST(NibblesToDecimal, LowEightBitsOfEveryByteAsTheDecodersKeepThem)
{
    // Every byte read as two digits and cut to a byte, against the decimal text itself.
    for (int b = 0; b < 256; ++b) {
        const Nibbles n = SplitNibbles(static_cast<quint8>(b));
        const int number = (QString::number(n.High) + QString::number(n.Low)).toInt();
        EXPECT_EQ(NibblesToDecimal(n.High, n.Low), number) << b;
    }
    // Cut to a byte, 1515 is 5 * 256 + 235 and 1011 is 3 * 256 + 243.
    EXPECT_EQ(NibblesToDecimal(15, 15) & 0xFF, 235);
    EXPECT_EQ(NibblesToDecimal(10, 11) & 0xFF, 243);
}

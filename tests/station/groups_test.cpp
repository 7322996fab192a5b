/*
 * Pins the table of group kinds, start bytes and lengths, and the checksum rule. The checksum is
 * the low eight bits of the sum of the start byte and every data byte. PayloadChecksumOk compares
 * it with the last byte of the payload, and only accepts a payload of the kind's exact length.
 */
#include "station/groups.h"

#include <gtest/gtest.h>

#include <set>

using namespace station;

TEST(StationGroups, KindsHaveTheirStartBytesAndLengths)
{
    struct Row {
        StationGroup kind;
        quint8 start;
        int length;
        int payload;
        const char* name;
    };
    // The lengths chain together: group = start byte + payload, and payload = data + checksum
    // byte. For example, CF is 27 = 1 + 26, and its payload is 26 = 25 + 1.
    const Row rows[] = {
        {StationGroup::G8F, 0x8F, 35, 34, "8F"}, {StationGroup::G9F, 0x9F, 34, 33, "9F"},
        {StationGroup::GAF, 0xAF, 31, 30, "AF"}, {StationGroup::GBF, 0xBF, 14, 13, "BF"},
        {StationGroup::GCF, 0xCF, 27, 26, "CF"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(GroupStartByte(r.kind), r.start);
        EXPECT_EQ(GroupLength(r.kind), r.length);
        EXPECT_EQ(PayloadLength(r.kind), r.payload);
        EXPECT_EQ(DataLength(r.kind), r.payload - 1);
        EXPECT_STREQ(GroupName(r.kind), r.name);
        EXPECT_EQ(GroupFromStartByte(r.start), r.kind);
    }
}

TEST(StationGroups, OnlyTheFiveStartBytesNameAKind)
{
    const std::set<int> starts = {0x8F, 0x9F, 0xAF, 0xBF, 0xCF};
    // All 256 byte values are tried, so no other byte maps to a kind.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(GroupFromStartByte(static_cast<quint8>(b)).has_value(), starts.count(b) == 1) << b;
}

TEST(GroupChecksum, IsTheLowEightBitsOfTheByteSum)
{
    EXPECT_EQ(GroupChecksum(QByteArray()), 0);
    EXPECT_EQ(GroupChecksum(QByteArray("\x01\x02\x03", 3)), 6);
    EXPECT_EQ(GroupChecksum(QByteArray("\xFF\x01", 2)), 0);
    // 0xCF + 0xFF + 0xFF is 717, which wraps to 205.
    EXPECT_EQ(GroupChecksum(QByteArray("\xCF\xFF\xFF", 3)), (0xCF + 0xFF + 0xFF) % 256);
    // 300 one-bytes sum to 300, which wraps to 44.
    EXPECT_EQ(GroupChecksum(QByteArray(300, '\x01')), 300 % 256);
}

TEST(GroupChecksum, RainGroupOfZeroDataWithChecksumBFIsValid)
{
    QByteArray payload(12, '\0');
    // 0xBF plus twelve zeros is 0xBF, and twelve data bytes plus the checksum make up the rain
    // payload of 13 bytes.
    EXPECT_EQ(GroupChecksum(QByteArray(1, '\xBF') + payload), 0xBF);
    EXPECT_TRUE(PayloadChecksumOk(StationGroup::GBF, payload + '\xBF'));
}

TEST(GroupChecksum, RainGroupOfZeroDataWithChecksumC0IsInvalid)
{
    EXPECT_FALSE(PayloadChecksumOk(StationGroup::GBF, QByteArray(12, '\0') + '\xC0'));
}

TEST(GroupChecksum, StartByteCountsAndTheSumWrapsForEveryKind)
{
    for (StationGroup kind : AllStationGroups) {
        SCOPED_TRACE(GroupName(kind));
        // Data bytes of 0xFF make the sum wrap several times.
        QByteArray data(DataLength(kind), '\xFF');
        const quint8 sum = GroupChecksum(QByteArray(1, static_cast<char>(GroupStartByte(kind))) + data);
        // For the rain kind, 0xBF + 12 * 0xFF is 3251, which is 179 modulo 256.
        EXPECT_EQ(sum, (GroupStartByte(kind) + 0xFF * DataLength(kind)) % 256);
        EXPECT_TRUE(PayloadChecksumOk(kind, data + static_cast<char>(sum)));
        // The checksum of the data alone, without the start byte, is wrong.
        EXPECT_FALSE(PayloadChecksumOk(kind, data + static_cast<char>(GroupChecksum(data))));
        // A changed data byte breaks it.
        QByteArray changed = data + static_cast<char>(sum);
        changed[0] = '\xFE';
        EXPECT_FALSE(PayloadChecksumOk(kind, changed));
    }
}

TEST(GroupChecksum, PayloadOfAnotherLengthIsNeverValid)
{
    // 0xBF + 11 zero bytes sums to 0xBF as well; one byte short is no rain group.
    EXPECT_FALSE(PayloadChecksumOk(StationGroup::GBF, QByteArray(11, '\0') + '\xBF'));
    // Thirteen zeros plus the checksum is one byte too many, even though the sum still matches.
    EXPECT_FALSE(PayloadChecksumOk(StationGroup::GBF, QByteArray(13, '\0') + '\xBF'));
    EXPECT_FALSE(PayloadChecksumOk(StationGroup::GBF, QByteArray()));
}

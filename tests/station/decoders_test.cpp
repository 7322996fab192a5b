/*
 * Checks the decoders that turn one station group's payload into StationData fields, calling
 * DecodeGroup through the Decoded helper and calling DecodeWind and DecodeTemperature directly.
 * Payload bytes are named B1 upward; numbers are packed as decimal digits in nibbles, and other
 * nibbles or bits carry flags and signs. Worked examples set a few bytes by hand. Layout tests use
 * CountingPayload, so each expected digit shows its source byte, and table tests cover every flag
 * bit and the sign and width rules. The remaining tests check that each decoder writes all and
 * only its own fields, leaves every second except the clock's alone, ignores the checksum byte and
 * treats a short payload as zero-padded.
 */
#include "station/decoders.h"

#include "record_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace station;
using station_test::CopyGroupFields;
using station_test::Pattern;
using station_test::Payload;

namespace {

// data is taken by value, so a caller can decode onto a prepared state and keep its own copy
// unchanged. The default is an empty StationData.
StationData Decoded(StationGroup kind, const QByteArray& payload, StationData data = {})
{
    DecodeGroup(kind, payload, data);
    return data;
}

// A payload whose byte Bk holds k as two decimal digits (B12 = 0x12), so that every digit of
// a field tells from where it was read.
QByteArray CountingPayload(StationGroup kind)
{
    // Sized to the full payload, so the byte after the data, the checksum byte, stays zero.
    QByteArray p(PayloadLength(kind), '\0');
    // B1 is index 0. For example, k = 12 gives 1 * 16 + 2 = 0x12. The digits read back as k only
    // while k stays at or below 99.
    for (int k = 1; k <= DataLength(kind); ++k)
        p[k - 1] = static_cast<char>((k / 10) * 16 + k % 10);
    return p;
}

// The arguments are minute, hour, day, month and then second (default 0), while StationTime lists
// the second first.
StationTime Time(int minute, int hour, int day, int month, int second = 0)
{
    return StationTime{quint8(second), quint8(minute), quint8(hour), quint8(day), quint8(month)};
}

// MinMaxEntry holds the time before the value, the reverse of this helper's arguments.
MinMaxEntry Entry(int value, StationTime time)
{
    return MinMaxEntry{time, value};
}

} // namespace

// --- Worked examples ---------------------------------------------------------------------

TEST(DecodeTimeHumidity, ClockFromTheFirstFiveBytes)
{
    // B1 to B5 are second, minute, hour, day and month: 0x30 gives second 30, 0x12 gives hour 12
    // and 0x06 gives month 6.
    const StationData d = Decoded(StationGroup::G8F,
                                  Payload(StationGroup::G8F, {{1, 0x30}, {2, 0x45}, {3, 0x12}, {4, 0x24}, {5, 0x06}}));
    EXPECT_EQ(d.Clock, Time(45, 12, 24, 6, 30));
}

TEST(DecodeTemperature, SignBitMakesIndoorTemperatureNegative)
{
    // B1's digits 15 plus LO(B2) without bit 3 (2) as hundreds make 215. Bit 3 of B2, set in 0x0A
    // and clear in 0x02, makes the value negative and clears Positive.
    StationData d = Decoded(StationGroup::G9F, Payload(StationGroup::G9F, {{1, 0x15}, {2, 0x0A}}));
    EXPECT_EQ(d.TempIn.Current, -215);
    EXPECT_FALSE(d.TempIn.Positive);
    d = Decoded(StationGroup::G9F, Payload(StationGroup::G9F, {{1, 0x15}, {2, 0x02}}));
    EXPECT_EQ(d.TempIn.Current, 215);
    EXPECT_TRUE(d.TempIn.Positive);
}

TEST(DecodeTemperature, NegativeIndoorMaximum)
{
    // The maximum takes its units from HI(B2) (5) and its tens from LO(B3) (2); the high nibble 8
    // of B3 makes it -25.
    const StationData d = Decoded(StationGroup::G9F, Payload(StationGroup::G9F, {{2, 0x50}, {3, 0x82}}));
    EXPECT_EQ(d.TempIn.Max.Value, -25);
}

TEST(DecodeBarometerDewPoint, LocalAndSeaLevelPressure)
{
    // HI(B5) is varied to show that the sea-level value ignores it.
    for (int b5 : {0x01, 0x41, 0xF1}) {
        const StationData d = Decoded(
            StationGroup::GAF, Payload(StationGroup::GAF, {{1, 0x12}, {2, 0x09}, {3, 0x34}, {4, 0x01}, {5, b5}}));
        // LocalMb is LO(B2) 9 as hundreds plus B1 12, giving 912. SeaLevel is LO(B5) 1, B4 01 and
        // B3 34 in that order, giving 10134.
        EXPECT_EQ(d.Baro.LocalMb, 912);
        EXPECT_EQ(d.Baro.SeaLevel, 10134) << "HI(B5) " << (b5 >> 4);
    }
}

TEST(DecodeBarometerDewPoint, TrendForecastAndDewAlarmLimits)
{
    // B6 = 0x91: the high nibble without its top bit gives trend 1, and the low nibble gives
    // forecast 1. B17 is zero, and DewIn.Alarm comes out as LO(B17) + 1.
    StationData d = Decoded(StationGroup::GAF, Payload(StationGroup::GAF, {{6, 0x91}}));
    EXPECT_EQ(d.Baro.Trend, 1);
    EXPECT_EQ(d.Baro.Forecast, 1);
    EXPECT_EQ(d.DewIn.Alarm, 1);
    d = Decoded(StationGroup::GAF, Payload(StationGroup::GAF, {{17, 0x0F}}));
    // LO(B17) = 15 gives 16, the largest value.
    EXPECT_EQ(d.DewIn.Alarm, 16);
}

TEST(DecodeRain, RateAndOutOfRangeFlag)
{
    // The rate is LO(B2) as hundreds plus B1: 1 * 100 + 25 = 125. Bit 7 of B12 sets OutOfRange
    // without touching the rate.
    StationData d = Decoded(StationGroup::GBF, Payload(StationGroup::GBF, {{1, 0x25}, {2, 0x01}}));
    EXPECT_EQ(d.Rain.Rate, 125);
    EXPECT_FALSE(d.Rain.OutOfRange);
    d = Decoded(StationGroup::GBF, Payload(StationGroup::GBF, {{1, 0x25}, {2, 0x01}, {12, 0x80}}));
    EXPECT_EQ(d.Rain.Rate, 125);
    EXPECT_TRUE(d.Rain.OutOfRange);
}

TEST(DecodeWind, GustSpeedAndDirection)
{
    // The speed is LO(B2) 1 as hundreds plus B1 34. The direction is B3 23 as tens plus HI(B2) 7
    // as units, giving 237.
    const StationData d = Decoded(StationGroup::GCF, Payload(StationGroup::GCF, {{1, 0x34}, {2, 0x71}, {3, 0x23}}));
    EXPECT_EQ(d.Wind.GustSpeed, 134);
    EXPECT_EQ(d.Wind.GustDir, 237);
}

TEST(DecodeWind, MinuteMaxHoldsTheHighestGustUntilTheTick)
{
    // Speeds 35 and 20, the minute tick, then 10: 35, 35, 0, 10.
    StationData d;
    // DecodeWind raises MinuteMax when the gust is greater and otherwise keeps it.
    DecodeWind(Payload(StationGroup::GCF, {{1, 0x35}}), d);
    EXPECT_EQ(d.Wind.MinuteMax, 35);
    DecodeWind(Payload(StationGroup::GCF, {{1, 0x20}}), d);
    EXPECT_EQ(d.Wind.MinuteMax, 35);
    EXPECT_EQ(d.Wind.GustSpeed, 20);
    // Setting MinuteMax to 0 by hand plays the minute tick.
    d.Wind.MinuteMax = 0;
    DecodeWind(Payload(StationGroup::GCF, {{1, 0x10}}), d);
    EXPECT_EQ(d.Wind.MinuteMax, 10);
}

TEST(DecodeWind, MinuteMaxRisesOnlyForAGreaterGust)
{
    StationData d;
    d.Wind.MinuteMax = 0;
    for (int speed : {0x50, 0x50, 0x40})
        DecodeWind(Payload(StationGroup::GCF, {{1, speed}}), d);
    // Two equal gusts and a smaller one leave the 50 from the first.
    EXPECT_EQ(d.Wind.MinuteMax, 50);
    DecodeWind(Payload(StationGroup::GCF, {{1, 0x51}}), d);
    EXPECT_EQ(d.Wind.MinuteMax, 51);
    // Compared as unsigned words: a gust of 1234 (LO(B2) = 12) beats 999.
    d.Wind.MinuteMax = 999;
    // LO(B2) = 12 is taken as a hundreds digit as it stands: 12 * 100 + 34 = 1234.
    DecodeWind(Payload(StationGroup::GCF, {{1, 0x34}, {2, 0x0C}}), d);
    EXPECT_EQ(d.Wind.MinuteMax, 1234);
}

TEST(DecodeWind, DisplaySectionDropsTheTopBit)
{
    // The display section is B24's high nibble with its top bit dropped, so 0x9 gives 1; the low
    // nibble plays no part.
    EXPECT_EQ(Decoded(StationGroup::GCF, Payload(StationGroup::GCF, {{24, 0x90}})).DisplaySection, 1);
    EXPECT_EQ(Decoded(StationGroup::GCF, Payload(StationGroup::GCF, {{24, 0x0F}})).DisplaySection, 0);
}

TEST(DecodeWind, NegativeWindChill)
{
    // B16 gives 5. Bit 5 of B21 (0x20) makes it negative, while 0x10 leaves it positive, as
    // SignsAndWidths shows.
    const StationData d = Decoded(StationGroup::GCF, Payload(StationGroup::GCF, {{16, 0x05}, {21, 0x20}}));
    EXPECT_EQ(d.Chill.Current, -5);
}

TEST(Decoders, ByteWithNibblesAboveNineReadsAsDigitsCutToAByte)
{
    // A whole byte is read as two digits, so 0x59 is 59. The results pinned for nibbles above
    // nine, such as 0xFF giving 235, match those of other whole-byte fields like Clock.Second.
    EXPECT_EQ(Decoded(StationGroup::G8F, Payload(StationGroup::G8F, {{8, 0xAB}})).HumIn.Current, 243);
    EXPECT_EQ(Decoded(StationGroup::G8F, Payload(StationGroup::G8F, {{8, 0xFF}})).HumIn.Current, 235);
    EXPECT_EQ(Decoded(StationGroup::G8F, Payload(StationGroup::G8F, {{8, 0x59}})).HumIn.Current, 59);
}

// --- Byte layouts ------------------------------------------------------------------------

TEST(DecodeTimeHumidity, ReadsEveryFieldFromItsPlace)
{
    StationData e;
    // Time(2, 3, 4, 5, 1) means the minute comes from B2, the hour from B3, the day from B4, the
    // month from B5 and the second from B1; HumIn.Current 8 comes from B8.
    e.Clock = Time(2, 3, 4, 5, 1);
    e.AlarmTime = TimeAlarm{6, 7, false};
    e.HumIn.Current = 8;
    e.HumIn.Max = Entry(9, Time(10, 11, 12, 3));
    e.HumIn.Min = Entry(41, Time(51, 61, 71, 1));
    e.HumIn.AlarmHi = 18;
    e.HumIn.AlarmLo = 19;
    e.HumOut.Current = 20;
    e.HumOut.Max = Entry(21, Time(22, 23, 24, 5));
    e.HumOut.Min = Entry(62, Time(72, 82, 92, 2));
    e.HumOut.AlarmHi = 30;
    e.HumOut.AlarmLo = 31;
    e.HumOut.OutOfRange = true; // B32 = 0x32
    e.HumOut.AlarmHiOn = true;  // B33 = 0x33
    e.HumOut.AlarmLoOn = true;
    // Flags follow the bits of the counting bytes. B33 = 0x33 has bits 5 and 4 set and bit 3
    // clear, so both HumOut alarms are on and AlarmTime.Enabled is off.
    EXPECT_EQ(Decoded(StationGroup::G8F, CountingPayload(StationGroup::G8F)), e);
}

TEST(DecodeTemperature, ReadsEveryFieldFromItsPlace)
{
    StationData e;
    // TempIn.Current 201 is B1 01 with LO(B2) 2. Bit 3 of 0x02 is clear, so the value is Positive.
    e.TempIn.Current = 201;
    e.TempIn.Positive = true;
    e.TempIn.Max = Entry(30, Time(4, 5, 6, 7));
    e.TempIn.Min = Entry(80, Time(9, 10, 11, 2));
    e.TempIn.AlarmHi = 131;
    e.TempIn.AlarmLo = 114;
    // TempOut.Current 716 is B16 16 with LO(B17) 7 as hundreds. Bit 3 of B17 (0x17) is clear, so
    // the value is positive.
    e.TempOut.Current = 716;
    e.TempOut.Positive = true;
    e.TempOut.Max = Entry(181, Time(19, 20, 21, 2));
    e.TempOut.Min = Entry(232, Time(24, 25, 26, 7));
    e.TempOut.AlarmHi = 82;
    e.TempOut.AlarmLo = 29;
    // B32 = 0x32 has bits 5 and 4 set, so TempOut's alarms are on, while TempIn's alarms on bits 7
    // and 6 stay off.
    e.TempOut.AlarmLoOn = true; // B32 = 0x32
    e.TempOut.AlarmHiOn = true;
    EXPECT_EQ(Decoded(StationGroup::G9F, CountingPayload(StationGroup::G9F)), e);
}

TEST(DecodeBarometerDewPoint, ReadsEveryFieldFromItsPlace)
{
    StationData e;
    // LocalMb 201 comes from B1 01 and LO(B2) 2. SeaLevel 50403 comes from LO(B5) 5, B4 04 and B3
    // 03. B6 = 0x06 gives trend 0 and forecast 6.
    e.Baro.LocalMb = 201;
    e.Baro.SeaLevel = 50403;
    e.Baro.Trend = 0;
    e.Baro.Forecast = 6;
    // The alarms are a nibble plus one: LO(B29) 9 gives Baro.Alarm 10, while LO(B17) 7 and HI(B17)
    // 1 give DewIn 8 and DewOut 2.
    e.Baro.Alarm = 10;
    e.DewIn.Current = 7;
    e.DewIn.Max = Entry(8, Time(9, 10, 11, 2));
    e.DewIn.Min = Entry(31, Time(41, 51, 61, 1));
    e.DewIn.Alarm = 8;
    e.DewOut.Alarm = 2;
    e.DewOut.Current = 18;
    e.DewOut.Max = Entry(19, Time(20, 21, 22, 3));
    e.DewOut.Min = Entry(42, Time(52, 62, 72, 2));
    e.DewIn.AlarmOn = true; // B29 = 0x29
    EXPECT_EQ(Decoded(StationGroup::GAF, CountingPayload(StationGroup::GAF)), e);
}

TEST(DecodeRain, ReadsEveryFieldFromItsPlace)
{
    StationData e;
    // Rate 201 comes from B1 and LO(B2). Yesterday 403 and Total 605 take B3/B4 and B5/B6 as low
    // and high digit pairs.
    e.Rain.Rate = 201;
    e.Rain.Yesterday = 403;
    e.Rain.Total = 605;
    // The month 0 comes from the low nibble of B10 = 0x10.
    e.Rain.TotalSince = Time(7, 8, 9, 0);
    e.Rain.Alarm = 211;
    e.Rain.AlarmOn = true; // B12 = 0x12
    EXPECT_EQ(Decoded(StationGroup::GBF, CountingPayload(StationGroup::GBF)), e);
    // The month of the total is the low nibble of B10.
    EXPECT_EQ(Decoded(StationGroup::GBF, Payload(StationGroup::GBF, {{10, 0x7B}})).Rain.TotalSince.Month, 11);
}

TEST(DecodeWind, ReadsEveryFieldFromItsPlace)
{
    StationData e;
    // GustSpeed 201 comes from B1 01 and LO(B2) 2. GustDir 30 comes from B3 03 as tens and HI(B2)
    // 0 as units.
    e.Wind.GustSpeed = 201;
    e.Wind.GustDir = 30;
    // MinuteMax starts no higher than the gust in an empty StationData, so it is raised to 201.
    e.Wind.MinuteMax = 201;
    e.Wind.AvgSpeed = 504;
    e.Wind.AvgDir = 60;
    e.Wind.MaxSpeed = 807;
    e.Wind.MaxDir = 90;
    e.Wind.MaxTime = Time(10, 11, 12, 3);
    e.Wind.Alarm = 141;
    e.Wind.AlarmOn = true; // B25 = 0x25
    e.Chill.Current = -16; // B21 = 0x21: bit 5 set
    e.Chill.Min = 17;
    e.Chill.MinTime = Time(18, 19, 20, 1);
    e.Chill.Alarm = 22;
    // DisplaySection 2 comes from HI(B24) 2.
    e.DisplaySection = 2;
    EXPECT_EQ(Decoded(StationGroup::GCF, CountingPayload(StationGroup::GCF)), e);
    // Directions take their units digit from the high nibble of the speed's second byte.
    const StationData d = Decoded(StationGroup::GCF, Payload(StationGroup::GCF, {{2, 0x50}, {5, 0x60}, {8, 0x70}}));
    // HI(B2), HI(B5) and HI(B8) give the units 5, 6 and 7.
    EXPECT_EQ(d.Wind.GustDir, 5);
    EXPECT_EQ(d.Wind.AvgDir, 6);
    EXPECT_EQ(d.Wind.MaxDir, 7);
}

// Every flag alone: its bit set in an otherwise zero group changes that flag and nothing else.
TEST(Decoders, EachFlagComesFromItsBit)
{
    // Each row names the byte and bit of one flag and the value the set bit gives it. Positive
    // rows expect false, because a set sign bit means negative.
    struct Row {
        StationGroup kind;
        int byte;
        int bit;
        bool& (*flag)(StationData&);
        bool whenSet;
    };
    const Row rows[] = {
        {StationGroup::G8F, 32, 7, [](StationData& d) -> bool& { return d.HumIn.OutOfRange; }, true},
        {StationGroup::G8F, 32, 4, [](StationData& d) -> bool& { return d.HumOut.OutOfRange; }, true},
        {StationGroup::G8F, 33, 7, [](StationData& d) -> bool& { return d.HumIn.AlarmLoOn; }, true},
        {StationGroup::G8F, 33, 6, [](StationData& d) -> bool& { return d.HumIn.AlarmHiOn; }, true},
        {StationGroup::G8F, 33, 5, [](StationData& d) -> bool& { return d.HumOut.AlarmHiOn; }, true},
        {StationGroup::G8F, 33, 4, [](StationData& d) -> bool& { return d.HumOut.AlarmLoOn; }, true},
        {StationGroup::G8F, 33, 3, [](StationData& d) -> bool& { return d.AlarmTime.Enabled; }, true},
        {StationGroup::G9F, 2, 3, [](StationData& d) -> bool& { return d.TempIn.Positive; }, false},
        {StationGroup::G9F, 17, 3, [](StationData& d) -> bool& { return d.TempOut.Positive; }, false},
        {StationGroup::G9F, 32, 7, [](StationData& d) -> bool& { return d.TempIn.AlarmLoOn; }, true},
        {StationGroup::G9F, 32, 6, [](StationData& d) -> bool& { return d.TempIn.AlarmHiOn; }, true},
        {StationGroup::G9F, 32, 5, [](StationData& d) -> bool& { return d.TempOut.AlarmLoOn; }, true},
        {StationGroup::G9F, 32, 4, [](StationData& d) -> bool& { return d.TempOut.AlarmHiOn; }, true},
        {StationGroup::GAF, 28, 6, [](StationData& d) -> bool& { return d.DewInOutOfRange; }, true},
        {StationGroup::GAF, 28, 1, [](StationData& d) -> bool& { return d.DewOutOutOfRange; }, true},
        {StationGroup::GAF, 29, 7, [](StationData& d) -> bool& { return d.Baro.AlarmOn; }, true},
        {StationGroup::GAF, 29, 6, [](StationData& d) -> bool& { return d.DewOut.AlarmOn; }, true},
        {StationGroup::GAF, 29, 5, [](StationData& d) -> bool& { return d.DewIn.AlarmOn; }, true},
        {StationGroup::GBF, 12, 4, [](StationData& d) -> bool& { return d.Rain.AlarmOn; }, true},
        {StationGroup::GBF, 12, 7, [](StationData& d) -> bool& { return d.Rain.OutOfRange; }, true},
        {StationGroup::GCF, 23, 7, [](StationData& d) -> bool& { return d.Power.BatteryFlag; }, true},
        {StationGroup::GCF, 23, 6, [](StationData& d) -> bool& { return d.Power.DC; }, true},
        {StationGroup::GCF, 25, 2, [](StationData& d) -> bool& { return d.Wind.AlarmOn; }, true},
        {StationGroup::GCF, 25, 1, [](StationData& d) -> bool& { return d.Chill.AlarmOn; }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << GroupName(r.kind) << " B" << r.byte << " bit " << r.bit);
        // The all-zero group is the baseline.
        StationData expected = Decoded(r.kind, Payload(r.kind));
        // The baseline must hold the opposite value, so setting the bit is seen to change the
        // flag.
        EXPECT_EQ(r.flag(expected), !r.whenSet);
        r.flag(expected) = r.whenSet;
        // Only the named flag may differ from the baseline.
        EXPECT_EQ(Decoded(r.kind, Payload(r.kind, {{r.byte, 1 << r.bit}})), expected);
    }
}

// Signs, nibbles above nine and the modulo of each field's width.
TEST(Decoders, SignsAndWidths)
{
    // Each row sets a few bytes of an otherwise zero group and reads one field through a
    // std::function returning qint64, so fields of different types share one loop.
    struct Row {
        const char* name;
        StationGroup kind;
        std::initializer_list<std::pair<int, int>> bytes;
        std::function<qint64(const StationData&)> field;
        qint64 expected;
    };
    // Worked rows: Baro.SeaLevel takes LO(B5) 15 as ten-thousands plus 9999, giving 159999, which
    // 16 bits keep as 28927. Baro.LocalMb gives 16665 = 15*1000 + 15*100 + 15*10 + 15, so HI(B2)
    // weighs a thousand. Rain.Rate is 15*100 + 99. Rain.Yesterday reads each 0xAB byte as 243, the
    // higher byte times 100.
    const Row rows[] = {
        {"TempIn.Min negative", StationGroup::G9F, {{7, 0x30}, {8, 0x94}},
         [](const StationData& d) { return d.TempIn.Min.Value; }, -143},
        {"TempIn.Max positive with bit 3 of B2 set", StationGroup::G9F, {{2, 0x58}, {3, 0x02}},
         [](const StationData& d) { return d.TempIn.Max.Value; }, 25},
        {"TempOut.Current negative", StationGroup::G9F, {{16, 0x53}, {17, 0x0B}},
         [](const StationData& d) { return d.TempOut.Current; }, -353},
        {"TempOut.Max negative", StationGroup::G9F, {{17, 0x20}, {18, 0xC7}},
         [](const StationData& d) { return d.TempOut.Max.Value; }, -472},
        {"TempOut.Min negative", StationGroup::G9F, {{22, 0x50}, {23, 0x81}},
         [](const StationData& d) { return d.TempOut.Min.Value; }, -15},
        {"TempIn.AlarmHi hundreds from bit 4", StationGroup::G9F, {{12, 0x40}, {13, 0xF1}},
         [](const StationData& d) { return d.TempIn.AlarmHi; }, 114},
        {"TempOut.AlarmLo hundreds from bit 0", StationGroup::G9F, {{29, 0x04}, {30, 0xFF}},
         [](const StationData& d) { return d.TempOut.AlarmLo; }, 104},
        {"Chill.Min negative", StationGroup::GCF, {{17, 0x12}, {21, 0x10}},
         [](const StationData& d) { return d.Chill.Min; }, -12},
        {"Chill.Alarm negative with hundreds", StationGroup::GCF, {{22, 0x07}, {23, 0x18}},
         [](const StationData& d) { return d.Chill.Alarm; }, -107},
        {"Chill.Current positive", StationGroup::GCF, {{16, 0x05}, {21, 0x10}},
         [](const StationData& d) { return d.Chill.Current; }, 5},
        {"Baro.SeaLevel modulo 65536", StationGroup::GAF, {{3, 0x99}, {4, 0x99}, {5, 0xFF}},
         [](const StationData& d) { return d.Baro.SeaLevel; }, 159999 % 65536},
        {"Baro.LocalMb of nibbles 15", StationGroup::GAF, {{1, 0xFF}, {2, 0xFF}},
         [](const StationData& d) { return d.Baro.LocalMb; }, 16665},
        {"Baro.Trend drops the top bit", StationGroup::GAF, {{6, 0xF0}},
         [](const StationData& d) { return d.Baro.Trend; }, 7},
        {"Baro.Forecast all four bits", StationGroup::GAF, {{6, 0x8F}},
         [](const StationData& d) { return d.Baro.Forecast; }, 15},
        {"Baro.Alarm up to 16", StationGroup::GAF, {{29, 0x0F}},
         [](const StationData& d) { return d.Baro.Alarm; }, 16},
        {"DewOut.Alarm up to 16", StationGroup::GAF, {{17, 0xF0}},
         [](const StationData& d) { return d.DewOut.Alarm; }, 16},
        {"Wind.Alarm modulo 256", StationGroup::GCF, {{13, 0xF0}, {14, 0x1F}},
         [](const StationData& d) { return d.Wind.Alarm; }, 265 % 256},
        {"Wind.GustDir of nibbles 15", StationGroup::GCF, {{2, 0xF0}, {3, 0xFF}},
         [](const StationData& d) { return d.Wind.GustDir; }, 15 + 2350},
        {"Rain.Yesterday of two cut bytes", StationGroup::GBF, {{3, 0xAB}, {4, 0xAB}},
         [](const StationData& d) { return d.Rain.Yesterday; }, 243 + 24300},
        {"Rain.Rate hundreds from LO(B2)", StationGroup::GBF, {{1, 0x99}, {2, 0xFF}},
         [](const StationData& d) { return d.Rain.Rate; }, 1599},
        {"Rain.Alarm hundreds from LO(B12)", StationGroup::GBF, {{11, 0x42}, {12, 0xF3}},
         [](const StationData& d) { return d.Rain.Alarm; }, 342},
        {"HumIn.Min of nibbles 15", StationGroup::G8F, {{13, 0xF0}, {14, 0x0F}},
         [](const StationData& d) { return d.HumIn.Min.Value; }, 165},
        {"HumOut.Min.Time.Month from HI(B29)", StationGroup::G8F, {{29, 0xC0}},
         [](const StationData& d) { return d.HumOut.Min.Time.Month; }, 12},
        {"Clock.Month ignores HI(B5)", StationGroup::G8F, {{5, 0xF9}},
         [](const StationData& d) { return d.Clock.Month; }, 9},
        {"DisplaySection of nibble 15", StationGroup::GCF, {{24, 0xF0}},
         [](const StationData& d) { return d.DisplaySection; }, 7},
    };
    // Each field is read from its own decode of its own bytes.
    for (const Row& r : rows)
        EXPECT_EQ(r.field(Decoded(r.kind, Payload(r.kind, r.bytes))), r.expected) << r.name;
}

// --- Each decoder writes its own fields, all of them, and nothing else ---------------------

TEST(Decoders, EachDecoderOverwritesExactlyItsOwnFields)
{
    // A fixed seed lets a failure name the same payloads on every run, and each payload's hex is
    // traced as well.
    std::mt19937 random(4711);
    for (StationGroup kind : AllStationGroups) {
        // Three fixed payloads (all zero, all 0xFF and counting) are followed by 40 random ones.
        std::vector<QByteArray> payloads = {Payload(kind), QByteArray(PayloadLength(kind), '\xFF'),
                                            CountingPayload(kind)};
        for (int i = 0; i < 40; ++i) {
            QByteArray p(PayloadLength(kind), '\0');
            for (char& c : p)
                c = static_cast<char>(random() & 0xFF);
            payloads.push_back(p);
        }
        // Both starting patterns are tried as the state decoded onto.
        for (bool flags : {false, true}) {
            const StationData before = Pattern(flags).Make();
            for (const QByteArray& p : payloads) {
                SCOPED_TRACE(testing::Message() << GroupName(kind) << " " << p.toHex().constData());
                // Decoded onto an empty StationData, this gives the group's fields alone.
                const StationData fromZero = Decoded(kind, p);
                const StationData after = Decoded(kind, p, before);

                StationData expected = before;
                // The group's fields are copied from the fresh decode onto the prepared state. A
                // field the decoder skipped or a field outside the group that it wrote would then
                // differ.
                CopyGroupFields(kind, fromZero, expected);
                // MinuteMax is the one field that depends on the state before: it keeps the
                // greater of the old value and the new gust.
                if (kind == StationGroup::GCF)
                    expected.Wind.MinuteMax = std::max(before.Wind.MinuteMax, fromZero.Wind.GustSpeed);
                EXPECT_EQ(after, expected);
            }
        }
    }
}

TEST(Decoders, TemperatureGroupOverwritesBothTemperaturesAndNothingElse)
{
    // Starting from a decoded G8F group gives the other fields non-zero values to watch.
    StationData d = Decoded(StationGroup::G8F, CountingPayload(StationGroup::G8F));
    // The patterns give both temperature sensors prior values for the decoder to overwrite.
    d.TempIn = Pattern(true).Make().TempIn;
    d.TempOut = Pattern(false).Make().TempOut;
    const StationData before = d;
    const QByteArray payload = CountingPayload(StationGroup::G9F);
    DecodeTemperature(payload, d);

    const StationData fresh = Decoded(StationGroup::G9F, payload);
    // The decoder leaves the min and max seconds as they were, so they are cleared before
    // comparing with a fresh decode.
    auto withoutSeconds = [](TemperatureSensor t) {
        t.Min.Time.Second = t.Max.Time.Second = 0;
        return t;
    };
    EXPECT_EQ(withoutSeconds(d.TempIn), fresh.TempIn);
    EXPECT_EQ(withoutSeconds(d.TempOut), fresh.TempOut);
    // Putting the old temperatures back must restore the whole prior state. HumIn and Clock are
    // compared first to give a clearer failure.
    StationData rest = d;
    rest.TempIn = before.TempIn;
    rest.TempOut = before.TempOut;
    EXPECT_EQ(rest.HumIn, before.HumIn);
    EXPECT_EQ(rest.Clock, before.Clock);
    EXPECT_EQ(rest, before);
}

TEST(Decoders, NoSecondButTheClocksIsWritten)
{
    StationData d;
    // Every group is decoded from all-0xFF bytes into one StationData. Only the clock's second is
    // written, with 0xFF reading as 235.
    for (StationGroup kind : AllStationGroups)
        DecodeGroup(kind, QByteArray(PayloadLength(kind), '\xFF'), d);
    EXPECT_EQ(d.Clock.Second, 235);
    // Every other second stays at the 0 it starts with.
    for (const StationTime* t : {&d.HumIn.Min.Time, &d.HumIn.Max.Time, &d.HumOut.Min.Time, &d.HumOut.Max.Time,
                                 &d.TempIn.Min.Time, &d.TempIn.Max.Time, &d.TempOut.Min.Time,
                                 &d.TempOut.Max.Time, &d.DewIn.Min.Time, &d.DewIn.Max.Time,
                                 &d.DewOut.Min.Time, &d.DewOut.Max.Time, &d.Rain.TotalSince,
                                 &d.Wind.MaxTime, &d.Chill.MinTime})
        EXPECT_EQ(t->Second, 0);
}

TEST(Decoders, ChecksumByteIsNotRead)
{
    for (StationGroup kind : AllStationGroups) {
        QByteArray p = CountingPayload(kind);
        const StationData a = Decoded(kind, p);
        // Index DataLength is the byte right after the data, the checksum; changing it leaves the
        // decode as it was.
        p[DataLength(kind)] = '\xFF';
        EXPECT_EQ(Decoded(kind, p), a) << GroupName(kind);
    }
}

TEST(Decoders, MissingBytesReadAsZero)
{
    for (StationGroup kind : AllStationGroups) {
        // An empty payload decodes like an all-zero one.
        EXPECT_EQ(Decoded(kind, QByteArray()), Decoded(kind, Payload(kind))) << GroupName(kind);
        // Five bytes decode the same as those five bytes padded with zeros to full length.
        QByteArray shortened = CountingPayload(kind).left(5);
        QByteArray padded = shortened + QByteArray(PayloadLength(kind) - 5, '\0');
        EXPECT_EQ(Decoded(kind, shortened), Decoded(kind, padded)) << GroupName(kind);
    }
}

/*
 * Round-trips station records through the group builder. Three hand-picked records and fifty
 * seeded random ones are each built into a payload of every group kind, checked for length and
 * checksum, and decoded again with DecodeGroup. The expected record starts empty and receives only
 * the fields that CopyGroupFields says the kind carries, so the comparison fails if a decoder
 * writes any other field or the builder drops one. Further tests check that a whole group is the
 * start byte plus the payload, that the corrupt variant differs only in its checksum byte, and
 * which bytes HoldsForeignStartByte counts.
 */
#include "tools/group_builder.h"

#include "station/decoders.h"

#include "record_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace station;
using station_test::CopyGroupFields;

namespace {

// Draws records whose fields stay inside fixed ranges from a seeded Mersenne twister, so every run
// gets the same records. A braced initialiser evaluates its elements left to right, so the order
// of the draws, and with it each record, is fixed for a given seed.
class RandomRecord {
public:
    explicit RandomRecord(unsigned seed) : random(seed) {}

    StationData Make()
    {
        StationData d;
        d.Clock = Time(true);
        d.AlarmTime = TimeAlarm{quint8(In(0, 59)), quint8(In(0, 23)), Flag()};
        Humidity(d.HumIn);
        Humidity(d.HumOut);
        Temperature(d.TempIn);
        Temperature(d.TempOut);
        d.Baro = BarometerData{quint16(In(0, 9999)), quint16(In(0, 65535)), quint16(In(1, 16)), Flag(),
                               quint8(In(0, 7)), quint8(In(0, 15))};
        Dew(d.DewIn);
        Dew(d.DewOut);
        d.DewInOutOfRange = Flag();
        d.DewOutOutOfRange = Flag();
        d.Rain = RainData{quint16(In(0, 1599)), quint16(In(0, 9999)), quint16(In(0, 9999)), quint16(In(0, 1599)),
                          Time(false), Flag(), Flag()};
        d.Wind.GustSpeed = quint16(In(0, 1599));
        d.Wind.GustDir = quint16(In(0, 359));
        d.Wind.AvgSpeed = quint16(In(0, 1599));
        d.Wind.AvgDir = quint16(In(0, 359));
        d.Wind.MaxSpeed = quint16(In(0, 1599));
        d.Wind.MaxDir = quint16(In(0, 999));
        d.Wind.MaxTime = Time(false);
        d.Wind.Alarm = quint8(In(0, 199));
        d.Wind.AlarmOn = Flag();
        d.Chill = WindChillData{In(-99, 99), In(-99, 99), Time(false), In(-199, 199), Flag()};
        d.Power = PowerFlags{Flag(), Flag()};
        d.DisplaySection = quint8(In(0, 7));
        return d;
    }

private:
    // Both ends are inclusive: In(1, 16) yields 1 through 16.
    int In(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    bool Flag() { return In(0, 1) == 1; }
    // The second is drawn only for the station clock. Other time stamps keep 0, because
    // CopyGroupFields leaves their second untouched and the expected record keeps 0.
    StationTime Time(bool withSecond)
    {
        return StationTime{quint8(withSecond ? In(0, 59) : 0), quint8(In(0, 59)), quint8(In(0, 23)),
                           quint8(In(1, 31)), quint8(In(1, 12))};
    }
    MinMaxEntry Entry(int lo, int hi) { return MinMaxEntry{Time(false), In(lo, hi)}; }
    void Humidity(HumiditySensor& h)
    {
        h = HumiditySensor{quint8(In(0, 99)), quint8(In(0, 99)), quint8(In(0, 99)), Entry(0, 99), Entry(0, 99),
                           Flag(), Flag(), Flag()};
    }
    void Temperature(TemperatureSensor& t)
    {
        t.Current = In(-799, 799);
        // A zero reading may carry either sign flag, so the round trip covers both; any nonzero
        // value fixes the flag by its sign.
        t.Positive = t.Current > 0 || (t.Current == 0 && Flag());
        t.AlarmLo = In(0, 199);
        t.AlarmHi = In(0, 199);
        t.Min = Entry(-799, 799);
        t.Max = Entry(-799, 799);
        t.AlarmHiOn = Flag();
        t.AlarmLoOn = Flag();
    }
    void Dew(DewPointSensor& s) { s = DewPointSensor{In(0, 99), In(1, 16), Entry(0, 99), Entry(0, 99), Flag()}; }

    std::mt19937 random;
};

// Hand-picked records: negative temperatures, AC and DC, the battery flag, edges of the digits.
std::vector<StationData> Records()
{
    std::vector<StationData> records;

    StationData winter;
    winter.Clock = StationTime{59, 59, 23, 31, 12};
    winter.TempIn = TemperatureSensor{215, 32, 86, MinMaxEntry{{0, 5, 6, 1, 2}, 180},
                                      MinMaxEntry{{0, 7, 8, 3, 4}, 240}, true, false, true};
    winter.TempOut = TemperatureSensor{-53, 14, 95, MinMaxEntry{{0, 1, 2, 3, 4}, -215},
                                       MinMaxEntry{{0, 10, 11, 12, 11}, -5}, false, true, false};
    winter.HumOut.Current = 99;
    winter.HumOut.Min.Value = 10;
    winter.Baro = BarometerData{987, 10134, 16, true, 4, 8};
    winter.DewIn = DewPointSensor{0, 1, {}, {}, false};
    winter.DewOut = DewPointSensor{0, 16, {}, {}, true};
    winter.Chill = WindChillData{-12, -27, {0, 30, 6, 15, 1}, -199, true};
    winter.Power = PowerFlags{false, true}; // AC, battery flag
    winter.Wind = WindData{134, 237, 0, 99, 0, 1599, 359, {0, 0, 0, 1, 1}, 199, true};
    records.push_back(winter);

    StationData summer;
    summer.Clock = StationTime{0, 0, 0, 1, 1};
    summer.TempIn = TemperatureSensor{799, 0, 199, MinMaxEntry{{}, 0}, MinMaxEntry{{}, 799}, false, true, true};
    summer.TempOut = TemperatureSensor{0, 0, 0, MinMaxEntry{{}, -799}, MinMaxEntry{{}, 1}, false, false, false};
    summer.Power = PowerFlags{true, false}; // DC
    summer.Rain = RainData{1599, 9999, 9999, 1599, {0, 59, 23, 31, 12}, true, true};
    summer.Baro = BarometerData{9999, 65535, 1, false, 7, 15};
    summer.DisplaySection = 7;
    summer.Chill = WindChillData{99, 99, {}, 199, false};
    summer.DewIn.Alarm = summer.DewOut.Alarm = 8;
    records.push_back(summer);

    // Nothing set but the alarm limits that cannot be 0.
    StationData zero;
    zero.Baro.Alarm = zero.DewIn.Alarm = zero.DewOut.Alarm = 1;
    records.push_back(zero);

    // With a fixed seed, a failure names a record index that reproduces on every run.
    RandomRecord random(20021214);
    for (int i = 0; i < 50; ++i)
        records.push_back(random.Make());
    return records;
}

} // namespace

TEST(BuildPayload, DecodesBackIntoTheFieldsOfItsGroup)
{
    int index = 0;
    for (const StationData& r : Records()) {
        for (StationGroup kind : AllStationGroups) {
            SCOPED_TRACE(testing::Message() << "record " << index << " group " << GroupName(kind));
            const QByteArray payload = sim::BuildPayload(kind, r);
            ASSERT_EQ(payload.size(), PayloadLength(kind));
            EXPECT_TRUE(PayloadChecksumOk(kind, payload));

            // This record starts at its defaults, so the fields of other groups must also come
            // back at their defaults.
            StationData expected;
            CopyGroupFields(kind, r, expected);
            // Decoding a CF payload also sets MinuteMax, which CopyGroupFields skips; this test
            // expects the gust speed there.
            if (kind == StationGroup::GCF)
                expected.Wind.MinuteMax = r.Wind.GustSpeed;
            StationData decoded;
            DecodeGroup(kind, payload, decoded);
            EXPECT_EQ(decoded, expected);
        }
        ++index;
    }
}

TEST(BuildPayload, TemperatureSignsAndPowerFlags)
{
    StationData r;
    r.TempIn.Current = -215;
    r.TempOut.Current = -53;
    r.Power.DC = true;
    StationData d;
    // Both payloads decode into one record. By CopyGroupFields, the G9F group carries the
    // temperatures and the GCF group the power flags, so neither decode disturbs what the other
    // one checks.
    DecodeTemperature(sim::BuildPayload(StationGroup::G9F, r), d);
    DecodeWind(sim::BuildPayload(StationGroup::GCF, r), d);
    EXPECT_EQ(d.TempIn.Current, -215);
    EXPECT_FALSE(d.TempIn.Positive);
    EXPECT_EQ(d.TempOut.Current, -53);
    EXPECT_FALSE(d.TempOut.Positive);
    EXPECT_TRUE(d.Power.DC);
    EXPECT_FALSE(d.Power.BatteryFlag);
}

TEST(BuildGroup, IsStartBytePayloadAndChecksum)
{
    const StationData r = Records().front();
    for (StationGroup kind : AllStationGroups) {
        SCOPED_TRACE(GroupName(kind));
        const QByteArray group = sim::BuildGroup(kind, r);
        ASSERT_EQ(group.size(), GroupLength(kind));
        EXPECT_EQ(quint8(group.front()), GroupStartByte(kind));
        EXPECT_EQ(group.mid(1), sim::BuildPayload(kind, r));
        // The checksum in the last byte covers the start byte and every payload byte before it.
        EXPECT_EQ(quint8(group.back()), GroupChecksum(group.left(group.size() - 1)));

        const QByteArray bad = sim::BuildCorruptGroup(kind, r);
        ASSERT_EQ(bad.size(), group.size());
        // The corrupt group keeps every byte except the last, so only its checksum can make the
        // check fail.
        EXPECT_EQ(bad.left(bad.size() - 1), group.left(group.size() - 1));
        EXPECT_FALSE(PayloadChecksumOk(kind, bad.mid(1)));
    }
}

// A start byte of another kind counts anywhere after the first byte, the checksum too; the
// group's own start byte and other bytes do not.
TEST(HoldsForeignStartByte, OnlyTheStartBytesOfOtherKinds)
{
    // Zero bytes are not the start byte of any kind, so the plain group holds none.
    QByteArray group(GroupLength(StationGroup::GBF), '\0');
    group[0] = char(0xBF);
    EXPECT_FALSE(sim::HoldsForeignStartByte(group));
    // 0xBF is this group's own kind, and 0x7F, 0xDF and 0x8E start no kind, so none of them
    // counts.
    group[5] = char(0xBF);
    group[6] = char(0x7F);
    group[7] = char(0xDF);
    group[8] = char(0x8E);
    EXPECT_FALSE(sim::HoldsForeignStartByte(group));
    for (StationGroup other : AllStationGroups) {
        if (other == StationGroup::GBF)
            continue;
        SCOPED_TRACE(GroupName(other));
        // The first byte after the start byte and the checksum byte mark both ends of the range
        // that is searched.
        for (qsizetype at : {qsizetype(1), group.size() - 1}) {
            QByteArray holding = group;
            holding[at] = char(GroupStartByte(other));
            EXPECT_TRUE(sim::HoldsForeignStartByte(holding)) << at;
        }
    }
}

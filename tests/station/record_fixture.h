/*
 * Shared helpers for the station tests. The printers in namespace station are found by
 * argument-dependent lookup when GoogleTest prints a failed comparison, so a mismatched record
 * shows one field per line. Payload builds a zeroed payload with chosen bytes. Pattern fills a
 * record with values outside any decoded range, so a test can tell written fields from untouched
 * ones. CopyGroupFields states which fields each group kind carries, for building an expected
 * record.
 */
#pragma once

#include "station/groups.h"
#include "station/station_data.h"

#include <QByteArray>

#include <initializer_list>
#include <ostream>
#include <utility>

namespace station {

// Readable failure output for records: one field per line.
inline std::ostream& operator<<(std::ostream& os, const StationTime& t)
{
    // The fields are cast to int because quint8 would otherwise print as characters; the layout is
    // day.month hour:minute:second.
    return os << int(t.Day) << "." << int(t.Month) << " " << int(t.Hour) << ":" << int(t.Minute) << ":"
              << int(t.Second);
}

inline std::ostream& operator<<(std::ostream& os, const MinMaxEntry& e)
{
    return os << e.Value << " @ " << e.Time;
}

// GoogleTest calls this PrintTo whenever it prints a HumiditySensor value; bools print as 0 or 1
// because no boolalpha is set.
inline void PrintTo(const HumiditySensor& h, std::ostream* os)
{
    *os << "{Current " << int(h.Current) << ", AlarmLo " << int(h.AlarmLo) << ", AlarmHi " << int(h.AlarmHi)
        << ", Min " << h.Min << ", Max " << h.Max << ", OutOfRange " << h.OutOfRange << ", AlarmHiOn "
        << h.AlarmHiOn << ", AlarmLoOn " << h.AlarmLoOn << "}";
}

// Positive is printed as well, because a zero reading can carry either flag.
inline void PrintTo(const TemperatureSensor& t, std::ostream* os)
{
    *os << "{Current " << t.Current << ", AlarmLo " << t.AlarmLo << ", AlarmHi " << t.AlarmHi << ", Min "
        << t.Min << ", Max " << t.Max << ", AlarmHiOn " << t.AlarmHiOn << ", AlarmLoOn " << t.AlarmLoOn
        << ", Positive " << t.Positive << "}";
}

inline void PrintTo(const DewPointSensor& s, std::ostream* os)
{
    *os << "{Current " << s.Current << ", Alarm " << s.Alarm << ", Min " << s.Min << ", Max " << s.Max
        << ", AlarmOn " << s.AlarmOn << "}";
}

// Prints every field of the record, with nested sensors going through the overloads above, so
// EXPECT_EQ on two records shows which field differs.
inline void PrintTo(const StationData& d, std::ostream* os)
{
    *os << "\n  Clock " << d.Clock << "\n  AlarmTime " << int(d.AlarmTime.Hour) << ":" << int(d.AlarmTime.Minute)
        << " on " << d.AlarmTime.Enabled << "\n  HumIn ";
    PrintTo(d.HumIn, os);
    *os << "\n  HumOut ";
    PrintTo(d.HumOut, os);
    *os << "\n  TempIn ";
    PrintTo(d.TempIn, os);
    *os << "\n  TempOut ";
    PrintTo(d.TempOut, os);
    *os << "\n  Baro {LocalMb " << d.Baro.LocalMb << ", SeaLevel " << d.Baro.SeaLevel << ", Alarm " << d.Baro.Alarm
        << ", AlarmOn " << d.Baro.AlarmOn << ", Trend " << int(d.Baro.Trend) << ", Forecast "
        << int(d.Baro.Forecast) << "}\n  DewIn ";
    PrintTo(d.DewIn, os);
    *os << "\n  DewOut ";
    PrintTo(d.DewOut, os);
    *os << "\n  DewInOutOfRange " << d.DewInOutOfRange << ", DewOutOutOfRange " << d.DewOutOutOfRange
        << "\n  Rain {Rate " << d.Rain.Rate << ", Yesterday " << d.Rain.Yesterday << ", Total " << d.Rain.Total
        << ", Alarm " << d.Rain.Alarm << ", TotalSince " << d.Rain.TotalSince << ", AlarmOn " << d.Rain.AlarmOn
        << ", OutOfRange " << d.Rain.OutOfRange << "}\n  Wind {GustSpeed " << d.Wind.GustSpeed << ", GustDir "
        << d.Wind.GustDir << ", MinuteMax " << d.Wind.MinuteMax << ", AvgSpeed " << d.Wind.AvgSpeed
        << ", AvgDir " << d.Wind.AvgDir << ", MaxSpeed " << d.Wind.MaxSpeed << ", MaxDir " << d.Wind.MaxDir
        << ", MaxTime " << d.Wind.MaxTime << ", Alarm " << int(d.Wind.Alarm) << ", AlarmOn " << d.Wind.AlarmOn
        << "}\n  Chill {Current " << d.Chill.Current << ", Min " << d.Chill.Min << ", MinTime " << d.Chill.MinTime
        << ", Alarm " << d.Chill.Alarm << ", AlarmOn " << d.Chill.AlarmOn << "}\n  Power {DC " << d.Power.DC
        << ", BatteryFlag " << d.Power.BatteryFlag << "}\n  DisplaySection " << int(d.DisplaySection) << "\n";
}

} // namespace station

namespace station_test {

using station::StationData;
using station::StationGroup;

// A payload of the kind's length, all zero but the given bytes, numbered as the station
// counts them (B1 is the first payload byte).
inline QByteArray Payload(StationGroup kind, std::initializer_list<std::pair<int, int>> bytes = {})
{
    // Byte numbers k run from 1 to the kind's payload length. Each value keeps only its low eight
    // bits, so 0x1FF is written as 0xFF. A later pair with the same k overwrites an earlier one.
    QByteArray p(station::PayloadLength(kind), '\0');
    for (const auto& [k, value] : bytes)
        p[k - 1] = static_cast<char>(value);
    return p;
}

// Fills every field of a record with values no decoder produces; bools all take `flags`.
class Pattern {
public:
    explicit Pattern(bool flags) : flag(flags) {}

    // All values come from one counter n, in the order of these calls, so two Patterns with the
    // same flag give equal records. Within a record, no two Word or Int fields share a value.
    StationData Make()
    {
        StationData d;
        Fill(d.Clock);
        d.AlarmTime.Minute = Byte();
        d.AlarmTime.Hour = Byte();
        d.AlarmTime.Enabled = flag;
        Fill(d.HumIn);
        Fill(d.HumOut);
        Fill(d.TempIn);
        Fill(d.TempOut);
        d.Baro.LocalMb = Word();
        d.Baro.SeaLevel = Word();
        d.Baro.Alarm = Word();
        d.Baro.AlarmOn = flag;
        d.Baro.Trend = Byte();
        d.Baro.Forecast = Byte();
        Fill(d.DewIn);
        Fill(d.DewOut);
        d.DewInOutOfRange = flag;
        d.DewOutOutOfRange = flag;
        d.Rain.Rate = Word();
        d.Rain.Yesterday = Word();
        d.Rain.Total = Word();
        d.Rain.Alarm = Word();
        Fill(d.Rain.TotalSince);
        d.Rain.AlarmOn = flag;
        d.Rain.OutOfRange = flag;
        d.Wind.GustSpeed = Word();
        d.Wind.GustDir = Word();
        d.Wind.MinuteMax = Word();
        d.Wind.AvgSpeed = Word();
        d.Wind.AvgDir = Word();
        d.Wind.MaxSpeed = Word();
        d.Wind.MaxDir = Word();
        Fill(d.Wind.MaxTime);
        d.Wind.Alarm = Byte();
        d.Wind.AlarmOn = flag;
        d.Chill.Current = Int();
        d.Chill.Min = Int();
        Fill(d.Chill.MinTime);
        d.Chill.Alarm = Int();
        d.Chill.AlarmOn = flag;
        d.Power.DC = flag;
        d.Power.BatteryFlag = flag;
        d.DisplaySection = Byte();
        return d;
    }

private:
    // Bytes 240 and up, words and ints far above what the digits of a group can give.
    quint8 Byte() { return static_cast<quint8>(240 + (n++ % 16)); }
    // Each Word and Int takes a new count, so none of them repeats within a record.
    quint16 Word() { return static_cast<quint16>(40000 + n++); }
    qint32 Int() { return -100000 - n++; }

    // The fields are filled from Second to Month, each from the next count.
    void Fill(station::StationTime& t)
    {
        t.Second = Byte();
        t.Minute = Byte();
        t.Hour = Byte();
        t.Day = Byte();
        t.Month = Byte();
    }
    void Fill(station::MinMaxEntry& e)
    {
        Fill(e.Time);
        e.Value = Int();
    }
    void Fill(station::HumiditySensor& h)
    {
        h.Current = Byte();
        h.AlarmLo = Byte();
        h.AlarmHi = Byte();
        Fill(h.Min);
        Fill(h.Max);
        h.OutOfRange = flag;
        h.AlarmHiOn = flag;
        h.AlarmLoOn = flag;
    }
    void Fill(station::TemperatureSensor& t)
    {
        t.Current = Int();
        t.AlarmLo = Int();
        t.AlarmHi = Int();
        Fill(t.Min);
        Fill(t.Max);
        t.AlarmHiOn = flag;
        t.AlarmLoOn = flag;
        t.Positive = flag;
    }
    void Fill(station::DewPointSensor& s)
    {
        s.Current = Int();
        s.Alarm = Int();
        Fill(s.Min);
        Fill(s.Max);
        s.AlarmOn = flag;
    }

    bool flag;
    // One count is shared by every Byte, Word and Int call, and it only increases.
    int n = 0;
};

// Copies the fields that a group of `kind` carries from `from` to `to`. The Second of every
// time stamp but the station clock is no group's field and stays as it is in `to`;
// Wind.MinuteMax is not copied either.
inline void CopyGroupFields(StationGroup kind, const StationData& from, StationData& to)
{
    // Overwrites dst with src but restores the second dst had, so a source second of 30 leaves a
    // destination second of 0 at 0.
    auto copyTime = [](const station::StationTime& src, station::StationTime& dst) {
        const quint8 second = dst.Second;
        dst = src;
        dst.Second = second;
    };
    auto copyEntry = [&](const station::MinMaxEntry& src, station::MinMaxEntry& dst) {
        dst.Value = src.Value;
        copyTime(src.Time, dst.Time);
    };
    auto copyHum = [&](const station::HumiditySensor& src, station::HumiditySensor& dst) {
        // The whole struct is copied first. Then Min and Max are put back and copied through
        // copyEntry, so only their time stamps keep the destination's second; copyTemp and copyDew
        // follow the same scheme.
        station::HumiditySensor keep = dst;
        dst = src;
        dst.Min = keep.Min;
        dst.Max = keep.Max;
        copyEntry(src.Min, dst.Min);
        copyEntry(src.Max, dst.Max);
    };
    auto copyTemp = [&](const station::TemperatureSensor& src, station::TemperatureSensor& dst) {
        station::TemperatureSensor keep = dst;
        dst = src;
        dst.Min = keep.Min;
        dst.Max = keep.Max;
        copyEntry(src.Min, dst.Min);
        copyEntry(src.Max, dst.Max);
    };
    auto copyDew = [&](const station::DewPointSensor& src, station::DewPointSensor& dst) {
        station::DewPointSensor keep = dst;
        dst = src;
        dst.Min = keep.Min;
        dst.Max = keep.Max;
        copyEntry(src.Min, dst.Min);
        copyEntry(src.Max, dst.Max);
    };

    // Each kind copies only its own fields; the fields of other kinds keep whatever to held.
    switch (kind) {
    case StationGroup::G8F:
        // The station clock is copied whole, second included, and so is the alarm time.
        to.Clock = from.Clock;
        to.AlarmTime = from.AlarmTime;
        copyHum(from.HumIn, to.HumIn);
        copyHum(from.HumOut, to.HumOut);
        break;
    case StationGroup::G9F:
        copyTemp(from.TempIn, to.TempIn);
        copyTemp(from.TempOut, to.TempOut);
        break;
    case StationGroup::GAF:
        // The barometer data have no time stamp and are copied whole.
        to.Baro = from.Baro;
        copyDew(from.DewIn, to.DewIn);
        copyDew(from.DewOut, to.DewOut);
        to.DewInOutOfRange = from.DewInOutOfRange;
        to.DewOutOutOfRange = from.DewOutOutOfRange;
        break;
    case StationGroup::GBF: {
        // TotalSince is saved so that its second survives the whole-struct copy of the rain data.
        const station::StationTime since = to.Rain.TotalSince;
        to.Rain = from.Rain;
        to.Rain.TotalSince = since;
        copyTime(from.Rain.TotalSince, to.Rain.TotalSince);
        break;
    }
    case StationGroup::GCF: {
        // MinuteMax keeps the value it had in to, and the two time stamps are saved so that their
        // seconds survive the struct copies below.
        const quint16 minuteMax = to.Wind.MinuteMax;
        const station::StationTime maxTime = to.Wind.MaxTime;
        const station::StationTime minTime = to.Chill.MinTime;
        to.Wind = from.Wind;
        to.Wind.MinuteMax = minuteMax;
        to.Wind.MaxTime = maxTime;
        copyTime(from.Wind.MaxTime, to.Wind.MaxTime);
        to.Chill = from.Chill;
        to.Chill.MinTime = minTime;
        copyTime(from.Chill.MinTime, to.Chill.MinTime);
        // The power flags and the display section are also carried in the CF group.
        to.Power = from.Power;
        to.DisplaySection = from.DisplaySection;
        break;
    }
    }
}

} // namespace station_test

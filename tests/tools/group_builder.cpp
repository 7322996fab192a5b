/*
 * Encodes a StationData record as the station's byte groups for tests. Writer holds the data bytes
 * of one kind, numbered from 1, and writes BCD bytes, single nibbles or single bits into them.
 * Shared helpers place time stamps, extremes, humidity, temperature and dew point from a given
 * byte number. Data8F to DataCF lay out each kind and DataBytes picks one. BuildPayload appends
 * the checksum, BuildGroup puts the start byte in front, and BuildCorruptGroup raises the checksum
 * by one.
 */
#include "group_builder.h"

#include "station/digits.h"

#include <cstdlib>

namespace sim {

using station::StationData;
using station::StationGroup;
using station::StationTime;

namespace {

// The byte whose two digits, cut to 8 bits, give v; plain BCD below 100.
quint8 DecByte(int v)
{
    // Only the low 8 bits count: 300 becomes 44, which is written as 0x44.
    v &= 0xFF;
    if (v < 100)
        return static_cast<quint8>((v / 10) * 16 + v % 10);
    // From 100 up, takes the first byte whose nibbles, read by NibblesToDecimal and cut to 8 bits,
    // equal v; if none does, it falls back to v % 100, which is below 100 and ends the recursion.
    for (int b = 0; b < 256; ++b) {
        const station::Nibbles n = station::SplitNibbles(static_cast<quint8>(b));
        if ((station::NibblesToDecimal(n.High, n.Low) & 0xFF) == v)
            return static_cast<quint8>(b);
    }
    return DecByte(v % 100);
}

// Data bytes numbered as the station counts them: B1 is the first.
class Writer {
public:
    // Starts as DataLength(kind) zero bytes, so every bit that no writer touches stays 0.
    explicit Writer(StationGroup kind) : bytes(station::DataLength(kind), '\0') {}

    // Hi, Lo and Bit keep the rest of the byte, but Dec replaces all of it, so a Dec into a byte
    // must come before any nibble or bit write to that byte.
    void Hi(int k, int nibble) { Set(k, 0x0F, (nibble & 0x0F) << 4); }
    void Lo(int k, int nibble) { Set(k, 0xF0, nibble & 0x0F); }
    void Bit(int k, int j, bool on) { Set(k, static_cast<quint8>(~(1 << j)), on ? (1 << j) : 0); }
    void Dec(int k, int v) { Set(k, 0, DecByte(v)); }

    // Minute, hour, day as Dec bytes from k, month in LO(Bk+3).
    void PlainTime(int k, const StationTime& t)
    {
        Dec(k, t.Minute);
        Dec(k + 1, t.Hour);
        Dec(k + 2, t.Day);
        Lo(k + 3, t.Month);
    }
    // Units digit in HI(Bk), tens in LO(Bk+1).
    void Shifted(int k, int v)
    {
        // Consecutive Shifted calls interleave: 37 puts 7 in HI(Bk) and 3 in LO(Bk+1), and the
        // high nibble of Bk+1 then takes the next value's units.
        Hi(k, v % 10);
        Lo(k + 1, v / 10);
    }
    void PlainMax(int k, const station::MinMaxEntry& e)
    {
        Dec(k, e.Value);
        PlainTime(k + 1, e.Time);
    }
    void ShiftedMin(int k, const station::MinMaxEntry& e)
    {
        // Fills HI(Bk) through HI(Bk+4) and leaves LO(Bk) to the caller; in WriteHumidity that
        // nibble holds the maximum's month.
        Shifted(k, e.Value);
        Shifted(k + 1, e.Time.Minute);
        Shifted(k + 2, e.Time.Hour);
        Shifted(k + 3, e.Time.Day);
        Hi(k + 4, e.Time.Month);
    }
    // Speed Dec(Bk) + 100 x LO(Bk+1), direction HI(Bk+1) + 10 x Dec(Bk+2).
    void SpeedDir(int k, int speed, int dir)
    {
        // Speed 152 gives Dec(Bk)=0x52 and LO(Bk+1)=1; direction 270 gives HI(Bk+1)=0 and
        // Dec(Bk+2)=0x27.
        Dec(k, speed % 100);
        Lo(k + 1, speed / 100);
        Hi(k + 1, dir % 10);
        Dec(k + 2, dir / 10);
    }

    QByteArray Data() const { return bytes; }

private:
    // k counts from 1 and must lie within DataLength(kind); only the bits outside keepMask are
    // taken from value.
    void Set(int k, quint8 keepMask, int value)
    {
        const quint8 old = static_cast<quint8>(bytes[k - 1]);
        bytes[k - 1] = static_cast<char>((old & keepMask) | (value & ~keepMask & 0xFF));
    }

    QByteArray bytes;
};

void WriteHumidity(Writer& w, int first, const station::HumiditySensor& h)
{
    // Takes twelve bytes from first; with first 8 that is B8 to B19.
    w.Dec(first, h.Current);
    w.PlainMax(first + 1, h.Max);
    w.ShiftedMin(first + 5, h.Min);
    w.Dec(first + 10, h.AlarmHi);
    w.Dec(first + 11, h.AlarmLo);
}

// Three digits: units in `units`, tens in `tens`, hundreds (0 to 7) with the sign bit above.
struct Temperature {
    int units, tens, hundreds;
    bool negative;
};

Temperature Split(qint32 value, bool negative)
{
    // 215 gives units 5, tens 1, hundreds 2; hundreds are cut to 0 to 7 so that bit 3 of the
    // nibble stays free for the sign.
    const int m = std::abs(value);
    return Temperature{m % 10, (m / 10) % 10, (m / 100) % 8, negative};
}

void WriteTemperature(Writer& w, int k, const station::TemperatureSensor& t)
{
    // A current of 0 with Positive false is marked negative; the maximum and minimum take their
    // sign from the value alone.
    const Temperature cur = Split(t.Current, t.Current < 0 || (t.Current == 0 && !t.Positive));
    w.Lo(k, cur.units);
    w.Hi(k, cur.tens);
    w.Lo(k + 1, cur.hundreds | (cur.negative ? 8 : 0));

    // The maximum starts in HI(Bk+1) and the minimum in HI(Bk+6), each followed by its time stamp;
    // a value of -799 puts 7 | 8 = 15 in its hundreds nibble.
    const Temperature max = Split(t.Max.Value, t.Max.Value < 0);
    w.Hi(k + 1, max.units);
    w.Lo(k + 2, max.tens);
    w.Hi(k + 2, max.hundreds | (max.negative ? 8 : 0));
    w.PlainTime(k + 3, t.Max.Time);

    const Temperature min = Split(t.Min.Value, t.Min.Value < 0);
    w.Hi(k + 6, min.units);
    w.Lo(k + 7, min.tens);
    w.Hi(k + 7, min.hundreds | (min.negative ? 8 : 0));
    w.PlainTime(k + 8, t.Min.Time);

    // Alarm limits keep three digits, the hundreds as one bit: 86 gives HI(Bk+11)=6, LO(Bk+12)=8
    // and bit 4 of Bk+12 clear.
    w.Hi(k + 11, t.AlarmHi % 10);
    w.Lo(k + 12, (t.AlarmHi / 10) % 10);
    w.Bit(k + 12, 4, (t.AlarmHi / 100) % 2);
    w.Lo(k + 13, t.AlarmLo % 10);
    w.Hi(k + 13, (t.AlarmLo / 10) % 10);
    w.Bit(k + 14, 0, (t.AlarmLo / 100) % 2);
}

void WriteDewPoint(Writer& w, int first, const station::DewPointSensor& d)
{
    w.Dec(first, d.Current);
    w.PlainMax(first + 1, d.Max);
    w.ShiftedMin(first + 5, d.Min);
}

QByteArray Data8F(const StationData& d)
{
    Writer w(StationGroup::G8F);
    w.Dec(1, d.Clock.Second);
    w.Dec(2, d.Clock.Minute);
    w.Dec(3, d.Clock.Hour);
    w.Dec(4, d.Clock.Day);
    w.Lo(5, d.Clock.Month);
    w.Dec(6, d.AlarmTime.Minute);
    w.Dec(7, d.AlarmTime.Hour);
    WriteHumidity(w, 8, d.HumIn);
    WriteHumidity(w, 20, d.HumOut);
    w.Bit(32, 7, d.HumIn.OutOfRange);
    w.Bit(32, 4, d.HumOut.OutOfRange);
    w.Bit(33, 7, d.HumIn.AlarmLoOn);
    w.Bit(33, 6, d.HumIn.AlarmHiOn);
    w.Bit(33, 5, d.HumOut.AlarmHiOn);
    w.Bit(33, 4, d.HumOut.AlarmLoOn);
    w.Bit(33, 3, d.AlarmTime.Enabled);
    return w.Data();
}

QByteArray Data9F(const StationData& d)
{
    Writer w(StationGroup::G9F);
    WriteTemperature(w, 1, d.TempIn);
    WriteTemperature(w, 16, d.TempOut);
    w.Bit(32, 7, d.TempIn.AlarmLoOn);
    w.Bit(32, 6, d.TempIn.AlarmHiOn);
    w.Bit(32, 5, d.TempOut.AlarmLoOn);
    w.Bit(32, 4, d.TempOut.AlarmHiOn);
    return w.Data();
}

QByteArray DataAF(const StationData& d)
{
    Writer w(StationGroup::GAF);
    const int local = d.Baro.LocalMb;
    // 1005 gives LO(B1)=5, HI(B1)=0, LO(B2)=0 and HI(B2)=1; sea level takes a fifth digit in
    // LO(B5).
    w.Lo(1, local % 10);
    w.Hi(1, (local / 10) % 10);
    w.Lo(2, (local / 100) % 10);
    w.Hi(2, local / 1000);
    const int sea = d.Baro.SeaLevel;
    w.Lo(3, sea % 10);
    w.Hi(3, (sea / 10) % 10);
    w.Lo(4, (sea / 100) % 10);
    w.Hi(4, (sea / 1000) % 10);
    w.Lo(5, sea / 10000);
    w.Hi(6, d.Baro.Trend % 8);
    w.Lo(6, d.Baro.Forecast);
    WriteDewPoint(w, 7, d.DewIn);
    // Alarm values are stored minus one: 5 becomes 4.
    w.Lo(17, d.DewIn.Alarm - 1);
    w.Hi(17, d.DewOut.Alarm - 1);
    WriteDewPoint(w, 18, d.DewOut);
    w.Bit(28, 6, d.DewInOutOfRange);
    w.Bit(28, 1, d.DewOutOutOfRange);
    w.Lo(29, d.Baro.Alarm - 1);
    w.Bit(29, 7, d.Baro.AlarmOn);
    w.Bit(29, 6, d.DewOut.AlarmOn);
    w.Bit(29, 5, d.DewIn.AlarmOn);
    return w.Data();
}

QByteArray DataBF(const StationData& d)
{
    Writer w(StationGroup::GBF);
    w.Dec(1, d.Rain.Rate % 100);
    w.Lo(2, d.Rain.Rate / 100);
    w.Dec(3, d.Rain.Yesterday % 100);
    w.Dec(4, d.Rain.Yesterday / 100);
    w.Dec(5, d.Rain.Total % 100);
    w.Dec(6, d.Rain.Total / 100);
    w.PlainTime(7, d.Rain.TotalSince);
    w.Dec(11, d.Rain.Alarm % 100);
    w.Lo(12, d.Rain.Alarm / 100);
    w.Bit(12, 4, d.Rain.AlarmOn);
    w.Bit(12, 7, d.Rain.OutOfRange);
    return w.Data();
}

QByteArray DataCF(const StationData& d)
{
    Writer w(StationGroup::GCF);
    w.SpeedDir(1, d.Wind.GustSpeed, d.Wind.GustDir);
    w.SpeedDir(4, d.Wind.AvgSpeed, d.Wind.AvgDir);
    w.SpeedDir(7, d.Wind.MaxSpeed, d.Wind.MaxDir);
    w.PlainTime(10, d.Wind.MaxTime);
    w.Hi(13, d.Wind.Alarm % 10);
    w.Lo(14, (d.Wind.Alarm / 10) % 10);
    w.Bit(14, 4, (d.Wind.Alarm / 100) % 2);
    w.Dec(16, std::abs(d.Chill.Current));
    // The chill sign bits go into B21 before PlainTime(18), whose Lo(B21) keeps the high nibble
    // where they sit.
    w.Bit(21, 5, d.Chill.Current < 0);
    w.Dec(17, std::abs(d.Chill.Min));
    w.Bit(21, 4, d.Chill.Min < 0);
    w.PlainTime(18, d.Chill.MinTime);
    const int alarm = std::abs(d.Chill.Alarm);
    w.Dec(22, alarm % 100);
    w.Bit(23, 4, (alarm / 100) % 2);
    w.Bit(23, 3, d.Chill.Alarm < 0);
    w.Bit(23, 7, d.Power.BatteryFlag);
    w.Bit(23, 6, d.Power.DC);
    w.Hi(24, d.DisplaySection % 8);
    w.Bit(25, 2, d.Wind.AlarmOn);
    w.Bit(25, 1, d.Chill.AlarmOn);
    return w.Data();
}

QByteArray DataBytes(StationGroup kind, const StationData& d)
{
    switch (kind) {
    case StationGroup::G8F:
        return Data8F(d);
    case StationGroup::G9F:
        return Data9F(d);
    case StationGroup::GAF:
        return DataAF(d);
    case StationGroup::GBF:
        return DataBF(d);
    case StationGroup::GCF:
        return DataCF(d);
    }
    // A kind outside the five cases gives an empty array.
    return {};
}

} // namespace

QByteArray BuildPayload(StationGroup kind, const StationData& data)
{
    // The checksum covers the start byte followed by the data bytes, even though the payload
    // leaves the start byte out.
    const QByteArray bytes = DataBytes(kind, data);
    const char start = static_cast<char>(station::GroupStartByte(kind));
    return bytes + static_cast<char>(station::GroupChecksum(start + bytes));
}

QByteArray BuildGroup(StationGroup kind, const StationData& data)
{
    return static_cast<char>(station::GroupStartByte(kind)) + BuildPayload(kind, data);
}

QByteArray BuildCorruptGroup(StationGroup kind, const StationData& data)
{
    QByteArray group = BuildGroup(kind, data);
    // The last byte is the checksum, so only the check fails.
    group[group.size() - 1] = static_cast<char>(group.back() + 1);
    return group;
}

bool HoldsForeignStartByte(const QByteArray& group)
{
    // Bytes equal to the group's own start byte are skipped; a group of fewer than two bytes gives
    // false.
    for (qsizetype i = 1; i < group.size(); ++i)
        if (static_cast<quint8>(group[i]) != static_cast<quint8>(group[0])
            && station::GroupFromStartByte(static_cast<quint8>(group[i])))
            return true;
    return false;
}

} // namespace sim
